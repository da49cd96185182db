/*
 * Steps a camera frame by frame with scripted random draws and compares its fields with worked
 * values, mostly exactly. Each AdvanceCamera call counts ViewCountdown down; when that runs out, a
 * rest gives way to a move, which takes three draws, or a move to a rest, which takes one. The
 * same call then applies the turn and zoom of ViewMotion and recomputes the sine, cosine and shift
 * terms from the angle and radius.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "base/exact_math.h"
#include "show/camera.h"
#include "support/scripted_draws.h"

namespace orv {
namespace {

using test::Draw24;
using test::ScriptedDraws;

// The countdown starts at the whole interval, so an interval of 1 makes the very first
// AdvanceCamera end the rest and draw a move.
Camera StartedCamera(double interval = 500, float radius = 3000) {
    Camera c;
    c.ViewInterval = interval;
    c.ViewCountdown = interval;
    c.ViewRadius = radius;
    return c;
}

TEST(Camera, StillUntilFrameViewIntervalThenTheFirstMoveTurns) {
    Camera c = StartedCamera(500, 3456.5f);
    ScriptedDraws none;
    for (int frame = 1; frame <= 499; ++frame) {
        AdvanceCamera(c, none);
        ASSERT_EQ(c.ViewMotion, 0) << frame;
        ASSERT_EQ(c.ViewCos, 1);
        ASSERT_EQ(c.ViewSin, 0);
        ASSERT_EQ(c.ViewShiftX, 0);
        ASSERT_EQ(c.ViewShiftZ, 3456.5);
    }
    ScriptedDraws move({0.5f, 0.0f, 0.9f});  // 95 frames; no zoom; turning up
    AdvanceCamera(c, move);
    EXPECT_EQ(move.Taken(), 3u);
    EXPECT_EQ(c.ViewMotion, 2);
    // The frame that draws the move already turns by its first degree.
    EXPECT_EQ(c.ViewAngle, 1);
    EXPECT_EQ(c.ViewCountdown, 95);
}

// The first draw is the length. Of the other two, r1 picks a third (no zoom, out, in) and r2 a
// half (turning down, up): 0.34 and 0.49 give third 1 and half 0, so 1 x 4 + 0 + 1 = 5.
TEST(Camera, MotionFromItsTwoDraws) {
    const struct {
        float r1, r2;
        int motion;
    } cases[] = {
        {0.0f, 0.0f, 1},  {0.0f, 0.5f, 2},  {0.34f, 0.49f, 5},
        {0.5f, 0.99f, 6}, {0.67f, 0.0f, 9}, {test::kTopDraw, test::kTopDraw, 10},
    };
    for (const auto& c : cases) {
        Camera cam = StartedCamera(1);
        ScriptedDraws draws({0.5f, c.r1, c.r2});
        AdvanceCamera(cam, draws);
        EXPECT_EQ(cam.ViewMotion, c.motion) << c.r1 << " " << c.r2;
    }
}

// Frames from the one in which a phase is set to the one that ends it.
int PhaseLength(Camera cam, float u) {
    // The move drawn here is motion 2 and the rest after it motion 0, so a change of ViewMotion is
    // enough to find the end.
    ScriptedDraws draws({u, 0.0f, 0.5f}, 0.5f);
    AdvanceCamera(cam, draws);
    int frames = 1;
    const int motion = cam.ViewMotion;
    for (;;) {
        AdvanceCamera(cam, draws);
        if (cam.ViewMotion != motion) return frames;
        ++frames;
    }
}

// The countdown drops by 1 a frame and the phase ends once nothing is left, so any fraction costs
// a whole further frame.
TEST(Camera, APhaseSetToCLastsCeilCFrames) {
    Camera still = StartedCamera(1);
    // u x 100 + 45: 95 exactly, 49 exactly in single precision (49.0000021 in double), 45.
    EXPECT_EQ(PhaseLength(still, 0.5f), 95);
    EXPECT_EQ(PhaseLength(still, Draw24(671089)), 49);
    EXPECT_EQ(PhaseLength(still, 0.0f), 45);
    EXPECT_EQ(PhaseLength(still, Draw24(671090)), 50);  // 49.000008

    Camera moving = StartedCamera(500);
    moving.ViewMotion = 2;
    moving.ViewCountdown = 1;
    ScriptedDraws rest({0.5f});
    AdvanceCamera(moving, rest);  // this frame no longer turns and starts the rest
    EXPECT_EQ(moving.ViewMotion, 0);
    EXPECT_EQ(moving.ViewAngle, 0);
    EXPECT_EQ(moving.ViewCountdown, 500);  // 500 x 0.5 + 250
}

TEST(Camera, RestLengthIsComputedInDouble) {
    // 500 r + 250 is 252.000004 in double, so the rest lasts 253 frames; in
    // single precision it would be exactly 252.
    const float r = Draw24(67109);
    EXPECT_EQ(std::ceil(CameraRestFrames(500, r)), 253);
    EXPECT_EQ(std::ceil(500.0f * r + 250.0f), 252);
    EXPECT_EQ(CameraMoveFrames(Draw24(671089)), 49.0f);
    EXPECT_EQ(std::ceil(Draw24(671089) * 100.0 + 45), 50);
}

// Angles stay between -359 and 359, and only a full turn either way goes back to 0: one degree
// down from 0 is -1, not 359.
TEST(Camera, AngleWrapsKeepingItsSign) {
    const struct {
        int angle, motion, after;
    } cases[] = {
        {359, 2, 0}, {-359, 1, 0}, {0, 1, -1}, {-5, 2, -4}, {-1, 2, 0}, {0, 2, 1}, {358, 6, 359}, {1, 9, 0},
    };
    for (const auto& c : cases) {
        Camera cam = StartedCamera();
        cam.ViewAngle = c.angle;
        cam.ViewMotion = c.motion;
        ScriptedDraws none;
        AdvanceCamera(cam, none);
        EXPECT_EQ(cam.ViewAngle, c.after) << c.angle << " motion " << c.motion;
    }
}

// The radius moves 20 a frame and is held between 2000 and 6000: 5990.5 + 20 would be 6010.5, so
// it becomes 6000.
TEST(Camera, ZoomStopsAtTheBounds) {
    const struct {
        float radius;
        int motion;
        float after[3];
    } cases[] = {
        {5990, 6, {6000, 6000, 6000}},   // out
        {2010, 10, {2000, 2000, 2000}},  // in
        {5950.5f, 5, {5970.5f, 5990.5f, 6000}}, {3000, 9, {2980, 2960, 2940}},
        {3000, 1, {3000, 3000, 3000}},  // turning only
    };
    for (const auto& c : cases) {
        Camera cam = StartedCamera(500, c.radius);
        cam.ViewMotion = c.motion;
        ScriptedDraws none;
        for (float want : c.after) {
            AdvanceCamera(cam, none);
            EXPECT_EQ(cam.ViewRadius, want) << c.radius << " motion " << c.motion;
        }
    }
}

TEST(Camera, TermsFollowTheAngleWith314159) {
    for (int angle : {-359, -270, -90, -1, 0, 1, 45, 90, 180, 359}) {
        Camera cam = StartedCamera(500, 4321.25f);
        // ViewMotion is 0 here, so the angle stays as set, yet the terms are still recomputed from
        // it.
        cam.ViewAngle = angle;
        ScriptedDraws none;
        AdvanceCamera(cam, none);
        const double a = angle * (3.14159 / 180);
        // The show's own correctly rounded functions, the same on every
        // platform; the C library's may differ in the last bit (MinGW's do).
        EXPECT_EQ(cam.ViewCos, Cos(a)) << angle;
        EXPECT_EQ(cam.ViewSin, Sin(a)) << angle;
        EXPECT_NEAR(cam.ViewCos * cam.ViewCos + cam.ViewSin * cam.ViewSin, 1, 1e-15);
        EXPECT_NEAR(std::hypot(cam.ViewShiftX, cam.ViewShiftZ), 4321.25, 1e-9);
        EXPECT_EQ(cam.ViewShiftX, 4321.25 * Sin(a));
    }
    Camera quarter = StartedCamera();
    quarter.ViewAngle = 90;
    ScriptedDraws none;
    AdvanceCamera(quarter, none);
    EXPECT_NE(quarter.ViewCos, std::cos(3.141592653589793 / 2));  // 3.14159 misses the right angle
}

TEST(Camera, DrawsFromTheShowsRandom) {
    Camera cam = StartedCamera(1);
    Random random(9), mirror(9);
    AdvanceCamera(cam, random);
    EXPECT_EQ(cam.ViewCountdown, CameraMoveFrames(mirror.Next()));
    // A move takes three draws. With the other two skipped on the mirror, both generators agree
    // again only if the camera took exactly three.
    mirror.Next();
    mirror.Next();
    EXPECT_EQ(random.Next(), mirror.Next());
}

}  // namespace
}  // namespace orv
