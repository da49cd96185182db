#include "render/blend.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

struct ModeCase {
    const char* name;
    void (*mode)(Device&);
    int destBlend;
};

class DrawMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(DrawMode, SetsBlendingKeyingAndStageAlpha) {
    Surface target(4, 4);
    Device device(target);
    GetParam().mode(device);
    const RenderState& s = device.State();
    EXPECT_TRUE(s.alphaBlend);
    EXPECT_TRUE(s.colorKey);
    EXPECT_EQ(s.srcBlend, D3DBLEND_SRCALPHA);
    EXPECT_EQ(s.destBlend, GetParam().destBlend);
    EXPECT_EQ(s.alphaOp, D3DTOP_MODULATE);
    EXPECT_EQ(s.alphaArg1, D3DTA_TEXTURE);
}

INSTANTIATE_TEST_SUITE_P(Modes, DrawMode,
                         ::testing::Values(ModeCase{"Add", &ADD_DRAW_MODE, D3DBLEND_ONE},
                                           ModeCase{"Mix", &MIX_DRAW_MODE, D3DBLEND_INVSRCALPHA}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawMode, SwitchingBackAndForthLeavesOnlyTheLastMode) {
    Surface target(4, 4);
    Device device(target);
    ADD_DRAW_MODE(device);
    MIX_DRAW_MODE(device);
    EXPECT_EQ(device.State().destBlend, D3DBLEND_INVSRCALPHA);
    ADD_DRAW_MODE(device);
    EXPECT_EQ(device.State().destBlend, D3DBLEND_ONE);
}

}  // namespace
}  // namespace orv
