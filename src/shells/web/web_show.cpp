#include "web/web_show.h"

#include <exception>
#include <utility>

#include "show/follow_display.h"
#include "show/main_loop.h"
#include "show/title_picture.h"

namespace orv {

WebShow::WebShow(int width, int height, uint32_t seed, int frameMs, MemorySettings settings)
    : m_host(width, height, frameMs), m_settings(std::move(settings)), m_seed(seed), m_show(m_host, m_settings) {}

bool WebShow::Start() {
    try {
        LoadShow(m_show, m_seed, EmbeddedTitlePicture(), &m_text, &m_bands);
    } catch (const std::exception& e) {
        m_message = std::string("The show could not start: ") + e.what();
        return false;
    }
    m_running = Guarded([this] { BeginShow(m_show); });
    if (m_running && m_host.Virtual()) m_host.StartVirtualClock();
    return m_running;
}

bool WebShow::Frame() { return m_running && (m_running = Guarded([this] { RunFrame(m_show); })); }

template <class Step>
bool WebShow::Guarded(const Step& step) {
    // The show's one failure handler, as Main has it; its end comes back here.
    try {
        try {
            step();
            return true;
        } catch (const std::exception& e) {
            m_message = std::string("The show stopped: ") + e.what();
        }
        HandleShowFailure(m_show);
    } catch (const ShowEnded& ended) {
        if (m_message.empty()) m_message = "The show ended with status " + std::to_string(ended.status) + ".";
    }
    return false;
}

void WebShow::Resize(int width, int height) {
    if (!m_running || (width == m_host.DisplayWidth() && height == m_host.DisplayHeight())) return;
    m_host.SetDisplaySize(width, height);
    try {
        FollowDisplaySize(m_show);
    } catch (const std::exception& e) {
        m_message = std::string("The show stopped: ") + e.what();
        m_running = false;
    }
}

}  // namespace orv
