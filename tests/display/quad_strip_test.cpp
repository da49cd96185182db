// When a strip of four is drawn as one polygon, and that it then draws what
// its two triangles would: the same colours and, within a pinned slack, the
// same texture plane.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/api/device.h"
#include "raster_test_util.h"

namespace orv {
namespace {

// The paths this processor can run.
std::vector<RasterPath> Paths() {
    std::vector<RasterPath> paths = {RasterPath::Reference, RasterPath::Sse2};
    if (ProcessorHasAvx2()) paths.push_back(RasterPath::Avx2);
    return paths;
}

// The strip drawn at once, and its triangles (0, 1, 2) and (1, 3, 2) drawn
// one by one, on black with blending off: every pixel is its triangle's
// diffuse colour times its texel.
struct StripAndApart {
    StripAndApart(int w, int h, RasterPath path) : strip(w, h), apart(w, h) {
        for (Device* d : {&stripDevice, &apartDevice}) {
            d->SetRasterPath(path);
            d->BeginScene();
        }
    }
    void Draw(const std::array<TLVertex, 4>& q, const Surface* texture) {
        stripDevice.SetTexture(0, texture);
        apartDevice.SetTexture(0, texture);
        test::Draw(stripDevice, q);
        const TLVertex first[3] = {q[0], q[1], q[2]}, second[3] = {q[1], q[3], q[2]};
        apartDevice.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, first, 3, 0);
        apartDevice.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, second, 3, 0);
    }
    Surface strip, apart;
    Device stripDevice{strip}, apartDevice{apart};
};

struct ColourCase {
    const char* name;
    uint32_t colours[4];
};

class QuadStripColours : public ::testing::TestWithParam<ColourCase> {};

// Each triangle is shaded flat with the colour of its first vertex: the upper
// left one (0, 1, 2) with vertex 0's, the lower right one (1, 3, 2) with
// vertex 1's. The colours of vertices 2 and 3 are never used.
TEST_P(QuadStripColours, EachTriangleTakesItsFirstVertexsColour) {
    const ColourCase& c = GetParam();
    for (const RasterPath path : Paths()) {
        StripAndApart t(40, 32, path);
        auto quad = test::Box(4, 4, 36, 28, 0);
        for (int i = 0; i < 4; ++i) quad[i].color = c.colours[i];
        t.Draw(quad, nullptr);
        EXPECT_EQ(test::CountDifferent(t.strip, t.apart), 0) << RasterPathName(path);
        EXPECT_EQ(t.strip.Pixel(6, 6), c.colours[0] & 0x00FFFFFFu) << RasterPathName(path);
        EXPECT_EQ(t.strip.Pixel(33, 25), c.colours[1] & 0x00FFFFFFu) << RasterPathName(path);
        EXPECT_EQ(t.strip.Pixel(2, 2), 0u) << RasterPathName(path);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Strips, QuadStripColours,
    ::testing::Values(ColourCase{"OneColour", {0xFF204060, 0xFF204060, 0xFF204060, 0xFF204060}},
                      ColourCase{"SecondVertexDiffers", {0xFF204060, 0xFFC08010, 0xFF204060, 0xFF204060}},
                      ColourCase{"OnlyTheAlphaDiffers", {0xFF204060, 0x7F204060, 0xFF204060, 0xFF204060}},
                      ColourCase{"UnusedVerticesDiffer", {0xFF204060, 0xFF204060, 0xFF0000FF, 0xFFFF0000}},
                      ColourCase{"AllDiffer", {0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC}}),
    [](const auto& info) { return std::string(info.param.name); });

// Blending on, where the alpha of the first vertex weighs the colour: a strip
// whose first two vertices differ only in alpha is still two triangles.
TEST(QuadStripAlpha, TheSecondVertexsAlphaWeighsTheSecondTriangle) {
    for (const RasterPath path : Paths()) {
        StripAndApart t(40, 32, path);
        for (Device* d : {&t.stripDevice, &t.apartDevice}) test::UseAdditive(*d);
        auto quad = test::Box(4, 4, 36, 28, 0xFF808080);
        quad[1].color = 0x40808080;
        t.Draw(quad, nullptr);
        EXPECT_EQ(test::CountDifferent(t.strip, t.apart), 0) << RasterPathName(path);
        EXPECT_EQ(t.strip.Pixel(6, 6), 0x00808080u) << RasterPathName(path);
        EXPECT_EQ(t.strip.Pixel(33, 25), 0x00202020u) << RasterPathName(path);  // 128 x 64 / 255, rounded down
    }
}

struct SlackCase {
    const char* name;
    double du, dv;  // the fourth vertex off the first triangle's plane, in texels
    bool onePolygon;
};

class QuadStripPlane : public ::testing::TestWithParam<SlackCase> {};

// A box of 64 x 64 pixels over a texture of 64 x 64 texels, one texel per
// pixel and every pixel centre on a texel corner, so that the least tilt of
// the second triangle's plane moves some pixels to the next texel. Within
// the slack of 1/1024 texel the strip is one polygon on the first
// triangle's plane (the picture of the untilted box); beyond it, its two
// triangles drawn apart.
TEST_P(QuadStripPlane, TheFourthVertexMayLieOffThePlaneByAThousandthOfATexel) {
    const SlackCase& c = GetParam();
    Surface texture(64, 64);
    test::FillRandom(texture, 51);
    const auto box = [](double du, double dv) {
        std::array<TLVertex, 4> q = {
            test::Vertex(0, 0, 0xFFFFFFFF, -1, -1), test::Vertex(64, 0, 0xFFFFFFFF, 0, -1),
            test::Vertex(0, 64, 0xFFFFFFFF, -1, 0),
            test::Vertex(64, 64, 0xFFFFFFFF, static_cast<float>(du / 64), static_cast<float>(dv / 64))};
        return q;
    };
    for (const RasterPath path : Paths()) {
        StripAndApart untilted(64, 64, path), tilted(64, 64, path);
        untilted.Draw(box(0, 0), &texture);
        tilted.Draw(box(c.du, c.dv), &texture);
        ASSERT_EQ(test::CountDifferent(untilted.strip, untilted.apart), 0);
        // The tilt shows when the triangles are drawn apart.
        ASSERT_GT(test::CountDifferent(tilted.apart, untilted.strip), 0) << RasterPathName(path);
        const Surface& expected = c.onePolygon ? untilted.strip : tilted.apart;
        EXPECT_EQ(test::CountDifferent(tilted.strip, expected), 0) << RasterPathName(path);
    }
}

constexpr double kSlack = 1.0 / 1024;

INSTANTIATE_TEST_SUITE_P(Slack, QuadStripPlane,
                         ::testing::Values(SlackCase{"WithinOnU", -0.95 * kSlack, 0, true},
                                           SlackCase{"WithinOnV", 0, -0.95 * kSlack, true},
                                           SlackCase{"WithinOnBoth", 0.95 * kSlack, -0.95 * kSlack, true},
                                           SlackCase{"BeyondOnU", -1.05 * kSlack, 0, false},
                                           SlackCase{"BeyondOnV", 0, -1.05 * kSlack, false},
                                           SlackCase{"BeyondUpward", 1.05 * kSlack, 1.05 * kSlack, false},
                                           SlackCase{"FarBeyond", -0.25, 0.25, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orv
