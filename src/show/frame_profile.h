#pragma once

#include <cstdint>

#include "base/monotonic_ns.h"

namespace orv {

// Where one frame's time went, in wall-clock nanoseconds, for a user or a
// test to see; the show fills it in only when one is attached. Simulation is
// the camera and the particle steps; drawing the sprites, overlays and load
// bar; copy the copy of the back surface to the screen, with the afterimage
// fade where the two go in one pass (every frame whose surfaces keep tiles,
// as the show's do); fade the afterimage fade where it goes on its own;
// present the host's Present, which puts the screen on the display.
struct FrameProfile {
    int64_t simulationNs = 0, drawingNs = 0, copyNs = 0, fadeNs = 0, presentNs = 0;
    // Tiles of the screen; those the fade drew over; those the copy copied.
    int tiles = 0, fadedTiles = 0, copiedTiles = 0;

    void Clear() { *this = FrameProfile{}; }
};

// Adds the wall-clock time of its scope to one part of the profile; with no
// profile attached it reads no clock.
class ProfilePart {
public:
    ProfilePart(FrameProfile* profile, int64_t FrameProfile::*part)
        : m_profile(profile), m_part(part), m_start(profile ? MonotonicNs() : 0) {}
    ~ProfilePart() {
        if (m_profile) m_profile->*m_part += MonotonicNs() - m_start;
    }
    ProfilePart(const ProfilePart&) = delete;
    ProfilePart& operator=(const ProfilePart&) = delete;

private:
    FrameProfile* m_profile;
    int64_t FrameProfile::*m_part;
    int64_t m_start;
};

}  // namespace orv
