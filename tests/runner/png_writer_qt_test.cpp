// The runner writes its pictures itself, through zlib; these are the bytes
// that Qt's PNG writer (libpng) gives for the same pixels, so the files are
// the same whether the runner was built with Qt or without.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include <QImage>
#include <QImageWriter>

#include "runner/png_writer.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the runner wrote through Qt before it had a writer of its own.
bool WritePngThroughQt(const Surface& surface, const std::string& path) {
    const QImage view(reinterpret_cast<const uchar*>(surface.Pixels()), surface.Width(), surface.Height(),
                      static_cast<qsizetype>(surface.Width()) * 4, QImage::Format_RGB32);
    QImage image = view.convertToFormat(QImage::Format_RGB888);
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    QImageWriter writer(QString::fromStdString(path), "png");
    writer.setQuality(30);
    return writer.write(image);
}

Surface Picture(int w, int h, int kind) {
    Surface s(w, h);
    std::mt19937 random(static_cast<unsigned>(w * 31 + h * 7 + kind));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t& p = s.Row(y)[x];
            switch (kind) {
                case 0:
                    p = random() & 0xFFFFFFu;
                    break;  // noise
                case 1:
                    p = static_cast<uint32_t>(x * 0x030201 + y * 0x010305) & 0xFFFFFFu;
                    break;  // ramps
                default:
                    p = (x / 7 + y / 5) % 3 == 0 ? 0xFFC0C0u : (random() % 50 == 0 ? random() & 0xFFFFFFu : 0);
            }
        }
    return s;
}

TEST(WritePng, SameBytesAsQtsWriter) {
    const fs::path dir = fs::temp_directory_path() / ("orvandel-png-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{1, 1}, Case{1, 9}, Case{9, 1}, Case{2, 2}, Case{37, 11}, Case{64, 48}, Case{70, 80},
                         Case{320, 240}, Case{1000, 70}}) {
        for (int kind = 0; kind < 3; ++kind) {
            const Surface s = Picture(c.w, c.h, kind);
            ASSERT_TRUE(WritePng(s, (dir / "ours.png").string()));
            ASSERT_TRUE(WritePngThroughQt(s, (dir / "qt.png").string()));
            EXPECT_EQ(Bytes(dir / "ours.png"), Bytes(dir / "qt.png")) << c.w << " x " << c.h << ", kind " << kind;
        }
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace orv
