/*
 * Holds DecimalNumber to the C++ library's from_chars, bit for bit. Library makes from_chars take
 * or refuse a text as a whole, ExpectSame compares the two readings, and two tests feed it chosen
 * hard cases and random texts. The last test lists refusals directly, without asking the library.
 */
#include "base/decimal_number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <random>
#include <string>

namespace orv {
namespace {

// What the C++ library's from_chars makes of the text: the reading the
// settings had before, where the library has it.
std::optional<double> Library(const std::string& text) {
    // from_chars takes no leading plus, so it is stepped over. front() needs a text that is not
    // empty.
    const char* first = text.data() + (text.front() == '+' ? 1 : 0);
    double v = 0;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), v);
    // from_chars stops at the first character it cannot use, so a reading counts only when it
    // reached the text's end. A value out of range, such as 1e309, is an error and gives none.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

void ExpectSame(const std::string& text) {
    const std::optional<double> ours = DecimalNumber(text), theirs = Library(text);
    ASSERT_EQ(ours.has_value(), theirs.has_value()) << text;
    if (ours) {
        // Compares the bytes, because == would take -0 and 0 for equal.
        EXPECT_EQ(std::memcmp(&*ours, &*theirs, sizeof(double)), 0) << text << ": " << *ours << " vs " << *theirs;
    }
}

TEST(DecimalNumber, AgreesWithTheLibraryOnHardCases) {
    // Among them ties to even (2^53 + 1; 1.000...203125, halfway between 1 and
    // the next double), the largest double and past it, the smallest normal
    // and subnormal doubles and half of the smallest.
    const char* cases[] = {
        "0",
        "-0",
        "0.000",
        "0e999999",
        "+4",
        "1",
        "-3",
        "20.5",
        ".5",
        "1.",
        "123456789012345678901234567890",
        "9007199254740993",
        "9007199254740995",
        "9007199254740992.5",
        "0.1",
        "0.3",
        "1e23",
        "8.98846567431158e307",
        "1.7976931348623157e308",
        "1.7976931348623158e308",
        "1.7976931348623159e308",
        "1e309",
        "1e-400",
        "2.2250738585072011e-308",
        "2.2250738585072012e-308",
        "2.2250738585072014e-308",
        "4.9e-324",
        "3e-324",
        "2e-324",
        "2.4703282292062327e-324",
        "2.4703282292062328e-324",
        "1e-310",
        "5e-324",
        "1e-2000000000",
        "1e2000000000",
        "00000000000000000000000001.5",
        "0.00000000000000000000000000000000000000000001",
        "1.00000000000000011102230246251565404236316680908203125",
        "1.00000000000000011102230246251565404236316680908203126",
        "1.00000000000000011102230246251565404236316680908203124",
    };
    for (const char* c : cases) ExpectSame(c);
    // Halfway points whose deciding digit lies past the digits kept exactly
    // (2^53 + 1 is a tie, to even).
    const auto text = [](std::initializer_list<std::string> parts) {
        std::string t;
        for (const std::string& p : parts) t.append(p);
        return t;
    };
    const std::string zeros(900, '0');
    // Exactly 2^53 + 1, so it rounds to the even 9007199254740992; the next text lies just above
    // the tie and rounds to 9007199254740994.
    ExpectSame(text({"9007199254740993", zeros, "e-900"}));
    ExpectSame(text({"9007199254740993.", zeros, "1"}));
    ExpectSame(text({"1.00000000000000011102230246251565404236316680908203125", zeros, zeros, "1"}));
    // The exponent cancels the 1800 zeros after the point: the value is 0.5.
    ExpectSame(text({"0.", zeros, zeros, "5e1800"}));
}

TEST(DecimalNumber, AgreesWithTheLibraryOnRandomTexts) {
    std::mt19937 random(12345);
    for (int n = 0; n < 20000; ++n) {
        std::string text(random() % 2, '-');
        const int digits = 1 + static_cast<int>(random() % (n % 10 == 0 ? 40 : 20));
        const int point = static_cast<int>(random() % (digits + 1));
        for (int d = 0; d < digits; ++d) {
            // A point drawn as 0 or as digits is not written, so a written one stands between two
            // digits.
            if (d == point && d > 0) text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        // About half the texts get an exponent, from -340 to 339, which passes both ends of the
        // double range.
        if (random() % 2) text.append(1, 'e').append(std::to_string(static_cast<int>(random() % 680) - 340));
        ExpectSame(text);
    }
}

TEST(DecimalNumber, RefusesWhatIsNotDecimalText) {
    // nan and inf are refused here although from_chars itself reads them.
    for (const char* c : {"", "-", "+", ".", "e5", "1e", "1e+", "1.2.3", "0x10", "nan", "inf", "1 ", " 1", "1e5x"})
        EXPECT_FALSE(DecimalNumber(c)) << '"' << c << '"';
}

}  // namespace
}  // namespace orv
