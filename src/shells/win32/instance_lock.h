#pragma once

#include "show/single_copy_lock.h"

namespace orv {

// The single-copy lock seam on Win32: a named mutex in the user's session,
// held for the life of the process, so that a second copy, in any mode but the
// preview, ends at once. The system lets go of a dead copy's mutex itself.
class InstanceLock : public SingleCopyLock {
public:
    InstanceLock() = default;
    ~InstanceLock() override;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another running copy holds the lock, or no lock can be made.
    bool TryAcquire() override;
    void Release() override;

private:
    void* m_mutex = nullptr;
};

}  // namespace orv
