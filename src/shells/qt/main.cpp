#include <exception>

#include <QApplication>
#include <QMessageBox>
#include <QWindow>

#include "shells/qt/show_window.h"
#include "shells/qt/entry.h"
#include "shells/qt/instance_lock.h"
#include "shells/qt/options_mode.h"
#include "shells/qt/settings_store.h"

namespace {

// Before the show arms its own handler, and in options mode, a failure shows
// one generic error box and ends the program.
int ReportRunTimeError(const char* what) {
    // The show window stays on top of everything and would hide the box.
    for (QWindow* window : QGuiApplication::topLevelWindows()) window->hide();
    QMessageBox::critical(nullptr, QStringLiteral("Orvandel"),
                          QStringLiteral("A run-time error ended the program.\n\n%1").arg(QString::fromUtf8(what)));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const QString argumentText = orv::ArgumentText(argc, argv);
    const orv::LaunchMode mode = orv::ModeOf(argumentText);

    orv::InstanceLock lock;
    if (!lock.TryAcquire()) return 0;
    // A second copy and the preview end before Qt is started, so they end
    // quietly even where no display can be opened.
    if (mode == orv::LaunchMode::Preview) return 0;

    QApplication app(argc, argv);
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
