/*
 * Runs the show one call at a time and turns its end or failure into a false result and a message.
 * Start hands the front door what it needs, and Frame and Resize do nothing until it has
 * succeeded. All three go through Guarded, which catches the exceptions, and keep its result in
 * m_running, so that after a failure neither Frame nor Resize reaches the door again.
 */
#include "web/web_show.h"

#include <exception>
#include <utility>

#include "show/title_picture.h"

namespace orv {

WebShow::WebShow(int width, int height, int frameMs, MemorySettings settings)
    : m_host(width, height, frameMs), m_settings(std::move(settings)), m_door(m_host, m_settings) {}

bool WebShow::Start(uint32_t seed) {
    const EmbeddedTitlePicture title;
    ShowStart start{.title = title, .text = &m_text, .seed = seed, .drawThreads = 1, .profile = &m_profile};
    start.failed = [this](const char* what) { m_message = std::string("The show stopped: ") + what; };
    m_running = Guarded([&] { m_door.Start(start); });
    if (m_running && m_host.Virtual()) m_host.StartVirtualClock();
    return m_running;
}

bool WebShow::Frame() {
    if (!m_running || !(m_running = Guarded([this] { m_door.Frame(); }))) return false;
    const int64_t parts[5] = {m_profile.simulationNs, m_profile.drawingNs, m_profile.copyNs, m_profile.fadeNs,
                              m_profile.presentNs};
    // Nanoseconds to milliseconds, added to the running sums: a drawing time of 2,500,000 ns adds
    // 2.5. A frame that fails returns earlier and adds nothing.
    for (int i = 0; i < 5; ++i) m_partsMs[i] += static_cast<double>(parts[i]) / 1e6;
    return true;
}

void WebShow::Resize(int width, int height) {
    if (!m_running || (width == m_host.DisplayWidth() && height == m_host.DisplayHeight())) return;
    m_host.SetDisplaySize(width, height);
    m_running = Guarded([this] { m_door.Resize(); });
}

template <class Step>
bool WebShow::Guarded(const Step& step) {
    try {
        step();
        return true;
    } catch (const ProgramEnded& ended) {
        // The show's failure handler ran and ended the show.
        if (m_message.empty()) m_message = "The show ended with status " + std::to_string(ended.status) + ".";
    } catch (const std::exception& e) {
        // Making the display objects, before the show's handler is armed.
        m_message = std::string("The show could not go on: ") + e.what();
    }
    return false;
}

}  // namespace orv
