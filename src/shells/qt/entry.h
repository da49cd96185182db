#pragma once

#include <QString>

namespace orv {

enum class LaunchMode { Show, Preview, Options };

// The switch is the first two characters of the argument text, upper-cased.
QString SwitchOf(const QString& argumentText);
LaunchMode ModeOf(const QString& argumentText);

// The argument text as the host passed it: the arguments after the program's
// own path, joined by single blanks.
QString ArgumentText(int argc, char** argv);

}  // namespace orv
