#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/exact_math.h"
#include "base/exact_math_internal.h"

namespace orv {
namespace {

using exact_math::Approx;

enum Function : uint8_t { kSin, kCos, kAtan };
enum Group : uint8_t { kRandom, kShow, kHard, kSpecial, kNearMultiple };

// One row of the table tools/math/make_cases.py writes: x, RN(f(x)) and the
// next bits of f(x), ref = RN(f(x) - y).
struct Row {
    Function f;
    Group group;
    double x, y, ref;
};

std::vector<Row> LoadRows() {
    std::ifstream in(ORV_EXACT_MATH_CASES, std::ios::binary);
    char magic[8];
    uint64_t count = 0;
    in.read(magic, 8);
    in.read(reinterpret_cast<char*>(&count), 8);
    if (!in || std::memcmp(magic, "ORVMATH1", 8) != 0) return {};
    std::vector<Row> rows;
    rows.reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
        unsigned char raw[32];
        if (!in.read(reinterpret_cast<char*>(raw), sizeof raw)) return {};
        Row r;
        r.f = static_cast<Function>(raw[0]);
        r.group = static_cast<Group>(raw[1]);
        std::memcpy(&r.x, raw + 8, 8);
        std::memcpy(&r.y, raw + 16, 8);
        std::memcpy(&r.ref, raw + 24, 8);
        rows.push_back(r);
    }
    return rows;
}

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = LoadRows();
    return rows;
}

const char* Name(Function f) { return f == kSin ? "Sin" : f == kCos ? "Cos" : "Atan"; }

double Ours(Function f, double x) { return f == kSin ? Sin(x) : f == kCos ? Cos(x) : Atan(x); }

bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// Runs fn(row) -> result on every row (or those `use` picks) and reports the
// first rows whose result is not the table's, bit for bit.
template <class Fn, class Use>
void ExpectAllRows(Fn fn, Use use) {
    const std::vector<Row>& rows = Rows();
    ASSERT_GT(rows.size(), 300000u) << "table " << ORV_EXACT_MATH_CASES << " missing or short";
    int wrong = 0, checked = 0;
    for (const Row& r : rows) {
        if (!use(r)) continue;
        ++checked;
        const double got = fn(r);
        if (SameBits(got, r.y)) continue;
        if (++wrong <= 20)
            ADD_FAILURE() << Name(r.f) << "(" << std::hexfloat << r.x << ") = " << got << ", want " << r.y
                          << std::defaultfloat << " (group " << int(r.group) << ")";
    }
    EXPECT_EQ(wrong, 0) << "of " << checked << " rows";
    EXPECT_GT(checked, 0);
}

bool AnyRow(const Row&) { return true; }

TEST(ExactMath, EveryTableRowIsCorrectlyRounded) {
    ExpectAllRows([](const Row& r) { return Ours(r.f, r.x); }, AnyRow);
}

TEST(ExactMath, EveryGroupIsInTheTable) {
    int count[3][5] = {};
    for (const Row& r : Rows()) ++count[r.f][r.group];
    for (int f = 0; f < 3; ++f)
        for (int g : {kRandom, kSpecial, kHard}) EXPECT_GT(count[f][g], 0) << Name(Function(f)) << " group " << g;
    EXPECT_GT(count[kSin][kShow], 1000);
    EXPECT_GT(count[kSin][kNearMultiple], 1000);
    EXPECT_GT(count[kCos][kNearMultiple], 1000);
}

TEST(ExactMath, SinCosGivesSinAndCos) {
    ExpectAllRows([](const Row& r) { return r.f == kSin ? SinCos(r.x).sin : SinCos(r.x).cos; },
                  [](const Row& r) { return r.f != kAtan; });
}

// The multi-precision path alone, from its usual first precision and from
// one word, where nearly every row climbs through the precisions.
TEST(ExactMath, SlowPathGivesEveryRow) {
    ExpectAllRows(
        [](const Row& r) {
            if (r.x == 0 || std::fabs(r.x) < 0x1p-26) return Ours(r.f, r.x);  // no slow path there
            if (r.f == kAtan && std::fabs(r.x) >= 0x1p53) return Ours(r.f, r.x);
            return r.f == kSin   ? exact_math::SinSlow(r.x)
                   : r.f == kCos ? exact_math::CosSlow(r.x)
                                 : exact_math::AtanSlow(r.x);
        },
        AnyRow);
}

TEST(ExactMath, SlowPathFromOneWordClimbsToTheSameResults) {
    ExpectAllRows(
        [](const Row& r) {
            return r.f == kSin   ? exact_math::SinSlow(r.x, 1)
                   : r.f == kCos ? exact_math::CosSlow(r.x, 1)
                                 : exact_math::AtanSlow(r.x, 1);
        },
        [](const Row& r) {
            const double ax = std::fabs(r.x);
            return r.group >= kHard && ax >= 0x1p-26 && !(r.f == kAtan && ax >= 0x1p53);
        });
}

bool FastDomain(const Row& r) {
    const double ax = std::fabs(r.x);
    return r.f == kAtan ? ax >= 0x1p-27 && ax < 0x1p53 : ax >= 0x1p-26;
}

Approx Fast(const Row& r) {
    return r.f == kSin ? exact_math::SinFast(r.x) : r.f == kCos ? exact_math::CosFast(r.x) : exact_math::AtanFast(r.x);
}

// The bound the rounding test trusts: |hi + lo - f(x)| <= err, with f(x)
// known to about 106 bits as y + ref.
TEST(ExactMath, FastPathErrorStaysWithinItsBound) {
    int outside = 0, checked = 0;
    double worst = 0;
    for (const Row& r : Rows()) {
        if (!FastDomain(r)) continue;
        const Approx a = Fast(r);
        ++checked;
        // hi and y are the same double or neighbours: hi - y is exact.
        const double diff = (a.hi - r.y) + (a.lo - r.ref);
        const double used = std::fabs(diff) / a.err;
        worst = std::max(worst, used);
        if (used <= 1) continue;
        if (++outside <= 20)
            ADD_FAILURE() << Name(r.f) << "(" << std::hexfloat << r.x << "): error " << diff << " > bound " << a.err;
    }
    EXPECT_EQ(outside, 0) << "of " << checked;
    EXPECT_GT(checked, 300000);
    std::printf("largest error / bound: %.3g\n", worst);
}

// The bound is not so loose that the slow path takes over: the fast path
// decides nearly every random argument.
TEST(ExactMath, FastPathDecidesNearlyEveryRandomArgument) {
    int undecided = 0, checked = 0;
    for (const Row& r : Rows()) {
        if (r.group != kRandom || !FastDomain(r)) continue;
        ++checked;
        if (!exact_math::RoundsToHi(Fast(r))) ++undecided;
    }
    EXPECT_LT(undecided, checked / 10000) << "of " << checked;
}

// The hard cases are the ones the fast path must hand on: most of them lie
// closer to a rounding boundary than its error bound.
TEST(ExactMath, HardCasesReachTheSlowPath) {
    int slow = 0, hard = 0;
    for (const Row& r : Rows()) {
        if (r.group != kHard || !FastDomain(r)) continue;
        ++hard;
        if (!exact_math::RoundsToHi(Fast(r))) ++slow;
    }
    EXPECT_GT(slow, hard / 2) << "of " << hard;
}

TEST(ExactMath, ZerosKeepTheirSign) {
    for (double z : {0.0, -0.0}) {
        EXPECT_TRUE(SameBits(Sin(z), z));
        EXPECT_TRUE(SameBits(Atan(z), z));
        EXPECT_TRUE(SameBits(SinCos(z).sin, z));
        EXPECT_EQ(Cos(z), 1.0);
        EXPECT_EQ(SinCos(z).cos, 1.0);
    }
}

TEST(ExactMath, NonFiniteArgumentsAsTheCLibrary) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double x : {inf, -inf, nan, -nan}) {
        EXPECT_TRUE(std::isnan(Sin(x))) << x;
        EXPECT_TRUE(std::isnan(Cos(x))) << x;
        EXPECT_TRUE(std::isnan(SinCos(x).sin)) << x;
        EXPECT_TRUE(std::isnan(SinCos(x).cos)) << x;
    }
    EXPECT_TRUE(std::isnan(Atan(nan)));
    EXPECT_TRUE(SameBits(Atan(inf), std::atan(inf)));
    EXPECT_TRUE(SameBits(Atan(-inf), std::atan(-inf)));
    EXPECT_TRUE(SameBits(Atan(inf), 0x1.921fb54442d18p+0));
}

TEST(ExactMath, SubnormalArguments) {
    for (double x : {std::numeric_limits<double>::denorm_min(), 0x1.8p-1060, 0x1.fffffffffffffp-1023}) {
        for (double s : {x, -x}) {
            EXPECT_TRUE(SameBits(Sin(s), s)) << s;
            EXPECT_TRUE(SameBits(Atan(s), s)) << s;
            EXPECT_EQ(Cos(s), 1.0) << s;
        }
    }
}

// hi + lo with the exact value within err: the test must accept only when
// every such value rounds to hi, also below a power of two, where the
// spacing halves.
TEST(ExactMath, RoundingTestStopsShortOfTheMidpoint) {
    const double half = 0x1p-53;  // half the spacing above 1.5 and above 1
    const struct {
        double hi, lo, err;
        bool decided;
    } cases[] = {
        {1.5, 0, 0x1p-60, true},
        {1.5, half - 0x1p-70, 0x1p-80, true},
        {1.5, half - 0x1p-70, 0x1p-70, false},  // reaches the midpoint
        {1.5, -(half - 0x1p-70), 0x1p-71, true},
        {1.5, -(half - 0x1p-70), 0x1p-69, false},
        {1.0, 0x1p-55, 0x1p-80, true},
        {1.0, -0x1p-55, 0x1p-80, true},
        {1.0, -(0x1p-54 - 0x1p-70), 0x1p-69, false},  // below 1 the midpoint is 2^-54 away
        {1.0, -(0x1p-54 - 0x1p-70), 0x1p-71, true},
        {-1.5, -(half - 0x1p-70), 0x1p-69, false},
        {0x1.8p-60, 0x1p-114, 0x1p-130, true},
        {0x1.8p-60, 0x1p-113, 0x1p-130, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exact_math::RoundsToHi({c.hi, c.lo, c.err}), c.decided)
            << std::hexfloat << c.hi << " " << c.lo << " " << c.err;
}

// The exact reduction: |x| (2/pi) = quadrant +- f (mod 4), against values
// worked out by mpmath at 3000 bits.
TEST(ExactMath, ExactReductionQuadrants) {
    const struct {
        double x;
        int quadrant;
        bool negative;
        double f;
    } cases[] = {
        {1.0, 1, true, 0.36338022763241866},      {0.5, 0, false, 0.31830988618379067},
        {-3.0, 2, true, 0.090140682897255971},    {0x1p10, 0, true, 0.10135309559670469},
        {0x1p100, 3, false, 0.32540679297213639}, {0x1p1000, 0, true, 0.10178403625538846},
    };
    for (const auto& c : cases) {
        for (int words : {1, 4, 64}) {
            const exact_math::FixedReduction r = exact_math::ReduceExactly(c.x, words);
            EXPECT_EQ(r.quadrant, c.quadrant) << c.x;
            EXPECT_EQ(r.negative, c.negative) << c.x;
            EXPECT_NEAR(exact_math::TruncateToDouble(r.f), c.f, words == 1 ? 1e-9 : 1e-16) << c.x;
        }
    }
}

}  // namespace
}  // namespace orv
