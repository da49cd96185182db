/*
 * Checks that a picture with transparency is painted over a plain background and that the title
 * card comes out that way. Small hand-made images test PaintPictureBox, the stored GIF's header is
 * read byte by byte, and MakePicture1 is then compared with the decoded asset pixel by pixel. The
 * last test follows the picture on into a texture.
 */
#include "shells/qt/picture_box.h"

#include <gtest/gtest.h>

#include <QFile>

#include "display/assets/textures.h"

namespace orv {
namespace {

TEST(PictureBox, TransparentPixelsShowTheBackground) {
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    picture.setPixel(0, 0, qRgba(0x12, 0x34, 0x56, 0xFF));
    picture.setPixel(2, 1, qRgba(0xFF, 0x00, 0x80, 0xFF));
    const Surface box = PaintPictureBox(picture);
    ASSERT_EQ(box.Width(), 3);
    ASSERT_EQ(box.Height(), 2);
    // Surface pixels are 0xRRGGBB without alpha, so the opaque 0xFF of the source is gone.
    EXPECT_EQ(box.Pixel(0, 0), 0x123456u);
    EXPECT_EQ(box.Pixel(2, 1), 0xFF0080u);
    EXPECT_EQ(box.Pixel(1, 0), kPictureBoxBackground);
    EXPECT_EQ(box.Pixel(0, 1), kPictureBoxBackground);
}

TEST(PictureBox, APaletteTransparentColourShowsTheBackground) {
    QImage picture(2, 1, QImage::Format_Indexed8);
    // Transparency sits in the colour table here: entry 1 has alpha 0, so its red and blue must
    // not show. Entry 0, 10, 20, 30, is 0x0A141E.
    picture.setColorTable({qRgb(10, 20, 30), qRgba(255, 0, 255, 0)});
    picture.setPixel(0, 0, 0);
    picture.setPixel(1, 0, 1);
    const Surface box = PaintPictureBox(picture, 0x336699);
    EXPECT_EQ(box.Pixel(0, 0), 0x0A141Eu);
    EXPECT_EQ(box.Pixel(1, 0), 0x336699u);
}

// The asset as stored: GIF89a, 256 x 256, a global table of 256 colours and a
// graphic control extension naming one transparent colour.
TEST(Picture1, TheTitleCardIsAGif89aWithOneTransparentColour) {
    QFile file(QStringLiteral(":/orvandel/title.gif"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray gif = file.readAll();
    ASSERT_GT(gif.size(), 13 + 768 + 8);
    EXPECT_EQ(gif.left(6), QByteArray("GIF89a"));
    // char may be signed, so a byte such as 0xF9 would turn negative and spoil the comparisons and
    // shifts.
    const auto byte = [&](int i) { return static_cast<unsigned char>(gif[i]); };
    EXPECT_EQ(byte(6) | byte(7) << 8, 256);
    EXPECT_EQ(byte(8) | byte(9) << 8, 256);
    EXPECT_EQ(byte(10) & 0x87, 0x87);  // a global colour table of 2^(7+1) entries
    // The colour table follows 6 bytes of signature and 7 of screen descriptor and takes three
    // bytes per colour, so the extension is expected at 13 + 768 = 781.
    const int gce = 13 + 3 * 256;
    EXPECT_EQ(byte(gce), 0x21);
    EXPECT_EQ(byte(gce + 1), 0xF9);
    EXPECT_EQ(byte(gce + 3) & 1, 1);  // transparent colour flag
}

TEST(Picture1, IsTheTitleCardOverTheBoxBackground) {
    const Surface picture1 = MakePicture1();
    ASSERT_EQ(picture1.Width(), 256);
    ASSERT_EQ(picture1.Height(), 256);
    const QImage title(QStringLiteral(":/orvandel/title.gif"));
    // Counted so that a wrong picture gives one failure and not up to 65536.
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
    const Surface picture1 = MakePicture1();
    Surface texture(256, 256);
    CopyPictureTexture(texture, picture1);
    // An inner point and the far corner; the corner shows that the copy reaches the last row and
    // column.
    EXPECT_EQ(texture.Pixel(128, 200), picture1.Pixel(128, 200));
    EXPECT_EQ(texture.Pixel(255, 255), picture1.Pixel(255, 255));
}

}  // namespace
}  // namespace orv
