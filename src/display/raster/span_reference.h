#pragma once

// The plain reference spans: one loop each, for every blend, which the SSE2
// and AVX2 spans are tested against byte for byte.

#include <cstdint>

#include "display/raster/polygon_walk.h"
#include "display/raster/span_constants.h"

namespace orv {

class ReferenceFlatSpan : public PlainWalk<ReferenceFlatSpan> {
public:
    explicit ReferenceFlatSpan(const SpanConstants& k) : m_k(k) {}
    void operator()(uint32_t* row, int x0, int x1, int /*y*/) const {
        for (int x = x0; x < x1; ++x) row[x] = BlendReference(0x00FFFFFF, m_k.source, row[x], m_k.fd);
    }

private:
    SpanConstants m_k;
};

class ReferenceTexturedSpan : public PlainWalk<ReferenceTexturedSpan> {
public:
    explicit ReferenceTexturedSpan(const SpanConstants& k) : m_k(k) {}
    void operator()(uint32_t* row, int x0, int x1, int y) const {
        TexelPos t = TexelPosAt(m_k, x0, y);
        for (int x = x0; x < x1; ++x) {
            const uint32_t texel = m_k.texels[TexelIndex(m_k, t.tx, t.ty)];
            row[x] = BlendReference(texel, m_k.source, row[x], m_k.fd);
            t.tx += m_k.txdx;
            t.ty += m_k.tydx;
        }
    }

private:
    SpanConstants m_k;
};

}  // namespace orv
