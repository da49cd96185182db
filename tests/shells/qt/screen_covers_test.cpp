/*
 * Tests the windows that black out the monitors a show is not on, first as a rule about
 * rectangles, then as real windows on Qt's offscreen platform. main names a two-screen
 * configuration before it builds the application, and the fixture sorts those screens into the one
 * that shows and the other. The fixture tests call Show, look for a cover among Qt's top-level
 * windows, and check how it looks or send it input that the fixture's counters record.
 */
#include "shells/qt/screen_covers.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

namespace orv {
namespace {

struct CoverCase {
    QRect screen;
    bool sameDesktop;
    QRect showScreen;
    bool needsCover;
};

TEST(NeedsCover, OnlyMonitorsThatShowNoneOfTheShow) {
    // The show fills columns 800 to 1823. A screen 800 wide at 0 ends at column 799 and shares
    // nothing with it, while one 801 wide shares column 800.
    const QRect show(800, 0, 1024, 768);
    const CoverCase cases[] = {
        {{0, 0, 800, 600}, true, show, true},       // beside it, edge to edge
        {{0, 768, 1824, 400}, true, show, true},    // below it
        {{800, 0, 1024, 768}, true, show, false},   // mirroring it
        {{1200, 0, 1024, 768}, true, show, false},  // overlapping part of it
        {{0, 0, 801, 600}, true, show, false},      // one column into it
        {{800, 0, 1024, 768}, false, show, true},   // another X screen at the same coordinates
    };
    for (const CoverCase& c : cases)
        EXPECT_EQ(NeedsCover(c.screen, c.sameDesktop, c.showScreen), c.needsCover)
            << c.screen.x() << "," << c.screen.y() << " " << c.screen.width() << "x" << c.screen.height();
}

// Title and geometry must both match exactly, and null means no such cover. Visibility is not
// looked at here.
QWindow* CoverWindowOn(const QRect& geometry) {
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->title() == QStringLiteral("Orvandel screen cover") && w->geometry() == geometry) return w;
    return nullptr;
}

class ScreenCoversTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With exactly two screens the loop below sets both pointers; a fatal failure here keeps
        // the test body from running with a null one.
        ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the offscreen platform has not read two_screens.json";
        for (QScreen* s : QGuiApplication::screens()) (s == QGuiApplication::primaryScreen() ? show : other) = s;
    }

    QScreen* show = nullptr;
    QScreen* other = nullptr;
    // The counters come before covers, whose callbacks use them, so they are destroyed after it.
    int clicks = 0;
    int closes = 0;
    ScreenCovers covers{[this] { ++clicks; }, [this] { ++closes; }};
};

TEST_F(ScreenCoversTest, CoverTheOtherMonitorWholeBlackAndOnTop) {
    covers.Show(show);
    ASSERT_EQ(covers.Covered(), std::vector<QRect>{other->geometry()});
    QWindow* w = CoverWindowOn(other->geometry());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->screen(), other);
    EXPECT_TRUE(w->flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(w->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w->flags().testFlag(Qt::Tool));  // out of the task bar
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QImage picture = other->grabWindow(w->winId()).toImage();
    // Without the size check an empty picture would pass the loops unseen. The mask drops the
    // alpha byte.
    ASSERT_EQ(picture.size(), other->geometry().size());
    for (int y = 0; y < picture.height(); y += 7)
        for (int x = 0; x < picture.width(); x += 7) ASSERT_EQ(picture.pixel(x, y) & 0xFFFFFF, 0u) << x << "," << y;
}

TEST_F(ScreenCoversTest, AClickOrClosingEndsTheShowAsOnTheShowWindow) {
    covers.Show(show);
    QWindow* w = CoverWindowOn(other->geometry());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(300, 200));
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(w, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(closes, 0);
    w->close();
    EXPECT_EQ(closes, 1);
}

TEST_F(ScreenCoversTest, NoneOverTheShowsOwnMonitor) {
    // With the show on the non-primary screen, a cover that simply went to the non-primary one
    // would fail here.
    covers.Show(other);
    EXPECT_EQ(covers.Covered(), std::vector<QRect>{show->geometry()});
    EXPECT_EQ(CoverWindowOn(other->geometry()), nullptr);
}

}  // namespace
}  // namespace orv

int main(int argc, char** argv) {
    // Qt picks its platform when the application is built, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TWO_SCREENS_JSON);
    // A QApplication: with Qt Widgets linked, QTest's mouse events take the application for one.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
