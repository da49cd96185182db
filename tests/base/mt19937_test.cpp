/*
 * Draws the same seeds through Mt19937 and std::mt19937 and demands equal outputs, both from
 * construction and after Seed, then holds Random to the same reference.
 */
#include <random>

#include <gtest/gtest.h>

#include "base/mt19937.h"
#include "base/random.h"

namespace orv {
namespace {

TEST(Mt19937, GivesTheLibrarysSequenceForEverySeed) {
    for (uint32_t seed : {0u, 1u, 5489u, 20240601u, 0x80000000u, 0xffffffffu}) {
        std::mt19937 reference(seed);
        Mt19937 engine(seed);
        for (int i = 0; i < 200000; ++i) ASSERT_EQ(engine(), reference()) << "seed " << seed << " draw " << i;
    }
}

TEST(Mt19937, ReseedingStartsTheSequenceAgain) {
    Mt19937 engine(3);
    // 1000 draws stop inside the second block of 624 state words, so Seed has to restart the
    // position as well as the state.
    for (int i = 0; i < 1000; ++i) engine();
    engine.Seed(77);
    std::mt19937 reference(77);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(engine(), reference()) << i;
}

TEST(Random, DrawsAreTheTop24BitsOfEachOutput) {
    Random random(12345);
    std::mt19937 reference(12345);
    for (int i = 0; i < 5000; ++i) {
        const float u = random.Next();
        // The shift leaves 24 bits, which a float holds exactly.
        ASSERT_EQ(u, static_cast<float>(reference() >> 8) * 0x1p-24f);
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
    }
}

}  // namespace
}  // namespace orv
