/*
 * Runs the renderer as a whole and compares the files it writes with committed pictures, with a
 * second run, or with the names and contents expected. A golden case travels from cases.txt
 * through ReadCases, CheckCase and Render, which drives RunRender with a FrameOutput that saves
 * the pictures, and ends in Load and Difference. The remaining tests use the same helpers on the
 * PNG output, the option limits and the timing file. Output goes to temporary directories that are
 * removed when their TempDir ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <QImage>
#include <QString>

#include "display/baked_text.h"
#include "display/picture_box.h"
#include "runner/png_frames.h"
#include "runner/png_writer.h"
#include "runner/render_options.h"
#include "runner/render_run.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

const fs::path kGoldenDir = ORVANDEL_GOLDEN_DIR;

// One line of cases.txt: name, kept frames, runner options.
struct GoldenCase {
    std::string name;
    std::vector<int> frames;
    std::vector<std::string> args;
};

// A line such as "night 10,40 --seed 5" gives the name, the frames 10 and 40 and two arguments.
// Blank lines, lines starting with # and lines with a name alone are skipped. A frame that is not
// a number makes std::stoi throw. If the file cannot be opened the list is simply empty.
std::vector<GoldenCase> ReadCases() {
    std::vector<GoldenCase> cases;
    std::ifstream in(kGoldenDir / "cases.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        GoldenCase c;
        std::string keep;
        if (!(words >> c.name) || c.name[0] == '#' || !(words >> keep)) continue;
        std::istringstream frames(keep);
        for (std::string f; std::getline(frames, f, ',');) c.frames.push_back(std::stoi(f));
        for (std::string a; words >> a;) c.args.push_back(a);
        cases.push_back(c);
    }
    return cases;
}

// A fresh directory under the system's temporary directory, removed at the end.
struct TempDir {
    // The process id keeps test programs running at the same time apart. Within one process the
    // name must differ between directories alive together, since the constructor first deletes
    // whatever is at the path.
    explicit TempDir(const std::string& name) {
        path = fs::temp_directory_path() / ("orvandel-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path path;
};

// Pads the number to six digits, so case "night" at frame 40 is night-000040.png.
fs::path GoldenFile(const GoldenCase& c, int frame) {
    char number[16];
    std::snprintf(number, sizeof number, "%06d", frame);
    return kGoldenDir / (c.name + "-" + number + ".png");
}

// Pictures of the listed frames only, named as the runner names them.
class KeptFrames : public FrameOutput {
public:
    KeptFrames(fs::path dir, std::vector<int> frames) : m_dir(std::move(dir)), m_frames(std::move(frames)) {}
    void AfterFrame(const ShowState& show, int frame) override {
        if (std::find(m_frames.begin(), m_frames.end(), frame) == m_frames.end()) return;
        // A failed write is recorded as a test failure, but the run goes on to its end.
        EXPECT_TRUE(WritePng(*show.display.Primary, (m_dir / PngFrames::FileName(frame)).string()));
    }

private:
    fs::path m_dir;
    std::vector<int> m_frames;
};

// Runs the case's options through the runner with the title picture and the
// text as orvandel-render has them, with pictures of its kept frames, or of
// every frame when it keeps none.
RenderResult Render(const GoldenCase& c, const fs::path& dir) {
    const ParsedOptions parsed = ParseRenderOptions(c.args);
    EXPECT_TRUE(parsed.options.has_value()) << parsed.error;
    // EXPECT_TRUE above does not stop the function, so this return keeps the empty optional from
    // being dereferenced.
    if (!parsed.options) return {};
    PngFrames every(dir.string(), 1);
    KeptFrames kept(dir, c.frames);
    const Surface picture1 = MakeTitlePicture1();
    BakedTextRenderer text;
    // The cast gives both branches of the choice the common type FrameOutput*. The output, the
    // title picture and the text renderer are passed as pointers to locals, which therefore have
    // to outlive the call.
    return RunRender(*parsed.options, {c.frames.empty() ? static_cast<FrameOutput*>(&every) : &kept}, &picture1,
                     &text);
}

// A missing or unreadable file gives a null image rather than an error, so callers test isNull.
// Converting both sides to one format keeps the way a PNG was stored out of the comparison.
QImage Load(const fs::path& file) {
    return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
}

// How many pixels differ, and where the first one is.
std::string Difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return "sizes differ";
    // The count rises just for differing pixels, because && skips its right side for equal ones.
    // The first position is therefore the topmost row's leftmost difference, and an empty result
    // means equal pictures.
    int count = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0) firstX = x, firstY = y;
    if (count == 0) return {};
    return std::to_string(count) + " pixels differ, the first at " + std::to_string(firstX) + "," +
           std::to_string(firstY);
}

TEST(Golden, CasesAreListed) {
    const auto cases = ReadCases();
    // Without this minimum an unreadable cases.txt would go unnoticed: the picture test would loop
    // over nothing and pass.
    ASSERT_GE(cases.size(), 3u);
    for (const auto& c : cases) {
        EXPECT_FALSE(c.frames.empty()) << c.name;
        for (int f : c.frames) EXPECT_TRUE(fs::exists(GoldenFile(c, f))) << c.name << " frame " << f;
    }
}

// One case drawn on the given number of threads against its committed pictures.
void CheckCase(GoldenCase c, const char* threads) {
    SCOPED_TRACE(c.name + " on " + threads + " threads");
    // The case was passed by value, so the added option does not reach the caller's copy, which is
    // run again with another thread count.
    c.args.insert(c.args.end(), {"--threads", threads});
    TempDir dir(c.name);
    const RenderResult result = Render(c, dir.path);
    // A failed ASSERT leaves just this function, so the caller still runs the other thread counts
    // and cases.
    ASSERT_EQ(result.status, 0) << result.error;
    for (int f : c.frames) {
        const std::string file = PngFrames::FileName(f);
        const QImage golden = Load(GoldenFile(c, f));
        const QImage made = Load(dir.path / file);
        // Two null images have the same size and no pixels, so Difference would call them equal;
        // both have to be ruled out first.
        ASSERT_FALSE(golden.isNull()) << file;
        ASSERT_FALSE(made.isNull()) << file;
        EXPECT_EQ(Difference(golden, made), "") << file << " (scripts/update-golden regenerates)";
    }
}

// The pictures of fixed seeds and settings, pixel for pixel as committed,
// drawn on one thread and on several. After an intended change of the
// pictures: scripts/update-golden.
TEST(Golden, PicturesMatchTheCommittedOnes) {
    for (const GoldenCase& c : ReadCases()) {
        CheckCase(c, "1");
        CheckCase(c, "4");
    }
}

// A file that cannot be opened reads as an empty string, which is why the caller checks for
// emptiness before comparing two results.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngFrames, SameRunGivesTheSameBytes) {
    // The empty frame list makes Render save every frame, so any frame from 1 to 40 can be
    // compared.
    const GoldenCase c{"twice", {}, {"--seed", "5", "--frames", "40", "--size", "160x120", "--frame-ms", "10"}};
    TempDir first("first"), second("second");
    ASSERT_EQ(Render(c, first.path).status, 0);
    ASSERT_EQ(Render(c, second.path).status, 0);
    for (int f : {1, 20, 40}) {
        const std::string a = Bytes(first.path / PngFrames::FileName(f));
        EXPECT_FALSE(a.empty()) << f;
        EXPECT_EQ(a, Bytes(second.path / PngFrames::FileName(f))) << f;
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
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path)) names.push_back(e.path().filename().string());
    // Directory iteration has no set order. Of 10 frames, 4 and 8 are multiples of 4; the next
    // would be 12, past the end.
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
    // The run itself still reports status 0. The failed picture shows up through Failed, and frame
    // 3 is not written although nothing blocks its path.
    ASSERT_EQ(RunRender(*parsed.options, {&pictures}).status, 0);
    EXPECT_EQ(pictures.Failed(), (dir.path / PngFrames::FileName(2)).string());
    EXPECT_TRUE(fs::is_regular_file(dir.path / PngFrames::FileName(1)));
    EXPECT_FALSE(fs::exists(dir.path / PngFrames::FileName(3)));
}

TEST(PngFrames, EveryWantsAPositiveCount) {
    for (const char* k : {"0", "-1", "x", ""}) EXPECT_FALSE(ParseRenderOptions({"--every", k}).options) << k;
    EXPECT_FALSE(ParseRenderOptions({"--png-dir", ""}).options);
}

TEST(RenderOptions, ThreadsFromOneTo64) {
    // Zero stands for the option not being given; passing "0" explicitly is refused below.
    EXPECT_EQ(ParseRenderOptions({}).options->threads, 0);  // as the show chooses
    EXPECT_EQ(ParseRenderOptions({"--threads", "1"}).options->threads, 1);
    EXPECT_EQ(ParseRenderOptions({"--threads", "64"}).options->threads, 64);
    for (const char* n : {"0", "65", "-2", "four"}) EXPECT_FALSE(ParseRenderOptions({"--threads", n}).options) << n;
}

TEST(FrameTimer, OneLinePerFrame) {
    TempDir dir("timing");
    const std::string path = (dir.path / "t.csv").string();
    {
        // The inner block ends the timer's life before the file is read back.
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
        long long wall = -1, cpu = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d,%lld,%lld", &f, &wall, &cpu), 3) << line;
        EXPECT_EQ(f, frame);
        EXPECT_GE(wall, 0);
        EXPECT_GE(cpu, 0);
    }
    // After the header and five frame lines nothing may follow.
    EXPECT_FALSE(std::getline(in, line));
}

TEST(WritePng, PixelsReadBackExactly) {
    Surface s(37, 11);
    // The steps differ per channel and between x and y, so swapped channels or exchanged axes
    // would show: one step right adds 0x070503, one step down 0x0B0D11. The mask drops what
    // overflows 24 bits.
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) s.Row(y)[x] = static_cast<uint32_t>(x * 0x070503 + y * 0x0B0D11) & 0xFFFFFFu;
    TempDir dir("write");
    ASSERT_TRUE(WritePng(s, (dir.path / "s.png").string()));
    const QImage back = Load(dir.path / "s.png");
    ASSERT_EQ(back.size(), QSize(37, 11));
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) ASSERT_EQ(back.pixel(x, y) & 0xFFFFFFu, s.Pixel(x, y)) << x << "," << y;
    // The parent directory does not exist, and the write is expected to report failure rather than
    // create it.
    EXPECT_FALSE(WritePng(s, (dir.path / "missing" / "s.png").string()));
}

}  // namespace
}  // namespace orv
