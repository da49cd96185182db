/*
 * Turns setting text into a number in two steps. A strict grammar check runs over the trimmed text
 * first, so DecimalNumber never sees words, hex or trailing characters. SettingInteger16 builds on
 * SettingNumber and adds rounding and a range check.
 */
#include "base/setting_text.h"

#include <cmath>

#include "base/decimal_number.h"

namespace orv {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsDecimalNumber(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    // Digits on either side of the point suffice, so "5." and ".5" pass while "." and an empty
    // text fail.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t exponent = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++exponent;
        if (exponent == 0) return false;
    }
    return i == s.size();
}

}  // namespace

std::optional<double> SettingNumber(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    if (!IsDecimalNumber(text)) return std::nullopt;
    // The store always holds a '.' point, whatever the process locale.
    return DecimalNumber(text);
}

std::optional<int16_t> SettingInteger16(std::string_view text) {
    const std::optional<double> v = SettingNumber(text);
    if (!v) return std::nullopt;
    const double r = std::nearbyint(*v);
    // Checked after rounding: 32767.4 becomes 32767 and fits, 32767.5 becomes 32768 and does not.
    if (r < -32768.0 || r > 32767.0) return std::nullopt;
    return static_cast<int16_t>(r);
}

}  // namespace orv
