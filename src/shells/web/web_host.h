#pragma once

#include <cstdint>
#include <vector>

#include "show/host.h"

namespace orv {

// The host seam in a browser page. The clock is the page's (a tab hidden and
// shown again counts the hidden time as one pacing pause, as the hosted saver
// counts a stop), or a virtual one on which every frame lasts frameMs; the
// browser's animation callback paces the frames, so PaceFrame waits for
// nothing on the page's clock. Present puts the changed parts of the primary
// surface in the canvas's byte order into a picture of its own, on which the
// page's script holds a view, and has the script hand those parts over. A page
// cannot end its process: ending the program throws ProgramEnded back to the
// call into the show, which tells the page.
class WebHost : public Host {
public:
    // frameMs 0: the page's clock; more: the virtual clock.
    WebHost(int width, int height, int frameMs) : m_width(width), m_height(height), m_frameMs(frameMs) {}

    int32_t GetTickCount() override;
    void PaceFrame() override;
    void Sleep(int milliseconds) override;
    void DispatchMessages() override {}
    int ShowCursor(bool show) override { return m_cursorCounter += show ? 1 : -1; }
    void SetWindowTopmost() override {}
    void HideWindow() override {}
    void Present(Surface& primary) override;

    int DisplayWidth() const override { return m_width; }
    int DisplayHeight() const override { return m_height; }

    void SetDisplaySize(int width, int height) { m_width = width, m_height = height; }
    // The tab is shown again after being hidden.
    void Resumed() { m_resumed = true; }
    bool Virtual() const { return m_frameMs > 0; }
    // The virtual clock's move before the first frame, so that it too lasts frameMs.
    void StartVirtualClock() { m_virtualNow += static_cast<uint32_t>(m_frameMs); }

protected:
    void DoEndProgram(int status) override { throw ProgramEnded{status}; }

private:
    int m_width, m_height, m_frameMs;
    int m_cursorCounter = 0;
    uint32_t m_virtualNow = 0;
    double m_hidden = 0;  // page milliseconds left out of the clock
    double m_lastRaw = -1;
    bool m_resumed = false;
    std::vector<uint32_t> m_canvas;  // RGBA, as the canvas takes it
    int m_canvasWidth = 0;
    std::vector<int> m_boxes;
};

}  // namespace orv
