/*
 * Runs small shows through RunRender and checks what its frame outputs leave on disk: numbered PNG
 * pictures, timing lines, and the pixels a written PNG gives back. The tests that render parse an
 * argument list with ParseRenderOptions, hand their outputs to RunRender as pointers, and look at
 * the files after it has returned. Where two runs must agree, whole files are compared byte by
 * byte; where size or colour counts, the picture goes through Qt's reader, so that the writer is
 * not judged by its own code. Tests that write files do so in a TempDir of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <QImage>
#include <QString>

#include "display/assets/baked_text.h"
#include "runner/png_frames.h"
#include "runner/png_writer.h"
#include "runner/render_options.h"
#include "runner/render_run.h"
#include "show/title_picture.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// A fresh directory under the system's temporary directory, removed at the end.
struct TempDir {
    explicit TempDir(const std::string& name) {
        path = fs::temp_directory_path() / ("orvandel-" + name + "-" + std::to_string(::getpid()));
        // A process id can come round again, so a directory left by a run that was killed is
        // cleared first. Within one process the names must differ: a second TempDir of the same
        // name would empty the first.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path path;
};

// One fixed format lets pixels be compared whatever the file stores. A file that cannot be read
// gives a null image of size 0 x 0, which the callers' size checks catch.
QImage Load(const fs::path& file) {
    return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
}

// The runner's pictures of every frame of a small run into dir, with the
// title picture and the text as orvandel-render has them.
RenderResult RenderPictures(const std::vector<std::string>& args, const fs::path& dir) {
    const ParsedOptions parsed = ParseRenderOptions(args);
    EXPECT_TRUE(parsed.options.has_value()) << parsed.error;
    // ASSERT_TRUE needs a function returning void, so the failure is recorded above and this
    // return keeps empty options from being dereferenced.
    if (!parsed.options) return {};
    PngFrames every(dir.string(), 1);
    BakedTextRenderer text;
    return RunRender(*parsed.options, {&every}, EmbeddedTitlePicture(), &text);
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngFrames, SameRunGivesTheSameBytes) {
    const std::vector<std::string> args{"--seed", "5", "--frames", "40", "--size", "160x120", "--frame-ms", "10"};
    TempDir first("first"), second("second");
    ASSERT_EQ(RenderPictures(args, first.path).status, 0);
    ASSERT_EQ(RenderPictures(args, second.path).status, 0);
    for (int f : {1, 20, 40}) {
        const std::string a = Bytes(first.path / PngFrames::FileName(f));
        // Two missing files would compare equal, so emptiness is ruled out before the comparison.
        EXPECT_FALSE(a.empty()) << f;
        EXPECT_EQ(a, Bytes(second.path / PngFrames::FileName(f))) << f;
    }
}

// Through pages on several threads (they take turns as the screen surface's
// memory) the pictures are those of the copy, frame for frame: writing them
// must not touch the page the next frame is copied into.
TEST(PngFrames, PagesGiveTheSamePicturesAsTheCopy) {
    const std::vector<std::string> args{"--seed", "2", "--frames", "80", "--size", "640x360", "--threads", "3"};
    std::vector<std::string> paged = args;
    // The flag is the only difference between the two runs, so a differing picture can only come
    // from the pages.
    paged.push_back("--pages");
    TempDir copied("copied"), pages("pages");
    ASSERT_EQ(RenderPictures(args, copied.path).status, 0);
    ASSERT_EQ(RenderPictures(paged, pages.path).status, 0);
    for (int f = 1; f <= 80; ++f) {
        const std::string a = Bytes(copied.path / PngFrames::FileName(f));
        ASSERT_FALSE(a.empty()) << f;
        ASSERT_EQ(a, Bytes(pages.path / PngFrames::FileName(f))) << f;
    }
}

TEST(PngFrames, EveryKthFrameNamedByItsNumber) {
    TempDir dir("every");
    const ParsedOptions parsed =
        ParseRenderOptions({"--frames", "10", "--every", "4", "--size", "64x48", "--png-dir", dir.path.string()});
    ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
    EXPECT_EQ(parsed.options->every, 4);
    PngFrames pictures(parsed.options->pngDir, parsed.options->every);
    ASSERT_EQ(RunRender(*parsed.options, {&pictures}).status, 0);
    // Listing the whole directory also shows that nothing else was written: with 10 frames and
    // every 4th kept, 4 and 8 remain, and 12 would lie past the end. The listing comes in no fixed
    // order, hence the sort.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"frame-000004.png", "frame-000008.png"}));
    EXPECT_EQ(Load(dir.path / names[0]).size(), QSize(64, 48));
}

TEST(PngFrames, AFailedWriteIsReportedAndEndsThePictures) {
    TempDir dir("fails");
    // A directory where the second picture should go: it cannot be written.
    fs::create_directories(dir.path / PngFrames::FileName(2));
    const ParsedOptions parsed = ParseRenderOptions({"--frames", "4", "--size", "32x24"});
    ASSERT_TRUE(parsed.options.has_value());
    PngFrames pictures(dir.path.string(), 1);
    // A picture that cannot be written does not fail the run: the status stays 0 and the failure
    // shows in Failed() alone.
    ASSERT_EQ(RunRender(*parsed.options, {&pictures}).status, 0);
    EXPECT_EQ(pictures.Failed(), (dir.path / PngFrames::FileName(2)).string());
    EXPECT_TRUE(fs::is_regular_file(dir.path / PngFrames::FileName(1)));
    // Nothing stands in the way of frame 3, so its absence shows that writing stopped at the first
    // failure.
    EXPECT_FALSE(fs::exists(dir.path / PngFrames::FileName(3)));
}

TEST(PngFrames, EveryWantsAPositiveCount) {
    for (const char* k : {"0", "-1", "x", ""}) EXPECT_FALSE(ParseRenderOptions({"--every", k}).options) << k;
    EXPECT_FALSE(ParseRenderOptions({"--png-dir", ""}).options);
}

TEST(RenderOptions, ThreadsFromOneTo64) {
    // Since 0 is refused when given as an argument, it is free to mean that no count was asked
    // for.
    EXPECT_EQ(ParseRenderOptions({}).options->threads, 0);  // as the show chooses
    EXPECT_EQ(ParseRenderOptions({"--threads", "1"}).options->threads, 1);
    EXPECT_EQ(ParseRenderOptions({"--threads", "64"}).options->threads, 64);
    for (const char* n : {"0", "65", "-2", "four"}) EXPECT_FALSE(ParseRenderOptions({"--threads", n}).options) << n;
}

TEST(FrameTimer, OneLinePerFrame) {
    TempDir dir("timing");
    const std::string path = (dir.path / "t.csv").string();
    {
        // The timer lives in a block of its own and is closed inside it, so the file is complete
        // before it is read below.
        FrameTimer timer(path);
        ASSERT_TRUE(timer.Ok());
        const ParsedOptions parsed = ParseRenderOptions({"--frames", "5", "--size", "64x48"});
        ASSERT_EQ(RunRender(*parsed.options, {&timer}).status, 0);
        EXPECT_TRUE(timer.Close());
    }
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, kTimingHeader);
    for (int frame = 1; frame <= 5; ++frame) {
        ASSERT_TRUE(std::getline(in, line));
        int f = 0;
        // Starting from -1 makes a field that was not filled in fail the checks; 0 is a valid time
        // for a quick frame.
        long long wall = -1, cpu = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d,%lld,%lld", &f, &wall, &cpu), 3) << line;
        EXPECT_EQ(f, frame);
        EXPECT_GE(wall, 0);
        EXPECT_GE(cpu, 0);
    }
    // A sixth line would mean that a frame was written twice or that something followed the last
    // one.
    EXPECT_FALSE(std::getline(in, line));
}

TEST(WritePng, PixelsReadBackExactly) {
    Surface s(37, 11);
    // Each channel grows at its own rate along x and y, so swapped channels or axes would show:
    // pixel (1, 0) is 0x070503 and (0, 1) is 0x0B0D11. The mask keeps the top byte zero where the
    // sums run past 24 bits.
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            s.Row(y)[x] = static_cast<uint32_t>(x * 0x070503 + y * 0x0B0D11) & 0xFFFFFFu;
    TempDir dir("write");
    ASSERT_TRUE(WritePng(s, (dir.path / "s.png").string()));
    const QImage back = Load(dir.path / "s.png");
    ASSERT_EQ(back.size(), QSize(37, 11));
    // Qt returns an opaque alpha in the top byte, so it is masked off before comparing.
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) ASSERT_EQ(back.pixel(x, y) & 0xFFFFFFu, s.Pixel(x, y)) << x << "," << y;
    // The parent directory does not exist, and the writer must report that by returning false.
    EXPECT_FALSE(WritePng(s, (dir.path / "missing" / "s.png").string()));
}

}  // namespace
}  // namespace orv
