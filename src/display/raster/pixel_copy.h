#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orv {

#if defined(__SSE2__)

// Copies count pixels between buffers that do not overlap, with plain 16-byte
// loads and stores. The C library's copy hands rows of a few kilobytes to the
// processor's string move, which on some processors crawls when source and
// destination sit at the same offset within a page, as the rows of two
// surfaces of one size always do.
inline void CopyPixels(uint32_t* to, const uint32_t* from, size_t count) {
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 4));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 8));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 12));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 4), b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 8), c);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 12), d);
    }
    for (; i + 4 <= count; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
    for (; i < count; ++i) to[i] = from[i];
}
#else
// Without SSE2, the C library's copy.
inline void CopyPixels(uint32_t* to, const uint32_t* from, size_t count) { std::memcpy(to, from, count * 4); }
#endif

#if defined(__x86_64__)
// The same with stores that go around the caches: for a destination that
// this process will not read again soon (the screen surface, which the
// window system reads). The caller ends a pass of these with StreamFence.
inline void StreamPixels(uint32_t* to, const uint32_t* from, size_t count) {
    size_t i = 0;
    for (; i < count && (reinterpret_cast<uintptr_t>(to + i) & 15) != 0; ++i) to[i] = from[i];
    for (; i + 16 <= count; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 4));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 8));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 12));
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + i), a);
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + i + 4), b);
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + i + 8), c);
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + i + 12), d);
    }
    for (; i + 4 <= count; i += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
    for (; i < count; ++i) to[i] = from[i];
}

inline void StreamFence() { _mm_sfence(); }

#else
// Off x86 no store goes around the caches: the plain copy.
inline void StreamPixels(uint32_t* to, const uint32_t* from, size_t count) { CopyPixels(to, from, count); }
inline void StreamFence() {}
#endif

}  // namespace orv
