#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "base/failure.h"
#include "show/front_door.h"
#include "show/memory_settings.h"
#include "show/virtual_host.h"

namespace orv {
namespace {

// A show behind its front door on a virtual clock.
struct Door {
    explicit Door(int width = 64, int height = 48) : host(width, height), door(host, settings) {}

    ShowStart Start() {
        return {.title = title, .seed = 7, .drawThreads = 1, .failed = [this](const char* what) { failure = what; }};
    }
    // Runs body, which must end the program, and gives the status.
    int Ending(const std::function<void()>& body) {
        try {
            body();
        } catch (const ProgramEnded& end) {
            return end.status;
        }
        ADD_FAILURE() << "the program did not end";
        return -1;
    }

    MemorySettings settings;
    BlankTitlePicture title;
    VirtualHost host;
    FrontDoor door;
    std::optional<std::string> failure;
};

TEST(FrontDoor, StartBeginsTheShowAndEachFrameIsPresentedOnce) {
    Door f;
    f.door.Start(f.Start());
    Random seeded;
    seeded.Seed(7);
    // Start-up's one draw, the camera's radius.
    seeded.Next();
    Random drawn = f.door.State().random;
    EXPECT_EQ(drawn.Next(), seeded.Next());
    EXPECT_TRUE(f.host.Topmost());
    EXPECT_EQ(f.host.CursorCounter(), -1);
    ASSERT_NE(f.door.Screen(), nullptr);
    EXPECT_EQ(f.door.Screen()->Width(), 64);
    for (int i = 0; i < 3; ++i) f.door.Frame();
    EXPECT_EQ(f.host.Presents(), 3);
}

TEST(FrontDoor, FailureInsideAFrameEndsTheShowThroughTheHandler) {
    Door f;
    int dispatches = 0;
    // Each frame dispatches twice: the second frame's last dispatch fails.
    std::function<void()> count = [&] {
        if (++dispatches == 4) throw Failure("refused");
        f.host.AtNextDispatch(count);
    };
    f.door.Start(f.Start());
    f.host.AtNextDispatch(count);
    EXPECT_EQ(f.Ending([&] { f.door.Run(); }), 1);
    EXPECT_TRUE(f.host.WindowHidden());
    EXPECT_EQ(f.host.CursorCounter(), 1);           // hidden at start-up, shown again by the handler
    EXPECT_EQ(f.door.State().clock.ShowClock, 16);  // two whole frames (the first lasts no time here)
    EXPECT_EQ(f.host.Presents(), 2);
    EXPECT_EQ(f.failure, "refused");
}

TEST(FrontDoor, AnEventHandlerEndingTheProgramIsNotAFailure) {
    Door f;
    f.door.Start(f.Start());
    f.host.AtNextDispatch([&] { f.host.EndProgram(0); });
    EXPECT_EQ(f.Ending([&] { f.door.Frame(); }), 0);
    EXPECT_FALSE(f.host.WindowHidden());
    EXPECT_FALSE(f.failure);
}

TEST(FrontDoor, AFailingDispatchInTheHandlerStillEndsWithStatusOne) {
    Door f;
    f.door.Start(f.Start());
    // The handler's dispatch throws in turn, as a lost connection does.
    f.host.AtNextDispatch([&] {
        f.host.AtNextDispatch([] { throw Failure("connection lost"); });
        throw Failure("first");
    });
    EXPECT_EQ(f.Ending([&] { f.door.Frame(); }), 1);
    EXPECT_EQ(f.failure, "first");
}

TEST(FrontDoor, ClickAndUnloadShowTheCursorAndEndWithStatusZero) {
    for (const bool started : {false, true}) {
        for (const bool click : {true, false}) {
            Door f;
            if (started) f.door.Start(f.Start());
            EXPECT_EQ(f.Ending([&] { click ? f.door.Click() : f.door.Unload(); }), 0);
            // Shown again, from hidden (-1) or never hidden (0).
            EXPECT_EQ(f.host.CursorCounter(), 1) << started << click;
            // Unload releases the screen; a click leaves it for the last picture.
            EXPECT_EQ(f.door.Screen() != nullptr, started && click) << started << click;
            EXPECT_FALSE(f.failure);
        }
    }
}

TEST(FrontDoor, ResizeFollowsTheHostAndFitsTheOverlaysWhenAsked) {
    const struct {
        bool fit;
        int width, height;
        bool overlays;
    } cases[] = {{true, 640, 480, true}, {true, 639, 480, false}, {true, 640, 479, false}, {false, 320, 200, true}};
    for (const auto& c : cases) {
        Door f(800, 600);
        ShowStart start = f.Start();
        start.fitOverlays = c.fit;
        f.door.Start(start);
        EXPECT_TRUE(f.door.State().ShowOverlays);
        f.door.Frame();
        f.host.SetDisplaySize(c.width, c.height);
        f.door.Resize();
        EXPECT_EQ(f.door.Screen()->Width(), c.width);
        EXPECT_EQ(f.door.Screen()->Height(), c.height);
        EXPECT_EQ(f.door.State().ShowOverlays, c.overlays) << c.width << "x" << c.height;
        f.door.Frame();  // the show goes on at the new size
        EXPECT_EQ(f.host.Presents(), 2);
    }
}

TEST(ShowSeed, AFixedSeedFromTheEnvironmentElseTheClock) {
    using namespace std::chrono;
    const system_clock::time_point now{microseconds(0x1234567890ull)};
    EXPECT_EQ(SeedFrom("42", now), 42u);
    EXPECT_EQ(SeedFrom("4294967295", now), 4294967295u);
    EXPECT_EQ(SeedFrom(nullptr, now), 0x34567890u);  // the clock's microseconds, cut to 32 bits
    EXPECT_EQ(SeedFrom("", now), 0x34567890u);       // set but empty counts as unset
}

}  // namespace
}  // namespace orv
