/*
 * Runs SetUpDisplay with a fixed 320 x 200 display and a text renderer that marks one pixel, then
 * checks the sizes, the copied picture and whether text drawn on the back surface reaches that
 * renderer.
 */
#include "display/assets/display_objects.h"

#include <gtest/gtest.h>

#include <string>

#include "raster_test_util.h"

namespace orv {
namespace {

class FixedDisplay : public DisplayModeSource {
public:
    int DisplayWidth() const override { return 320; }
    int DisplayHeight() const override { return 200; }
};

// Leaves one pixel of the given colour at the given place, so a test can see that the call arrived
// and with which position and colour.
class MarkingText : public TextRenderer {
public:
    int DrawText(Surface& target, int x, int y, std::string_view, const FontSpec&, uint32_t rgb) override {
        target.Row(y)[x] = rgb;
        return x + 1;
    }
};

TEST(SetUpDisplay, MakesTheSurfacesCopiesThePictureAndHandsOutTheTextFace) {
    FixedDisplay display;
    MarkingText text;
    Surface picture1(256, 256);
    test::FillRandom(picture1, 71);
    DisplayObjects d;
    SetUpDisplay(d, display, picture1, &text);

    EXPECT_EQ(d.ScreenW, 320);
    EXPECT_EQ(d.ScreenH, 200);
    EXPECT_EQ(d.BackSurface->Width(), 320);
    EXPECT_EQ(d.BackSurface->Height(), 200);
    EXPECT_EQ(d.GlowTexture->Width(), 128);
    EXPECT_EQ(d.PictureTexture->Height(), 256);
    EXPECT_EQ(&d.Device->Target(), d.BackSurface.get());
    EXPECT_EQ(test::CountDifferent(*d.PictureTexture, picture1), 0);
    // A DC left out would keep the texture busy.
    EXPECT_FALSE(d.PictureTexture->DcOut());

    d.BackSurface->SetForeColor(0xC0C0FF);
    d.BackSurface->DrawText(3, 180, "視点移動中", false);
    // The text colour has red in its low byte, pixels have it in the high one, so 0xC0C0FF arrives
    // as 0xFFC0C0.
    EXPECT_EQ(d.BackSurface->Pixel(3, 180), 0xFFC0C0u);
}

TEST(SetUpDisplay, WithoutATextFaceTheShowDrawsNoText) {
    FixedDisplay display;
    Surface picture1(256, 256);
    DisplayObjects d;
    SetUpDisplay(d, display, picture1);
    d.BackSurface->SetForeColor(0xFFFFFF);
    d.BackSurface->DrawText(3, 180, "視点移動中", false);
    EXPECT_EQ(d.BackSurface->Pixel(3, 180), 0u);
}

}  // namespace
}  // namespace orv
