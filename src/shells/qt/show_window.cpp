#include "shells/qt/show_window.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QImage>
#include <QRegion>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "shells/qt/picture_box.h"
#include "show/cursor.h"
#include "show/main_loop.h"

namespace orv {

namespace {

QScreen* ShowScreen() { return QGuiApplication::primaryScreen(); }

// With ORVANDEL_FRAME_COUNT_FILE naming a file of at least 8 bytes, its first
// 8 count the frames presented, for measuring the show from outside.
std::atomic<uint64_t>* FrameCounter() {
    static std::atomic<uint64_t>* counter = [] () -> std::atomic<uint64_t>* {
        const char* path = std::getenv("ORVANDEL_FRAME_COUNT_FILE");
        const int fd = path ? open(path, O_RDWR | O_CLOEXEC) : -1;
        if (fd < 0) return nullptr;
        void* p = mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        return p == MAP_FAILED ? nullptr : static_cast<std::atomic<uint64_t>*>(p);
    }();
    return counter;
}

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
            region += QRect(QPoint(tiles.Left(first), tiles.Top(r)), QPoint(tiles.Right(c - 1) - 1, tiles.Bottom(r) - 1));
        }
    }
    tiles.ClearChanged();
    return region;
}

}  // namespace

Form1::Form1(const SettingsSource& settings, std::function<void()> beforeEnd)
    : m_host(*this, std::move(beforeEnd)), m_show(m_host, settings), m_backingStore(this) {
    setTitle(QStringLiteral("Form1"));
    // A tool window stays out of the task bar; frameless and on top, it covers the screen.
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setScreen(ShowScreen());
    setGeometry(ShowScreen()->geometry());
    setCursor(Qt::ArrowCursor);
}

Form1::~Form1() = default;

void Form1::Load() {
    showFullScreen();
    QCoreApplication::processEvents();

    const auto now = std::chrono::system_clock::now().time_since_epoch();
    m_show.random.Seed(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));

    const Surface picture1 = MakePicture1();
    m_bands = std::make_unique<BandPool>(DrawThreadsFor(DisplayWidth(), DisplayHeight()));
    SetUpDisplay(m_show.display, *this, picture1, &m_text, m_bands.get());
    m_show.display.Primary->SetObserver(this);

    Main(m_show);
}

int Form1::DisplayWidth() const {
    QScreen* s = ShowScreen();
    return qRound(s->geometry().width() * s->devicePixelRatio());
}

int Form1::DisplayHeight() const {
    QScreen* s = ShowScreen();
    return qRound(s->geometry().height() * s->devicePixelRatio());
}

void Form1::SurfaceChanged() { Present(false); }

void Form1::Present(bool whole) {
    Surface* primary = m_show.display.Primary.get();
    if (!isExposed()) return;
    const QRect area(QPoint(0, 0), size());
    // Surface pixels are device pixels; at a scale other than 1 the window's
    // own coordinates do not name tiles, and the whole window goes.
    const bool tiles = primary && primary->TileSkipping() && devicePixelRatio() == 1.0 && !whole;
    const QRegion region = tiles ? TakeChangedTiles(*primary) & area : QRegion(area);
    if (primary && !tiles && primary->TileSkipping()) primary->Tiles().ClearChanged();
    if (std::atomic<uint64_t>* counter = FrameCounter(); counter && !whole)
        counter->fetch_add(1, std::memory_order_relaxed);
    if (region.isEmpty()) return;
    m_backingStore.resize(size());
    m_backingStore.beginPaint(region);
    if (QPaintDevice* device = m_backingStore.paintDevice(); device && primary) {
        // The primary surface wrapped without a copy, one device pixel per surface pixel.
        QImage image(reinterpret_cast<const uchar*>(primary->Pixels()), primary->Width(), primary->Height(),
                     static_cast<qsizetype>(primary->Width()) * 4, QImage::Format_RGB32);
        image.setDevicePixelRatio(devicePixelRatio());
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
    m_backingStore.endPaint();
    m_backingStore.flush(region);
}

void Form1::exposeEvent(QExposeEvent*) {
    if (isExposed()) Present(true);
}

void Form1::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (m_show.display.DDraw) m_show.display.DDraw->RestoreDisplayMode();
    Mouse_cu(m_host, -1);
    m_host.EndProgram(0);
}

void Form1::closeEvent(QCloseEvent* event) {
    event->accept();
    DisplayObjects& d = m_show.display;
    d.Device.reset();
    d.D3D.reset();
    if (d.Primary) d.Primary->SetObserver(nullptr);
    d.Primary.reset();
    d.DDraw.reset();
    Mouse_cu(m_host, -1);
    m_host.EndProgram(0);
}

}  // namespace orv
