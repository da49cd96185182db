#pragma once

#include <chrono>
#include <cstdint>

namespace orv {

// Where one frame's time went, in wall-clock nanoseconds, for a user or a
// test to see; the show fills it in only when one is attached. Simulation is
// the camera and the particle steps; drawing the sprites, overlays and load
// bar; copy the copy of the back surface to the screen; fade the afterimage
// pass; present what the shell does to put the screen on the display (inside
// the copy's notification, or in the message dispatch after the frame).
struct FrameProfile {
    int64_t simulationNs = 0, drawingNs = 0, copyNs = 0, fadeNs = 0, presentNs = 0;
    // Tiles of the screen; those the fade drew over; those the copy copied.
    int tiles = 0, fadedTiles = 0, copiedTiles = 0;

    void Clear() { *this = FrameProfile{}; }
};

// Nanoseconds on the monotonic clock.
inline int64_t ProfileNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace orv
