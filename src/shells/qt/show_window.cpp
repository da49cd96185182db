#include "shells/qt/show_window.h"

#include <chrono>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "shells/qt/picture_box.h"
#include "show/cursor.h"
#include "show/main_loop.h"

namespace orv {

namespace {

QScreen* ShowScreen() { return QGuiApplication::primaryScreen(); }

}  // namespace

Form1::Form1(const SettingsSource& settings, std::function<void()> beforeEnd)
    : m_host(*this, std::move(beforeEnd)), m_show(m_host, settings), m_backingStore(this),
      m_covers([this] { Click(); }, [this] { Unload(); }) {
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
    m_covers.Show(ShowScreen());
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

void Form1::SurfaceChanged() { Present(); }

void Form1::Present() {
    const Surface* primary = m_show.display.Primary.get();
    if (!isExposed()) return;
    const QRect area(QPoint(0, 0), size());
    m_backingStore.resize(size());
    m_backingStore.beginPaint(area);
    if (QPaintDevice* device = m_backingStore.paintDevice(); device && primary) {
        // The primary surface wrapped without a copy, one device pixel per surface pixel.
        QImage image(reinterpret_cast<const uchar*>(primary->Pixels()), primary->Width(), primary->Height(),
                     static_cast<qsizetype>(primary->Width()) * 4, QImage::Format_RGB32);
        image.setDevicePixelRatio(devicePixelRatio());
        QPainter painter(device);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPointF(0, 0), image);
    } else if (device) {
        QPainter(device).fillRect(area, Qt::black);
    }
    m_backingStore.endPaint();
    m_backingStore.flush(area);
}

void Form1::exposeEvent(QExposeEvent*) {
    if (isExposed()) Present();
}

void Form1::mousePressEvent(QMouseEvent* event) {
    event->accept();
    Click();
}

void Form1::Click() {
    if (m_show.display.DDraw) m_show.display.DDraw->RestoreDisplayMode();
    Mouse_cu(m_host, -1);
    m_host.EndProgram(0);
}

void Form1::closeEvent(QCloseEvent* event) {
    event->accept();
    Unload();
}

void Form1::Unload() {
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
