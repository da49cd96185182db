#pragma once

namespace orv {

// A named mutex in the user's session, held for the life of the process, so
// that a second copy, in any mode but the preview, ends at once.
class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another running copy holds the lock, or no lock can be made.
    bool TryAcquire();
    void Release();

private:
    void* m_mutex = nullptr;
};

}  // namespace orv
