#pragma once

namespace orv {

// The camera's orbit state and the four terms the projection reads.
struct Camera {
    int ViewAngle = 0;         // degrees, -359..359
    float ViewRadius = 0;      // [2000, 6000]
    double ViewCountdown = 0;  // frames left in the current rest or move
    int ViewMotion = 0;        // bit set: 1/2 turn, 4/8 zoom; 0 when still
    double ViewInterval = 0;   // setting "O2" x 10
    double ViewCos = 1, ViewSin = 0, ViewShiftX = 0, ViewShiftZ = 0;
};

}  // namespace orv
