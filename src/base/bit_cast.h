#pragma once

#include <bit>
#include <cstring>
#include <type_traits>

namespace orv {

// std::bit_cast where the C++ library has it; the WebAssembly toolchain's
// library does not, and a copy of the bytes is the same thing there.
template <class To, class From>
To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
#endif
}

}  // namespace orv
