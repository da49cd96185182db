#pragma once

#include <cstdint>

namespace orv {

// The 32-bit Mersenne Twister: the very sequence of std::mt19937 for every
// seed, but kept in 32-bit words, refilled and tempered 624 outputs at a time
// in loops the compiler vectorizes, so a draw is a load: several times
// cheaper than the library's engine.
class Mt19937 {
public:
    explicit Mt19937(uint32_t seed = 5489u) { Seed(seed); }

    void Seed(uint32_t seed) {
        m_state[0] = seed;
        for (uint32_t i = 1; i < kWords; ++i) m_state[i] = 1812433253u * (m_state[i - 1] ^ (m_state[i - 1] >> 30)) + i;
        m_next = kWords;
    }

    uint32_t operator()() {
        if (m_next >= kWords) Refill();
        return m_output[m_next++];
    }

private:
    static constexpr uint32_t kWords = 624;
    static constexpr uint32_t kShift = 397;

    static uint32_t Twist(uint32_t current, uint32_t next, uint32_t far) {
        const uint32_t y = (current & 0x80000000u) | (next & 0x7fffffffu);
        return far ^ (y >> 1) ^ ((next & 1u) ? 0x9908b0dfu : 0u);
    }

    static uint32_t Temper(uint32_t y) {
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        return y;
    }

    void Refill() {
        uint32_t i = 0;
        for (; i < kWords - kShift; ++i) m_state[i] = Twist(m_state[i], m_state[i + 1], m_state[i + kShift]);
        for (; i < kWords - 1; ++i) m_state[i] = Twist(m_state[i], m_state[i + 1], m_state[i + kShift - kWords]);
        m_state[kWords - 1] = Twist(m_state[kWords - 1], m_state[0], m_state[kShift - 1]);
        for (i = 0; i < kWords; ++i) m_output[i] = Temper(m_state[i]);
        m_next = 0;
    }

    uint32_t m_state[kWords];
    uint32_t m_output[kWords];
    uint32_t m_next = kWords;
};

}  // namespace orv
