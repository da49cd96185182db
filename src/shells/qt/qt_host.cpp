#include "shells/qt/qt_host.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>

namespace orv {

QtHost::QtHost(QWindow& window, std::function<void()> beforeEnd)
    : m_window(window), m_beforeEnd(std::move(beforeEnd)) {}

int32_t QtHost::GetTickCount() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<int32_t>(static_cast<uint32_t>(ms.count()));
}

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

void QtHost::DoEndProgram(int status) {
    if (m_beforeEnd) m_beforeEnd();
    std::fflush(nullptr);
    // Ends at once from inside the dispatch point: no frame is finished, and no
    // Qt teardown runs under a half-done frame.
    std::_Exit(status);
}

}  // namespace orv
