#pragma once

#include <cstdint>
#include <random>

#include "base/mt19937.h"

namespace orv {

// The show's uniform source: each draw is the top 24 bits of one mt19937
// output (Mt19937 gives std::mt19937's sequence), so u is an exact float in
// [0, 1). The order of draws is part of the show's behaviour, so nothing but
// the show's own routines may draw.
class Random {
public:
    explicit Random(uint32_t seed = 5489u) : m_engine(seed) {}

    void Seed(uint32_t seed) { m_engine.Seed(seed); }

    float Next() { return static_cast<float>(m_engine() >> 8) * 0x1p-24f; }

private:
    Mt19937 m_engine;
};

}  // namespace orv
