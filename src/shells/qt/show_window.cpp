/*
 * Ties the window's events to the show: Load() puts up the window and its covers, builds the
 * show's state and enters the main loop. Exposes repaint from the primary surface, or black while
 * there is none. Click and close, from this window or a cover, end the process through the host.
 */
#include "shells/qt/show_window.h"

#include <chrono>
#include <cstdlib>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include "shells/qt/picture_box.h"
#include "show/cursor.h"
#include "show/main_loop.h"

namespace orv {

Form1::Form1(const SettingsSource& settings, SingleCopyLock& lock)
    : m_host(*this, lock), m_show(m_host, settings), m_covers([this] { Click(); }, [this] { Unload(); }) {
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
    // Lets pending events, such as the first expose, run before the show is loaded.
    QCoreApplication::processEvents();

    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The cut to 32 bits keeps the low part of the microsecond count, which wraps about every 71.6
    // minutes.
    auto seed = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    // ORVANDEL_SEED fixes the show's random source, so that measurements of
    // two builds can watch the same show.
    if (const char* fixed = std::getenv("ORVANDEL_SEED"); fixed && *fixed)
        seed = static_cast<uint32_t>(std::strtoul(fixed, nullptr, 10));
    m_bands = std::make_unique<BandPool>(DrawThreadsFor(m_host.DisplayWidth(), m_host.DisplayHeight()));
    LoadShow(m_show, seed, QtTitlePicture(), &m_text, m_bands.get());

    Main(m_show);
}

void Form1::exposeEvent(QExposeEvent*) {
    if (!isExposed()) return;
    if (Surface* primary = m_show.display.Primary.get())
        m_host.PresentWhole(*primary);
    else
        m_host.PresentBlack();
}

void Form1::mousePressEvent(QMouseEvent* event) {
    event->accept();
    Click();
}

// Restores the display mode if DDraw exists yet, since a click can come while loading.
void Form1::Click() {
    if (m_show.display.DDraw) m_show.display.DDraw->RestoreDisplayMode();
    Mouse_cu(m_host, -1);
    m_host.EndProgram(0);
}

void Form1::closeEvent(QCloseEvent* event) {
    event->accept();
    Unload();
}

// Unlike Click(), drops the display objects, Device first and DDraw last, before ending; reset()
// on an empty pointer does nothing, so an early close works too.
void Form1::Unload() {
    DisplayObjects& d = m_show.display;
    d.Device.reset();
    d.D3D.reset();
    d.Primary.reset();
    d.DDraw.reset();
    Mouse_cu(m_host, -1);
    m_host.EndProgram(0);
}

}  // namespace orv
