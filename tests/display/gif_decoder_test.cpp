#include "display/assets/gif_decoder.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/failure.h"
#include "display/assets/picture_box.h"

namespace orv {
namespace {

// A plain LZW encoder as GIF writers have it, codes packed least significant
// bit first; with clearWhenFull it starts a new table when 4096 codes are
// made, without it the table stays full (a "deferred clear").
std::vector<uint8_t> Lzw(const std::vector<uint8_t>& indices, int minBits, bool clearWhenFull) {
    std::vector<uint8_t> bytes;
    uint32_t buffer = 0;
    int count = 0;
    int bits = minBits + 1;
    const auto put = [&](int code) {
        buffer |= static_cast<uint32_t>(code) << count;
        count += bits;
        while (count >= 8) {
            bytes.push_back(static_cast<uint8_t>(buffer));
            buffer >>= 8;
            count -= 8;
        }
    };
    const int clear = 1 << minBits;
    std::map<std::pair<int, int>, int> table;
    int next = clear + 2;
    put(clear);
    int current = -1;
    for (const uint8_t k : indices) {
        if (current < 0) {
            current = k;
            continue;
        }
        if (const auto it = table.find({current, k}); it != table.end()) {
            current = it->second;
            continue;
        }
        put(current);
        if (next < 4096) {
            table[{current, k}] = next++;
            if (next > (1 << bits) && bits < 12) ++bits;
        } else if (clearWhenFull) {
            put(clear);
            table.clear();
            next = clear + 2;
            bits = minBits + 1;
        }
        current = k;
    }
    if (current >= 0) put(current);
    put(clear + 1);
    if (count > 0) bytes.push_back(static_cast<uint8_t>(buffer));
    return bytes;
}

struct GifSpec {
    int width, height;
    std::vector<uint32_t> colours;  // 0xRRGGBB, a power of two of them
    std::vector<uint8_t> indices;   // in the order stored
    int transparent = -1;
    bool interlaced = false;
    bool localTable = false;
    bool clearWhenFull = true;
};

void Word(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

std::vector<uint8_t> MakeGif(const GifSpec& g) {
    int tableBits = 0;
    while ((2u << tableBits) < g.colours.size()) ++tableBits;
    std::vector<uint8_t> out{'G', 'I', 'F', '8', '9', 'a'};
    Word(out, g.width);
    Word(out, g.height);
    const auto table = [&] {
        for (uint32_t c : g.colours) out.insert(out.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    };
    out.push_back(static_cast<uint8_t>(g.localTable ? 0 : 0x80 | tableBits));
    out.push_back(0);
    out.push_back(0);
    if (!g.localTable) table();
    // A comment block that the decoder must step over.
    out.insert(out.end(), {0x21, 0xFE, 3, 'h', 'i', '!', 0});
    if (g.transparent >= 0) out.insert(out.end(), {0x21, 0xF9, 4, 1, 0, 0, static_cast<uint8_t>(g.transparent), 0});
    out.push_back(0x2C);
    Word(out, 0);
    Word(out, 0);
    Word(out, g.width);
    Word(out, g.height);
    out.push_back(static_cast<uint8_t>((g.localTable ? 0x80 | tableBits : 0) | (g.interlaced ? 0x40 : 0)));
    if (g.localTable) table();
    const int minBits = std::max(2, tableBits + 1);
    out.push_back(static_cast<uint8_t>(minBits));
    const std::vector<uint8_t> data = Lzw(g.indices, minBits, g.clearWhenFull);
    for (size_t i = 0; i < data.size(); i += 255) {
        const size_t n = std::min<size_t>(255, data.size() - i);
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), data.begin() + static_cast<long>(i), data.begin() + static_cast<long>(i + n));
    }
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}

std::vector<uint32_t> Grey(int n) {
    std::vector<uint32_t> c(n);
    for (int i = 0; i < n; ++i) c[i] = static_cast<uint32_t>(i * 0x010101);
    return c;
}

TEST(GifDecoder, ColoursAndTheTransparentOne) {
    GifSpec g{3, 2, {0x112233, 0x445566, 0xFF00FF, 0x000000}, {0, 1, 2, 2, 1, 0}, 2};
    const GifPicture p = DecodeGif(MakeGif(g));
    ASSERT_EQ(p.width, 3);
    ASSERT_EQ(p.height, 2);
    EXPECT_EQ(p.argb, (std::vector<uint32_t>{0xFF112233, 0xFF445566, 0, 0, 0xFF445566, 0xFF112233}));
    const Surface box = PaintPictureBox(p, 0x0A0B0C);
    EXPECT_EQ(box.Pixel(2, 0), 0x0A0B0Cu);
    EXPECT_EQ(box.Pixel(0, 0), 0x112233u);
}

// Long runs make the encoder use a code in the same step that defines it, and
// noise fills the table, with and without a clear code when it is full.
TEST(GifDecoder, RunsAndNoiseRoundTrip) {
    std::mt19937 random(7);
    for (const bool clearWhenFull : {true, false}) {
        for (const int colours : {2, 16, 256}) {
            GifSpec g{97, 61, Grey(colours), {}, -1, false, colours == 16, clearWhenFull};
            for (int i = 0; i < g.width * g.height; ++i)
                g.indices.push_back(static_cast<uint8_t>(i % 500 < 200 ? 1 : random() % colours));
            const GifPicture p = DecodeGif(MakeGif(g));
            ASSERT_EQ(p.argb.size(), g.indices.size());
            for (size_t i = 0; i < g.indices.size(); ++i)
                ASSERT_EQ(p.argb[i], 0xFF000000u | g.colours[g.indices[i]]) << colours << " colours, pixel " << i;
        }
    }
}

TEST(GifDecoder, InterlacedRowsGoWhereTheyBelong) {
    for (const int height : {1, 2, 3, 5, 8, 9, 17}) {
        GifSpec g{2, height, Grey(256), {}, -1, true};
        // Stored row r holds the value of the picture row it belongs to.
        std::vector<int> order;
        for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
            for (int y = start; y < height; y += step) order.push_back(y);
        for (int y : order) g.indices.insert(g.indices.end(), {uint8_t(y), uint8_t(y)});
        const GifPicture p = DecodeGif(MakeGif(g));
        for (int y = 0; y < height; ++y)
            EXPECT_EQ(p.argb[static_cast<size_t>(y) * 2], 0xFF000000u | (y * 0x010101u))
                << height << " rows, row " << y;
    }
}

TEST(GifDecoder, DamagedFilesAreRefused) {
    const std::vector<uint8_t> good = MakeGif({4, 4, Grey(4), std::vector<uint8_t>(16, 3)});
    ASSERT_NO_THROW(DecodeGif(good));
    std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
    for (const size_t n : {size_t{0}, size_t{5}, size_t{12}, size_t{20}, good.size() - 8})
        cases.push_back({"cut at " + std::to_string(n), {good.begin(), good.begin() + static_cast<long>(n)}});
    std::vector<uint8_t> notGif = good;
    notGif[0] = 'J';
    cases.push_back({"not a GIF", notGif});
    std::vector<uint8_t> noPicture(good.begin(), good.begin() + 13 + 12);
    noPicture.push_back(0x3B);
    cases.push_back({"no picture", noPicture});
    std::vector<uint8_t> badCode = good;
    // After the header, the table, the comment, the descriptor, the code size
    // and the block length: a clear code, then code 7, which nothing defined.
    badCode[13 + 12 + 7 + 10 + 2] = 0x3C;
    cases.push_back({"bad code", badCode});
    for (const auto& [name, bytes] : cases) EXPECT_THROW(DecodeGif(bytes), Failure) << name;
}

TEST(TitlePicture, IsTheAssetDecoded) {
    const Surface picture1 = MakeTitlePicture1();
    EXPECT_EQ(picture1.Width(), 256);
    EXPECT_EQ(picture1.Height(), 256);
    EXPECT_EQ(std::string(TitleGif().begin(), TitleGif().begin() + 6), "GIF89a");
    // Padding bytes stay 0, as everywhere in the graphics layer.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) ASSERT_EQ(picture1.Pixel(x, y) >> 24, 0u);
}

}  // namespace
}  // namespace orv
