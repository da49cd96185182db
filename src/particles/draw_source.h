#pragma once

#include "base/random.h"

namespace orv {

// Where the simulation takes its uniform draws u in [0, 1). The show hands in
// its Random; tests hand in a script of chosen draws.
class DrawSource {
public:
    virtual ~DrawSource() = default;
    virtual float Next() = 0;
};

// The show's own source behind the interface.
class RandomDraws final : public DrawSource {
public:
    explicit RandomDraws(Random& random) : m_random(random) {}
    float Next() override { return m_random.Next(); }

private:
    Random& m_random;
};

}  // namespace orv
