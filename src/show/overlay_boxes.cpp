#include "show/overlay_boxes.h"

#include "display/api/colour.h"

namespace orv {

double AngleMarkerOffset(int ViewAngle) {
    // ViewAngle stays within -359..359, so the sum is positive and the
    // remainder of the truncating division is 0..359.
    const int degrees = (ViewAngle + 360) % 360;
    return degrees / 3.6 * 0.9;
}

std::array<OverlayBox, 8> StatusBoxes(int ViewAngle, float ViewRadius, int LiveCount) {
    const double m = AngleMarkerOffset(ViewAngle);
    const double radiusEnd = (static_cast<double>(ViewRadius) - 2000) / 40 + 2;
    const double countEnd = LiveCount / 4.0 + 1;
    const double fill = LiveCount / 4096.0;
    // Light blue while few particles live, pale red when the table is full.
    const uint32_t countColour =
        CreateColorRGBA(static_cast<float>(0.5 + fill), 0.5f, static_cast<float>(1 - fill), 0.5f);
    return {{
        {0, 20, 104, 30, 0xC0F08080},
        {0, 35, 104, 45, 0xC0F08080},
        {1, 21, 103, 29, 0x80000000},
        {1, 36, 103, 44, 0x80000000},
        {m + 2, 22, m + 12, 28, 0x808080F0},
        {2, 37, radiusEnd, 43, 0x808080F0},
        {0, 0, 514, 8, 0x80606060},
        {1, 1, countEnd, 7, countColour},
    }};
}

std::optional<OverlayBox> PictureBox(int32_t ShowClock, int16_t ScreenW) {
    const double w = ScreenW;
    if (ShowClock < kPictureShrinkFrom) return OverlayBox{w - 256, 0, w, 128, kPictureColour};
    if (ShowClock < kPictureUntil) {
        const double f = kPictureUntil - ShowClock;  // 2000 down to 1
        return OverlayBox{(w - 256) / 2000 * f, 0, w, 128.0 / 2000 * f, kPictureColour};
    }
    return std::nullopt;
}

OverlayBox LoadBar(double LoadRatio, int16_t ScreenW, int16_t ScreenH) {
    return {0, ScreenH - 5.0, LoadRatio * ScreenW, static_cast<double>(ScreenH), kLoadBarColour};
}

}  // namespace orv
