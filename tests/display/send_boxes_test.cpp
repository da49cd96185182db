/*
 * Checks how SendBoxes joins rectangles into fewer requests when the extra pixels cost no more
 * than the requests saved. A table pins exact results for small layouts, and random tile runs are
 * checked only against general rules. Both go through ExpectSound, which paints the given and the
 * sent boxes into hit counts for each pixel and compares the two.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "display/present/send_boxes.h"

namespace orv {
namespace {

// Coverage indexes without a bounds check, so every box used here has to lie within these sizes.
constexpr int kW = 256, kH = 128;

// Which pixels of a kW x kH screen the boxes cover, and how often.
std::vector<int> Coverage(const std::vector<Rect>& boxes) {
    std::vector<int> hits(kW * kH, 0);
    for (const Rect& b : boxes)
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x) ++hits[y * kW + x];
    return hits;
}

int64_t Pixels(const std::vector<Rect>& boxes) {
    int64_t n = 0;
    for (const Rect& b : boxes) n += static_cast<int64_t>(b.right - b.left) * (b.bottom - b.top);
    return n;
}

// What every result must be: each given pixel sent, none twice, from the top
// down, and no more pixels added than the requests saved are worth.
void ExpectSound(const std::vector<Rect>& given, const std::vector<Rect>& sent, int64_t cost) {
    const std::vector<int> want = Coverage(given), got = Coverage(sent);
    for (int i = 0; i < kW * kH; ++i) {
        ASSERT_LE(got[i], 1) << "pixel " << i << " sent twice";
        // Pixels that were not asked for may be sent, since a merge fills gaps; the last check
        // below limits how many.
        if (want[i]) {
            ASSERT_EQ(got[i], 1) << "pixel " << i << " not sent";
        }
    }
    for (size_t i = 1; i < sent.size(); ++i) EXPECT_LE(sent[i - 1].top, sent[i].top);
    EXPECT_LE(sent.size(), given.size());
    // Each request saved may pay for up to cost added pixels. Two 32 x 32 boxes with a 32 x 32 gap
    // become one of 3072 pixels instead of 2048: 1024 added for one request, which passes at cost
    // 1024 and not at 1023. A dropped empty box also counts as a request saved.
    EXPECT_LE(Pixels(sent) - Pixels(given), cost * static_cast<int64_t>(given.size() - sent.size()));
}

struct Case {
    const char* name;
    std::vector<Rect> given;
    int64_t cost;
    std::vector<Rect> sent;
};

TEST(SendBoxes, MergesWhereTheAddedPixelsCostNoMoreThanARequest) {
    // In the case of the covered box, joining the two outer boxes gives 48 x 40 = 1920 pixels for
    // 1408 given. The 512 added would be within the cost of 1000, but the small box would then be
    // sent twice.
    const std::vector<Case> cases = {
        {"nothing", {}, 1000, {}},
        {"empty boxes go", {{5, 5, 5, 9}, {0, 0, 8, 0}}, 1000, {}},
        {"touching runs of a row become one", {{0, 0, 32, 32}, {32, 0, 64, 32}}, 0, {{0, 0, 64, 32}}},
        {"a gap of 32 x 32 costs 1024", {{0, 0, 32, 32}, {64, 0, 96, 32}}, 1024, {{0, 0, 96, 32}}},
        {"one pixel dearer stays apart", {{0, 0, 32, 32}, {64, 0, 96, 32}}, 1023, {{0, 0, 32, 32}, {64, 0, 96, 32}}},
        {"one width downwards is one box", {{32, 0, 64, 32}, {32, 32, 64, 64}, {32, 64, 64, 96}}, 0, {{32, 0, 64, 96}}},
        {"a wider row below joins when its corner is cheap",
         {{0, 0, 32, 32}, {0, 32, 64, 64}},
         1024,
         {{0, 0, 64, 64}}},
        {"and stays apart when it is not", {{0, 0, 32, 32}, {0, 32, 64, 64}}, 1000, {{0, 0, 32, 32}, {0, 32, 64, 64}}},
        {"a merge that would cover another box is not made",
         // The small box lies inside the corner the other two would fill.
         {{0, 0, 32, 32}, {40, 0, 48, 8}, {0, 32, 48, 40}},
         1000,
         {{40, 0, 48, 8}, {0, 0, 32, 32}, {0, 32, 48, 40}}},
        {"the order given does not matter", {{32, 32, 64, 64}, {32, 0, 64, 32}}, 0, {{32, 0, 64, 64}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Rect> sent = SendBoxes(c.given, c.cost);
        // Fatal, because the loop below indexes both lists by the same count.
        ASSERT_EQ(sent.size(), c.sent.size());
        for (size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].left, c.sent[i].left);
            EXPECT_EQ(sent[i].top, c.sent[i].top);
            EXPECT_EQ(sent[i].right, c.sent[i].right);
            EXPECT_EQ(sent[i].bottom, c.sent[i].bottom);
        }
        ExpectSound(c.given, sent, c.cost);
    }
}

// Random runs of 16 x 16 tiles, as the show's changed region gives them, at
// every request cost from nothing to the whole screen.
TEST(SendBoxes, RandomRegionsStayWholeAndWithinTheirCost) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<Rect> runs;
        const int density = static_cast<int>(random() % 100);
        for (int r = 0; r < kH / 16; ++r)
            for (int c = 0; c < kW / 16;) {
                if (static_cast<int>(random() % 100) >= density) {
                    ++c;
                    continue;
                }
                const int first = c;
                while (c < kW / 16 && static_cast<int>(random() % 100) < density) ++c;
                // The tile at first has already been accepted, but the loop above rolls for it
                // again and may stop at once. Stepping on keeps the run at least one tile wide. A
                // run can also start right where the last one ended, so touching boxes occur, but
                // overlapping ones do not.
                if (c == first) ++c;
                runs.push_back({first * 16, r * 16, c * 16, r * 16 + 16});
            }
        // 256 is one tile and 4096 a full row of 16, while 65536 is already twice the screen's
        // 32768 pixels. The largest cost times the requests saved needs 64 bits.
        for (const int64_t cost : {0, 256, 4096, 65536, 1 << 30}) {
            SCOPED_TRACE(testing::Message() << "trial " << trial << " cost " << cost);
            ExpectSound(runs, SendBoxes(runs, cost), cost);
            // A fatal assertion in ExpectSound leaves only that function, so the trials have to be
            // stopped here.
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
}  // namespace orv
