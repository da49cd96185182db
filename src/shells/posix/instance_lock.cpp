/*
 * Keeps a program to one running copy per user by holding an flock on a file in a folder that only
 * this user can enter. TryAcquire asks LockDirectory for that folder, opens the lock file there
 * and tries the lock without waiting; the open descriptor is the lock, so Release only has to
 * close it. Each check that fails fills a LockTrouble, and the failure texts are put together
 * later from the two the object keeps. They make sense only after a TryAcquire that returned false
 * with Failed() true.
 */
#include "shells/posix/instance_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <QDir>
#include <QFile>

#include "shells/posix/system_error.h"

namespace orv {

namespace {

using Reason = LockTrouble::Reason;

LockTrouble Trouble(Reason reason, const QString& path, int error = 0) {
    LockTrouble t;
    t.reason = reason;
    t.path = path;
    t.error = error;
    return t;
}

// Looks at the folder itself, never through a link: a folder that exists, is
// ours and that nobody else may enter.
bool IsPrivateFolder(const QString& path, LockTrouble& why) {
    // The reason is set before each test, so that a failed test can simply return. After success
    // it still reads OpenToOthers, so callers must look at it only on false. The last test refuses
    // any bit for group or others: 0750 & 077 leaves 050 and fails, 0700 leaves 0 and passes.
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        why = Trouble(Reason::System, path, errno);
        return false;
    }
    why = Trouble(Reason::NotAFolder, path);
    why.fileType = st.st_mode & S_IFMT;
    why.mode = st.st_mode & 07777;
    why.owner = st.st_uid;
    if (!S_ISDIR(st.st_mode)) return false;
    why.reason = Reason::NotOurs;
    if (st.st_uid != ::geteuid()) return false;
    why.reason = Reason::OpenToOthers;
    return (st.st_mode & 077) == 0;
}

// Every folder of `path` that is missing, each made with mode 0700.
bool MakeFolders(const QString& path, LockTrouble& why) {
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString folder;
    for (const QString& part : parts) {
        folder += QLatin1Char('/') + part;
        // EEXIST is accepted whatever stands there: a file in the middle of the path makes the
        // next mkdir fail, and the caller checks the last part with IsPrivateFolder.
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
            why = Trouble(Reason::System, folder, errno);
            return false;
        }
    }
    return true;
}

// An empty or relative HOME counts as missing, and the user database is asked instead; the result
// is empty when that has no entry either.
QString HomeFolder() {
    const QString home = qEnvironmentVariable("HOME");
    if (QDir::isAbsolutePath(home)) return home;
    const passwd* pw = ::getpwuid(::geteuid());
    return pw && pw->pw_dir ? QFile::decodeName(pw->pw_dir) : QString();
}

const char* EnglishKind(unsigned fileType) {
    switch (fileType) {
        case S_IFLNK:
            return "a symbolic link";
        case S_IFREG:
            return "a regular file";
        case S_IFDIR:
            return "a folder";
        case S_IFIFO:
            return "a FIFO";
        case S_IFCHR:
        case S_IFBLK:
            return "a device";
        case S_IFSOCK:
            return "a socket";
        default:
            return "a special file";
    }
}

QString JapaneseKind(unsigned fileType) {
    switch (fileType) {
        case S_IFLNK:
            return QStringLiteral("シンボリックリンク");
        case S_IFREG:
            return QStringLiteral("通常のファイル");
        case S_IFDIR:
            return QStringLiteral("フォルダ");
        case S_IFIFO:
            return QStringLiteral("名前付きパイプ");
        case S_IFCHR:
        case S_IFBLK:
            return QStringLiteral("デバイス");
        case S_IFSOCK:
            return QStringLiteral("ソケット");
        default:
            return QStringLiteral("特殊なファイル");
    }
}

// At least four octal digits, padded with zeros: 0750 gives "0750", 01777 gives "1777".
QString Octal(unsigned mode) { return QStringLiteral("%1").arg(mode, 4, 8, QLatin1Char('0')); }

}  // namespace

std::string LockTrouble::English() const {
    const std::string p = QFile::encodeName(path).toStdString();
    switch (reason) {
        case Reason::Unset:
            return p + " is not set";
        case Reason::NotAbsolute:
            return p + " is not an absolute path";
        case Reason::System:
            return p + ": " + SystemErrorEnglish(error);
        case Reason::NotAFolder:
            return p + " is " + EnglishKind(fileType) + ", not a folder";
        case Reason::NotOurs:
            return p + " belongs to user " + std::to_string(owner) + ", not to this user";
        case Reason::OpenToOthers:
            return p + " is open to other users (mode " + Octal(mode).toStdString() + ")";
        case Reason::NotRegularFile:
            return p + " is " + EnglishKind(fileType) + ", not a regular file";
    }
    return p;
}

QString LockTrouble::Japanese() const {
    switch (reason) {
        case Reason::Unset:
            return QStringLiteral("環境変数 %1 が設定されていません").arg(path);
        case Reason::NotAbsolute:
            return QStringLiteral("環境変数 %1 が絶対パスではありません").arg(path);
        case Reason::System:
            return QStringLiteral("%1 を使えません（%2）").arg(path, SystemErrorJapanese(error));
        case Reason::NotAFolder:
            return QStringLiteral("%1 はフォルダではなく、%2です").arg(path, JapaneseKind(fileType));
        case Reason::NotOurs:
            return QStringLiteral("%1 は別のユーザー（%2）のものです").arg(path).arg(owner);
        case Reason::OpenToOthers:
            return QStringLiteral("%1 には他のユーザーもアクセスできます（モード %2）").arg(path, Octal(mode));
        case Reason::NotRegularFile:
            return QStringLiteral("%1 は通常のファイルではなく、%2です").arg(path, JapaneseKind(fileType));
    }
    return path;
}

InstanceLock::InstanceLock() = default;

InstanceLock::~InstanceLock() { Release(); }

// The outputs are written only for a folder that was turned down: runtimeWhy may be filled
// although the fallback is then returned, while fallbackWhy is filled only when the result is
// empty.
QString InstanceLock::LockDirectory(LockTrouble* runtimeWhy, LockTrouble* fallbackWhy) {
    LockTrouble runtimeTrouble, fallbackTrouble;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!QDir::isAbsolutePath(runtime))
        runtimeTrouble =
            Trouble(runtime.isEmpty() ? Reason::Unset : Reason::NotAbsolute, QStringLiteral("XDG_RUNTIME_DIR"));
    else if (IsPrivateFolder(runtime, runtimeTrouble))
        return runtime;
    if (runtimeWhy) *runtimeWhy = runtimeTrouble;

    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!QDir::isAbsolutePath(cache)) {
        const QString home = HomeFolder();
        cache = home.isEmpty() ? QString() : home + QStringLiteral("/.cache");
    }
    if (cache.isEmpty()) {
        fallbackTrouble = Trouble(Reason::Unset, QStringLiteral("HOME"));
    } else {
        // "/home/u/.cache/" and "/orvandel" become "/home/u/.cache/orvandel", without the doubled
        // slash.
        const QString dir = QDir::cleanPath(cache + QStringLiteral("/orvandel"));
        if (MakeFolders(dir, fallbackTrouble) && IsPrivateFolder(dir, fallbackTrouble)) return dir;
    }
    if (fallbackWhy) *fallbackWhy = fallbackTrouble;
    return {};
}

bool InstanceLock::TryAcquire() {
    // An flock belongs to the open file, not to the process, so a descriptor still held from an
    // earlier call would make the new attempt collide with our own lock.
    Release();
    // Failure is assumed until flock has answered, so every early return below counts as one.
    m_failed = true;
    const QString dir = LockDirectory(&m_runtime, &m_trouble);
    m_noFolder = dir.isEmpty();
    if (m_noFolder) return false;

    const QString path = dir + QStringLiteral("/orvandel.lock");
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: whatever else stands at the path never makes the open wait.
    m_fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
    if (m_fd < 0) {
        m_trouble = Trouble(Reason::System, path, errno);
        return false;
    }
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        m_trouble = Trouble(Reason::System, path, errno);
        Release();
        return false;
    }
    // The check is on the opened descriptor, so it describes the very file that gets locked, even
    // if the path changes meanwhile.
    if (!S_ISREG(st.st_mode)) {
        m_trouble = Trouble(Reason::NotRegularFile, path);
        m_trouble.fileType = st.st_mode & S_IFMT;
        Release();
        return false;
    }
    int result;
    do result = ::flock(m_fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    // Saved at once, because the close in Release may overwrite errno.
    const int error = errno;
    // EWOULDBLOCK means that another copy holds the lock: TryAcquire still returns false, but
    // Failed() is false too, which is how the caller tells the two cases apart.
    if (result == 0 || error == EWOULDBLOCK) m_failed = false;
    if (result == 0) return true;
    Release();
    m_trouble = Trouble(Reason::System, path, error);
    return false;
}

// May be called repeatedly. The file itself stays: were it removed, one copy could hold the
// removed file while another locks a new one of the same name.
void InstanceLock::Release() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

std::string InstanceLock::FailureLine() const {
    if (m_noFolder)
        return "orvandel: no safe folder for the single-copy lock: " + m_runtime.English() + "; " + m_trouble.English();
    return "orvandel: cannot take the single-copy lock: " + m_trouble.English();
}

QString InstanceLock::FailureMessage() const {
    if (m_noFolder)
        return QStringLiteral("二重起動を防ぐロックを置ける安全なフォルダがないため、終了します。\n\n・%1。\n・%2。")
            .arg(m_runtime.Japanese(), m_trouble.Japanese());
    return QStringLiteral("二重起動を防ぐロックを取れないため、終了します。\n\n%1。").arg(m_trouble.Japanese());
}

}  // namespace orv
