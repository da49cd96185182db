/*
 * Joins the command-line arguments into one text and picks the launch mode from its opening
 * switch.
 */
#include "shells/qt/entry.h"

#include <QStringList>

namespace orv {

QString SwitchOf(const QString& argumentText) { return argumentText.left(2).toUpper(); }

LaunchMode ModeOf(const QString& argumentText) {
    // Only two characters count, so "/p1234" gives "/P"; an empty text falls through to Options.
    const QString s = SwitchOf(argumentText);
    if (s == QLatin1String("/S")) return LaunchMode::Show;
    if (s == QLatin1String("/P")) return LaunchMode::Preview;
    return LaunchMode::Options;
}

QString ArgumentText(int argc, char** argv) {
    QStringList parts;
    for (int i = 1; i < argc; ++i) parts << QString::fromLocal8Bit(argv[i]);
    return parts.join(QLatin1Char(' '));
}

}  // namespace orv
