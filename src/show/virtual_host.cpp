/*
 * Carries out the virtual host's dispatching and presenting. A present is counted, goes through
 * the pages when UsePages has turned them on, and then reaches the test's callback, which can
 * therefore already see this picture in PagedScreen.
 */
#include "show/virtual_host.h"

#include <cstring>

#include "display/present/screen_pages.h"

namespace orv {

// Pages that the window system reads as they go up, into a picture of its
// own.
class VirtualHost::Pages : private PageSink {
public:
    bool Present(Surface& primary) { return m_pages.Present(primary); }
    const std::vector<uint32_t>& Screen() const { return m_screen; }

private:
    bool MakePages(int width, int height, uint32_t* pages[2]) override {
        m_width = width;
        for (auto& p : m_memory) p.assign(static_cast<size_t>(width) * height, 0u);
        m_screen.assign(static_cast<size_t>(width) * height, 0u);
        pages[0] = m_memory[0].data();
        pages[1] = m_memory[1].data();
        return true;
    }
    // Copies only the boxes, right and bottom edges excluded; the rest of m_screen keeps what
    // earlier calls put there.
    void Put(const uint32_t* page, const std::vector<Rect>& boxes) override {
        for (const Rect& b : boxes)
            for (int y = b.top; y < b.bottom; ++y) {
                const size_t at = static_cast<size_t>(y) * m_width + b.left;
                std::memcpy(&m_screen[at], page + at, sizeof(uint32_t) * static_cast<size_t>(b.right - b.left));
            }
    }
    // Put has finished copying when it returns, so no page is still being read and Wait has
    // nothing to wait for.
    bool Reading(const uint32_t*) const override { return false; }
    void Wait() override {}

    int m_width = 0;
    std::vector<uint32_t> m_memory[2], m_screen;
    ScreenPages m_pages{*this};
};

VirtualHost::VirtualHost(int width, int height, int frameMs) : m_width(width), m_height(height), m_frameMs(frameMs) {}

VirtualHost::~VirtualHost() = default;

void VirtualHost::DispatchMessages() {
    ++m_dispatches;
    // The queue is emptied before the events run, so an event that queues another leaves it for
    // the next dispatch instead of changing the list being walked.
    std::vector<std::function<void()>> events;
    events.swap(m_events);
    for (auto& e : events) e();
}

void VirtualHost::Present(Surface& primary) {
    ++m_presents;
    if (m_pages) m_pages->Present(primary);
    if (m_onPresent) m_onPresent(primary);
}

void VirtualHost::UsePages(bool on) { m_pages = on ? std::make_unique<Pages>() : nullptr; }

const std::vector<uint32_t>* VirtualHost::PagedScreen() const { return m_pages ? &m_pages->Screen() : nullptr; }

}  // namespace orv
