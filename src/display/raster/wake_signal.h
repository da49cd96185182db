#pragma once

#include <condition_variable>
#include <mutex>

namespace orv {

// One thread's wake-up: release raises it, acquire waits for it and lowers
// it, as a binary semaphore does. std::binary_semaphore would do on Linux,
// but the MinGW C++ library builds it on an atomic wait with no system wait
// behind it, which can miss a release: under Wine a pool of threads hung
// within a few hundred runs.
class WakeSignal {
public:
    void release() {
        {
            const std::lock_guard lock(m_mutex);
            m_raised = true;
        }
        m_raise.notify_one();
    }
    void acquire() {
        std::unique_lock lock(m_mutex);
        m_raise.wait(lock, [this] { return m_raised; });
        m_raised = false;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_raise;
    bool m_raised = false;
};

}  // namespace orv
