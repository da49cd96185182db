/*
 * Counts dispatches and presents, and runs the callbacks hung on them.
 */
#include "show/virtual_host.h"

namespace orv {

void VirtualHost::DispatchMessages() {
    ++m_dispatches;
    std::vector<std::function<void()>> events;
    // Emptied first, so an event queued by a running one waits for the next dispatch.
    events.swap(m_events);
    for (auto& e : events) e();
}

void VirtualHost::Present(Surface& primary) {
    ++m_presents;
    if (m_onPresent) m_onPresent(primary);
}

}  // namespace orv
