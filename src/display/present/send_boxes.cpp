#include "display/present/send_boxes.h"

#include <algorithm>

namespace orv {

namespace {

int64_t Area(const Rect& r) { return static_cast<int64_t>(r.right - r.left) * (r.bottom - r.top); }

bool Empty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

Rect Union(const Rect& a, const Rect& b) {
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

std::vector<Rect> SendBoxes(std::vector<Rect> boxes, int64_t requestPixels) {
    std::erase_if(boxes, Empty);
    // Rows of boxes (one top and bottom) from the top down, each from the left.
    std::sort(boxes.begin(), boxes.end(), [](const Rect& a, const Rect& b) {
        if (a.top != b.top) return a.top < b.top;
        if (a.bottom != b.bottom) return a.bottom < b.bottom;
        return a.left < b.left;
    });
    std::vector<Rect> out;
    out.reserve(boxes.size());
    for (size_t i = 0; i < boxes.size();) {
        // One row: neighbours join across a gap that costs no more than a request.
        const size_t first = out.size();
        Rect run = boxes[i++];
        for (; i < boxes.size() && boxes[i].top == run.top && boxes[i].bottom == run.bottom; ++i) {
            const Rect& next = boxes[i];
            if (static_cast<int64_t>(next.left - run.right) * (run.bottom - run.top) <= requestPixels) {
                run.right = std::max(run.right, next.right);
            } else {
                out.push_back(run);
                run = next;
            }
        }
        out.push_back(run);
        // Then each grows a box above that ends where it begins, where the two
        // together add no more than a request's worth of pixels and cover no
        // pixel of another box.
        bool merged = false;
        for (size_t b = first; b < out.size(); ++b) {
            for (size_t a = 0; a < first; ++a) {
                if (out[a].bottom != out[b].top || Empty(out[a])) continue;
                const Rect u = Union(out[a], out[b]);
                if (Area(u) - Area(out[a]) - Area(out[b]) > requestPixels) continue;
                bool free = true;
                for (size_t o = 0; o < out.size() && free; ++o)
                    free = o == a || o == b || Empty(out[o]) || !Overlap(u, out[o]);
                if (!free) continue;
                out[a] = u;
                out[b].right = out[b].left;  // taken into a
                merged = true;
                break;
            }
        }
        if (merged) std::erase_if(out, Empty);
    }
    // Merged boxes keep their first top: the order holds.
    return out;
}

}  // namespace orv
