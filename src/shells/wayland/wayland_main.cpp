/*
 * Puts the show on layer-shell surfaces, either above everything on one output with black covers
 * on the rest, or behind the windows with a separate show per output. Each mode is a class that
 * registers itself with the Wayland link. The link's callbacks mostly queue outputs or set flags,
 * and the main loop acts on them at points where its lists may change. Surfaces have to be
 * configured before a show starts on them. Both Run methods end the process instead of returning,
 * so what they keep on the stack lasts as long as the process.
 */
#include "shells/wayland/wayland_main.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>
#include <wayland-client.h>
#include <QGuiApplication>

#include "shells/posix/process_end.h"
#include "shells/posix/settings_store.h"
#include "shells/qt_text/qt_text_renderer.h"
#include "shells/qt_text/text_only_start.h"
#include "shells/x11/override_settings.h"
#include "show/front_door.h"
#include "show/show_seed.h"

namespace orv {

namespace {

void TellFailure(const char* what) { std::fprintf(stderr, "orvandel: the show failed: %s\n", what); }

// The show on one output, black covers on the others.
class OverlayShow : public WaylandEvents {
public:
    // The link keeps a plain pointer to this object, so the object must stay where it is while
    // events are dispatched.
    OverlayShow(std::unique_ptr<WaylandLink> link, SingleCopyLock& lock) : m_link(std::move(link)), m_lock(lock) {
        m_link->SetEvents(this);
    }

    [[noreturn]] void Run(char* programName) {
        WaylandOutput* chosen = Choose();
        if (!chosen) EndWithLine(1, "the Wayland compositor announces no output");
        for (const auto& o : m_link->Outputs()) {
            auto surface = std::make_unique<LayerSurface>(*m_link, *o, LayerSurface::Layer::Overlay);
            if (o.get() == chosen)
                m_surface = std::move(surface);
            else
                m_covers.push_back(std::move(surface));
        }
        // The show needs a configured surface before the host is built on it. Failure here ends
        // quietly with status 0.
        if (!m_surface->WaitConfigured()) EndProgram();
        // Configures for the covers may have come in during that wait; answering them now turns
        // the other outputs black before Qt starts up.
        TendCovers();

        StartQtForText();
        // QGuiApplication keeps references to both variables, so they must outlive it. It gets the
        // program name alone, which keeps Qt from parsing our own options.
        int qtArgc = 1;
        char* qtArgv[] = {programName, nullptr};
        QGuiApplication app(qtArgc, qtArgv);
        const IniSettingsStore settings;
        QtTextRenderer text;
        WaylandHost host(*m_link, *m_surface, m_ticks, nullptr, &m_lock, true, [this] { AtDispatch(); });
        m_host = &host;
        FrontDoor show(host, settings);
        m_show = &show;
        try {
            show.Start({.title = EmbeddedTitlePicture(), .text = &text, .seed = ShowSeed(), .failed = TellFailure});
        } catch (const std::exception& e) {
            m_lock.Release();
            EndWithLine(1, std::string("run-time error: ") + e.what());
        }
        host.Attach(show);
        show.Run();
    }

private:
    // An unset or empty variable, or a name that matches nothing, falls back to the first output.
    // Null means there are no outputs at all. The link owns the result.
    WaylandOutput* Choose() const {
        const auto& outputs = m_link->Outputs();
        if (outputs.empty()) return nullptr;
        if (const char* name = std::getenv("ORVANDEL_OUTPUT"); name && *name)
            for (const auto& o : outputs)
                if (o->name == name) return o.get();
        return outputs.front().get();
    }

    void OutputAdded(WaylandOutput& output) override {
        m_covers.push_back(std::make_unique<LayerSurface>(*m_link, output, LayerSurface::Layer::Overlay));
    }

    // The show's surface is marked, not destroyed, because the running host still refers to it;
    // AtDispatch then ends the show. A cover has no such user and goes at once. m_surface is still
    // null until Run has made it.
    void OutputRemoved(WaylandOutput& output) override {
        if (m_surface && m_surface->Output() == &output) {
            m_surface->OutputGone();
            m_showOutputGone = true;
            return;
        }
        std::erase_if(m_covers, [&](const auto& c) { return c->Output() == &output; });
    }

    void PointerEntered(wl_pointer* pointer, uint32_t serial, wl_surface*) override {
        // Over any of our surfaces: the show hides the cursor as it starts.
        if (!m_host || m_host->CursorHidden()) wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
    }

    // Kept as a flag because m_show may not exist yet: a press during start-up takes effect at the
    // first AtDispatch that finds a show.
    void ButtonPressed() override { m_clicked = true; }

    // Closed covers go first so that they are not answered. For the others the acknowledgement
    // must precede the commit that answers the configure.
    void TendCovers() {
        std::erase_if(m_covers, [](const auto& c) { return c->Closed(); });
        for (const auto& c : m_covers)
            if (c->ConfigurePending()) {
                c->Acknowledge();
                c->CommitBlack();
            }
    }

    void AtDispatch() {
        TendCovers();
        if (!m_show) return;
        // The show's own output gone is a click; its surface closed by the
        // compositor, the show window closed.
        if (m_clicked || m_showOutputGone) m_show->Click();
        if (m_surface->Closed()) m_show->Unload();
    }

    // _exit runs no destructors and flushes no stdio buffers, so the lock and the output are dealt
    // with by hand.
    [[noreturn]] void EndProgram() {
        m_lock.Release();
        std::fflush(nullptr);
        _exit(0);
    }

    std::unique_ptr<WaylandLink> m_link;
    SingleCopyLock& m_lock;
    MonotonicTickSource m_ticks;
    std::unique_ptr<LayerSurface> m_surface;
    std::vector<std::unique_ptr<LayerSurface>> m_covers;
    // This and m_show borrow locals of Run and are null until Run has built them, which the
    // callbacks check.
    WaylandHost* m_host = nullptr;
    FrontDoor* m_show = nullptr;
    bool m_clicked = false;
    bool m_showOutputGone = false;
};

// A show of its own on every output, one after the other in each round.
class Backgrounds : public WaylandEvents {
public:
    // Both arguments are held by reference and must outlive this object. Without a given clock,
    // m_ticks refers to m_realTicks.
    Backgrounds(const BackgroundOptions& options, const WaylandRun& run)
        : m_options(options), m_run(run), m_ticks(run.ticks ? *run.ticks : m_realTicks),
          m_settings(m_stored, options.hosted.settings), m_seed(run.seed ? *run.seed : ShowSeed()) {}

    [[noreturn]] void Run(char* programName) {
        try {
            m_link = std::make_unique<WaylandLink>(false);
        } catch (const WaylandError& e) {
            EndWithLine(1, e.what());
        }
        if (!m_link->HasLayerShell())
            EndWithLine(1, "the Wayland compositor offers no layer-shell (zwlr_layer_shell_v1) for --background");
        m_link->SetEvents(this);

        StartQtForText();
        int qtArgc = 1;
        char* qtArgv[] = {programName, nullptr};
        QGuiApplication app(qtArgc, qtArgv);
        m_text = std::make_unique<QtTextRenderer>();

        // Outputs found while connecting are not reported through OutputAdded, so they are queued
        // here and start the same way as later ones.
        for (const auto& o : m_link->Outputs()) m_waiting.push_back(o.get());
        StartWaiting();
        if (m_shows.empty())
            EndWithLine(1, m_options.output.empty() ? "the Wayland compositor announces no output"
                                                : "no output is named \"" + m_options.output + "\"");
        m_ticks.ShowStarted();
        for (int frame = 0; m_run.frames == 0 || frame < m_run.frames; ++frame) {
            // A show whose output or surface has gone is skipped but stays in the list, since
            // erasing it here would upset the loop; Tidy does that after the round.
            for (auto& one : m_shows)
                if (!Gone(*one)) one->show->Frame();
            Tidy();
            // One pause serves the whole round, however many shows there are, and each readout is
            // then told of it.
            m_ticks.PaceFrame();
            for (auto& one : m_shows)
                if (one->fps) one->fps->Slept(kFramePauseMs);
        }
        // The last pictures stay, in real time.
        for (;;) {
            // Reached only with a frame limit: frames = 3 draws rounds 0, 1 and 2. The real clock
            // is used since a given one need not actually wait.
            if (!m_link->Dispatch()) End(0);
            Tidy();
            m_realTicks.Sleep(kFramePauseMs);
        }
    }

private:
    // Members are destroyed in reverse order, so the show goes before its host, and the host
    // before the readout and surface it uses. Keep this order.
    struct One {
        WaylandOutput* output = nullptr;
        std::unique_ptr<LayerSurface> surface;
        std::unique_ptr<FpsReadout> fps;
        std::unique_ptr<WaylandHost> host;
        std::unique_ptr<FrontDoor> show;
    };

    bool Wanted(const WaylandOutput& o) const { return m_options.output.empty() || o.name == m_options.output; }
    static bool Gone(const One& one) { return !one.surface->Output() || one.surface->Closed(); }

    void OutputAdded(WaylandOutput& output) override { m_waiting.push_back(&output); }

    // The pointer is about to become invalid, so it must leave the queue. Running shows are only
    // marked, as this can be called in mid-round.
    void OutputRemoved(WaylandOutput& output) override {
        std::erase(m_waiting, &output);
        for (auto& one : m_shows)
            if (one->output == &output) one->surface->OutputGone();
    }

    // Between rounds: shows whose output or surface went, and new outputs.
    void Tidy() {
        // Starting newcomers before the empty check lets the process live on when its sole output
        // is replaced by another within one round.
        std::erase_if(m_shows, [](const auto& one) { return Gone(*one); });
        StartWaiting();
        if (m_shows.empty()) End(0);
    }

    void StartWaiting() {
        std::vector<WaylandOutput*> waiting;
        // Start waits for events, which can queue more outputs; the swap keeps this loop's list
        // unchanged and leaves them for the next call.
        waiting.swap(m_waiting);
        for (WaylandOutput* o : waiting)
            if (Wanted(*o)) Start(*o);
    }

    void Start(WaylandOutput& output) {
        auto one = std::make_unique<One>();
        one->output = &output;
        one->surface = std::make_unique<LayerSurface>(*m_link, output, LayerSurface::Layer::Background);
        if (!one->surface->WaitConfigured()) {
            // A lost connection ends everything, while a surface that merely failed to configure
            // leaves this one output without a show.
            if (m_link->Lost()) End(0);
            return;
        }
        if (m_options.hosted.fps) one->fps = std::make_unique<FpsReadout>(*m_text);
        one->host = std::make_unique<WaylandHost>(*m_link, *one->surface, m_ticks, one->fps.get(), nullptr, false);
        one->show = std::make_unique<FrontDoor>(*one->host, m_settings);
        try {
            // Each output its own show: seeds one apart.
            one->show->Start({.title = EmbeddedTitlePicture(),
                              .text = m_text.get(),
                              .seed = m_seed + m_started,
                              .fitOverlays = true,
                              .profile = one->host->Profile(),
                              .failed = TellFailure});
        } catch (const std::exception& e) {
            EndWithLine(1, std::string("the show failed: ") + e.what());
        }
        one->host->Attach(*one->show);
        // Never counted down, so seeds do not repeat when outputs go: from seed 100, two outputs
        // get 100 and 101, and one added after the first has gone gets 102.
        ++m_started;
        m_shows.push_back(std::move(one));
    }

    [[noreturn]] void End(int status) {
        // Requests still in the client's buffer would be lost with _exit.
        if (m_link) wl_display_flush(m_link->Display());
        std::fflush(nullptr);
        _exit(status);
    }

    const BackgroundOptions& m_options;
    const WaylandRun& m_run;
    MonotonicTickSource m_realTicks;
    TickSource& m_ticks;
    const IniSettingsStore m_stored;
    // Must stay declared after m_stored, which its constructor takes, because members are
    // initialised in declaration order.
    const OverrideSettings m_settings;
    uint32_t m_seed;
    uint32_t m_started = 0;
    std::unique_ptr<WaylandLink> m_link;
    std::unique_ptr<QtTextRenderer> m_text;
    std::vector<std::unique_ptr<One>> m_shows;
    std::vector<WaylandOutput*> m_waiting;
};

}  // namespace

void InstallBackgroundSignals() {
    struct sigaction action {};
    action.sa_handler = DieBySignal;  // the compositor drops our surfaces with the connection
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

bool RunOverlayShow(SingleCopyLock& lock, char* programName) {
    if (!InWaylandSession()) return false;
    std::unique_ptr<WaylandLink> link;
    try {
        link = std::make_unique<WaylandLink>(true);
    } catch (const WaylandError&) {
        return false;
    }
    if (!link->HasLayerShell()) return false;
    // Run does not return, so no value is needed here. Every false above comes before any surface
    // is made.
    OverlayShow(std::move(link), lock).Run(programName);
}

void RunBackground(const BackgroundOptions& options, const WaylandRun& run, char* programName) {
    Backgrounds(options, run).Run(programName);
}

int BackgroundMain(int argc, char** argv) {
    // First of all: a host may stop us the moment it has started us.
    InstallBackgroundSignals();
    const BackgroundParse parsed = ParseBackgroundOptions(std::vector<std::string>(argv + 1, argv + argc),
                                                          std::getenv("SWAYLOCK_PLUGIN_OUTPUT_NAME"));
    if (!parsed.options) {
        std::fprintf(stderr, "orvandel: %s\n", parsed.error.c_str());
        std::fputs("Try 'orvandel --background --help'.\n", stderr);
        return parsed.status;
    }
    if (parsed.options->hosted.help) {
        std::fputs(BackgroundUsage().c_str(), stdout);
        return 0;
    }
    // The temporary WaylandRun is held by reference, which works because this call never returns.
    RunBackground(*parsed.options, WaylandRun{}, argv[0]);
}

}  // namespace orv
