#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace orv {

// The text of an INI file as QSettings reads and writes it (logical lines that
// quotes and backslashes may continue, ';' comments, %-escaped keys, quoted and
// backslash-escaped values), so that a file we edit reads the same in QSettings.
// Unlike QSettings, a value is always read as one text: a comma is an ordinary
// character and "@Variant(...)" and its kin stay as they are written.

// Where one key's value stands in the text, and the value read as text.
struct IniValue {
    qsizetype valueStart = 0;  // just after the '='
    qsizetype valueEnd = 0;
    QString text;
};

// What the text holds under one section, as QSettings' value() finds it: a
// section may occur more than once and the last line of a key wins.
struct IniSection {
    std::map<QString, IniValue> values;
    // Just past the physical line that ends the section's last occurrence;
    // -1 when the text has no header of that section.
    qsizetype end = -1;
};

IniSection ReadIniSection(QByteArrayView data, QStringView section);

// The text with each key of the section set to its text: lines of keys that
// are there get their new value, missing keys are added at the end of the
// section (or in a new section at the end). Every other byte stays as it was.
// Nothing when the result would not read back as asked (text beyond repair).
std::optional<QByteArray> IniWithValues(QByteArrayView data, QStringView section,
                                        const std::vector<std::pair<QString, QString>>& keyTexts);

QByteArray IniEscapedKey(QStringView key);
QByteArray IniEscapedText(QStringView text);

}  // namespace orv
