#include "shells/qt/show_window.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

namespace orv {

Form1::Form1(const SettingsSource& settings, SingleCopyLock& lock)
    : m_host(*this, lock), m_show(m_host, settings), m_covers([this] { m_show.Click(); }, [this] { m_show.Unload(); }) {
    QScreen* screen = QGuiApplication::primaryScreen();
    setTitle(QStringLiteral("Form1"));
    // A tool window stays out of the task bar; frameless and on top, it covers the screen.
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setScreen(screen);
    setGeometry(screen->geometry());
    setCursor(Qt::ArrowCursor);
}

Form1::~Form1() = default;

void Form1::Load() {
    // The toolkit paints in 15 bits a pixel or more; on a display of a colour
    // map it would paint nothing and warn every frame.
    if (const int depth = screen()->depth(); depth < 15) {
        std::fprintf(stderr, "orvandel: the display has a depth of %d bits; the show needs 15 bits or more\n", depth);
        m_host.EndProgram(1);
    }
    showFullScreen();
    m_covers.Show(QGuiApplication::primaryScreen());
    QCoreApplication::processEvents();

    m_show.Start({.title = EmbeddedTitlePicture(), .text = &m_text, .seed = ShowSeed()});
    m_show.Run();
}

void Form1::exposeEvent(QExposeEvent*) {
    if (!isExposed()) return;
    if (Surface* primary = m_show.Screen())
        m_host.PresentWhole(*primary);
    else
        m_host.PresentBlack();
}

void Form1::mousePressEvent(QMouseEvent* event) {
    event->accept();
    m_show.Click();
}

void Form1::closeEvent(QCloseEvent* event) {
    event->accept();
    m_show.Unload();
}

}  // namespace orv
