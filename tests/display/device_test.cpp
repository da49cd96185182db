/*
 * Checks a Device by the pixels its draws leave on a small Surface and by the failures it throws.
 * One fixture draws plain coloured boxes; StateDraw draws a random texture over random pixels and
 * compares the result with either the texels or a computed mix, so a wrong state shows as a wrong
 * picture. Tables of cases feed the parameterised tests, whose lambdas make the calls on the
 * device. A draw has to come after BeginScene, and a second BeginScene needs an EndScene first.
 * The last test draws nothing: it compares the factors Blend() gives with factors worked out
 * separately.
 */
#include "display/api/device.h"

#include <gtest/gtest.h>

#include "base/failure.h"
#include "raster_test_util.h"

namespace orv {
namespace {

// GoogleTest builds the fixture anew for each test, so states and pixels do not carry over. The
// target is declared before the device because members are constructed in that order and the
// device is given the target.
class DeviceTest : public ::testing::Test {
protected:
    Surface target{16, 12};
    Device device{target};
};

// Before any state is set, a draw puts the diffuse colour in place of what
// was there, whatever its alpha, untextured; so does blending switched on
// with the default factors, source x 1 + destination x 0.
TEST_F(DeviceTest, AFreshDeviceDrawsTheDiffuseColourInPlaceOfThePixels) {
    for (const bool blend : {false, true}) {
        test::FillRandom(target, 9);
        // This turn's own device, so that the blending switch is the one state that can have been
        // set on it.
        Device fresh(target);
        if (blend) fresh.SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
        fresh.BeginScene();
        // The alpha of 0x40 would darken the colour if it weighed the source; the expected pixel
        // is the bare colour with a zero top byte.
        test::Draw(fresh, test::Box(0, 0, 16, 12, 0x40C08020));
        fresh.EndScene();
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) ASSERT_EQ(target.Pixel(x, y), 0xC08020u) << blend << " " << x << "," << y;
    }
}

// A texture of random texels drawn in a box over random pixels with the
// diffuse colour 0x40FFFFFF: drawn opaque, every pixel is its texel; mixed by
// the diffuse alpha of 64, floor(t * 64 / 255) + floor(old * 191 / 255).
class StateDraw : public ::testing::Test {
protected:
    // Different seeds keep texels and old pixels apart, so an opaque draw cannot pass for one that
    // left the target alone. The texture is bound here, so the tests of this fixture start out
    // textured.
    StateDraw() {
        test::FillRandom(texture, 2);
        test::FillRandom(target, 3);
        device.SetTexture(0, &texture);
    }
    enum class Outcome { Opaque, Mixed };
    // Opens and closes its own scene, so it must be called with no scene open. The box is as large
    // as the texture, which puts texel (x, y) on pixel (x, y).
    void ExpectDrawn(Outcome outcome) {
        // The mix depends on what lay under the box, so the old pixels are copied before the draw
        // overwrites them.
        const Surface before = target;
        device.BeginScene();
        test::Draw(device, test::Box(0, 0, 16, 16, 0x40FFFFFF));
        device.EndScene();
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                uint32_t expected = texture.Pixel(x, y);
                // 0x404040 weighs all three channels by 64, and 191 is 255 - 64. A texel channel
                // of 200 over an old 100 gives 50 + 74 = 124, each product rounded down before the
                // sum.
                if (outcome == Outcome::Mixed) expected = BlendReference(expected, 0x404040, before.Pixel(x, y), 191);
                ASSERT_EQ(target.Pixel(x, y), expected) << x << "," << y;
            }
    }
    Surface texture{16, 16}, target{16, 16};
    Device device{target};
};

// A plain function pointer is enough for the calls, since the lambdas in the table capture
// nothing.
struct DefaultCase {
    const char* name;
    // Sets every state but the one whose default the case shows.
    void (*others)(Device&);
    bool mixed;
};

// StateDraw already derives from Test, so the parameter comes in through WithParamInterface; that
// leaves StateDraw usable by TEST_F as well.
class DeviceDefault : public StateDraw, public ::testing::WithParamInterface<DefaultCase> {};

// Each state left at its default, with the others set so that the default
// shows in the picture: blending off; a source factor of ONE and a
// destination factor of ZERO; stage alpha taken from the texture, which is
// opaque.
TEST_P(DeviceDefault, ShowsInThePicture) {
    GetParam().others(device);
    ExpectDrawn(GetParam().mixed ? Outcome::Mixed : Outcome::Opaque);
}

// Sets the two factors and nothing else. Whether blending is on and where the stage alpha comes
// from stay with the caller, because some cases test exactly those defaults.
void Mixing(Device& d) {
    d.SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    d.SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

INSTANTIATE_TEST_SUITE_P(States, DeviceDefault,
                         ::testing::Values(DefaultCase{"AllDefaults", [](Device&) {}, false},
                                           DefaultCase{"BlendingOff",
                                                       [](Device& d) {
                                                           // The same states as DiffuseAlphaMixes except for
                                                           // the enable, so an opaque picture can come only
                                                           // from blending being off by default.
                                                           Mixing(d);
                                                           d.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
                                                       },
                                                       false},
                                           DefaultCase{"SourceFactorOne",
                                                       [](Device& d) {
                                                           // With the destination at ZERO, the source factor
                                                           // alone decides the picture. Were its default
                                                           // SRCALPHA, a texel channel of 200 would come out as
                                                           // 50.
                                                           d.SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
                                                           d.SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ZERO);
                                                           d.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
                                                       },
                                                       false},
                                           DefaultCase{"DestinationFactorZero",
                                                       [](Device& d) {
                                                           // The source is kept whole here, so a destination
                                                           // default other than ZERO would add some of the old
                                                           // pixels to the texels.
                                                           d.SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
                                                           d.SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
                                                           d.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
                                                       },
                                                       false},
                                           DefaultCase{"StageAlphaFromTheTexture",
                                                       [](Device& d) {
                                                           // The alpha operation is left alone. The texture's
                                                           // alpha reads 255, which makes the factors 255 and 0
                                                           // and the picture opaque; a default of MODULATE
                                                           // would give 255 * 64 / 255 = 64 and mix.
                                                           d.SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
                                                           Mixing(d);
                                                       },
                                                       false},
                                           DefaultCase{"StageAlphaArgumentTheTexture",
                                                       [](Device& d) {
                                                           // SELECTARG1 is set by hand and the first argument
                                                           // is not. If that argument were the diffuse colour
                                                           // by default, the alpha would be 64 and the old
                                                           // pixels would show through.
                                                           d.SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
                                                           Mixing(d);
                                                           d.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
                                                       },
                                                       false},
                                           // The case that tells the others apart: the diffuse alpha mixes.
                                           DefaultCase{"DiffuseAlphaMixes",
                                                       [](Device& d) {
                                                           d.SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
                                                           Mixing(d);
                                                           d.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
                                                       },
                                                       true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EnableCase {
    const char* name;
    int value;
    bool mixed;
};

class BlendEnable : public StateDraw, public ::testing::WithParamInterface<EnableCase> {};

// Any non-zero value turns blending on.
TEST_P(BlendEnable, TakesAnyNonZeroValueAsTrue) {
    Mixing(device);
    device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    // Blending is switched on first so that the zero case has to switch it off; from the default,
    // a call that did nothing would pass as well.
    device.SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    device.SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, GetParam().value);
    ExpectDrawn(GetParam().mixed ? Outcome::Mixed : Outcome::Opaque);
}

// -1 and 7 would fail on a device that compared the value with 1 instead of with 0.
INSTANTIATE_TEST_SUITE_P(Values, BlendEnable,
                         ::testing::Values(EnableCase{"One", 1, true}, EnableCase{"MinusOne", -1, true},
                                           EnableCase{"Seven", 7, true}, EnableCase{"Zero", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// No surface has a colour key, so the enable keys nothing out, black texels
// included.
TEST_F(StateDraw, ColourKeyingKeysNothingOut) {
    // Row 5 becomes black, and ExpectDrawn then expects 0 there. A keyed-out texel would leave the
    // random old pixel instead.
    for (int x = 0; x < 16; ++x) texture.Row(5)[x] = 0;
    device.SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, 7);
    ExpectDrawn(Outcome::Opaque);
}

// Where a case makes several calls, the earlier ones bring the device into the state in which the
// last is to be refused.
struct Refused {
    const char* name;
    void (*call)(Device&);
};

class DeviceRefuses : public DeviceTest, public ::testing::WithParamInterface<Refused> {};

// The exception has to be a Failure; another type fails the test just as no exception does.
TEST_P(DeviceRefuses, WithFailure) { EXPECT_THROW(GetParam().call(device), Failure); }

// The width of 24 is what is refused, as 16 is a power of two. It stands at namespace scope
// because a lambda that captures nothing can still name it.
Surface g_oddTexture(24, 16);
// A well-formed clockwise strip, so that a refused draw is refused for the one argument or state
// its case gets wrong.
const TLVertex g_strip[4] = {test::Vertex(0, 0, ~0u), test::Vertex(8, 0, ~0u), test::Vertex(0, 8, ~0u),
                             test::Vertex(8, 8, ~0u)};

INSTANTIATE_TEST_SUITE_P(
    Calls, DeviceRefuses,
    ::testing::Values(Refused{"UnknownState", [](Device& d) { d.SetRenderState(7, 1); }},
                      Refused{"SrcColourBlend", [](Device& d) { d.SetRenderState(D3DRENDERSTATE_SRCBLEND, 3); }},
                      Refused{"BadDestBlend", [](Device& d) { d.SetRenderState(D3DRENDERSTATE_DESTBLEND, 0); }},
                      Refused{"StageOne",
                              [](Device& d) { d.SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE); }},
                      Refused{"ColourOp", [](Device& d) { d.SetTextureStageState(0, 1, 4); }},
                      Refused{"AlphaOpAdd", [](Device& d) { d.SetTextureStageState(0, D3DTSS_ALPHAOP, 7); }},
                      Refused{"AlphaArgSpecular", [](Device& d) { d.SetTextureStageState(0, D3DTSS_ALPHAARG1, 4); }},
                      Refused{"TextureStageOne", [](Device& d) { d.SetTexture(1, nullptr); }},
                      Refused{"TextureNotPowerOfTwo", [](Device& d) { d.SetTexture(0, &g_oddTexture); }},
                      Refused{"DrawOutsideScene",
                              [](Device& d) { d.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, g_strip, 4, 0); }},
                      Refused{"TriangleList",
                              [](Device& d) {
                                  // The scene is opened first, or the draw would be refused for
                                  // being outside one and the primitive type would go untested.
                                  d.BeginScene();
                                  d.DrawPrimitive(4, D3DFVF_TLVERTEX, g_strip, 4, 0);
                              }},
                      Refused{"OtherVertexFormat",
                              [](Device& d) {
                                  d.BeginScene();
                                  d.DrawPrimitive(D3DPT_TRIANGLESTRIP, 0x144, g_strip, 4, 0);
                              }},
                      Refused{"TwoVertices",
                              [](Device& d) {
                                  // Two vertices make no triangle: a strip needs three for its
                                  // first.
                                  d.BeginScene();
                                  d.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, g_strip, 2, 0);
                              }},
                      Refused{"NoVertices",
                              [](Device& d) {
                                  d.BeginScene();
                                  d.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, nullptr, 4, 0);
                              }},
                      Refused{"TargetBusy",
                              [](Device& d) {
                                  d.BeginScene();
                                  // The DC is still out when the draw comes, which is what makes
                                  // the target busy.
                                  d.Target().GetDC();
                                  d.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, g_strip, 4, 0);
                              }},
                      Refused{"SecondBeginScene",
                              [](Device& d) {
                                  d.BeginScene();
                                  d.BeginScene();
                              }},
                      Refused{"EndSceneOutside", [](Device& d) { d.EndScene(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceTest, WithoutBlendingTheDiffuseColourIsWritten) {
    test::FillRandom(target, 1);
    const Surface before = target;
    device.BeginScene();
    // Covers x 2 to 5 and y 3 to 4, eight pixels: the right and bottom edges are left out. An
    // alpha of 1 would all but erase the colour if it were applied.
    test::Draw(device, test::Box(2, 3, 6, 5, 0x01ABCDEF));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(target.Pixel(x, y), x >= 2 && x < 6 && y >= 3 && y < 5 ? 0x00ABCDEFu : before.Pixel(x, y));
}

TEST_F(DeviceTest, CounterClockwiseTrianglesAreCulled) {
    device.BeginScene();
    // Vertices 0, 1, 2 counter-clockwise on screen: both triangles are culled.
    test::Draw(device, test::Quad(0, 0, 0, 8, 8, 0, 8, 8, 0xFFFFFFFF));
    // The surface starts out black and the quad is opaque white, so one pixel drawn from either
    // triangle would show.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) EXPECT_EQ(target.Pixel(x, y), 0u);
}

TEST_F(DeviceTest, AStripTurnsEverySecondTriangle) {
    // Six vertices zigzagging down two columns: four clockwise triangles that
    // cover 0..6 x 0..12 once each, only if every second one is turned round.
    TLVertex strip[6];
    // Gives (0,0), (6,0), (0,6), (6,6), (0,12), (6,12). Triangle 0, 1, 2 runs clockwise but 1, 2,
    // 3 runs the other way and would be culled if taken as it stands.
    for (int i = 0; i < 6; ++i) strip[i] = test::Vertex(i % 2 ? 6.0f : 0.0f, 6.0f * (i / 2), 0xFF010101);
    // Adding makes coverage countable: a pixel drawn twice would read 0x020202, and one missed
    // would read 0.
    test::UseAdditive(device);
    device.BeginScene();
    device.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, strip, 6, 0);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) EXPECT_EQ(target.Pixel(x, y), x < 6 ? 0x010101u : 0u) << x << "," << y;
}

TEST_F(StateDraw, SetTextureBindsAndUnbinds) {
    ExpectDrawn(Outcome::Opaque);
    // ExpectDrawn has closed its scene, so a new one can be opened below. The diffuse colour must
    // now replace the texels it left on the target.
    device.SetTexture(0, nullptr);
    device.BeginScene();
    test::Draw(device, test::Box(0, 0, 16, 16, 0x40ABCDEF));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(target.Pixel(x, y), 0x00ABCDEFu) << x << "," << y;
}

// The rule the device answers, which the tile fade follows, against
// Direct3D's own terms for every state the device offers: the stage's alpha
// from its operation on the first argument (a texture reads 255: none has an
// alpha channel, and an empty stage is opaque white) and the diffuse alpha,
// then each factor from that alpha; blending off is ONE and ZERO.
TEST(DeviceBlend, FollowsTheRenderStateForEveryStateOffered) {
    const int factors[] = {D3DBLEND_ZERO, D3DBLEND_ONE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA};
    // Factors are on a scale of 0 to 255, so ONE is 255 and, for an alpha of 64, INVSRCALPHA is
    // 191.
    const auto weigh = [](int factor, uint32_t alpha) -> uint32_t {
        return factor == D3DBLEND_ZERO          ? 0
               : factor == D3DBLEND_SRCALPHA    ? alpha
               : factor == D3DBLEND_INVSRCALPHA ? 255 - alpha
                                                : 255;
    };
    Surface target(4, 4);
    for (const bool blend : {false, true})
        for (const int src : factors)
            for (const int dest : factors)
                for (const int op : {D3DTOP_DISABLE, D3DTOP_SELECTARG1, D3DTOP_SELECTARG2, D3DTOP_MODULATE})
                    for (const int arg : {D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTA_TEXTURE}) {
                        // A new device for every combination, 2 * 4 * 4 * 4 * 3 = 384 in all, so
                        // no state is left over from the one before.
                        Device d(target);
                        test::UseBlend(d, blend, src, dest);
                        d.SetTextureStageState(0, D3DTSS_ALPHAOP, op);
                        d.SetTextureStageState(0, D3DTSS_ALPHAARG1, arg);
                        for (const uint32_t diffuse : {0u, 1u, 64u, 128u, 200u, 255u}) {
                            // At stage 0 no earlier stage has run, so CURRENT stands for the
                            // diffuse colour just as DIFFUSE does.
                            const uint32_t first = arg == D3DTA_TEXTURE ? 255 : diffuse;
                            // DISABLE and SELECTARG2 both end at the diffuse alpha. MODULATE
                            // rounds down: a diffuse 200 as both arguments gives 40000 / 255 =
                            // 156.
                            const uint32_t alpha = op == D3DTOP_SELECTARG1 ? first
                                                   : op == D3DTOP_MODULATE ? first * diffuse / 255
                                                                           : diffuse;
                            const uint32_t fs = blend ? weigh(src, alpha) : 255, fd = blend ? weigh(dest, alpha) : 0;
                            ASSERT_EQ(d.Blend().SourceFactor(diffuse), fs)
                                << blend << " " << src << " " << dest << " " << op << " " << arg << " " << diffuse;
                            ASSERT_EQ(d.Blend().DestinationFactor(diffuse), fd)
                                << blend << " " << src << " " << dest << " " << op << " " << arg << " " << diffuse;
                            // Adds() depends on the destination factor alone once blending is on;
                            // the source factor and the alpha make no difference to it.
                            EXPECT_EQ(d.Blend().Adds(), blend && dest == D3DBLEND_ONE);
                        }
                    }
}

}  // namespace
}  // namespace orv
