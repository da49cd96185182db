#pragma once

#include <memory>

#include <QLockFile>
#include <QString>

#include "show/single_copy_lock.h"

namespace orv {

// The single-copy lock seam on Qt: a QLockFile in a private per-user
// directory, held for the life of the process so that a second copy, in any
// mode, ends at once. A lock left by a dead process is taken over.
class InstanceLock : public SingleCopyLock {
public:
    InstanceLock();
    ~InstanceLock();

    // False when another running copy holds the lock, or no lock can be made.
    bool TryAcquire() override;
    void Release() override;

    // The per-user directory for the lock: the session's runtime directory when
    // it is ours alone, else a private folder in the user's cache directory.
    static QString LockDirectory();

private:
    std::unique_ptr<QLockFile> m_lock;
};

}  // namespace orv
