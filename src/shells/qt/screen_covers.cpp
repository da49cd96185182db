/*
 * Paints monitors beside the show's black and passes clicks and closes on them to two callbacks.
 * Show() covers the monitors present and then follows the application's screen signals, so Cover()
 * and Uncover() handle both the first set and later changes. The list of windows owns the covers;
 * dropping an entry destroys its window.
 */
#include "shells/qt/screen_covers.h"

#include <algorithm>

#include <QBackingStore>
#include <QCloseEvent>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace orv {

// The desktop test comes first because geometries compare only within one desktop. With the show
// at 0,0 sized 1920x1080, a monitor starting at x = 1920 shares no pixel and is covered; one
// starting at x = 1900 overlaps and is left alone.
bool NeedsCover(const QRect& screen, bool sameDesktop, const QRect& showScreen) {
    return !sameDesktop || !screen.intersects(showScreen);
}

// One monitor's cover: black, borderless, on top, out of the task bar, like
// the show window; it follows its monitor's geometry.
class CoverWindow : public QWindow {
public:
    CoverWindow(QScreen* screen, std::function<void()> onClick, std::function<void()> onClose)
        : m_onClick(std::move(onClick)), m_onClose(std::move(onClose)), m_monitor(screen), m_backingStore(this) {
        setTitle(QStringLiteral("Orvandel screen cover"));
        setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        setScreen(screen);
        setGeometry(screen->geometry());
        setCursor(Qt::ArrowCursor);
        // With this window as the context object, Qt drops the connection when the cover is
        // destroyed.
        connect(screen, &QScreen::geometryChanged, this, [this](const QRect& g) { setGeometry(g); });
    }

    QScreen* Monitor() const { return m_monitor; }

protected:
    void exposeEvent(QExposeEvent*) override {
        if (!isExposed()) return;
        const QRect area(QPoint(0, 0), size());
        // The store must have the window's current size before painting, since a geometry change
        // may have come since the last expose.
        m_backingStore.resize(size());
        m_backingStore.beginPaint(area);
        if (QPaintDevice* device = m_backingStore.paintDevice()) QPainter(device).fillRect(area, Qt::black);
        m_backingStore.endPaint();
        m_backingStore.flush(area);
    }

    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        m_onClick();
    }

    void closeEvent(QCloseEvent* event) override {
        event->accept();
        m_onClose();
    }

private:
    std::function<void()> m_onClick;
    std::function<void()> m_onClose;
    QScreen* m_monitor;  // kept apart from screen(), which Qt moves to another monitor when this one goes
    QBackingStore m_backingStore;
};

ScreenCovers::ScreenCovers(std::function<void()> onClick, std::function<void()> onClose)
    : m_onClick(std::move(onClick)), m_onClose(std::move(onClose)) {}

ScreenCovers::~ScreenCovers() = default;

void ScreenCovers::Show(QScreen* showScreen) {
    m_showScreen = showScreen;
    for (QScreen* s : QGuiApplication::screens()) Cover(s);
    // Connected after the loop, so a monitor already listed is not covered twice.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &ScreenCovers::Cover);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenCovers::Uncover);
}

std::vector<QRect> ScreenCovers::Covered() const {
    std::vector<QRect> rects;
    for (const auto& w : m_windows) rects.push_back(w->geometry());
    return rects;
}

void ScreenCovers::Cover(QScreen* screen) {
    // Without a show monitor there is nothing to compare with, so no cover is made.
    if (!m_showScreen || screen == m_showScreen) return;
    const bool sameDesktop = m_showScreen->virtualSiblings().contains(screen);
    if (!NeedsCover(screen->geometry(), sameDesktop, m_showScreen->geometry())) return;
    m_windows.push_back(std::make_unique<CoverWindow>(screen, m_onClick, m_onClose));
    m_windows.back()->showFullScreen();
}

void ScreenCovers::Uncover(QScreen* screen) {
    if (screen == m_showScreen) {
        // Cleared before the callback, so that Cover() makes no more windows from here on.
        m_showScreen = nullptr;
        m_onClick();
        return;
    }
    // Matches on the monitor given at construction; a monitor that never had a cover removes
    // nothing.
    std::erase_if(m_windows, [screen](const auto& w) { return w->Monitor() == screen; });
}

}  // namespace orv
