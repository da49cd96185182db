#include "shells/qt/qt_host.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include "shells/posix/frame_counter.h"
#include "shells/qt_text/surface_image.h"

namespace orv {

QtHost::QtHost(QWindow& window, SingleCopyLock& lock) : m_window(window), m_lock(lock) {}

bool QtHost::OnX11() {
    if (!m_routeChosen) {
        m_routeChosen = true;
        // ORVANDEL_PRESENT=toolkit keeps the toolkit's route, for comparing.
        const char* choice = std::getenv("ORVANDEL_PRESENT");
        if (QGuiApplication::platformName() == QLatin1String("xcb") &&
            !(choice && std::strcmp(choice, "toolkit") == 0)) {
            try {
                m_follower = std::make_unique<WindowFollower>(static_cast<uint32_t>(m_window.winId()));
                m_presenter = std::make_unique<ImagePresenter>(*m_follower, [this] { m_follower->Pump(*this, true); });
            } catch (const HostedError&) {
                m_presenter.reset();
                m_follower.reset();
            }
        }
        if (!m_presenter) m_backingStore = std::make_unique<QBackingStore>(&m_window);
    }
    return m_presenter != nullptr;
}

int32_t QtHost::GetTickCount() {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<int32_t>(static_cast<uint32_t>(ms.count()));
}

void QtHost::PaceFrame() { m_pause.Sleep(kFramePauseMs); }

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
    if (m_follower) m_follower->Pump(*this, false);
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

namespace {

// The changed tiles of the surface as rectangles, one per run of neighbours
// in a row of tiles; taking them clears them.
QRegion TakeChangedTiles(Surface& surface) {
    TileMap& tiles = surface.Tiles();
    QRegion region;
    for (int r = 0; r < tiles.Rows(); ++r) {
        for (int c = 0; c < tiles.Columns();) {
            if (!tiles.Changed(c, r)) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < tiles.Columns() && tiles.Changed(c, r)) ++c;
            region +=
                QRect(QPoint(tiles.Left(first), tiles.Top(r)), QPoint(tiles.Right(c - 1) - 1, tiles.Bottom(r) - 1));
        }
    }
    tiles.ClearChanged();
    return region;
}

}  // namespace

void QtHost::Present(Surface& primary) {
    CountPresentedFrame();
    if (OnX11())
        m_presenter->Present(primary);
    else
        Paint(&primary, false);
}

void QtHost::PresentWhole(Surface& primary) {
    if (OnX11())
        m_presenter->Redraw(&primary);
    else
        Paint(&primary, true);
}

void QtHost::PresentBlack() {
    if (OnX11()) {
        m_presenter->FillBlack();
    } else {
        Paint(nullptr, true);
    }
}

void QtHost::Paint(Surface* primary, bool whole) {
    if (!m_window.isExposed()) return;
    QBackingStore& store = *m_backingStore;
    const QRect area(QPoint(0, 0), m_window.size());
    // Only the tiles that changed since the last present; surface pixels are
    // device pixels, so at a scale other than 1 the whole window goes.
    // A store made anew at another size holds nothing of the last frame.
    const bool sameStore = store.size() == m_window.size();
    const bool tiles = primary && primary->TileSkipping() && m_window.devicePixelRatio() == 1.0 && !whole && sameStore;
    const QRegion region = tiles ? TakeChangedTiles(*primary) & area : QRegion(area);
    if (primary && !tiles) primary->Tiles().ClearChanged();
    if (region.isEmpty()) return;
    store.resize(m_window.size());
    store.beginPaint(region);
    if (QPaintDevice* device = store.paintDevice(); device && primary) {
        QImage image = SurfaceImage(*primary);
        image.setDevicePixelRatio(m_window.devicePixelRatio());
        QPainter painter(device);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        if (tiles) {
            for (const QRect& r : region) painter.drawImage(r.topLeft(), image, r);
        } else {
            painter.drawImage(QPointF(0, 0), image);
        }
    } else if (device) {
        QPainter(device).fillRect(area, Qt::black);
    }
    store.endPaint();
    store.flush(region);
}

void QtHost::DoEndProgram(int status) {
    m_lock.Release();
    std::fflush(nullptr);
    // Ends at once from inside the dispatch point: no frame is finished, and no
    // Qt teardown runs under a half-done frame.
    std::_Exit(status);
}

}  // namespace orv
