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

#include "display/assets/baked_text.h"
#include "runner/png_frames.h"
#include "runner/png_writer.h"
#include "runner/render_options.h"
#include "runner/render_run.h"
#include "show/title_picture.h"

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
    explicit TempDir(const std::string& name) {
        path = fs::temp_directory_path() / ("orvandel-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path path;
};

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
    if (!parsed.options) return {};
    PngFrames every(dir.string(), 1);
    KeptFrames kept(dir, c.frames);
    BakedTextRenderer text;
    return RunRender(*parsed.options, {c.frames.empty() ? static_cast<FrameOutput*>(&every) : &kept},
                     EmbeddedTitlePicture(), &text);
}

QImage Load(const fs::path& file) {
    return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
}

// How many pixels differ, and where the first one is.
std::string Difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return "sizes differ";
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
    ASSERT_GE(cases.size(), 3u);
    for (const auto& c : cases) {
        EXPECT_FALSE(c.frames.empty()) << c.name;
        for (int f : c.frames) EXPECT_TRUE(fs::exists(GoldenFile(c, f))) << c.name << " frame " << f;
    }
}

// One case drawn on the given number of threads against its committed pictures.
void CheckCase(GoldenCase c, const char* threads) {
    SCOPED_TRACE(c.name + " on " + threads + " threads");
    c.args.insert(c.args.end(), {"--threads", threads});
    TempDir dir(c.name);
    const RenderResult result = Render(c, dir.path);
    ASSERT_EQ(result.status, 0) << result.error;
    for (int f : c.frames) {
        const std::string file = PngFrames::FileName(f);
        const QImage golden = Load(GoldenFile(c, f));
        const QImage made = Load(dir.path / file);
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

}  // namespace
}  // namespace orv
