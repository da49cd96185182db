#pragma once

#include <functional>
#include <memory>

#include <QBackingStore>
#include <QWindow>

#include "display/band_pool.h"
#include "display/direct_draw.h"
#include "shells/qt/qt_host.h"
#include "shells/qt/qt_text_renderer.h"
#include "display/surface.h"
#include "show/settings_source.h"
#include "show/show_state.h"

namespace orv {

// The show window: borderless, topmost, covering the primary screen, black,
// kept out of the task bar. It handles load, click and unload only; the
// primary surface is its picture, put on the screen after every blit.
class Form1 : public QWindow, public SurfaceObserver, public DisplayModeSource {
public:
    Form1(const SettingsSource& settings, std::function<void()> beforeEnd);
    ~Form1() override;

    // The load handler: shows the window, seeds the random source, creates the
    // display objects and runs the show. Never returns.
    [[noreturn]] void Load();

    void SurfaceChanged() override;
    int DisplayWidth() const override;
    int DisplayHeight() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;

private:
    // Puts the primary surface on the screen: its changed tiles, or all of it.
    void Present(bool whole);

    QtHost m_host;
    QtTextRenderer m_text;
    std::unique_ptr<BandPool> m_bands;  // outlives the display objects in m_show
    ShowState m_show;
    QBackingStore m_backingStore;
};

}  // namespace orv
