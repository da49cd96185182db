/*
 * Moves an orbiting view one frame at a time, alternating rests with phases of turning and
 * optional zooming. A countdown ends each phase, EndPhase draws the next, and the resulting angle
 * and radius are turned into the shift, sine and cosine.
 */
#include "show/camera.h"

#include <cmath>

#include "base/exact_math.h"

namespace orv {

namespace {

constexpr int kTurnDown = 1;
constexpr int kTurnUp = 2;
constexpr int kTurning = 3;
constexpr int kZoomOut = 4;
constexpr int kZoomIn = 8;
constexpr int kZooming = 12;

// Every moving phase has a turn bit set, so testing those bits alone tells movement from rest.
void EndPhase(Camera& cam, DrawSource& random) {
    if ((cam.ViewMotion & kTurning) != 0) {
        cam.ViewMotion = 0;
        cam.ViewCountdown = CameraRestFrames(cam.ViewInterval, random.Next());
        return;
    }
    cam.ViewCountdown = CameraMoveFrames(random.Next());
    // Separate statements fix the order of the draws. With r1 = 0.5 and r2 = 0.7 the sum is 4 + 1
    // + 1 = 6, kZoomOut with kTurnUp; draws must stay below 1.
    const float r1 = random.Next();
    const float r2 = random.Next();
    // Each zoom choice a third, each turn direction a half.
    cam.ViewMotion = static_cast<int>(std::floor(r1 * 3.0f)) * 4 + static_cast<int>(std::floor(r2 * 2.0f)) + 1;
}

}  // namespace

// For r from 0 to 1 this spans half to one and a half intervals.
double CameraRestFrames(double viewInterval, float r) { return viewInterval * r + viewInterval / 2; }

float CameraMoveFrames(float u) { return u * 100.0f + 45.0f; }

void AdvanceCamera(Camera& cam, DrawSource& random) {
    cam.ViewCountdown = cam.ViewCountdown - 1;
    if (cam.ViewCountdown <= 0) EndPhase(cam, random);

    // Truncating remainder: the angle keeps its sign and wraps to 0 at +-360.
    if ((cam.ViewMotion & kTurning) == kTurnUp) cam.ViewAngle = (cam.ViewAngle + 1) % 360;
    if ((cam.ViewMotion & kTurning) == kTurnDown) cam.ViewAngle = (cam.ViewAngle - 1) % 360;
    if ((cam.ViewMotion & kZooming) == kZoomOut) {
        cam.ViewRadius = cam.ViewRadius + 20.0f;
        if (cam.ViewRadius > kFarthestView) cam.ViewRadius = kFarthestView;
    }
    if ((cam.ViewMotion & kZooming) == kZoomIn) {
        cam.ViewRadius = cam.ViewRadius - 20.0f;
        if (cam.ViewRadius < kNearestView) cam.ViewRadius = kNearestView;
    }

    // 3.14159, not pi.
    const SinCosValue a = SinCos(cam.ViewAngle * (3.14159 / 180));
    cam.ViewShiftX = cam.ViewRadius * a.sin;
    cam.ViewShiftZ = cam.ViewRadius * a.cos;
    cam.ViewCos = a.cos;
    cam.ViewSin = a.sin;
}

void AdvanceCamera(Camera& camera, Random& random) {
    RandomDraws draws(random);
    AdvanceCamera(camera, draws);
}

}  // namespace orv
