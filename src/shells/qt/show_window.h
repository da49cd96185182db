#pragma once

#include <memory>

#include <QWindow>

#include "display/raster/band_pool.h"
#include "shells/qt/qt_host.h"
#include "shells/qt/qt_text_renderer.h"
#include "shells/qt/screen_covers.h"
#include "show/settings_source.h"
#include "show/show_state.h"
#include "show/single_copy_lock.h"

namespace orv {

// The show window: borderless, topmost, covering the primary screen, black,
// kept out of the task bar; plain black covers hide the other monitors. It
// handles load, click, close and expose only; the show puts every frame on it
// through its host.
class Form1 : public QWindow {
public:
    // lock is released just before the program ends.
    Form1(const SettingsSource& settings, SingleCopyLock& lock);
    ~Form1() override;

    // The load handler: shows the window, makes the display objects and runs
    // the show. Never returns.
    [[noreturn]] void Load();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;

private:
    void Click();
    void Unload();

    QtHost m_host;
    QtTextRenderer m_text;
    std::unique_ptr<BandPool> m_bands;  // outlives the display objects in m_show
    ShowState m_show;
    ScreenCovers m_covers;
};

}  // namespace orv
