#include <gtest/gtest.h>

#include <cmath>

#include "base/failure.h"
#include "render/get_angl.h"
#include "render/projection.h"
#include "render/sprite_quads.h"

namespace orv {
namespace {

// A camera looking from angle 0: no turn, the particle's depth is Z + shiftZ + 50.
ViewTerms StraightAhead(double shiftZ) { return ViewTerms{1, 0, 0, shiftZ}; }

Particle At(int16_t x, int16_t y, int16_t z) {
    Particle p{};
    p.X = x;
    p.Y = y;
    p.Z = z;
    return p;
}

struct AnglCase {
    double x;
    int16_t y;
    int16_t expected;
};

class GetAnglTest : public ::testing::TestWithParam<AnglCase> {};

TEST_P(GetAnglTest, WholeDegreesRoundedDown) {
    const AnglCase c = GetParam();
    EXPECT_EQ(GetAngl(c.x, c.y), c.expected) << "x " << c.x << " y " << c.y;
}

// 1.5708 and 3.14159 are not pi / 2 and pi: the vertical gives 90 and -91, and
// the diagonals land a hair past their exact degrees.
INSTANTIATE_TEST_SUITE_P(Directions, GetAnglTest,
                         ::testing::Values(AnglCase{0, 1, 90}, AnglCase{0, 0, -91}, AnglCase{0, -7, -91},
                                           AnglCase{1, 0, 0}, AnglCase{-1, 0, 180}, AnglCase{1, 1, 45},
                                           AnglCase{1, -1, -46}, AnglCase{-1, 1, 134}, AnglCase{-1, -1, -135},
                                           AnglCase{0.001, -30000, -91}, AnglCase{-0.001, -30000, -90},
                                           AnglCase{-250, -1, -180}, AnglCase{-30000, 1, 179}));

TEST(ProjectRow, NearLimitDrawsDepthHundredButNotBelow) {
    const Particle p = At(0, 0, 0);
    EXPECT_DOUBLE_EQ(ViewDepth(p, StraightAhead(49.9)), 99.9);
    EXPECT_FALSE(ProjectRow(p, 128, StraightAhead(49.9), 1024).has_value());
    EXPECT_EQ(ViewDepth(p, StraightAhead(50)), 100.0);
    EXPECT_TRUE(ProjectRow(p, 128, StraightAhead(50), 1024).has_value());
}

TEST(ProjectRow, CentreOfProjectionIsHalfTheWidthOnBothAxes) {
    // xr 0, depth 1000, Y 0 on a 1024 x 768 display: (512, 512), not the middle.
    const auto s = ProjectRow(At(0, 0, 0), 128, StraightAhead(950), 1024);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->sx, 512.0);
    EXPECT_EQ(s->sy, 512.0);
    // An odd width puts the centre on a half pixel.
    EXPECT_EQ(ProjectRow(At(0, 0, 0), 128, StraightAhead(950), 1025)->sx, 512.5);
}

TEST(ProjectRow, FocalLengthIsTheWidth) {
    // 100 units right and 200 down at depth 1000 on a 1000-wide screen: 100 and 200 pixels off centre.
    const auto s = ProjectRow(At(100, 200, 0), 128, StraightAhead(950), 1000);
    ASSERT_TRUE(s.has_value());
    EXPECT_DOUBLE_EQ(s->sx, 600.0);
    EXPECT_DOUBLE_EQ(s->sy, 700.0);
    EXPECT_DOUBLE_EQ(s->H, 128.0 / 1000 * 1000 / 5);
}

TEST(ProjectRow, CameraTurnAndShift) {
    // At 90 degrees the camera stands at +X looking along -X: ViewCos 0, ViewSin 1,
    // ViewShiftX = radius, ViewShiftZ 0. A particle at Z = 300 lies to its left.
    const ViewTerms side{0, 1, 2000, 0};
    const Particle p = At(0, 0, 300);
    EXPECT_DOUBLE_EQ(ViewDepth(p, side), 2050.0);
    const auto s = ProjectRow(p, 128, side, 1024);
    ASSERT_TRUE(s.has_value());
    EXPECT_DOUBLE_EQ(s->sx, 1024 * (-300.0 / 2050) + 512);
}

TEST(ProjectRow, LargeFlashCoversTheScreen) {
    // A Kind 7 flash (size 4096) at depth 500 on a 1024-wide screen: H about 1678.
    const auto s = ProjectRow(At(0, 0, 0), 4096, StraightAhead(450), 1024);
    ASSERT_TRUE(s.has_value());
    EXPECT_NEAR(s->H, 1677.72, 0.01);
    Quad q;
    FillEasyQuad(q, *s, 0xFFFFFFFF);
    // The diamond |x - sx| + |y - sy| <= D holds every corner of a 1024 x 768 screen.
    const double D = q[1].sx - s->sx;
    for (const auto& [x, y] : {std::pair{0, 0}, {1024, 0}, {0, 768}, {1024, 768}})
        EXPECT_LT(std::abs(x - s->sx) + std::abs(y - s->sy), D);
}

TEST(SpriteColour, PercentagesWithAlphaSaturating) {
    Particle p = At(0, 0, 0);
    p.R = 100;
    p.G = 50;
    p.B = 0;
    p.Alpha = 1400;  // a rising shell
    EXPECT_EQ(SpriteColour(p), 0xFFFF7F00u);
    p.Alpha = 50;
    EXPECT_EQ(SpriteColour(p) >> 24, 127u);
}

TEST(SpriteSize, KindOutsideTheTableFails) {
    ParticleTable t;
    t.KindSize[7] = 4096;
    Particle p = At(0, 0, 0);
    p.Kind = 7;
    EXPECT_EQ(SpriteSize(t, p), 4096);
    p.Kind = 33;
    EXPECT_THROW(SpriteSize(t, p), Failure);
    p.Kind = -1;
    EXPECT_THROW(SpriteSize(t, p), Failure);
}

TEST(EasyQuad, DiamondVerticesAndTextureCoordinates) {
    const SpriteProjection s{100, 50, 5};
    Quad q;
    FillEasyQuad(q, s, 0x80402010);
    const float expected[4][4] = {{100, 40, 0, 1}, {110, 50, 0, 0}, {90, 50, 1, 1}, {100, 60, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(q[i].sx, expected[i][0]) << i;
        EXPECT_EQ(q[i].sy, expected[i][1]) << i;
        EXPECT_EQ(q[i].tu, expected[i][2]) << i;
        EXPECT_EQ(q[i].tv, expected[i][3]) << i;
        EXPECT_EQ(q[i].sz, 0.0f);
        EXPECT_EQ(q[i].rhw, 1.0f);
        EXPECT_EQ(q[i].color, 0x80402010u);
        EXPECT_EQ(q[i].specular, 0u);
    }
}

TEST(EasyQuad, SizeZeroGivesAPoint) {
    const auto s = ProjectRow(At(10, 10, 0), 0, StraightAhead(950), 1024);
    ASSERT_TRUE(s.has_value());
    Quad q;
    FillEasyQuad(q, *s, 0xFFFFFFFF);
    for (const TLVertex& v : q) {
        EXPECT_EQ(v.sx, q[0].sx);
        EXPECT_EQ(v.sy, q[0].sy);
    }
}

Particle Moving(int16_t vx, int16_t vy, int16_t vz) {
    Particle p = At(0, 0, 0);
    p.VX = vx;
    p.VY = vy;
    p.VZ = vz;
    return p;
}

TEST(TailShape, StillParticleHasItsTailInsideItsHead) {
    const TailShape t = MakeTailShape(Moving(0, 0, 0), StraightAhead(0), 10);
    EXPECT_EQ(t.L, 1.0);
    EXPECT_EQ(t.a, -91 - 90);
}

TEST(TailShape, LengthFromTheViewVelocity) {
    // 600 across and 800 down against depth 2000: 50 x 0.5 = 25.
    EXPECT_DOUBLE_EQ(MakeTailShape(Moving(600, 800, 0), StraightAhead(0), 10).L, 25.0);
    // Motion towards the camera shortens the depth: VZ -1000 doubles the length.
    EXPECT_DOUBLE_EQ(MakeTailShape(Moving(600, 800, -1000), StraightAhead(0), 10).L, 50.0);
    // The camera's turn applies, its shift does not: at 90 degrees VZ is across the screen.
    const ViewTerms side{0, 1, 2000, 0};
    EXPECT_DOUBLE_EQ(MakeTailShape(Moving(0, 0, -400), side, 10).L, 10.0);
}

TEST(TailShape, ZeroViewDepthOfTheVelocityFails) {
    EXPECT_THROW(MakeTailShape(Moving(0, 0, -2000), StraightAhead(0), 10), Failure);
}

TEST(TailQuad, TailLiesBehindAParticleMovingRight) {
    const SpriteProjection s{200, 100, 4};
    const TailShape t = MakeTailShape(Moving(400, 0, 0), StraightAhead(0), s.H);
    EXPECT_EQ(t.a, -90);
    EXPECT_DOUBLE_EQ(t.L, 10.0);
    Quad q;
    FillTailQuad(q, s, t, 0xFFFFFFFF);
    // Vertex 0 lies L x H = 40 pixels to the left, vertex 3 H pixels ahead, 1 and 2 to the sides.
    EXPECT_NEAR(q[0].sx, 160, 1e-3);
    EXPECT_NEAR(q[0].sy, 100, 1e-3);
    EXPECT_NEAR(q[3].sx, 204, 1e-3);
    EXPECT_NEAR(q[3].sy, 100, 1e-3);
    EXPECT_NEAR(q[1].sx, 200, 1e-3);
    EXPECT_NEAR(std::abs(q[1].sy - 100), 4, 1e-3);
    EXPECT_NEAR(q[1].sy + q[2].sy, 200, 1e-3);
    // Clockwise on the screen (y down): the device keeps it.
    const double cross = (q[1].sx - q[0].sx) * (q[2].sy - q[0].sy) - (q[1].sy - q[0].sy) * (q[2].sx - q[0].sx);
    EXPECT_GT(cross, 0);
    const float uv[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(q[i].tu, uv[i][0]);
        EXPECT_EQ(q[i].tv, uv[i][1]);
    }
}

TEST(HeadQuad, StraightDownIsThePlainDiamond) {
    // Moving down the screen: GetAngl 90, a = 0, the head is the EasyDraw diamond exactly.
    const SpriteProjection s{300, 200, 6};
    const TailShape t = MakeTailShape(Moving(0, 500, 0), StraightAhead(0), s.H);
    EXPECT_EQ(t.a, 0);
    Quad head, easy;
    FillHeadQuad(head, s, t, 0x11223344);
    FillEasyQuad(easy, s, 0x11223344);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(head[i].sx, easy[i].sx) << i;
        EXPECT_EQ(head[i].sy, easy[i].sy) << i;
        EXPECT_EQ(head[i].tu, easy[i].tu) << i;
        EXPECT_EQ(head[i].tv, easy[i].tv) << i;
        EXPECT_EQ(head[i].color, easy[i].color) << i;
    }
}

TEST(HeadQuad, OneCornerPointsAlongTheMotion) {
    // Moving up and right on the screen: vertex 3 lies 2 x H ahead along the
    // motion, to within the degree lost by rounding the angle down; vertex 0 opposite.
    const SpriteProjection s{0, 0, 5};
    const TailShape t = MakeTailShape(Moving(300, -300, 0), StraightAhead(0), s.H);
    Quad q;
    FillHeadQuad(q, s, t, 0);
    const double motion = std::atan2(-300.0, 300.0);
    EXPECT_NEAR(std::hypot(q[3].sx, q[3].sy), 10, 1e-4);
    EXPECT_NEAR(std::atan2(q[3].sy, q[3].sx), motion, 1.1 * 3.14159 / 180);
    EXPECT_NEAR(q[0].sx, -q[3].sx, 1e-4);
    EXPECT_NEAR(q[0].sy, -q[3].sy, 1e-4);
}

}  // namespace
}  // namespace orv
