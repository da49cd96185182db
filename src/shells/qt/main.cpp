#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include <QApplication>
#include <QMessageBox>
#include <QWindow>

#include "shells/qt/show_window.h"
#include "shells/qt/entry.h"
#include "shells/qt/instance_lock.h"
#include "shells/qt/options_mode.h"
#include "shells/qt/settings_store.h"

namespace {

void PrintLine(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

// The display the toolkit was to open, as the user set it.
std::string NoDisplayLine() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.contains("xcb"))
        return "orvandel: cannot open a display through the window system \"" + platform.toStdString() + "\"";
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) return "orvandel: cannot open a display: DISPLAY is not set";
    return "orvandel: cannot open the display \"" + display.toStdString() + "\"";
}

// While the toolkit starts, what it says is held back: when no display can be
// opened it ends the process with a fatal message (an abort and a core
// dump), so that message becomes one line of ours and status 1. Once it is up,
// whatever it said goes out as usual, unless the program is only up to say
// one thing of its own.
class ToolkitStart {
public:
    ToolkitStart() {
        s_held = &m_held;
        m_previous = qInstallMessageHandler(&Hold);
    }
    ~ToolkitStart() {
        if (m_quiet) m_held.clear();
        Started();
    }
    ToolkitStart(const ToolkitStart&) = delete;
    ToolkitStart& operator=(const ToolkitStart&) = delete;

    void Started() {
        if (s_held == nullptr) return;
        qInstallMessageHandler(m_previous);
        s_held = nullptr;
        for (const Held& h : m_held) {
            const QMessageLogContext context(nullptr, 0, nullptr, h.category.c_str());
            if (m_previous)
                m_previous(h.type, context, h.message);
            else
                std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(h.type, context, h.message)));
        }
        m_held.clear();
    }

    // Nothing the toolkit says goes out while this lives.
    void Quiet() { m_quiet = true; }

private:
    struct Held {
        QtMsgType type;
        std::string category;
        QString message;
    };
    static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type == QtFatalMsg) {
            PrintLine(NoDisplayLine());
            std::fflush(nullptr);
            // The kernel lets the single-copy lock go with the process.
            std::_Exit(1);
        }
        s_held->push_back({type, context.category ? context.category : "", message});
    }

    static inline std::vector<Held>* s_held = nullptr;
    std::vector<Held> m_held;
    QtMessageHandler m_previous = nullptr;
    bool m_quiet = false;
};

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
    const QString argumentText = orv::ArgumentText(argc, argv);
    const orv::LaunchMode mode = orv::ModeOf(argumentText);

    // A second copy and the preview end before Qt is started, so they end
    // quietly even where no display can be opened.
    orv::InstanceLock lock;
    switch (lock.TryAcquire()) {
    case orv::InstanceLock::Result::Acquired: break;
    case orv::InstanceLock::Result::HeldByAnother: return 0;
    case orv::InstanceLock::Result::Failed: {
        PrintLine(lock.FailureLine());
        // The dialog's user may never see stderr; the show must not put up a box.
        if (mode == orv::LaunchMode::Options) {
            ToolkitStart start;
            start.Quiet();
            QApplication app(argc, argv);
            orv::ShowMessage(QMessageBox::Critical, lock.FailureMessage());
        }
        return 1;
    }
    }
    if (mode == orv::LaunchMode::Preview) return 0;

    ToolkitStart start;
    QApplication app(argc, argv);
    start.Started();
    QApplication::setOrganizationName(QStringLiteral("Orvandel"));
    QApplication::setApplicationName(QStringLiteral("Orvandel"));

    try {
        if (mode == orv::LaunchMode::Show) {
            static orv::SettingsStore settings;
            auto* window = new orv::Form1(settings, [&lock] { lock.Release(); });
            window->Load();  // runs the show and ends the program itself
        }
        return orv::RunOptionsDialog();
    } catch (const std::exception& e) {
        return ReportRunTimeError(e.what());
    }
}
