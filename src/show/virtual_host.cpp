#include "show/virtual_host.h"

namespace orv {

void VirtualHost::Sleep(int milliseconds) {
    // The pacing sleep stands for the whole frame; the guard's 1 s poll is real time.
    m_now += static_cast<uint32_t>(milliseconds == 10 ? m_frameMs : milliseconds);
}

void VirtualHost::DispatchMessages() {
    ++m_dispatches;
    std::vector<std::function<void()>> events;
    events.swap(m_events);
    for (auto& e : events) e();
}

}  // namespace orv
