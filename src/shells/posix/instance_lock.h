#pragma once

#include <string>

#include <QString>

#include "show/single_copy_lock.h"

namespace orv {

// Why a folder cannot hold the lock, or why the lock cannot be taken there.
struct LockTrouble {
    enum class Reason {
        Unset,           // the variable that names the folder is empty
        NotAbsolute,     // or holds a relative path
        System,          // `error` holds the errno
        NotAFolder,      // `fileType` holds the S_IFMT bits of what is there
        NotOurs,         // owned by the user `owner`
        OpenToOthers,    // `mode` gives others access
        NotRegularFile,  // the lock file itself; `fileType` says what it is
    };
    Reason reason = Reason::Unset;
    QString path;  // the folder, or the lock file; for Unset the variable's name
    int error = 0;
    unsigned fileType = 0;
    unsigned mode = 0;
    unsigned owner = 0;

    std::string English() const;
    QString Japanese() const;
};

// The single-copy lock seam on Linux, held for the life of the process so
// that a second copy, in any mode, ends at once. The kernel holds it (an flock
// on the lock file) and lets it go when the process ends, however it ends; what the file holds never counts, so an empty,
// damaged or foreign file is simply taken.
class InstanceLock : public SingleCopyLock {
public:
    InstanceLock();
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another running copy holds the lock, or when no lock can be
    // made (Failed tells which).
    bool TryAcquire() override;
    void Release() override;

    // The last TryAcquire found no safe place for the lock or could not take
    // it there; the whole story in one line, and for a message box.
    bool Failed() const { return m_failed; }
    std::string FailureLine() const;
    QString FailureMessage() const;

    // The per-user folder for the lock: the session's runtime folder when it
    // is ours alone, else the folder "orvandel" in the user's cache folder,
    // made with mode 0700 and taken only if it is a folder of ours that nobody
    // else may enter. Nothing is ever chmod-ed. Empty when neither will do;
    // `runtime` and `fallback` then say why.
    static QString LockDirectory(LockTrouble* runtime = nullptr, LockTrouble* fallback = nullptr);

private:
    int m_fd = -1;
    LockTrouble m_runtime;  // why the runtime folder was passed over
    LockTrouble m_trouble;  // what failed
    bool m_failed = false;
    bool m_noFolder = false;  // no folder at all, or the lock in it failed
};

}  // namespace orv
