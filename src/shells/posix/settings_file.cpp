#include "shells/posix/settings_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <QFile>
#include <QRandomGenerator>

#include "shells/posix/held_end_signals.h"
#include "shells/posix/system_error.h"

namespace orv {

namespace {

using Step = StoreTrouble::Step;
using Reason = StoreTrouble::Reason;

StoreTrouble Trouble(Step step, Reason reason, const QByteArray& path, int error = 0, unsigned fileType = 0) {
    return StoreTrouble{step, reason, error, fileType, QFile::decodeName(path)};
}

[[noreturn]] void Fail(Step step, const QByteArray& path, int error) {
    throw StoreError(Trouble(step, Reason::System, path, error));
}

const char* EnglishKind(unsigned fileType) {
    switch (fileType) {
        case S_IFIFO:
            return "a FIFO";
        case S_IFCHR:
            return "a character device";
        case S_IFBLK:
            return "a block device";
        case S_IFDIR:
            return "a folder";
        case S_IFSOCK:
            return "a socket";
        default:
            return "no regular file";
    }
}

QString JapaneseKind(unsigned fileType) {
    switch (fileType) {
        case S_IFIFO:
            return QStringLiteral("名前付きパイプです");
        case S_IFCHR:
        case S_IFBLK:
            return QStringLiteral("デバイスです");
        case S_IFDIR:
            return QStringLiteral("フォルダです");
        case S_IFSOCK:
            return QStringLiteral("ソケットです");
        default:
            return QStringLiteral("特殊なファイルです");
    }
}

// The folder that holds `path`, and every folder above it, as needed.
void MakeFolders(const QByteArray& folder) {
    struct stat st {};
    if (folder.isEmpty() || (::stat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode))) return;
    const qsizetype slash = folder.lastIndexOf('/');
    if (slash > 0) MakeFolders(folder.first(slash));
    if (::mkdir(folder.constData(), 0777) != 0 && errno != EEXIST) Fail(Step::MakeFolder, folder, errno);
}

// An flock on a file beside the settings file, removed again while it is
// still held. Only an empty file is made, so it works on a full disk too.
class WriteLock {
public:
    explicit WriteLock(QByteArray path) : m_path(std::move(path)) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            m_fd = ::open(m_path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
            if (m_fd < 0) Fail(Step::Lock, m_path, errno);
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
                // The holder before us may have removed the file: a lock on a
                // removed file keeps nobody out.
                struct stat held {
                }, now{};
                if (::fstat(m_fd, &held) == 0 && ::stat(m_path.constData(), &now) == 0 && held.st_dev == now.st_dev &&
                    held.st_ino == now.st_ino)
                    return;
                ::close(m_fd);
                continue;
            }
            const int error = errno;
            ::close(m_fd);
            m_fd = -1;
            if (error == EINTR) continue;
            if (error != EWOULDBLOCK) Fail(Step::Lock, m_path, error);
            if (std::chrono::steady_clock::now() > deadline)
                throw StoreError(Trouble(Step::Lock, Reason::Busy, m_path));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~WriteLock() {
        ::unlink(m_path.constData());
        ::close(m_fd);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    QByteArray m_path;
    int m_fd = -1;
};

bool WriteAll(int fd, const QByteArray& data) {
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, static_cast<size_t>(data.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// A new file beside the target, renamed over it once it is whole on disk.
void ReplaceFile(const QByteArray& target, const QByteArray& data, std::optional<unsigned> keepMode) {
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        // A new file gets the usual 0666 less the umask; an old file's mode is kept.
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, keepMode ? 0600 : 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 100)) Fail(Step::Write, target, errno);
    }
    int error = 0;
    if (keepMode && ::fchmod(fd, *keepMode) != 0) error = errno;
    if (!error && !WriteAll(fd, data)) error = errno;
    if (!error && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (error) {
        ::unlink(temp.constData());
        Fail(Step::Write, target, error);
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        error = errno;
        ::unlink(temp.constData());
        Fail(Step::Replace, target, error);
    }
    // The rename itself reaches the disk with the folder.
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? target.first(slash) : QByteArray("/");
    if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

std::string StoreTrouble::English() const {
    const std::string p = QFile::encodeName(path).toStdString();
    std::string what;
    switch (step) {
        case Step::Read:
            what = "cannot read the settings file " + p;
            break;
        case Step::MakeFolder:
            what = "cannot make the settings folder " + p;
            break;
        case Step::Lock:
            what = "cannot lock the settings file with " + p;
            break;
        case Step::Write:
            what = "cannot write the settings file " + p;
            break;
        case Step::Replace:
            what = "cannot replace the settings file " + p;
            break;
    }
    std::string why;
    switch (reason) {
        case Reason::System:
            why = SystemErrorEnglish(error);
            break;
        case Reason::NotRegularFile:
            why = std::string("it is ") + EnglishKind(fileType) + ", not a regular file";
            break;
        case Reason::TooLarge:
            why = "it is larger than 1 MiB, too large for a settings file";
            break;
        case Reason::Damaged:
            why = "its text is too damaged to be edited";
            break;
        case Reason::Busy:
            why = "another program keeps it locked";
            break;
    }
    return what + ": " + why;
}

QString StoreTrouble::Japanese() const {
    QString what;
    switch (step) {
        case Step::Read:
            what = QStringLiteral("設定ファイル %1 を読めません");
            break;
        case Step::MakeFolder:
            what = QStringLiteral("設定ファイルのフォルダ %1 を作れません");
            break;
        case Step::Lock:
            what = QStringLiteral("設定ファイルのロック %1 を取れません");
            break;
        case Step::Write:
            what = QStringLiteral("設定ファイル %1 の新しい内容を書き込めません");
            break;
        case Step::Replace:
            what = QStringLiteral("設定ファイル %1 を置き換えられません");
            break;
    }
    QString why;
    switch (reason) {
        case Reason::System:
            why = SystemErrorJapanese(error);
            break;
        case Reason::NotRegularFile:
            why = QStringLiteral("通常のファイルではなく、") + JapaneseKind(fileType);
            break;
        case Reason::TooLarge:
            why = QStringLiteral("1 MiB を超えていて、設定ファイルとしては大きすぎます");
            break;
        case Reason::Damaged:
            why = QStringLiteral("内容が壊れていて編集できません");
            break;
        case Reason::Busy:
            why = QStringLiteral("別のプログラムがロックしたままです");
            break;
    }
    return what.arg(path) + QStringLiteral("。\n理由：") + why + QStringLiteral("。");
}

StoreError::StoreError(StoreTrouble t) : Failure(t.English()), trouble(std::move(t)) {}

SettingsFileText ReadSettingsFile(const QString& path) {
    SettingsFileText result;
    const QByteArray native = QFile::encodeName(path);
    const auto trouble = [&](Reason reason, int error = 0, unsigned fileType = 0) {
        result.trouble = Trouble(Step::Read, reason, native, error, fileType);
        return result;
    };
    // A look first, so that nothing but a regular file is ever opened...
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) return errno == ENOENT ? result : trouble(Reason::System, errno);
    if (!S_ISREG(st.st_mode)) return trouble(Reason::NotRegularFile, 0, st.st_mode & S_IFMT);
    if (st.st_size > kSettingsFileLimit) return trouble(Reason::TooLarge);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? result : trouble(Reason::System, errno);
    // ...and what was opened is what counts: the path may have changed since.
    int error = 0;
    if (::fstat(fd, &st) != 0) {
        error = errno;
    } else if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return trouble(Reason::NotRegularFile, 0, st.st_mode & S_IFMT);
    }
    bool tooLarge = false;
    char buffer[65536];
    while (!error && !tooLarge) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno != EINTR) error = errno;
            continue;
        }
        if (n == 0) break;
        tooLarge = result.data.size() + n > kSettingsFileLimit;
        if (!tooLarge) result.data.append(buffer, n);
    }
    ::close(fd);
    if (error || tooLarge) {
        result.data.clear();
        return trouble(error ? Reason::System : Reason::TooLarge, error);
    }
    result.exists = true;
    result.mode = st.st_mode & 07777;
    return result;
}

void EditSettingsFile(const QString& path, const std::function<std::optional<QByteArray>(const QByteArray&)>& edit) {
    QByteArray target = QFile::encodeName(path);
    // A link (a dotfile manager's, say) is followed: its target is replaced.
    struct stat st {};
    if (::lstat(target.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char* real = ::realpath(target.constData(), nullptr);
        if (real == nullptr) Fail(Step::Replace, target, errno);
        target = real;
        std::free(real);
    }
    const qsizetype slash = target.lastIndexOf('/');
    if (slash > 0) MakeFolders(target.first(slash));

    // A signal that would end the program waits from the lock taken to the
    // lock removed, so that neither a new file of ours nor the lock is left
    // beside the settings; the wait for a busy lock stays open to it.
    std::optional<HeldEndSignals> held;
    const WriteLock lock(target + ".lock");
    held.emplace();
    // What cannot be read is never replaced: whatever else it holds would be lost.
    SettingsFileText current = ReadSettingsFile(QFile::decodeName(target));
    if (current.trouble) {
        current.trouble->path = path;  // as the user knows it, even through a link
        throw StoreError(*current.trouble);
    }
    // A file without write permission is kept as it is, even for root.
    if (current.exists && !(current.mode & S_IWUSR)) Fail(Step::Replace, target, EACCES);
    if (current.exists && ::access(target.constData(), W_OK) != 0) Fail(Step::Replace, target, errno);

    const std::optional<QByteArray> edited = edit(current.data);
    if (!edited) throw StoreError(Trouble(Step::Replace, Reason::Damaged, target));
    ReplaceFile(target, *edited, current.exists ? std::optional<unsigned>(current.mode) : std::nullopt);
}

}  // namespace orv
