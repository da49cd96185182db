#include "shells/x11/hosted_main.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>
#include <QGuiApplication>

#include "display/raster/band_pool.h"
#include "shells/qt/picture_box.h"
#include "shells/qt/qt_text_renderer.h"
#include "shells/qt/settings_store.h"
#include "shells/x11/hosted_host.h"
#include "shells/x11/hosted_signals.h"
#include "shells/x11/override_settings.h"
#include "show/main_loop.h"

namespace orv {

namespace {

[[noreturn]] void EndWith(int status, const std::string& line) {
    std::fprintf(stderr, "orvandel: %s\n", line.c_str());
    std::fflush(nullptr);
    _exit(status);
}

// Qt draws text and reads the title picture, nothing else: on its offscreen
// platform it can make no window and never talks to a display server, so
// neither a Wayland session nor a missing Qt platform plugin for X moves it
// off the host's X window. Qt's warnings about the environment stay out of
// the host's log; its errors go there.
void StartQtForText() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "orvandel: %s\n", qPrintable(message));
    });
}

uint32_t ClockSeed() {
    // ORVANDEL_SEED fixes the show's random source, as for the desktop show,
    // so that measurements of two builds can watch the same show.
    if (const char* fixed = std::getenv("ORVANDEL_SEED"); fixed && *fixed)
        return static_cast<uint32_t>(std::strtoul(fixed, nullptr, 10));
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

}  // namespace

void RunHostedShow(const HostedOptions& options, const HostedRun& run, char* programName) {
    std::unique_ptr<WindowFollower> window;
    try {
        window = std::make_unique<WindowFollower>(options.window.id);
    } catch (const HostedError& e) {
        EndWith(1, e.what());
    }

    StartQtForText();
    int qtArgc = 1;
    char* qtArgv[] = {programName, nullptr};
    QGuiApplication app(qtArgc, qtArgv);

    const IniSettingsStore stored;
    const OverrideSettings settings(stored, options.settings);
    QtTextRenderer text;
    std::unique_ptr<FpsReadout> fps;
    if (options.fps) fps = std::make_unique<FpsReadout>(text);
    FrameLog frameLog(std::getenv("ORVANDEL_FRAME_LOG"));
    RealTicks realTicks;
    TickSource& ticks = run.ticks ? *run.ticks : realTicks;

    HostedHost host(*window, ticks, fps.get(), frameLog, run.shmFiles);
    const ImagePresenter& presenter = host.Presenter();
    frameLog.Note("window " + std::to_string(window->Window()) + " depth " + std::to_string(window->Depth()) +
                  (!presenter.SharedMemory() ? " plain images"
                   : presenter.MemoryFiles() ? " shared-memory images (memory files)"
                                             : " shared-memory images (System V segments)"));
    BandPool bands(DrawThreadsFor(window->Width(), window->Height()));
    ShowState show(host, settings);
    FrameProfile profile;
    if (fps) show.profile = &profile;
    try {
        // Main, with the failure told in one line, and for tests a fixed
        // number of frames.
        LoadShow(show, run.seed ? *run.seed : ClockSeed(), QtTitlePicture(), &text, &bands);
        host.Attach(show);
        BeginShow(show);
        ticks.ShowStarted();
        for (int frame = 0; run.frames == 0 || frame < run.frames; ++frame) RunFrame(show);
        // The last picture stays, redrawn on exposes, in real time.
        for (;;) {
            host.DispatchMessages();
            realTicks.Sleep(kFramePauseMs);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvandel: the show failed: %s\n", e.what());
    }
    // The handler dispatches once more, where the connection may fail again.
    try {
        HandleShowFailure(show);
    } catch (...) {}
    host.EndProgram(1);
}

int HostedMain(int argc, char** argv) {
    // First of all: a host may stop the saver the moment it has started it.
    InstallHostedSignals();
    const HostedParse parsed =
        ParseHostedOptions(std::vector<std::string>(argv + 1, argv + argc), std::getenv("XSCREENSAVER_WINDOW"));
    if (!parsed.options) {
        std::fprintf(stderr, "orvandel: %s\n", parsed.error.c_str());
        if (parsed.status == 2) std::fputs("Try 'orvandel --help'.\n", stderr);
        return parsed.status;
    }
    if (parsed.options->help) {
        std::fputs(HostedUsage().c_str(), stdout);
        return 0;
    }
    RunHostedShow(*parsed.options, HostedRun{}, argv[0]);
}

}  // namespace orv
