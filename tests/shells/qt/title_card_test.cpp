// The title card as every shell shows it, from our own GIF decoder, held to
// what Qt's image reader makes of the same file.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "display/assets/picture_box.h"
#include "display/assets/textures.h"

namespace orv {
namespace {

// The asset as stored: GIF89a, 256 x 256, a global table of 256 colours and a
// graphic control extension naming one transparent colour.
TEST(Picture1, TheTitleCardIsAGif89aWithOneTransparentColour) {
    QFile file(QStringLiteral(TITLE_GIF));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray gif = file.readAll();
    ASSERT_GT(gif.size(), 13 + 768 + 8);
    EXPECT_EQ(gif.left(6), QByteArray("GIF89a"));
    const auto byte = [&](int i) { return static_cast<unsigned char>(gif[i]); };
    EXPECT_EQ(byte(6) | byte(7) << 8, 256);
    EXPECT_EQ(byte(8) | byte(9) << 8, 256);
    EXPECT_EQ(byte(10) & 0x87, 0x87);  // a global colour table of 2^(7+1) entries
    const int gce = 13 + 3 * 256;
    EXPECT_EQ(byte(gce), 0x21);
    EXPECT_EQ(byte(gce + 1), 0xF9);
    EXPECT_EQ(byte(gce + 3) & 1, 1);  // transparent colour flag
}

TEST(Picture1, IsTheTitleCardOverTheBoxBackground) {
    const Surface picture1 = MakeTitlePicture1();
    ASSERT_EQ(picture1.Width(), 256);
    ASSERT_EQ(picture1.Height(), 256);
    const QImage title(QStringLiteral(TITLE_GIF));
    ASSERT_EQ(title.size(), QSize(256, 256));
    int differing = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const QRgb c = title.pixel(x, y);
            const uint32_t expected = qAlpha(c) == 0 ? kPictureBoxBackground : (c & 0x00FFFFFFu);
            differing += picture1.Pixel(x, y) != expected;
        }
    EXPECT_EQ(differing, 0);
    // A night sky: dark at the top corners, where no burst reaches.
    EXPECT_LT(picture1.Pixel(0, 0) & 0xFF, 0x40u);
}

TEST(Picture1, ReachesThePictureTextureThroughTheDeviceContext) {
    const Surface picture1 = MakeTitlePicture1();
    Surface texture(256, 256);
    CopyPictureTexture(texture, picture1);
    EXPECT_EQ(texture.Pixel(128, 200), picture1.Pixel(128, 200));
    EXPECT_EQ(texture.Pixel(255, 255), picture1.Pixel(255, 255));
}

}  // namespace
}  // namespace orv
