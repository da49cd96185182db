#pragma once

#include <cstdint>
#include <string>

#include "display/assets/baked_text.h"
#include "show/front_door.h"
#include "show/memory_settings.h"
#include "web/web_host.h"

namespace orv {

// The show in a page, through its front door a frame at a time: the page's
// animation callback calls Frame, so nothing here loops or waits. The text
// and the title picture are the headless runner's (baked glyphs, our own GIF
// decoder), so that the page draws the same pixels as every other shell.
class WebShow {
public:
    // frameMs 0: the page's clock; more: the virtual clock, every frame
    // frameMs long. settings: the stored texts, keys absent read as defaults.
    WebShow(int width, int height, int frameMs, MemorySettings settings);

    // The show's start on one drawing thread (a page has no others without
    // special server headers); false, with Message(), when it fails.
    bool Start(uint32_t seed);
    // One frame; false once the show has ended, with Message().
    bool Frame();
    // The page's canvas has a new size in device pixels: the show follows it between frames.
    void Resize(int width, int height);
    void Resumed() { m_host.Resumed(); }

    const std::string& Message() const { return m_message; }
    // Milliseconds of wall-clock time in every frame so far: simulation,
    // drawing, copy (with the fade), fade on its own, present.
    const double* PartsMs() const { return m_partsMs; }

private:
    template <class Step>
    bool Guarded(const Step& step);

    WebHost m_host;
    MemorySettings m_settings;
    BakedTextRenderer m_text;
    FrontDoor m_door;
    std::string m_message;
    bool m_running = false;
    FrameProfile m_profile;
    double m_partsMs[5] = {};
};

}  // namespace orv
