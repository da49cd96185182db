#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QByteArray>
#include <QString>

#include "base/failure.h"

namespace orv {

// No settings file of ours comes near this; anything larger is not one.
constexpr qint64 kSettingsFileLimit = qint64{1} << 20;

// Why the settings file cannot be used or saved: which step failed on which
// path, and the reason, most often the system's own error.
struct StoreTrouble {
    enum class Step { Read, MakeFolder, Lock, Write, Replace };
    enum class Reason {
        System,          // `error` holds the errno
        NotRegularFile,  // `fileType` holds the S_IFMT bits of what is there
        TooLarge,        // more than kSettingsFileLimit bytes
        Damaged,         // text that cannot be edited so that it reads back
        Busy,            // another program kept the file locked
    };
    Step step = Step::Read;
    Reason reason = Reason::System;
    int error = 0;
    unsigned fileType = 0;
    QString path;

    // One line for stderr, and the same for the dialog's messages.
    std::string English() const;
    QString Japanese() const;
};

// A save that failed; the file on disk is as it was.
class StoreError : public Failure {
public:
    explicit StoreError(StoreTrouble trouble);
    StoreTrouble trouble;
};

// The file's bytes when it is a regular file of at most kSettingsFileLimit
// bytes. It is opened without blocking and checked after opening, so a FIFO,
// a device or a folder at the path is never read. A missing file is an empty
// text with no trouble.
struct SettingsFileText {
    QByteArray data;
    bool exists = false;
    unsigned mode = 0;  // permission bits of the file read
    std::optional<StoreTrouble> trouble;
};
SettingsFileText ReadSettingsFile(const QString& path);

// Edits the file in one atomic replacement under a lock beside it: `edit`
// gets the current text (empty when there is none) and returns the new one,
// or nothing when it cannot. A link to the file is followed, its target
// replaced. Throws StoreError; a failure anywhere leaves the old file whole.
void EditSettingsFile(const QString& path, const std::function<std::optional<QByteArray>(const QByteArray&)>& edit);

}  // namespace orv
