#pragma once

#include <QWindow>

#include "shells/qt/qt_host.h"
#include "shells/qt_text/qt_text_renderer.h"
#include "shells/qt/screen_covers.h"
#include "show/front_door.h"
#include "show/settings_source.h"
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

    // The load handler: shows the window, starts the show and runs it. Never
    // returns.
    [[noreturn]] void Load();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;

private:
    QtHost m_host;
    QtTextRenderer m_text;
    FrontDoor m_show;
    ScreenCovers m_covers;
};

}  // namespace orv
