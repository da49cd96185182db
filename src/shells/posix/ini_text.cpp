#include "shells/posix/ini_text.h"

#include <algorithm>
#include <cassert>

#include <QStringDecoder>

namespace orv {

namespace {

enum : unsigned char { Space = 1, Special = 2 };

constexpr unsigned char Traits(char c) {
    switch (c) {
        case '\t':
        case ' ':
            return Space;
        case '\n':
        case '\r':
            return Space | Special;
        case '"':
        case ';':
        case '=':
        case '\\':
            return Special;
        default:
            return 0;
    }
}

bool IsNewline(char c) { return c == '\n' || c == '\r'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int OctValue(char c) { return (c >= '0' && c <= '7') ? c - '0' : -1; }

struct IniLine {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype equals = -1;
};

// Splits the text into logical lines exactly where QSettings does: a newline
// inside quotes or after a backslash does not end a line, a ';' outside quotes
// starts a comment. It also tells whether the text ends inside a line, so that
// anything appended would run on into it.
class IniScanner {
public:
    explicit IniScanner(QByteArrayView data) : m_data(data) {
        if (data.startsWith("\xef\xbb\xbf")) m_pos = 3;
    }

    // The next logical line that holds something; false at the end.
    bool Next(IniLine& line) {
        const qsizetype n = m_data.size();
        qsizetype start = m_pos;
        while (start < n && (Traits(m_data[start]) & Space)) ++start;
        bool inQuotes = false;
        bool stop = false;
        line.equals = -1;
        qsizetype i = start;
        const qsizetype first = i;
        while (i < n && !stop) {
            const char ch = m_data[i++];
            if (!(Traits(ch) & Special)) continue;
            if (ch == '=') {
                if (!inQuotes && line.equals == -1) line.equals = i - 1;
            } else if (IsNewline(ch)) {
                if (i == start + 1) {
                    ++start;
                } else if (!inQuotes) {
                    --i;
                    stop = true;
                }
            } else if (ch == '\\') {
                if (i < n) {
                    const char escaped = m_data[i++];
                    if (i < n && ((escaped == '\n' && m_data[i] == '\r') || (escaped == '\r' && m_data[i] == '\n')))
                        ++i;
                    m_lastEscaped = i == n;
                } else {
                    m_danglingBackslash = true;
                }
            } else if (ch == '"') {
                inQuotes = !inQuotes;
            } else if (i == start + 1) {  // ';' opening a comment line
                while (i < n && !IsNewline(m_data[i])) ++i;
                while (i < n && (Traits(m_data[i]) & Space)) ++i;
                start = i;
            } else if (!inQuotes) {  // ';' ending the line before a comment
                --i;
                stop = true;
            }
        }
        if (i == n && i > first) m_quoteOpen = inQuotes;
        m_pos = i;
        line.start = start;
        line.end = i;
        return i > start;
    }

    // What to append so that the text ends with a finished line: "" when it
    // does already. Closing a quote, or escaping a blank after a lone
    // backslash, leaves the last value as QSettings reads it.
    QByteArray Closing() {
        for (IniLine line; Next(line);) {}
        if (m_data.isEmpty()) return {};
        if (IsNewline(m_data.back()) && !m_quoteOpen && !m_lastEscaped) return {};
        QByteArray closing;
        if (m_danglingBackslash) closing += ' ';
        if (m_quoteOpen) closing += '"';
        // An escaped "\r" would take the "\n" after it along as one line break.
        if (closing.isEmpty() && m_lastEscaped && m_data.back() == '\r') closing += '\n';
        closing += '\n';
        return closing;
    }

private:
    QByteArrayView m_data;
    qsizetype m_pos = 0;
    bool m_quoteOpen = false;
    bool m_danglingBackslash = false;
    bool m_lastEscaped = false;
};

// Section and key names: '%XX' and '%UXXXX' escapes, '\' for '/'.
QString IniUnescapedKey(QByteArrayView key) {
    const QString decoded = QString::fromUtf8(key);
    const qsizetype size = decoded.size();
    QString result;
    qsizetype i = 0;
    while (i < size) {
        const QChar ch = decoded.at(i);
        if (ch == u'\\') {
            result += u'/';
            ++i;
            continue;
        }
        if (ch != u'%' || i == size - 1) {
            result += ch;
            ++i;
            continue;
        }
        qsizetype first = i + 1;
        qsizetype digits = 2;
        if (decoded.at(first) == u'U') {
            ++first;
            digits = 4;
        }
        bool ok = first + digits <= size;
        const ushort code = ok ? QStringView(decoded).sliced(first, digits).toUShort(&ok, 16) : 0;
        if (!ok) {
            result += u'%';
            ++i;
            continue;
        }
        result += QChar(code);
        i = first + digits;
    }
    return result;
}

void ChopTrailingBlanks(QString& s, qsizetype limit) {
    while (s.size() > limit && (s.back() == u' ' || s.back() == u'\t')) s.chop(1);
}

// A value as QSettings unescapes it, except that a comma is kept as an
// ordinary character instead of splitting the value into a list.
QString IniUnescapedText(QByteArrayView str) {
    static constexpr char kNamedEscapes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                                {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                                {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    const qsizetype n = str.size();
    // One decoder for the whole value, as in QSettings: a broken UTF-8
    // sequence reads the same way in both.
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    QString result;
    bool inQuotes = false;
    bool quoted = false;
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < n && (str[i] == ' ' || str[i] == '\t')) ++i;
    };
    skipBlanks();
    qsizetype chopLimit = 0;
    while (i < n) {
        const char ch = str[i];
        if (ch == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                chopLimit = result.size();
            }
            continue;
        }
        if (ch != '\\') {
            qsizetype j = i + 1;
            while (j < n && str[j] != '\\' && str[j] != '"') ++j;
            result += fromUtf8(str.sliced(i, j - i));
            i = j;
            continue;
        }
        // An escape; one that runs into the end of the value ends it unchopped.
        if (++i >= n) return result;
        const char e = str[i++];
        const auto named = std::find_if(std::begin(kNamedEscapes), std::end(kNamedEscapes),
                                        [e](const char(&p)[2]) { return p[0] == e; });
        if (named != std::end(kNamedEscapes)) {
            result += QLatin1Char((*named)[1]);
        } else if ((e == 'x' && i < n && HexValue(str[i]) >= 0) || OctValue(e) >= 0) {
            const bool hex = e == 'x';
            char16_t code = hex ? 0 : static_cast<char16_t>(OctValue(e));
            for (int d; i < n && (d = hex ? HexValue(str[i]) : OctValue(str[i])) >= 0; ++i)
                code = static_cast<char16_t>((code << (hex ? 4 : 3)) + d);
            result += QChar(code);
            if (i >= n) return result;
        } else if (e == 'x') {
            if (i >= n) return result;
        } else if (IsNewline(e)) {
            if (i < n && IsNewline(str[i]) && str[i] != e) ++i;
        }
        chopLimit = result.size();
    }
    if (!quoted) ChopTrailingBlanks(result, chopLimit);
    return result;
}

// QSettings marks typed values with a leading '@' and doubles a leading '@' of
// plain text; the text forms are read as their text, the others as written.
QString IniValueText(QByteArrayView raw) {
    QString s = IniUnescapedText(raw);
    if (s.startsWith(u"@@")) return s.sliced(1);
    if (s.endsWith(u')')) {
        if (s.startsWith(u"@String(")) return s.sliced(8).chopped(1);
        if (s.startsWith(u"@ByteArray(")) return s.sliced(11).chopped(1);
    }
    return s;
}

qsizetype EndOfPhysicalLine(QByteArrayView data, qsizetype pos) {
    while (pos < data.size() && !IsNewline(data[pos])) ++pos;
    if (pos == data.size()) return pos;
    const char first = data[pos++];
    if (pos < data.size() && first == '\r' && data[pos] == '\n') ++pos;
    return pos;
}

}  // namespace

IniSection ReadIniSection(QByteArrayView data, QStringView section) {
    IniSection result;
    IniScanner scanner(data);
    IniLine line;
    bool inWanted = false;
    while (scanner.Next(line)) {
        const QByteArrayView text = data.sliced(line.start, line.end - line.start);
        if (text.startsWith('[')) {
            qsizetype close = text.indexOf(']');
            if (close < 0) close = text.size();
            const QByteArrayView name = text.first(close).sliced(1).trimmed();
            // "[General]" is QSettings' name for the top level, "[%General]" for a section "General".
            inWanted = name.compare("general", Qt::CaseInsensitive) != 0 &&
                       (name.compare("%general", Qt::CaseInsensitive) == 0 ? QString::fromLatin1(name.sliced(1))
                                                                           : IniUnescapedKey(name)) == section;
        } else if (inWanted && line.equals >= 0) {
            const QString key = IniUnescapedKey(data.sliced(line.start, line.equals - line.start).trimmed());
            const QByteArrayView raw = data.sliced(line.equals + 1, line.end - line.equals - 1);
            // A key with a '/' belongs to a subsection.
            if (!key.contains(u'/')) result.values[key] = IniValue{line.equals + 1, line.end, IniValueText(raw)};
        }
        if (inWanted) result.end = EndOfPhysicalLine(data, line.end);
    }
    return result;
}

std::optional<QByteArray> IniWithValues(QByteArrayView data, QStringView section,
                                        const std::vector<std::pair<QString, QString>>& keyTexts) {
    struct Edit {
        qsizetype start;
        qsizetype end;
        QByteArray bytes;
        bool insertion = false;
    };
    const IniSection found = ReadIniSection(data, section);
    std::vector<Edit> edits;
    QByteArray added;
    for (const auto& [key, text] : keyTexts) {
        assert(std::count_if(keyTexts.begin(), keyTexts.end(), [&](const auto& kt) { return kt.first == key; }) == 1);
        const auto it = found.values.find(key);
        if (it != found.values.end())
            edits.push_back({it->second.valueStart, it->second.valueEnd, IniEscapedText(text)});
        else
            added += IniEscapedKey(key) + '=' + IniEscapedText(text) + '\n';
    }
    const qsizetype insertAt = found.end >= 0 ? found.end : data.size();
    if (!added.isEmpty()) edits.push_back({insertAt, insertAt, {}, true});
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.start < b.start; });

    QByteArray out;
    qsizetype pos = 0;
    for (const Edit& edit : edits) {
        out += data.sliced(pos, edit.start - pos);
        pos = edit.end;
        if (!edit.insertion) {
            out += edit.bytes;
            continue;
        }
        // At the end of the text, first finish its last line.
        if (insertAt == data.size()) out += IniScanner(out).Closing();
        if (found.end < 0) {
            if (!out.isEmpty()) out += '\n';
            out += '[' + IniEscapedKey(section) + "]\n";
        }
        out += added;
    }
    out += data.sliced(pos);

    const IniSection check = ReadIniSection(out, section);
    for (const auto& [key, text] : keyTexts) {
        const auto it = check.values.find(key);
        if (it == check.values.end() || it->second.text != text) return std::nullopt;
    }
    return out;
}

QByteArray IniEscapedKey(QStringView key) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    QByteArray result;
    for (const QChar qc : key) {
        const char16_t ch = qc.unicode();
        if (ch == u'/') {
            result += '\\';
        } else if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') ||
                   ch == u'_' || ch == u'-' || ch == u'.') {
            result += static_cast<char>(ch);
        } else if (ch <= 0xFF) {
            result += '%';
            result += kHex[ch / 16];
            result += kHex[ch % 16];
        } else {
            result += "%U";
            for (int shift = 12; shift >= 0; shift -= 4) result += kHex[(ch >> shift) & 0xF];
        }
    }
    return result;
}

QByteArray IniEscapedText(QStringView text) {
    // A leading '@' is doubled so that the text is never taken for a typed value.
    const QString s = text.startsWith(u'@') ? u'@' + text.toString() : text.toString();
    QByteArray result;
    bool needsQuotes = false;
    bool escapeNextIfHex = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t ch = s.at(i).unicode();
        if (ch == u';' || ch == u',' || ch == u'=') needsQuotes = true;
        // Numeric escapes are greedy: a hex digit right after one is escaped too.
        if (escapeNextIfHex && ch < 0x80 && HexValue(static_cast<char>(ch)) >= 0) {
            result += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfHex = false;
        switch (ch) {
            case u'\0':
                result += "\\0";
                escapeNextIfHex = true;
                break;
            case u'\a':
                result += "\\a";
                break;
            case u'\b':
                result += "\\b";
                break;
            case u'\f':
                result += "\\f";
                break;
            case u'\n':
                result += "\\n";
                break;
            case u'\r':
                result += "\\r";
                break;
            case u'\t':
                result += "\\t";
                break;
            case u'\v':
                result += "\\v";
                break;
            case u'"':
            case u'\\':
                result += '\\';
                result += static_cast<char>(ch);
                break;
            default:
                if (ch <= 0x1F) {
                    result += "\\x" + QByteArray::number(ch, 16);
                    escapeNextIfHex = true;
                } else if (QChar::isHighSurrogate(ch) && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
                    result += s.sliced(i, 2).toUtf8();
                    ++i;
                } else {
                    result += QString(QChar(ch)).toUtf8();
                }
        }
    }
    if (needsQuotes || result.startsWith(' ') || result.endsWith(' ')) result = '"' + result + '"';
    return result;
}

}  // namespace orv
