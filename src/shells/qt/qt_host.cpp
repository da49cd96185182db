#include "shells/qt/qt_host.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include "shells/qt/surface_image.h"

namespace orv {

QtHost::QtHost(QWindow& window, SingleCopyLock& lock) : m_window(window), m_lock(lock), m_backingStore(&window) {}

int32_t QtHost::GetTickCount() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<int32_t>(static_cast<uint32_t>(ms.count()));
}

void QtHost::PaceFrame() { Sleep(kFramePauseMs); }

void QtHost::Sleep(int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); }

int QtHost::ShowCursor(bool show) {
    m_cursorCounter += show ? 1 : -1;
    const bool blank = m_cursorCounter < 0;
    if (blank && !m_cursorBlanked) QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    if (!blank && m_cursorBlanked) QGuiApplication::restoreOverrideCursor();
    m_cursorBlanked = blank;
    return m_cursorCounter;
}

void QtHost::SetWindowTopmost() {
    if (!(m_window.flags() & Qt::WindowStaysOnTopHint)) m_window.setFlag(Qt::WindowStaysOnTopHint, true);
    m_window.raise();
}

void QtHost::HideWindow() { m_window.hide(); }

void QtHost::DispatchMessages() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The show covers the primary screen, one surface pixel per device pixel.
int QtHost::DisplayWidth() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return qRound(s->geometry().width() * s->devicePixelRatio());
}

int QtHost::DisplayHeight() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return qRound(s->geometry().height() * s->devicePixelRatio());
}

void QtHost::Present(const Surface& primary) { Paint(&primary); }

void QtHost::PresentBlack() { Paint(nullptr); }

void QtHost::Paint(const Surface* primary) {
    if (!m_window.isExposed()) return;
    const QRect area(QPoint(0, 0), m_window.size());
    m_backingStore.resize(m_window.size());
    m_backingStore.beginPaint(area);
    if (QPaintDevice* device = m_backingStore.paintDevice(); device && primary) {
        QImage image = SurfaceImage(*primary);
        image.setDevicePixelRatio(m_window.devicePixelRatio());
        QPainter painter(device);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPointF(0, 0), image);
    } else if (device) {
        QPainter(device).fillRect(area, Qt::black);
    }
    m_backingStore.endPaint();
    m_backingStore.flush(area);
}

void QtHost::DoEndProgram(int status) {
    m_lock.Release();
    std::fflush(nullptr);
    // Ends at once from inside the dispatch point: no frame is finished, and no
    // Qt teardown runs under a half-done frame.
    std::_Exit(status);
}

}  // namespace orv
