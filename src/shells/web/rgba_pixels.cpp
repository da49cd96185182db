/*
 * Swaps red and blue in each pixel and sets alpha to 255, four at a time with WebAssembly SIMD,
 * and singly for the remainder.
 */
#include "web/rgba_pixels.h"

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace orv {

void XrgbToRgba(uint32_t* to, const uint32_t* from, int count) {
    int i = 0;
#if defined(__wasm_simd128__)
    const v128_t opaque = wasm_i32x4_splat(static_cast<int32_t>(0xFF000000u));
    for (; i + 4 <= count; i += 4) {
        const v128_t v = wasm_v128_load(from + i);
        wasm_v128_store(
            to + i,
            wasm_v128_or(wasm_i8x16_shuffle(v, v, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15), opaque));
    }
#endif
    for (; i < count; ++i) {
        const uint32_t p = from[i];
        // For example 0x00112233 becomes 0xFF332211; green keeps its place.
        to[i] = 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
    }
}

}  // namespace orv
