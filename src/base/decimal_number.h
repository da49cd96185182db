#pragma once

#include <optional>
#include <string_view>

namespace orv {

// Decimal text (an optional '-', digits with an optional '.' among them, an
// optional exponent e/E with optional sign and digits) to the nearest double,
// ties to even, whatever the process locale. Nothing when the text is not of
// that form, or when a non-zero value rounds to 0 or to infinity, as
// std::from_chars reports them; WebAssembly's C++ library has no from_chars
// for double, so every build reads settings with this one.
std::optional<double> DecimalNumber(std::string_view text);

}  // namespace orv
