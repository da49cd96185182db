#include "shells/qt/show_window.h"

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
    showFullScreen();
    m_covers.Show(QGuiApplication::primaryScreen());
    QCoreApplication::processEvents();

    m_show.Start({.title = EmbeddedTitlePicture(), .text = &m_text, .seed = ShowSeed()});
    m_show.Run();
}

void Form1::exposeEvent(QExposeEvent*) {
    if (!isExposed()) return;
    if (const Surface* primary = m_show.Screen())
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
