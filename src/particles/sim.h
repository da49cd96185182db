#pragma once

#include "particles/draw_source.h"
#include "particles/table.h"

namespace orv {

// What every spawning routine works on: the table and the show's draws.
struct Sim {
    ParticleTable& table;
    DrawSource& random;

    // u: one fresh draw; the order of draws is part of the show.
    float Draw() { return random.Next(); }
};

}  // namespace orv
