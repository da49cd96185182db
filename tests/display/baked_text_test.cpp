/*
 * Draws text from tiny one-bit glyphs and checks both the pixels and the returned pen position,
 * then UTF-8 decoding and the built-in faces. The drawing tests share a small surface filled with
 * one colour and count the pixels that no longer have it.
 */
#include "display/assets/baked_text.h"

#include <gtest/gtest.h>

#include "display/api/surface.h"

namespace orv {
namespace {

// Two glyphs of a made-up face: "A" a 3 x 2 block set apart from the pen, "B" one
// pixel. Rows of bits, most significant first.
const uint8_t kA[] = {0xE0, 0xA0};
const uint8_t kB[] = {0x80};
// Advance 5, offset (1, 2) from the pen, size 3 x 2: kA sets three pixels in its first row and two
// in its second.
const BakedGlyph kGlyphs[] = {{U'A', 5, 1, 2, 3, 2, kA}, {U'中', 12, 0, 0, 1, 1, kB}};
const BakedFace kFaces[] = {{"Face", 9, true, kGlyphs}};
const FontSpec kFont{"Face", 9, true, 128};

class BakedText : public ::testing::Test {
protected:
    void SetUp() override { s.BltColorFill(InRect(0, 0, s.Width(), s.Height()), 0x010203); }
    int Changed() const {
        int n = 0;
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x) n += s.Pixel(x, y) != 0x010203;
        return n;
    }
    BakedTextRenderer text{kFaces};
    Surface s{16, 8};
};

TEST_F(BakedText, GlyphsFromThePenInTheColour) {
    EXPECT_EQ(text.DrawText(s, 2, 1, "A中", kFont, 0xFFABCDEF), 2 + 5 + 12);
    EXPECT_EQ(Changed(), 6);
    // "A" at (2 + 1, 1 + 2): a full row, then its two ends.
    for (int x : {3, 4, 5}) EXPECT_EQ(s.Pixel(x, 3), 0xABCDEFu) << x;
    EXPECT_EQ(s.Pixel(3, 4), 0xABCDEFu);
    EXPECT_EQ(s.Pixel(4, 4), 0x010203u);
    EXPECT_EQ(s.Pixel(5, 4), 0xABCDEFu);
    EXPECT_EQ(s.Pixel(7, 1), 0xABCDEFu);  // the second glyph at the advanced pen
}

TEST_F(BakedText, ClippedAtEveryEdge) {
    struct Case {
        int x, y, changed;
    };
    for (const Case c : {Case{-2, 0, 3}, Case{14, 0, 2}, Case{0, -3, 2}, Case{0, 5, 3}, Case{-100, -100, 0},
                         Case{INT32_MAX - 2, 0, 0}}) {
        // Refilled for each case, or the counts would add up. At x = -2 the glyph covers columns
        // -1 to 1, leaving two pixels of the full row and one of the other: 3.
        SetUp();
        text.DrawText(s, c.x, c.y, "A", kFont, 0xFFFFFF);
        EXPECT_EQ(Changed(), c.changed) << c.x << "," << c.y;
    }
    // The pen stops at INT32_MAX, since adding the advance of 5 would overflow.
    EXPECT_EQ(text.DrawText(s, INT32_MAX - 2, 0, "AA", kFont, 0xFFFFFF), INT32_MAX);
}

TEST_F(BakedText, UnknownFacesAndCharactersDrawNothing) {
    EXPECT_EQ(text.DrawText(s, 1, 1, "A", FontSpec{"Face", 10, true, 128}, 0xFFFFFF), 1);
    EXPECT_EQ(text.DrawText(s, 1, 1, "A", FontSpec{"Other", 9, true, 128}, 0xFFFFFF), 1);
    EXPECT_EQ(Changed(), 0);
    // A cut-off UTF-8 sequence moves the pen no more than characters without a glyph do.
    EXPECT_EQ(text.DrawText(s, 1, 1, "xy\xE4", kFont, 0xFFFFFF), 1);
    EXPECT_EQ(Changed(), 0);
}

TEST(DecodeUtf8, CodePointsAndMalformedBytes) {
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x8E\x86"), (std::u32string{U'a', U'é', U'中', U'\U0001F386'}));
    // Each byte of the cut-off sequence gives its own U+FFFD.
    EXPECT_EQ(DecodeUtf8("\xE4\xB8"), (std::u32string{0xFFFD, 0xFFFD}));
    EXPECT_EQ(DecodeUtf8("\x80z"), (std::u32string{0xFFFD, U'z'}));
}

TEST(BakedFaces, HoldTheShowsCaption) {
    // An assertion that ends the test, because the next line reads element 0.
    ASSERT_FALSE(BakedFaces().empty());
    const BakedFace& face = BakedFaces()[0];
    EXPECT_STREQ(face.name, "ＭＳ ゴシック");
    for (char32_t c : DecodeUtf8("視点移動中")) {
        bool found = false;
        for (const BakedGlyph& g : face.glyphs) found = found || g.codePoint == c;
        EXPECT_TRUE(found) << static_cast<unsigned>(c);
    }
}

}  // namespace
}  // namespace orv
