#include "display/raster/span_choice.h"

#include "display/raster/span_reference.h"

// The SSE2 loops wherever the compiler offers SSE2: on x86, and on
// WebAssembly with 128-bit SIMD, whose SSE2 header maps each step onto it.
// AVX2 only on x86, where the processor is asked; elsewhere the plain loops.
#if defined(__SSE2__)
#include "display/raster/span_sse2.h"
#endif
#if defined(__x86_64__)
#include "display/raster/span_avx2.h"
#endif

namespace orv {

#if defined(__x86_64__)
namespace {

// An additive texture on AVX2 (the sparks and flashes), with the shortcuts
// the triangle's constants allow. A mixed one (the title picture) takes none:
// no benchmark shows them a gain there.
void WalkAvx2AddedTexture(const FixedPoint* v, int n, Canvas& target, const SpanConstants& k, int64_t rowFrom,
                          int64_t rowTo) {
    const bool magnified = avx2::Magnified(k), oneProduct = avx2::OneProduct(k);
    if (magnified && oneProduct)
        WalkConvex<Avx2TexturedSpan<true, true, true>>(v, n, target, k, rowFrom, rowTo);
    else if (magnified)
        WalkConvex<Avx2TexturedSpan<true, true, false>>(v, n, target, k, rowFrom, rowTo);
    else if (oneProduct)
        WalkConvex<Avx2TexturedSpan<true, false, true>>(v, n, target, k, rowFrom, rowTo);
    else
        WalkConvex<Avx2TexturedSpan<true, false, false>>(v, n, target, k, rowFrom, rowTo);
}

}  // namespace

bool ProcessorHasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#else
bool ProcessorHasAvx2() { return false; }
#endif

RasterPath BestRasterPath() {
#if defined(__SSE2__)
    return ProcessorHasAvx2() ? RasterPath::Avx2 : RasterPath::Sse2;
#else
    return RasterPath::Reference;
#endif
}

const char* RasterPathName(RasterPath path) {
    switch (path) {
        case RasterPath::Avx2:
            return "AVX2";
        case RasterPath::Sse2:
            return "SSE2";
        case RasterPath::Reference:
            break;
    }
    return "reference";
}

SpanChoice ChooseSpan(RasterPath path, const BlendRule& blend, bool textured, int targetWidth) {
    if (path == RasterPath::Avx2 && !(ProcessorHasAvx2() && targetWidth >= 8)) path = RasterPath::Sse2;
    [[maybe_unused]] const bool add = blend.Adds();
    switch (path) {
        case RasterPath::Avx2:
#if defined(__x86_64__)
            if (textured)
                return {path, add ? &WalkAvx2AddedTexture : &WalkConvex<Avx2TexturedSpan<false, false, false>>};
            return {path, add ? &WalkConvex<Avx2FlatSpan<true>> : &WalkConvex<Avx2FlatSpan<false>>};
#endif
            [[fallthrough]];
        case RasterPath::Sse2:
#if defined(__SSE2__)
            if (textured)
                return {path, add ? &WalkConvex<Sse2TexturedSpan<true>> : &WalkConvex<Sse2TexturedSpan<false>>};
            return {path, add ? &WalkConvex<Sse2FlatSpan<true>> : &WalkConvex<Sse2FlatSpan<false>>};
#endif
            [[fallthrough]];
        case RasterPath::Reference:
            break;
    }
    return {RasterPath::Reference, textured ? &WalkConvex<ReferenceTexturedSpan> : &WalkConvex<ReferenceFlatSpan>};
}

}  // namespace orv
