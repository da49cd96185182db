#pragma once

namespace orv {

// The single-copy lock seam: one running copy of the program per user.
//  TryAcquire  takes the lock without waiting; false when another running
//              copy holds it or no lock can be made. A lock left behind by a
//              copy that died is taken over. Held until Release or the end
//              of the process, whichever comes first.
//  Release     gives the lock up; harmless when it is not held. A host
//              releases it just before it ends the program.
class SingleCopyLock {
public:
    virtual ~SingleCopyLock() = default;
    virtual bool TryAcquire() = 0;
    virtual void Release() = 0;
};

}  // namespace orv
