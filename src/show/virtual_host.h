#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "show/host.h"

namespace orv {

// A host on a virtual clock, with no window: time moves only when the show
// waits or a test moves it. Each frame's pacing lasts a whole frame of
// frameMs, so every frame lasts exactly frameMs end to end; a Sleep lasts
// what it asks for. Presenting only counts the frames put on the screen.
// Ending the program throws ProgramEnded.
class VirtualHost : public Host {
public:
    VirtualHost(int width, int height, int frameMs = 16);
    ~VirtualHost() override;

    int32_t GetTickCount() override { return static_cast<int32_t>(m_now); }
    void PaceFrame() override { m_now += static_cast<uint32_t>(m_frameMs); }
    bool BeginPause() override { return m_pauseBegins; }
    void Sleep(int milliseconds) override { m_now += static_cast<uint32_t>(milliseconds); }
    void DispatchMessages() override;
    int ShowCursor(bool show) override { return m_cursorCounter += show ? 1 : -1; }
    void SetWindowTopmost() override { m_topmost = true; }
    void HideWindow() override { m_windowHidden = true; }
    void Present(Surface& primary) override;

    int DisplayWidth() const override { return m_width; }
    int DisplayHeight() const override { return m_height; }

    // Test controls.
    void SetNow(uint32_t now) { m_now = now; }
    void Advance(uint32_t ms) { m_now += ms; }
    void SetDisplaySize(int width, int height) { m_width = width, m_height = height; }
    void SetCursorCounter(int value) { m_cursorCounter = value; }
    int CursorCounter() const { return m_cursorCounter; }
    bool Topmost() const { return m_topmost; }
    bool WindowHidden() const { return m_windowHidden; }
    int Dispatches() const { return m_dispatches; }
    int Presents() const { return m_presents; }
    // Runs at the next dispatch point (a click, a display change) and is then forgotten.
    void AtNextDispatch(std::function<void()> event) { m_events.push_back(std::move(event)); }
    // Runs at every present with the surface put on the screen.
    void OnPresent(std::function<void(const Surface&)> seen) { m_onPresent = std::move(seen); }
    // Whether BeginPause counts the pause from its call (no time passes
    // for work on this clock, so only the order of the frame's steps shows it).
    void SetPauseBegins(bool on) { m_pauseBegins = on; }
    // Milliseconds every following frame's pacing takes.
    void SetFrameMs(int ms) { m_frameMs = ms; }
    // Whether the primary surface goes up through two pages of memory that a
    // window system reads at once, as the X11 shells present it; then the
    // picture the pages' boxes made, else none.
    void UsePages(bool on);
    const std::vector<uint32_t>* PagedScreen() const;

protected:
    void DoEndProgram(int status) override { throw ProgramEnded{status}; }

private:
    uint32_t m_now = 0;
    int m_width, m_height, m_frameMs;
    int m_cursorCounter = 0;
    bool m_topmost = false;
    bool m_windowHidden = false;
    bool m_pauseBegins = false;
    int m_dispatches = 0;
    int m_presents = 0;
    std::vector<std::function<void()>> m_events;
    std::function<void(const Surface&)> m_onPresent;
    class Pages;
    std::unique_ptr<Pages> m_pages;
};

}  // namespace orv
