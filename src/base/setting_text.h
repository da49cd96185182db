#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orv {

// Stored setting text to a number: decimal text with optional blanks around it
// and an optional sign and fraction. Anything else, or a non-finite value,
// gives nothing.
std::optional<double> SettingNumber(std::string_view text);

// The same, rounded to nearest with ties to even into a signed 16-bit integer;
// nothing when the text is not a number or the result does not fit.
std::optional<int16_t> SettingInteger16(std::string_view text);

}  // namespace orv
