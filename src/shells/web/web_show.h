#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "display/band_pool.h"
#include "display/baked_text.h"
#include "show/memory_settings.h"
#include "show/show_state.h"
#include "web/web_host.h"

namespace orv {

// The show in a page, a frame at a time: the page's animation callback calls
// Frame, so nothing here loops or waits. The text and the title picture are
// the headless runner's (baked glyphs, our own GIF decoder), so that the page
// draws the same pixels as every other shell.
class WebShow {
public:
    // frameMs 0: the page's clock; more: the virtual clock, every frame
    // frameMs long. settings: the stored texts, keys absent read as defaults.
    WebShow(int width, int height, uint32_t seed, int frameMs, MemorySettings settings);

    // The show window's load and the show's opening; false, with Message(),
    // when either fails.
    bool Start();
    // One frame; false once the show has ended (its failure handler ran), with Message().
    bool Frame();
    // The page's canvas has a new size in device pixels: the show follows it between frames.
    void Resize(int width, int height);
    void Resumed() { m_host.Resumed(); }

    const std::string& Message() const { return m_message; }

private:
    template <class Step>
    bool Guarded(const Step& step);

    WebHost m_host;
    MemorySettings m_settings;
    uint32_t m_seed;
    BakedTextRenderer m_text;
    BandPool m_bands{1};  // a page has one thread without special server headers
    ShowState m_show;
    std::string m_message;
    bool m_running = false;
};

}  // namespace orv
