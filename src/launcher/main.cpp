// The Linux program's one entry: the hosted saver when a screen-saver host asks for
// it, else the switch decides between the desktop show, the preview and the
// options dialog.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include <sys/prctl.h>

#include <QApplication>
#include <QMessageBox>
#include <QWindow>

#include "shells/qt/entry.h"
#include "shells/posix/instance_lock.h"
#include "shells/qt/options_mode.h"
#include "shells/posix/settings_store.h"
#include "shells/qt/show_window.h"
#include "shells/qt/toolkit_start.h"
#include "shells/wayland/wayland_main.h"
#include "shells/x11/hosted_main.h"

namespace {

void PrintLine(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

// Before the show arms its own handler, and in options mode, a failure shows
// one generic error box and ends the program. Its text is the failure's own,
// which the program writes in English throughout; a Japanese frame around it
// would mix two languages in one message.
int ReportRunTimeError(const char* what) {
    PrintLine(std::string("orvandel: run-time error: ") + what);
    // The show window stays on top of everything and would hide the box.
    for (QWindow* window : QGuiApplication::topLevelWindows()) window->hide();
    orv::ShowMessage(QMessageBox::Critical,
                     QStringLiteral("A run-time error ended the program.\n\n%1").arg(QString::fromUtf8(what)),
                     QStringLiteral("Orvandel"));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit (ulimit -f) a write ends the process by SIGXFSZ
    // unless the signal is ignored; ignored, the write fails with EFBIG and
    // each writer reports it as any failed write: the settings save, the test
    // hooks' logs, the toolkit's own files.
    std::signal(SIGXFSZ, SIG_IGN);
    // Each frame ends in a 10 ms sleep, which the kernel may stretch by its
    // default slack of 50 us: half a frame a second lost to nothing. The
    // threads made later inherit it.
    prctl(PR_SET_TIMERSLACK, 1000UL);
    // A lock screen's or wallpaper host's --background, and a screen-saver
    // host's command line or environment, come before the switch.
    if (orv::SelectsBackgroundMode(std::vector<std::string>(argv + 1, argv + argc)))
        return orv::BackgroundMain(argc, argv);
    if (orv::SelectsHostedMode(std::vector<std::string>(argv + 1, argv + argc), std::getenv("XSCREENSAVER_WINDOW")))
        return orv::HostedMain(argc, argv);

    const QString argumentText = orv::ArgumentText(argc, argv);
    const orv::LaunchMode mode = orv::ModeOf(argumentText);

    // A second copy and the preview end before Qt is started, so they end
    // quietly even where no display can be opened.
    orv::InstanceLock lock;
    if (!lock.TryAcquire()) {
        if (!lock.Failed()) return 0;  // another copy runs
        PrintLine(lock.FailureLine());
        // The dialog's user may never see stderr; the show must not put up a box.
        if (mode == orv::LaunchMode::Options) {
            orv::ToolkitStart start;
            start.Quiet();
            QApplication app(argc, argv);
            orv::ShowMessage(QMessageBox::Critical, lock.FailureMessage());
        }
        return 1;
    }
    if (mode == orv::LaunchMode::Preview) return 0;
    // In a Wayland session the show goes on the compositor's layer shell;
    // where it has none, through the toolkit's window.
    if (mode == orv::LaunchMode::Show) orv::RunOverlayShow(lock, argv[0]);

    orv::ToolkitStart start;
    QApplication app(argc, argv);
    start.Started();
    QApplication::setOrganizationName(QStringLiteral("Orvandel"));
    QApplication::setApplicationName(QStringLiteral("Orvandel"));

    try {
        if (mode == orv::LaunchMode::Show) {
            static orv::IniSettingsStore settings;
            auto* window = new orv::Form1(settings, lock);
            window->Load();  // runs the show and ends the program itself
        }
        return orv::RunOptionsDialog();
    } catch (const std::exception& e) {
        return ReportRunTimeError(e.what());
    }
}
