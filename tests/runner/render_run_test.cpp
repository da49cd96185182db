/*
 * Runs whole shows through RunRender and checks what its outputs saw. The fixture gives each test
 * a directory; Small names the two CSV files in it, Run attaches their writers, and Lines reads
 * them back once Run has returned. Tests that need more than the files pass FrameOutput classes of
 * their own, which look at the ShowState after each frame or, in one case, change it. The last
 * test starts the built program through the shell and checks exit status and error text.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runner/frame_outputs.h"
#include "runner/render_run.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

class RenderRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name together keep tests apart that run at the same time
        // in separate processes.
        dir = fs::temp_directory_path() / ("orvandel-render-test-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::vector<std::string> Lines(const fs::path& file) {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    RenderOptions Small(int frames) const {
        RenderOptions o;
        o.frames = frames;
        o.width = 64;
        o.height = 48;
        o.tableFile = (dir / "table.csv").string();
        o.cameraFile = (dir / "camera.csv").string();
        return o;
    }

    // Runs with the table and camera writers, closed when it returns.
    RenderResult Run(const RenderOptions& o, std::vector<FrameOutput*> more = {}) {
        // Both writers are local, so they are destroyed before the caller reads the files. Calling
        // Lines from inside a run could miss buffered rows.
        TableWriter table(o.tableFile);
        CameraWriter camera(o.cameraFile);
        // The writers go to the front of the list, ahead of the test's own outputs. The vector is
        // a copy, so the caller's list is untouched.
        more.insert(more.begin(), {&table, &camera});
        return RunRender(o, more);
    }

    fs::path dir;
};

TEST_F(RenderRunTest, HeadersAndOneCameraRowPerFrame) {
    const RenderOptions o = Small(30);
    const RenderResult r = Run(o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.frames, 30);
    const auto table = Lines(o.tableFile);
    const auto camera = Lines(o.cameraFile);
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table[0], "frame,slot,X,Y,Z,VX,VY,VZ,R,G,B,Alpha,Extra,Kind,Timer");
    // One header and 30 frames.
    ASSERT_EQ(camera.size(), 31u);
    EXPECT_EQ(camera[0], "frame,ViewAngle,ViewRadius,ViewMotion,ViewCountdown");
    // Still through the first rest: angle 0, countdown 500 - frame.
    EXPECT_EQ(camera[1].substr(0, 4), "1,0,");
    // The last six characters are ViewMotion and ViewCountdown with their commas: after frame 1
    // the countdown is 500 - 1 = 499, after frame 30 it is 470.
    EXPECT_EQ(camera[1].substr(camera[1].size() - 6), ",0,499");
    EXPECT_EQ(camera[30].substr(camera[30].size() - 6), ",0,470");
}

TEST_F(RenderRunTest, FirstFrameHoldsTheFirstShellAfterOneStep) {
    const RenderOptions o = Small(1);
    ASSERT_EQ(Run(o).status, 0);
    const auto table = Lines(o.tableFile);
    ASSERT_EQ(table.size(), 2u);  // the one shell launched in the first step
    std::stringstream row(table[1]);
    std::vector<int> cells;
    // The cells follow the header's order: index 3 is Y, 6 is VY, 11 is Alpha and 13 is Kind.
    // std::stoi throws on a cell that is not a number, which fails the test.
    for (std::string cell; std::getline(row, cell, ',');) cells.push_back(std::stoi(cell));
    ASSERT_EQ(cells.size(), 15u);
    EXPECT_EQ(cells[0], 1);   // frame
    EXPECT_EQ(cells[1], 0);   // slot
    EXPECT_GE(cells[13], 1);  // Kind
    EXPECT_LE(cells[13], 3);
    // Y grows downwards, so a shell that started at 2000 and has risen has a smaller Y.
    EXPECT_LT(cells[3], 2000);        // risen by one step
    EXPECT_EQ(cells[11], -cells[6]);  // Alpha = -VY
}

TEST_F(RenderRunTest, RowsComeInSlotOrderFrameByFrame) {
    const RenderOptions o = Small(400);
    ASSERT_EQ(Run(o).status, 0);
    const auto table = Lines(o.tableFile);
    // Frame 0 and slot -1 come before any real row, so the first row passes without a special
    // case.
    int lastFrame = 0, lastSlot = -1;
    for (size_t i = 1; i < table.size(); ++i) {
        int frame = 0, slot = 0;
        ASSERT_EQ(std::sscanf(table[i].c_str(), "%d,%d,", &frame, &slot), 2);
        // Within a frame the slots must strictly rise, which also rules out the same slot twice. A
        // new frame may start again at a low slot, but its number must be higher than the last.
        if (frame == lastFrame) {
            ASSERT_GT(slot, lastSlot) << table[i];
        } else {
            ASSERT_GT(frame, lastFrame);
        }
        lastFrame = frame, lastSlot = slot;
    }
    // Without this an empty table, or one that stops early, would pass the loop.
    EXPECT_EQ(lastFrame, 400);
}

TEST_F(RenderRunTest, TheSameSeedGivesTheSameShow) {
    RenderOptions a = Small(300), b = Small(300), c = Small(300);
    // Each run writes files of its own because they are compared after all three have finished.
    // Run b differs from a in its file names alone, run c in its seed too.
    b.tableFile = (dir / "b.csv").string(), b.cameraFile = (dir / "bc.csv").string();
    c.tableFile = (dir / "c.csv").string(), c.cameraFile = (dir / "cc.csv").string();
    c.seed = 2;
    ASSERT_EQ(Run(a).status, 0);
    ASSERT_EQ(Run(b).status, 0);
    ASSERT_EQ(Run(c).status, 0);
    EXPECT_EQ(Lines(a.tableFile), Lines(b.tableFile));
    EXPECT_EQ(Lines(a.cameraFile), Lines(b.cameraFile));
    EXPECT_NE(Lines(a.tableFile), Lines(c.tableFile));
}

// Keeps ShowClock after every frame.
class ClockRecorder : public FrameOutput {
public:
    void AfterFrame(const ShowState& show, int) override { clocks.push_back(show.clock.ShowClock); }
    std::vector<int32_t> clocks;
};

TEST_F(RenderRunTest, EveryFrameLastsFrameMsEndToEnd) {
    RenderOptions o = Small(5);
    o.frameMs = 16;
    ClockRecorder clock;
    ASSERT_EQ(Run(o, {&clock}).status, 0);
    // The clock is read after each frame, so frame n shows n x 16 and the first value is already
    // 16, not 0.
    EXPECT_EQ(clock.clocks, (std::vector<int32_t>{16, 32, 48, 64, 80}));
}

TEST_F(RenderRunTest, SlowFramesRunExtraSteps) {
    // 1000 ms frames: the first frame one step, every later one five; the
    // shell launched in the first step climbs five steps per frame from then on.
    RenderOptions o = Small(3);
    o.frameMs = 1000;
    o.settings = {{"O1", "100"}};  // no second launch meanwhile
    ASSERT_EQ(Run(o).status, 0);
    const auto table = Lines(o.tableFile);
    std::vector<int> heights;
    for (size_t i = 1; i < table.size(); ++i) {
        int frame = 0, slot = 0, x = 0, y = 0;
        ASSERT_EQ(std::sscanf(table[i].c_str(), "%d,%d,%d,%d,", &frame, &slot, &x, &y), 4);
        // Slot 0 holds the shell from the first step. Other rows are skipped, so there is one
        // height per frame.
        if (slot == 0) heights.push_back(y);
    }
    ASSERT_EQ(heights.size(), 3u);
    // Y falls as the shell climbs, so each difference is the height gained in one frame, counted
    // from the launch at 2000.
    const int first = 2000 - heights[0], second = heights[0] - heights[1], third = heights[1] - heights[2];
    EXPECT_GT(second, 3 * first);  // five steps against one, the shell slowing as it goes
    // The bounds leave room for the shell slowing down. If the first step gains 100, the second
    // frame must gain more than 300 and the third more than 3 x 80 = 240; a single step per frame
    // would stay near 100.
    EXPECT_GT(third, 3 * (first * 4 / 5));
}

// Keeps the primary surface after the last frame and whether the overlays were on.
class LastPicture : public FrameOutput {
public:
    // Each call replaces the copy made before, so the last frame's picture remains. The pixels are
    // copied because the test compares them after RunRender has returned.
    void AfterFrame(const ShowState& show, int) override {
        const Surface& p = *show.display.Primary;
        pixels.assign(p.Pixels(), p.Pixels() + static_cast<size_t>(p.Width()) * p.Height());
        overlays = show.ShowOverlays;
    }
    std::vector<uint32_t> pixels;
    // Starts as true, so a false value after the run must have come from AfterFrame.
    bool overlays = true;
};

TEST_F(RenderRunTest, HostedLeavesTheOverlaysOutBelow640By480Only) {
    // 639 x 480 misses the limit by a single column and 640 x 480 just meets it, which pins the
    // comparison down to the pixel.
    const struct {
        int w, h;
        bool overlays;
    } cases[] = {{320, 240, false}, {639, 480, false}, {640, 480, true}};
    for (const auto& c : cases) {
        RenderOptions o = Small(20);
        o.width = c.w, o.height = c.h;
        LastPicture plain, hosted;
        // The plain run comes first with the same options and seed, so hosted is the one
        // difference between the two pictures.
        ASSERT_EQ(Run(o, {&plain}).status, 0);
        o.hosted = true;
        ASSERT_EQ(Run(o, {&hosted}).status, 0);
        EXPECT_TRUE(plain.overlays);
        EXPECT_EQ(hosted.overlays, c.overlays) << c.w << "x" << c.h;
        // The pictures must be equal exactly when the overlays stay on. At 640 x 480 hosted may
        // change nothing at all, and below that the missing overlays must show.
        EXPECT_EQ(hosted.pixels == plain.pixels, c.overlays) << c.w << "x" << c.h;
        // The frame of the status display's angle gauge, at (50, 20), is
        // dark without the overlays.
        const uint32_t gauge = hosted.pixels[static_cast<size_t>(20) * c.w + 50];
        EXPECT_EQ(gauge != 0, c.overlays) << c.w << "x" << c.h;
    }
}

// A fault planted after frame 3 makes frame 4 fail.
class PlantOverflow : public FrameOutput {
public:
    void AfterFrame(const ShowState& show, int frame) override {
        if (frame != 3) return;
        // Outputs get the show as const; the cast is what lets this one plant its particle.
        auto& s = const_cast<ShowState&>(show);
        Particle& p = s.particles.rows[2000];
        p = Particle{};
        // 32767 is the largest 16-bit value, so the next step's 32767 + 100 = 32867 does not fit.
        // The row is also marked -1, live, or the step would pass it over.
        p.X = 32767;
        p.VX = 100;
        s.particles.SlotUsed[2000] = -1;
    }
};

TEST_F(RenderRunTest, AFailureEndsTheRunWithStatus3AndKeepsEarlierFrames) {
    const RenderOptions o = Small(10);
    PlantOverflow plant;
    const RenderResult r = Run(o, {&plant});
    EXPECT_EQ(r.status, 3);
    // The count covers completed frames; the one that failed is left out.
    EXPECT_EQ(r.frames, 3);
    // rfind with position 0 can match at the very start alone, so this tests the beginning of the
    // message and leaves the rest open.
    EXPECT_EQ(r.error.rfind("failure in frame 4: 16-bit overflow: ", 0), 0u) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    EXPECT_EQ(Lines(o.cameraFile).size(), 4u);  // header and frames 1 to 3
    const auto table = Lines(o.tableFile);
    int frame = 0;
    ASSERT_EQ(std::sscanf(table.back().c_str(), "%d,", &frame), 1);
    EXPECT_EQ(frame, 3);
}

// The arguments go to the shell as they stand, so a caller can add a redirection, as the --help
// case does. The error output is caught in a file and read whole, since getline stops at a zero
// byte instead of a line end. The result is the exit status, or -1 if the command did not end by a
// normal exit.
int RunBinary(const std::string& args, std::string& err) {
    const std::string errFile =
        (fs::temp_directory_path() / ("orvandel-render-err-" + std::to_string(::getpid()))).string();
    const int status = std::system((std::string(ORVANDEL_RENDER_BINARY) + " " + args + " 2>" + errFile).c_str());
    std::ifstream in(errFile);
    std::getline(in, err, '\0');
    fs::remove(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RenderBinary, ExitStatusAndTheOneLineOnAnError) {
    std::string err;
    EXPECT_EQ(RunBinary("--frames 3 --size 64x48", err), 0);
    EXPECT_TRUE(err.empty()) << err;
    EXPECT_EQ(RunBinary("--help >/dev/null", err), 0);
    EXPECT_EQ(RunBinary("--bogus", err), 2);
    EXPECT_NE(err.find("unknown option"), std::string::npos);
    EXPECT_EQ(RunBinary("--frames 3 --table /nonexistent-dir/t.csv", err), 2);
    // On Linux /dev/full can be opened but refuses every write for lack of space. The loss
    // therefore appears while writing, unlike the case above, where the file cannot even be
    // opened; both end with status 2.
    EXPECT_EQ(RunBinary("--frames 50 --size 64x48 --table /dev/full", err), 2);  // rows lost on the way
    EXPECT_NE(err.find("writing /dev/full failed"), std::string::npos) << err;
    // One newline in the text means exactly one line of error output.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // Its first launch's countdown would overflow: the stored value gives the default.
    EXPECT_EQ(RunBinary("--frames 3 --size 64x48 --setting O1=32747", err), 0);
    EXPECT_TRUE(err.empty()) << err;
}

}  // namespace
}  // namespace orv
