/*
 * Pins down the edges of the number helpers: rounding to 16 and 32 bits, checked arithmetic,
 * random fractions and the parsing of setting texts. Rounding and arithmetic report a result that
 * does not fit by throwing Failure, while the setting parsers return an empty optional instead.
 * Most cases sit directly on either side of a limit, so a changed comparison or rounding rule
 * shows up at once.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "base/failure.h"
#include "base/numeric.h"
#include "base/random.h"
#include "base/setting_text.h"

namespace orv {
namespace {

TEST(Round16, TiesGoToEven) {
    const struct {
        double in;
        int out;
    } cases[] = {
        {2.5, 2},   {3.5, 4},    {-2.5, -2}, {-3.5, -4},       {0.5, 0},           {1.5, 2},
        {62.5, 62}, {2.4999, 2}, {-0.4, 0},  {32767.4, 32767}, {-32768.5, -32768},
    };
    for (const auto& c : cases) EXPECT_EQ(Round16(c.in), c.out) << c.in;
}

TEST(Round16, OutOfRangeAndNonFiniteFail) {
    // The range applies to the rounded value: 32767.5 ties to the even 32768 and fails, though
    // -32768.5 above ties to -32768 and fits.
    for (double v : {32767.5, -32768.6, 1e9, std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_THROW(Round16(v), Failure) << v;
}

TEST(Round32, Range) {
    EXPECT_EQ(Round32(2147483647.0), 2147483647);
    EXPECT_EQ(Round32(-2147483648.0), INT32_MIN);
    EXPECT_THROW(Round32(2147483647.5), Failure);  // rounds to even: 2^31
    EXPECT_THROW(Round32(std::nan("")), Failure);
}

TEST(Checked16, Arithmetic) {
    EXPECT_EQ(Add16(32747, 20), 32767);
    EXPECT_THROW(Add16(32748, 20), Failure);
    EXPECT_EQ(Sub16(-32767, 1), -32768);
    EXPECT_THROW(Sub16(-32768, 1), Failure);
    // 2 * 16383 is 32766, the largest even value that fits; one step more gives 32768.
    EXPECT_EQ(Mul16(2, 16383), 32766);
    EXPECT_THROW(Mul16(2, 16384), Failure);
    // The negative range is one longer than the positive, so 32768 has no 16-bit form.
    EXPECT_THROW(Neg16(-32768), Failure);
    EXPECT_THROW(Add32(INT32_MAX, 1), Failure);
}

TEST(Random, DrawsAre24BitFractionsInUnitInterval) {
    Random a(7), b(7);
    for (int i = 0; i < 10000; ++i) {
        const float u = a.Next();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        // Scaling by 2^24 must give a whole number, which proves that no finer bits are present.
        ASSERT_EQ(u * 16777216.0f, std::floor(u * 16777216.0f));
        ASSERT_EQ(u, b.Next());  // same seed, same sequence
    }
    std::mt19937 reference(7);
    Random c(7);
    EXPECT_EQ(c.Next(), static_cast<float>(reference() >> 8) / 16777216.0f);
}

TEST(SettingText, Conversions) {
    const struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"20", true, 20},    {"20.5", true, 20},     {"21.5", true, 22},    {" 7 ", true, 7},         {"-3", true, -3},
        {"+4", true, 4},     {"1e2", true, 100},     {"abc", false, 0},     {"", false, 0},           {"  ", false, 0},
        {"99999", false, 0}, {"32767", true, 32767}, {"32767.5", false, 0}, {"-32768", true, -32768}, {"7x", false, 0},
        {"0x10", false, 0},  {"nan", false, 0},      {"inf", false, 0},     {"1e999", false, 0},      {".5", true, 0},
        {"1.", true, 1},     {"--1", false, 0},
    };
    // Fractions round to even as in Round16, so 20.5 gives 20 and 21.5 gives 22.
    for (const auto& c : cases) {
        const auto v = SettingInteger16(c.text);
        EXPECT_EQ(v.has_value(), c.ok) << '"' << c.text << '"';
        // The value is read only when present, so a wrong refusal is reported above without
        // dereferencing an empty optional.
        if (v && c.ok) {
            EXPECT_EQ(*v, c.value) << c.text;
        }
    }
    // 99999 parses as a number; it is the 16-bit conversion that refuses it.
    EXPECT_EQ(SettingNumber("99999").value_or(0), 99999.0);
    EXPECT_EQ(SettingNumber(" 6 ").value_or(0), 6.0);
}

}  // namespace
}  // namespace orv
