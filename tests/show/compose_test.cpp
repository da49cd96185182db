#include <gtest/gtest.h>

#include "show/overlay_boxes.h"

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

}  // namespace
}  // namespace orv
