/*
 * Runs the show inside a window that a host owns. HostedMain arms the signals, parses the
 * arguments and answers errors and help itself; only a good command line goes on to RunHostedShow.
 * That opens the window, starts Qt for text, builds the settings, clock, log and host, and drives
 * the show frame by frame. Control never comes back from there: a signal, the window's end or a
 * failure ends the process.
 */
#include "shells/x11/hosted_main.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>
#include <QGuiApplication>

#include "shells/qt_text/qt_text_renderer.h"
#include "shells/qt_text/text_only_start.h"
#include "shells/posix/process_end.h"
#include "shells/posix/settings_store.h"
#include "shells/x11/hosted_host.h"
#include "shells/x11/hosted_signals.h"
#include "shells/x11/override_settings.h"
#include "show/front_door.h"

namespace orv {

void RunHostedShow(const HostedOptions& options, const HostedRun& run, char* programName) {
    std::unique_ptr<WindowFollower> window;
    try {
        // Opened before Qt starts. Everything below dereferences window, so a failed open has to
        // end here.
        window = std::make_unique<WindowFollower>(options.window.id);
    } catch (const HostedError& e) {
        EndWithLine(1, e.what());
    }

    StartQtForText();
    // QGuiApplication keeps a reference to the count and uses the array for as long as it lives,
    // so both are locals declared ahead of app.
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
    // realTicks exists even when a test brings its own clock, because the loop after the last
    // frame sleeps on it.
    TickSource& ticks = run.ticks ? *run.ticks : realTicks;

    // The host keeps references to the window, ticks and log and a bare pointer to the readout, so
    // these must be declared before it.
    HostedHost host(*window, ticks, fps.get(), frameLog, run.shmFiles);
    const ImagePresenter& presenter = host.Presenter();
    frameLog.Note("window " + std::to_string(window->Window()) + " depth " + std::to_string(window->Depth()) +
                  (!presenter.SharedMemory() ? " plain images"
                   : presenter.MemoryFiles() ? " shared-memory images (memory files)"
                                             : " shared-memory images (System V segments)"));
    FrontDoor show(host, settings);
    try {
        // The show, with its failure told in one line, and for tests a fixed
        // number of frames.
        show.Start({.title = EmbeddedTitlePicture(),
                    .text = &text,
                    .seed = run.seed ? *run.seed : ShowSeed(),
                    .fitOverlays = true,
                    .profile = host.Profile(),
                    .failed = [](const char* what) { std::fprintf(stderr, "orvandel: the show failed: %s\n", what); }});
        // Until this call the host only records a new window size; the first dispatch after it
        // resizes the show.
        host.Attach(show);
        ticks.ShowStarted();
        // With frames at 3 this draws frames 0, 1 and 2 and goes on below; with 0 it has no end.
        for (int frame = 0; run.frames == 0 || frame < run.frames; ++frame) show.Frame();
        // The last picture stays, redrawn on exposes, in real time.
        for (;;) {
            host.DispatchMessages();
            realTicks.Sleep(kFramePauseMs);
        }
    } catch (const std::exception& e) {
        // Making the display objects.
        std::fprintf(stderr, "orvandel: the show failed: %s\n", e.what());
    }
    // Reached only after a caught exception, since the loop above has no exit.
    host.EndProgram(1);
}

int HostedMain(int argc, char** argv) {
    // First of all: a host may stop the saver the moment it has started it.
    InstallHostedSignals();
    const HostedParse parsed =
        ParseHostedOptions(std::vector<std::string>(argv + 1, argv + argc), std::getenv("XSCREENSAVER_WINDOW"));
    // Status 1, a bad window id, gets the error line alone; status 2 also gets the hint.
    if (!parsed.options) {
        std::fprintf(stderr, "orvandel: %s\n", parsed.error.c_str());
        if (parsed.status == 2) std::fputs("Try 'orvandel --help'.\n", stderr);
        return parsed.status;
    }
    if (parsed.options->help || parsed.options->version) {
        std::fputs((parsed.options->help ? HostedUsage() : HostedVersion()).c_str(), stdout);
        return 0;
    }
    RunHostedShow(*parsed.options, HostedRun{}, argv[0]);
}

}  // namespace orv
