/*
 * Holds the single-copy lock as a file in a directory that only the current user may enter;
 * without such a directory TryAcquire fails and no lock is made.
 */
#include "shells/qt/instance_lock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace orv {

namespace {

// A directory that exists, is ours and that nobody else may enter.
bool IsPrivateDirectory(const QString& path) {
    struct stat st {};
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) return false;
    // lstat does not follow links, so a symbolic link is refused even when its target would pass.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

}  // namespace

InstanceLock::InstanceLock() = default;

InstanceLock::~InstanceLock() { Release(); }

QString InstanceLock::LockDirectory() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (IsPrivateDirectory(runtime)) return runtime;

    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache)) cache = QDir::homePath() + QStringLiteral("/.cache");
    const QString dir = cache + QStringLiteral("/orvandel");
    // The mode mkpath gives a new folder depends on the umask, so chmod narrows it; the check
    // below decides whether the result is usable.
    QDir().mkpath(dir);
    ::chmod(QFile::encodeName(dir).constData(), 0700);
    return IsPrivateDirectory(dir) ? dir : QString();
}

bool InstanceLock::TryAcquire() {
    const QString dir = LockDirectory();
    if (dir.isEmpty()) return false;
    m_lock = std::make_unique<QLockFile>(dir + QStringLiteral("/orvandel.lock"));
    m_lock->setStaleLockTime(0);  // only a dead owner makes the lock stale, never its age
    // With a zero timeout, a second copy gets false at once.
    return m_lock->tryLock(0);
}

void InstanceLock::Release() {
    // There is no lock object before TryAcquire or when it found no directory.
    if (m_lock) m_lock->unlock();
}

}  // namespace orv
