#pragma once

// Walks a clockwise convex polygon (a triangle, or the quad of a strip of
// four) row by row and hands each row's covered pixels to a span: the one
// polygon walk and the one row walk behind every span of every path.
//
// Vertices are fixed point with 8 sub-pixel bits; pixel centres sit at whole
// coordinates. A row y is inside when top <= y < bottom, and a pixel when
// left <= x < right, where left and right are where the edges cross the row:
// the top-left rule, with both bounds taken as ceil(crossing). Two polygons
// sharing an edge compute its crossing from the same two end points, taken top
// first, with the same exact integer steps, so they never both cover a pixel
// and never leave one out between them.

#include <algorithm>
#include <cstdint>

#include "display/raster/canvas.h"
#include "display/raster/fixed_point.h"
#include "display/raster/span_constants.h"

namespace orv {

// ceil(crossing / 256) of an edge from a to b (a.y < b.y) at successive rows,
// exact: x * den - n stays in [0, den).
class EdgeStepper {
public:
    void Start(const FixedPoint& a, const FixedPoint& b, int64_t row) {
        const int64_t dy = b.y - a.y;
        m_den = kSubPixel * dy;
        const int64_t n = a.x * dy + (row * kSubPixel - a.y) * (b.x - a.x);
        m_x = CeilDiv(n, m_den);
        m_err = m_x * m_den - n;
        const int64_t step = kSubPixel * (b.x - a.x);
        m_q = FloorDiv(step, m_den);
        m_r = step - m_q * m_den;
    }
    int64_t X() const { return m_x; }
    void Step() {  // without a branch: the carry is -1 or 0
        m_err -= m_r;
        const int64_t carry = m_err >> 63;
        m_x += m_q - carry;
        m_err += m_den & carry;
    }

private:
    int64_t m_x = 0, m_err = 0, m_den = 1, m_q = 0, m_r = 0;
};

// One side of a polygon from its top vertex down to its bottom one: forward
// through the vertices on the right, backward on the left.
class Chain {
public:
    Chain(const FixedPoint* v, int n, int top, int bottom, int direction)
        : m_v(v), m_n(n), m_at(top), m_bottom(bottom), m_direction(direction) {}

    // Moves to the edge that covers row y (and any rows after it), starting
    // its stepper there; returns the first row past that edge.
    int64_t EdgeFor(int64_t y, EdgeStepper& stepper) {
        for (;;) {
            // The next vertex round the polygon, without a division.
            int next = m_at + m_direction;
            if (next < 0) next += m_n;
            if (next >= m_n) next -= m_n;
            const int64_t end = RowAt(m_v[next].y);
            if (end > y || next == m_bottom) {
                if (end > y) stepper.Start(m_v[m_at], m_v[next], y);
                m_at = next;
                return end;
            }
            m_at = next;
        }
    }

private:
    const FixedPoint* m_v;
    int m_n, m_at, m_bottom, m_direction;
};

// The rows from..to-1 of a polygon part, between the edges of left and right
// (started at row from, and left at row to): each row's covered pixels
// x0..x1-1, x0 < x1, go to span(row, x0, x1, y). A span may carry its own
// state down the rows: span.Start(from) comes before the first row and
// span.Down() after each one, covered or not.
template <class Span>
inline void WalkRows(Span& span, Canvas& target, EdgeStepper& left, EdgeStepper& right, int64_t from, int64_t to) {
    // Copies, which the compiler keeps in registers.
    EdgeStepper l = left, r = right;
    const int64_t width = target.Width();
    uint32_t* row = target.Row(static_cast<int>(from));
    span.Start(static_cast<int>(from));
    for (int64_t y = from; y < to; ++y, row += width) {
        const int64_t x0 = std::max<int64_t>(l.X(), 0);
        const int64_t x1 = std::min<int64_t>(r.X(), width);
        if (x0 < x1) span(row, static_cast<int>(x0), static_cast<int>(x1), static_cast<int>(y));
        l.Step();
        r.Step();
        span.Down();
    }
    left = l;
    right = r;
}

// Covers a clockwise convex polygon of n vertices (|coordinates| <= 2^29)
// clipped to target and to its rows rowFrom..rowTo-1, the rows between two
// vertices (a part) at a time. The edges are started exactly at the first row
// drawn, so a polygon drawn in bands of rows gets the very pixels it gets in
// one piece.
//
// The one polygon walk of every span. A span reaches it through its Walk,
// from PlainWalk or Avx2Walk, which sets the instruction set that the walk
// and the span are compiled for. The span is made once for the polygon, in
// that one function: its constants stay in registers for every part (a span
// reached through memory would be read again after every store to a row,
// which might have changed it).
template <class Span>
inline void WalkParts(const FixedPoint* v, int n, Canvas& target, const SpanConstants& k, int64_t rowFrom,
                      int64_t rowTo) {
    int top = 0, bottom = 0;
    for (int i = 1; i < n; ++i) {
        if (v[i].y < v[top].y) top = i;
        if (v[i].y > v[bottom].y) bottom = i;
    }
    int64_t y = std::max({RowAt(v[top].y), int64_t{0}, rowFrom});
    const int64_t end = std::min({RowAt(v[bottom].y), static_cast<int64_t>(target.Height()), rowTo});
    if (y >= end) return;

    Span span(k);
    EdgeStepper left, right;
    Chain leftChain(v, n, top, bottom, -1), rightChain(v, n, top, bottom, 1);
    int64_t leftEnd = leftChain.EdgeFor(y, left);
    int64_t rightEnd = rightChain.EdgeFor(y, right);
    for (;;) {
        // The rows down to the next vertex on either side.
        const int64_t stop = std::min({leftEnd, rightEnd, end});
        WalkRows(span, target, left, right, y, stop);
        y = stop;
        if (y >= end) return;
        if (y >= leftEnd) leftEnd = leftChain.EdgeFor(y, left);
        if (y >= rightEnd) rightEnd = rightChain.EdgeFor(y, right);
    }
}

// The walk for a span on the x86-64 baseline.
template <class Span>
struct PlainWalk {
    static void Walk(const FixedPoint* v, int n, Canvas& target, const SpanConstants& k, int64_t rowFrom,
                     int64_t rowTo) {
        WalkParts<Span>(v, n, target, k, rowFrom, rowTo);
    }
    void Start(int /*y*/) {}
    void Down() {}
};

// Walks the polygon with Span, through the entry that sets the instruction
// set it is compiled for.
template <class Span>
void WalkConvex(const FixedPoint* v, int n, Canvas& target, const SpanConstants& k, int64_t rowFrom, int64_t rowTo) {
    Span::Walk(v, n, target, k, rowFrom, rowTo);
}

// A WalkConvex with its span chosen: what the render state picks.
using PolygonWalk = void (*)(const FixedPoint* v, int n, Canvas& target, const SpanConstants& k, int64_t rowFrom,
                             int64_t rowTo);

}  // namespace orv
