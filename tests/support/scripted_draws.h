#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "particles/draw_source.h"

namespace orv::test {

// The draw m x 2^-24, one of the 2^24 values the show's source can yield.
inline float Draw24(uint32_t m) { return static_cast<float>(m) * 0x1p-24f; }

// The largest draw, just below 1.
inline const float kTopDraw = Draw24((1u << 24) - 1);

// Chosen draws in order, then an optional value for every later draw. Running
// past the script without one throws, so a routine that draws more than a
// test expects fails loudly.
class ScriptedDraws : public DrawSource {
public:
    explicit ScriptedDraws(std::vector<float> script = {}, std::optional<float> then = std::nullopt)
        : m_script(std::move(script)), m_then(then) {}

    float Next() override {
        const size_t i = m_taken++;
        if (i < m_script.size()) return m_script[i];
        if (m_then) return *m_then;
        throw std::logic_error("draw " + std::to_string(i) + " was not scripted");
    }

    size_t Taken() const { return m_taken; }

private:
    std::vector<float> m_script;
    std::optional<float> m_then;
    size_t m_taken = 0;
};

}  // namespace orv::test
