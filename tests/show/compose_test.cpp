#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/api/text_renderer.h"
#include "show/compose.h"
#include "show/draw_particles.h"
#include "show/frame_clock.h"
#include "show/overlay_boxes.h"
#include "show_fixture.h"

namespace orv {
namespace {

TEST(StatusBoxes, FixedBoxesAndColoursInDrawingOrder) {
    const auto boxes = StatusBoxes(0, 2000, 0);
    const OverlayBox expected[] = {
        {0, 20, 104, 30, 0xC0F08080}, {0, 35, 104, 45, 0xC0F08080}, {1, 21, 103, 29, 0x80000000},
        {1, 36, 103, 44, 0x80000000}, {2, 22, 12, 28, 0x808080F0},  {2, 37, 2, 43, 0x808080F0},
        {0, 0, 514, 8, 0x80606060},   {1, 1, 1, 7, 0x7F7F7FFF},
    };
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].x1, expected[i].x1) << "box " << i + 1;
        EXPECT_EQ(boxes[i].y1, expected[i].y1) << "box " << i + 1;
        EXPECT_EQ(boxes[i].x2, expected[i].x2) << "box " << i + 1;
        EXPECT_EQ(boxes[i].y2, expected[i].y2) << "box " << i + 1;
        EXPECT_EQ(boxes[i].colour, expected[i].colour) << "box " << i + 1;
    }
}

struct MarkerCase {
    int angle;
    double offset;
};

class AngleMarker : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(AngleMarker, QuarterPixelPerDegree) {
    const MarkerCase c = GetParam();
    EXPECT_NEAR(AngleMarkerOffset(c.angle), c.offset, 1e-9) << c.angle;
    const OverlayBox marker = StatusBoxes(c.angle, 4000, 100)[4];
    EXPECT_NEAR(marker.x1, c.offset + 2, 1e-9);
    EXPECT_NEAR(marker.x2, c.offset + 12, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Angles, AngleMarker,
                         ::testing::Values(MarkerCase{0, 0}, MarkerCase{-90, 67.5}, MarkerCase{270, 67.5},
                                           MarkerCase{90, 22.5}, MarkerCase{-270, 22.5}, MarkerCase{359, 89.75},
                                           MarkerCase{-1, 89.75}, MarkerCase{-359, 0.25}));

TEST(StatusBoxes, SameMarkerForAnAngleAndThatAngleLess360) {
    EXPECT_EQ(AngleMarkerOffset(-90), AngleMarkerOffset(270));
    EXPECT_EQ(AngleMarkerOffset(-1), AngleMarkerOffset(359));
}

TEST(StatusBoxes, RadiusBarRunsFromNothingToAHundredPixels) {
    EXPECT_EQ(StatusBoxes(0, 2000, 0)[5].x2, 2.0);
    EXPECT_EQ(StatusBoxes(0, 6000, 0)[5].x2, 102.0);
    EXPECT_EQ(StatusBoxes(0, 4000, 0)[5].x2, 52.0);
    EXPECT_EQ(StatusBoxes(0, 6000, 0)[5].x1, 2.0);
}

TEST(StatusBoxes, CountBarLengthAndColour) {
    const OverlayBox empty = StatusBoxes(0, 2000, 0)[7];
    EXPECT_EQ(empty.x1, 1.0);
    EXPECT_EQ(empty.x2, 1.0);
    const OverlayBox full = StatusBoxes(0, 2000, 2048)[7];
    EXPECT_EQ(full.x2, 513.0);
    // Pale red at a full table: red 1, green 0.5, blue 0.5, alpha 0.5.
    EXPECT_EQ(full.colour, 0x7FFF7F7Fu);
    EXPECT_EQ(StatusBoxes(0, 2000, 1024)[7].colour, 0x7FBF7FBFu);
}

TEST(PictureBox, FullThenSlidingThenGone) {
    const int16_t w = 1024;
    const auto before = PictureBox(29999, w);
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(before->x1, 768.0);
    EXPECT_EQ(before->y1, 0.0);
    EXPECT_EQ(before->x2, 1024.0);
    EXPECT_EQ(before->y2, 128.0);
    EXPECT_EQ(before->colour, 0x80FFFFFFu);

    // Exactly 30000: f = 2000, still full size.
    const auto start = PictureBox(30000, w);
    ASSERT_TRUE(start.has_value());
    EXPECT_DOUBLE_EQ(start->x1, 768.0);
    EXPECT_DOUBLE_EQ(start->y2, 128.0);
    EXPECT_EQ(start->x2, 1024.0);

    const auto half = PictureBox(31000, w);
    ASSERT_TRUE(half.has_value());
    EXPECT_DOUBLE_EQ(half->x1, 384.0);
    EXPECT_DOUBLE_EQ(half->y2, 64.0);

    // One millisecond before the end: f = 1.
    const auto last = PictureBox(31999, w);
    ASSERT_TRUE(last.has_value());
    EXPECT_DOUBLE_EQ(last->x1, 768.0 / 2000);
    EXPECT_DOUBLE_EQ(last->y2, 0.064);
    EXPECT_EQ(last->x2, 1024.0);
    EXPECT_EQ(last->y1, 0.0);

    EXPECT_FALSE(PictureBox(32000, w).has_value());
    EXPECT_FALSE(PictureBox(35000, w).has_value());
}

TEST(LoadBar, ShareOfTheWidthAlongTheBottom) {
    const OverlayBox bar = LoadBar(0.25, 1024, 768);
    EXPECT_EQ(bar.x1, 0.0);
    EXPECT_EQ(bar.y1, 763.0);
    EXPECT_EQ(bar.x2, 256.0);
    EXPECT_EQ(bar.y2, 768.0);
    EXPECT_EQ(bar.colour, 0x80F0C0C0u);
}

// A show on a 640 x 480 screen, started, with a white title picture.
struct ComposeFixture : test::ShowFixture {
    using Stored = std::vector<std::pair<std::string, std::string>>;
    explicit ComposeFixture(const Stored& stored = {}) : ShowFixture(640, 480) {
        settings.WriteSettings(stored);
        SetUpAndStart();
        show.display.PictureTexture->BltColorFill(InRect(0, 0, 256, 256), 0xFFFFFF);
    }

    // One frame's drawing, in the frame's order, with the frame clock at
    // clock; the frame lasts stepMs, of which busyMs before the copy.
    void Frame(int32_t clock, int stepMs = 0, int busyMs = 0) {
        show.clock.ShowClock = clock;
        host.Advance(static_cast<uint32_t>(stepMs));
        show.clock.FrameStartTick = host.GetTickCount() - busyMs;
        Device& device = *show.display.Device;
        device.BeginScene();
        DrawParticles(show);
        DrawOverlays(show);
        CopyToScreenAndFade(show);
        PresentFrame(show);
        UpdateFrameClock(show.clock, host.GetTickCount());
        DrawLoadBar(show);
        device.EndScene();
    }

    // A white Kind 13 spark at depth 1000, drawn about (320, 100).
    void LiveSpark() {
        Particle p{};
        p.R = p.G = p.B = p.Alpha = 100;
        p.Kind = 13;
        p.Y = -344;  // 640 x (-344 / 1000) + 320: row 100
        p.Z = 1000 - 50 - static_cast<int16_t>(show.camera.ViewShiftZ);
        show.particles.rows[100] = p;
        show.particles.SlotUsed[100] = -1;
    }

    uint32_t Screen(int x, int y) const { return show.display.Primary->Pixel(x, y); }
    uint32_t Back(int x, int y) const { return show.display.BackSurface->Pixel(x, y); }
};

// floor(v * keep / 255) per channel: what the fade leaves of a pixel.
uint32_t Faded(uint32_t pixel, uint32_t keep) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) out |= ((pixel >> shift & 0xFF) * keep / 255) << shift;
    return out;
}

TEST(Compose, OverlaysReachTheScreenAndTheFadeFollowsTheCopy) {
    ComposeFixture f;
    f.LiveSpark();
    f.Frame(1000, 16, 15);
    // Box 1 alone at (50, 20): 0xF08080 mixed in at alpha 0xC0 over black.
    EXPECT_EQ(f.Screen(50, 20), 0xB46060u);
    // The picture, white at alpha 0x80, in the top right corner.
    EXPECT_EQ(f.Screen(600, 100), 0x808080u);
    // Default "O3" = 6: alpha 0.375 is 95, so the fade keeps 160 / 255.
    for (const auto& [x, y] : {std::pair{50, 20}, {600, 100}, {320, 100}})
        EXPECT_EQ(f.Back(x, y), Faded(f.Screen(x, y), 160)) << x << "," << y;
    EXPECT_NE(f.Screen(320, 100), 0u);  // the spark
    // The load bar is drawn after the copy, on the back surface only: busy 15
    // of 15 + 5 gives three quarters of the width.
    EXPECT_EQ(f.Screen(10, 477), 0u);
    EXPECT_EQ(f.Back(10, 477), 0x786060u);
    EXPECT_EQ(f.Back(479, 475), 0x786060u);
    EXPECT_EQ(f.Back(480, 475), 0u);
    EXPECT_EQ(f.Back(10, 474), 0u);
    EXPECT_EQ(f.show.clock.ShowClock, 1016);
}

TEST(Compose, LeavesTheSceneClosedAndNoTextureBound) {
    ComposeFixture f;
    f.Frame(1000);
    const Device& device = *f.show.display.Device;
    EXPECT_FALSE(device.InScene());
    EXPECT_EQ(device.Texture(), nullptr);
    EXPECT_EQ(device.State().destBlend, D3DBLEND_INVSRCALPHA);
}

TEST(Compose, PictureFullThenShrinkingThenGone) {
    const struct {
        int32_t clock;
        std::vector<std::pair<int, int>> lit, dark;
    } cases[] = {
        {29999, {{385, 127}, {639, 0}, {600, 100}}, {{383, 100}, {600, 128}}},
        {30000, {{385, 127}, {639, 0}, {600, 100}}, {{383, 100}, {600, 128}}},
        // f = 1000: from x = 192 to the right edge, 64 rows.
        {31000, {{192, 63}, {639, 0}}, {{191, 50}, {300, 64}}},
        // f = 1: only row 0 is left, its pixel centres on the box's top edge.
        {31999, {{600, 0}, {639, 0}}, {{600, 1}, {600, 100}}},
        {32000, {}, {{600, 0}, {600, 100}, {385, 127}}},
    };
    for (const auto& c : cases) {
        ComposeFixture f;
        f.Frame(c.clock);
        for (const auto& [x, y] : c.lit) EXPECT_EQ(f.Screen(x, y), 0x808080u) << c.clock << " at " << x << "," << y;
        for (const auto& [x, y] : c.dark) EXPECT_EQ(f.Screen(x, y), 0u) << c.clock << " at " << x << "," << y;
    }
}

TEST(Compose, StatusDisplayAndLoadBarAround35000) {
    // Below 35000 after the clock update: status on the screen, load bar behind.
    ComposeFixture before;
    before.Frame(34000, 16, 15);
    EXPECT_EQ(before.Screen(50, 20), 0xB46060u);
    EXPECT_NE(before.Back(10, 477), 0u);

    // 34999 at the status display, 35015 at the load bar: status yes, load bar no.
    ComposeFixture f;
    f.Frame(34999, 16, 15);
    EXPECT_EQ(f.show.clock.ShowClock, 35015);
    EXPECT_EQ(f.Screen(50, 20), 0xB46060u);
    EXPECT_EQ(f.Back(10, 477), 0u);
    // From the next frame on the status display is not redrawn and fades away.
    const uint32_t shown = f.Screen(50, 20);
    f.Frame(f.show.clock.ShowClock, 16, 15);
    EXPECT_EQ(f.Screen(50, 20), Faded(shown, 160));
    EXPECT_EQ(f.Back(10, 477), 0u);
}

TEST(Compose, FadeOf16LeavesNoAfterimage) {
    ComposeFixture f(ComposeFixture::Stored{{"O3", "16"}});
    f.LiveSpark();
    f.Frame(40000, 16, 15);
    int lit = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            lit += f.Screen(x, y) != 0;
            ASSERT_EQ(f.Back(x, y), 0u) << x << "," << y;
        }
    EXPECT_GT(lit, 0);
}

TEST(Compose, FadeOf1KeepsFifteenSixteenths) {
    ComposeFixture f(ComposeFixture::Stored{{"O3", "1"}});
    f.LiveSpark();
    f.Frame(40000);
    // Alpha 1/16 is 15: the fade keeps 240 / 255 of every channel.
    EXPECT_NE(f.Screen(320, 100), 0u);
    EXPECT_EQ(f.Back(320, 100), Faded(f.Screen(320, 100), 240));
}

// The afterimage is the untextured mixing box whatever state the drawing
// before it left: here the particles' additive mode with the glow bound.
TEST(Compose, TheFadeSetsTheStateItNeeds) {
    for (const bool tiles : {true, false}) {
        ComposeFixture f;
        f.show.display.BackSurface->SetTileSkipping(tiles);
        f.LiveSpark();
        Device& device = *f.show.display.Device;
        device.BeginScene();
        DrawParticles(f.show);
        device.SetTexture(0, f.show.display.GlowTexture.get());
        device.SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
        device.SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
        CopyToScreenAndFade(f.show);
        device.EndScene();
        ASSERT_NE(f.Screen(320, 100), 0u);
        for (const auto& [x, y] : {std::pair{320, 100}, {321, 101}, {10, 10}})
            EXPECT_EQ(f.Back(x, y), Faded(f.Screen(x, y), 160)) << tiles << " " << x << "," << y;
    }
}

// Records the text drawn on a surface and marks its top-left pixel.
class RecordingText : public TextRenderer {
public:
    struct Call {
        int x, y;
        std::string text, font;
        uint32_t rgb;
    };
    std::vector<Call> calls;
    int DrawText(Surface& target, int x, int y, std::string_view text, const FontSpec& font, uint32_t rgb) override {
        calls.push_back({x, y, std::string(text), font.name, rgb});
        target.Row(y)[x] = rgb;
        return x;
    }
};

TEST(Compose, ViewMotionTextWhileTheCameraMoves) {
    for (int motion : {0, 1, 2, 5, 6, 9, 10}) {
        ComposeFixture f;
        RecordingText text;
        f.show.display.BackSurface->SetTextRenderer(&text);
        f.show.camera.ViewMotion = motion;
        f.Frame(40000);
        if (motion == 0) {
            EXPECT_TRUE(text.calls.empty());
            continue;
        }
        ASSERT_EQ(text.calls.size(), 1u) << motion;
        EXPECT_EQ(text.calls[0].x, 0);
        EXPECT_EQ(text.calls[0].y, 460);
        EXPECT_EQ(text.calls[0].text, "視点移動中");
        EXPECT_EQ(text.calls[0].font, "ＭＳ ゴシック");
        EXPECT_EQ(text.calls[0].rgb, 0xFFC0C0u);  // start-up's fore colour, a pale red
        // Drawn before the copy: it is on the screen.
        EXPECT_EQ(f.Screen(0, 460), 0xFFC0C0u);
    }
}

TEST(ComposeFrame, WithoutOverlaysOnlyTheParticlesAndTheTextAreDrawn) {
    ComposeFixture f;
    RecordingText text;
    f.show.display.BackSurface->SetTextRenderer(&text);
    f.show.ShowOverlays = false;
    f.show.camera.ViewMotion = 1;
    f.LiveSpark();
    f.Frame(1000, 16, 15);
    EXPECT_EQ(f.Screen(50, 20), 0u);    // no status display
    EXPECT_EQ(f.Screen(600, 100), 0u);  // no title picture
    EXPECT_EQ(f.Back(10, 477), 0u);     // no load bar
    EXPECT_NE(f.Screen(320, 100), 0u);  // the spark
    EXPECT_EQ(text.calls.size(), 1u);   // the camera's line stays: a small corner
}

TEST(OverlaysFit, From640By480On) {
    const struct {
        int w, h;
        bool fit;
    } cases[] = {
        {640, 480, true},  {1920, 1080, true}, {639, 480, false}, {640, 479, false},
        {423, 237, false}, {800, 450, false},  {320, 240, false}, {4000, 300, false},
    };
    for (const auto& c : cases) EXPECT_EQ(OverlaysFit(c.w, c.h), c.fit) << c.w << "x" << c.h;
}

TEST(DrawParticles, TailsOnlyWhenShowTailsIsOne) {
    for (const char* c1 : {"1", "2", "0"}) {
        ComposeFixture f(ComposeFixture::Stored{{"C1", c1}, {"C3", "0"}});
        f.LiveSpark();
        f.show.particles.rows[100].VX = 400;  // moving right: the tail reaches 60 pixels left
        f.Frame(40000);
        const bool tail = f.Screen(320 - 40, 100) != 0;
        EXPECT_EQ(tail, std::string(c1) == "1") << "C1 = " << c1;
        EXPECT_NE(f.Screen(320, 100), 0u);
    }
}

}  // namespace
}  // namespace orv
