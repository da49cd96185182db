/*
 * Holds the reading, escaping and editing of INI text against QSettings. ReadIniSection,
 * IniEscapedText and IniWithValues work on bytes in memory; QtRead puts the same bytes into a file
 * and lets QSettings parse them, so most tables are checked by both readers. The tables fix single
 * rules of the syntax, and the last test applies the same comparison to random bytes.
 */
#include "shells/posix/ini_text.h"

#include <memory>
#include <random>

#include <gtest/gtest.h>
#include <QSettings>
#include <QTemporaryDir>

#include "support/config_home.h"

namespace orv {
namespace {

using namespace Qt::StringLiterals;

// QSettings itself is the reference: each text goes into a file of its own so
// that QSettings' cache of files it has read never answers instead.
class IniText : public ::testing::Test {
protected:
    // The counter gives each call a new path, so a caller can hold the readings from before and
    // after an edit at the same time. The files go with the fixture's temporary directory.
    std::unique_ptr<QSettings> QtRead(const QByteArray& data) {
        const QString path = m_dir.filePath(QStringLiteral("%1.ini").arg(m_next++));
        test::WriteBytes(path, data);
        return std::make_unique<QSettings>(path, QSettings::IniFormat);
    }

private:
    QTemporaryDir m_dir;
    int m_next = 0;
};

// The marker keeps a missing key apart from a key whose value is empty.
QString Text(const IniSection& s, const char* key) {
    const auto it = s.values.find(QString::fromLatin1(key));
    return it == s.values.end() ? QStringLiteral("<absent>") : it->second.text;
}

TEST_F(IniText, EscapedTextReadsBackAsItselfHereAndInQSettings) {
    // Each text is one that careless escaping would change: blanks at the ends, separators,
    // quotes, a leading @, line breaks, text beyond ASCII. The control characters stand before hex
    // digits on purpose: U+0001 followed by A, written as \x1A, would read back as the single
    // character U+001A.
    const QString texts[] = {
        u"20"_s,
        u""_s,
        u" 7 "_s,
        u"20.5"_s,
        u"abc"_s,
        u" "_s,
        u"a;b"_s,
        u"x=y"_s,
        u"1,2"_s,
        u"\"q\""_s,
        u"back\\slash"_s,
        u"tab\tin"_s,
        u"line\nbreak\r"_s,
        u"@at"_s,
        u"@@"_s,
        u"@Variant(x)"_s,
        u"@Invalid()"_s,
        u"ünï"_s,
        u"日本語"_s,
        u"😀"_s,
        u"\x01"
        "A"_s,
        QString(QChar(0)) + u"1f"_s,
        u"\\x41"_s,
        u"trailing \\"_s,
        u"[Option]"_s,
    };
    for (const QString& t : texts) {
        // The second key shows that the value ended on its own line; an open quote or a trailing
        // backslash would have drawn L into it.
        const QByteArray data = "[Option]\nK=" + IniEscapedText(t) + "\nL=after\n";
        const IniSection s = ReadIniSection(data, u"Option");
        EXPECT_EQ(Text(s, "K"), t) << data.toStdString();
        EXPECT_EQ(Text(s, "L"), u"after"_s) << data.toStdString();
        const QVariant qt = QtRead(data)->value(u"Option/K"_s);
        // The type matters as much as the text: left unquoted, 1,2 would come back as a list, and
        // @Invalid() as no value.
        EXPECT_EQ(qt.metaType().id(), QMetaType::QString) << data.toStdString();
        EXPECT_EQ(qt.toString(), t) << data.toStdString();
    }
}

TEST_F(IniText, ValuesReadAsQSettingsReadsThem) {
    // Quotes may cover only part of a value: blanks inside them stay, those at the end outside
    // them go. Octal escapes count too, \101 being 65, the letter A. A backslash before a line
    // break joins the next line with its leading blanks kept, so x and y end up two blanks apart;
    // after abc the joined line is empty.
    const struct {
        const char* raw;
        const char* text;
    } cases[] = {
        {"20", "20"},          {"  20  ", "20"},        {"\"20\"", "20"},         {"\" 7 \"", " 7 "},
        {"20 ; a note", "20"}, {"a\\tb", "a\tb"},       {"\\x41B", "\xd0\x9b"},  // hex escapes are greedy: U+041B
        {"\\101", "A"},        {"x\\\n  y", "x  y"},    {"\"a\nb\"", "a\nb"},     {"\"abc\"  def  ", "abcdef  "},
        {"@@x", "@x"},         {"@String(abc)", "abc"}, {"@ByteArray(20)", "20"}, {"日本", "日本"},
        {"abc\\", "abc"},
    };
    for (const auto& c : cases) {
        const QByteArray data = QByteArray("[Option]\nK=") + c.raw + "\n";
        EXPECT_EQ(Text(ReadIniSection(data, u"Option"), "K"), QString::fromUtf8(c.text)) << c.raw;
        EXPECT_EQ(QtRead(data)->value(u"Option/K"_s).toString(), QString::fromUtf8(c.text)) << c.raw;
    }
}

TEST_F(IniText, ListsAndTypedValuesStayText) {
    // QSettings is not asked here, because it turns such values into lists or typed variants
    // instead of text. The @Variant text holds zero bytes, so its length is given: 9 characters up
    // to the bracket, 4 bytes and the closing bracket make 14.
    const struct {
        const char* raw;
        QString text;
    } cases[] = {
        {"1,2", u"1,2"_s},
        {"1, 2", u"1, 2"_s},
        {"\"a\", \"b\"", u"a, b"_s},
        {"@Variant(\\0\\0\\0\\x7f)", QString::fromLatin1("@Variant(\0\0\0\x7f)", 14)},
        {"@Invalid()", u"@Invalid()"_s},
        {"@Point(1 2)", u"@Point(1 2)"_s},
    };
    for (const auto& c : cases) {
        const QByteArray data = QByteArray("[Option]\nK=") + c.raw + "\n";
        EXPECT_EQ(Text(ReadIniSection(data, u"Option"), "K"), c.text) << c.raw;
    }
}

TEST_F(IniText, KeysAndSectionsMatchAsInQSettings) {
    // Names are percent-decoded, %31 being 1 and %4F being O, and their case counts. The last
    // value of a repeated key wins, also when its section is opened a second time. A byte order
    // mark, text after the closing bracket and even a missing bracket do not hide the section, but
    // an open quote swallows the line after it, so O1 is then part of X.
    const struct {
        const char* data;
        const char* o1;
    } cases[] = {
        {"[Option]\nO%31=5\n", "5"},
        {"[Option]\n  O1  =  5  \n", "5"},
        {"[option]\nO1=5\n", "<absent>"},
        {"[Option]\no1=5\n", "<absent>"},
        {"[General]\nOption\\O1=7\n", "<absent>"},
        {"[Option]\nSub\\O1=7\n", "<absent>"},
        {"[%4Fption]\nO1=7\n", "7"},
        {"[Option]\nO1=5\nO1=6\n", "6"},
        {"[Option]\nO1=5\n[Other]\nO1=9\n[Option]\nO1=6\n", "6"},
        {"\xef\xbb\xbf[Option]\nO1=5\n", "5"},
        {"[ Option ] trailing\r\nO1=5\r\n", "5"},
        {"[Option]\n;O1=5\n", "<absent>"},
        {"[Option]\n#O1=5\n", "<absent>"},
        {"[Option]\nX=\"open\nO1=5\n", "<absent>"},
        {"[Option\nO1=5\n", "5"},
    };
    for (const auto& c : cases) {
        const QByteArray data(c.data);
        EXPECT_EQ(Text(ReadIniSection(data, u"Option"), "O1"), QString::fromUtf8(c.o1)) << c.data;
        // The default equals the marker that Text returns, so one expected column serves both
        // readers.
        EXPECT_EQ(QtRead(data)->value(u"Option/O1"_s, u"<absent>"_s).toString(), QString::fromUtf8(c.o1)) << c.data;
    }
}

TEST_F(IniText, EditChangesOnlyTheValuesAndAddsMissingKeys) {
    const std::vector<std::pair<QString, QString>> values = {{u"O1"_s, u"20"_s}, {u"O2"_s, u"500"_s}};
    // A present key keeps its place and any comment after its value; a missing one goes to the end
    // of the section, before the next header. What the old text left open must be closed before
    // anything is added: an open quote gets its closing quote, and a final backslash gets a blank
    // after it, since it would otherwise join the new line to the old value.
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"", "[Option]\nO1=20\nO2=500\n"},
        {"[Option]\nO1=5\nO2=6\n", "[Option]\nO1=20\nO2=500\n"},
        {"; mine\n[Other]\nA=1\n", "; mine\n[Other]\nA=1\n\n[Option]\nO1=20\nO2=500\n"},
        {"[Option]\nX=1 ; keep\n[Other]\nA=1\n", "[Option]\nX=1 ; keep\nO1=20\nO2=500\n[Other]\nA=1\n"},
        {"[Option]\r\nO2 = 6 ; note\r\nX=1", "[Option]\r\nO2 =500; note\r\nX=1\nO1=20\n"},
        {"[Other]\nA=1", "[Other]\nA=1\n\n[Option]\nO1=20\nO2=500\n"},
        {"[Other]\nA=\"open", "[Other]\nA=\"open\"\n\n[Option]\nO1=20\nO2=500\n"},
        {"[Other]\nA=abc\\", "[Other]\nA=abc\\ \n\n[Option]\nO1=20\nO2=500\n"},
        {"[Other]\nA=abc\\\n", "[Other]\nA=abc\\\n\n\n[Option]\nO1=20\nO2=500\n"},
        {"[Other]\nA=abc\\\r", "[Other]\nA=abc\\\r\n\n\n[Option]\nO1=20\nO2=500\n"},
        {"; a comment at the end", "; a comment at the end\n\n[Option]\nO1=20\nO2=500\n"},
        {"[Option]\nO1=\"open", "[Option]\nO1=20\nO2=500\n"},
        {"[Option]\nO2=", "[Option]\nO2=500\nO1=20\n"},
        {"[General]\nOption\\O1=7\n", "[General]\nOption\\O1=7\n\n[Option]\nO1=20\nO2=500\n"},
    };
    for (const auto& c : cases) {
        const std::optional<QByteArray> out = IniWithValues(QByteArray(c.before), u"Option", values);
        ASSERT_TRUE(out) << c.before;
        EXPECT_EQ(out->toStdString(), std::string(c.after)) << c.before;
        // The exact bytes are one check; that QSettings finds both values in them is another.
        const auto qt = QtRead(*out);
        EXPECT_EQ(qt->value(u"Option/O1"_s).toString(), u"20"_s) << c.before;
        EXPECT_EQ(qt->value(u"Option/O2"_s).toString(), u"500"_s) << c.before;
    }
}

// Damaged files: whatever the bytes, the edit reads back as asked in QSettings
// too, QSettings sees every other key as before, and the reading agrees with
// QSettings wherever QSettings reads plain text.
TEST_F(IniText, DamagedTextsStayReadableAndKeepTheirOtherKeys) {
    // Characters with a meaning in the syntax, letters that can form the keys looked for, bytes
    // that are not valid UTF-8, and a zero byte. The subtraction below drops only the terminator,
    // so the written zero stays in the draw.
    static constexpr char kAlphabet[] = "[]=\";\\\n\r \t,%@OptionO1C2Ax\xff\xef\x00";
    // A fixed seed and plain remainders give the same texts on every run, so a failing round can
    // be repeated.
    std::mt19937 random(20261222);
    const std::vector<std::pair<QString, QString>> values = {{u"O1"_s, u"20"_s}, {u"C2"_s, u" 7 "_s}};
    for (int round = 0; round < 1000; ++round) {
        QByteArray data;
        const int length = int(random() % 60);
        for (int i = 0; i < length; ++i) data += kAlphabet[random() % (sizeof(kAlphabet) - 1)];
        // Random bytes hardly ever spell the header, so every third round starts with it and has a
        // section to read and edit.
        if (round % 3 == 0) data.prepend("[Option]\n");
        // Percent encoding keeps control and zero bytes visible in the failure messages.
        const std::string shown = data.toPercentEncoding().toStdString();

        const IniSection mine = ReadIniSection(data, u"Option");
        const auto before = QtRead(data);
        before->beginGroup(u"Option"_s);
        for (const auto& [key, value] : mine.values) {
            if (key.isEmpty()) continue;
            const QVariant qt = before->value(key);
            // Values with a comma or a leading @ are left out, since QSettings may read them as
            // lists or types where this reader keeps text.
            if (qt.metaType().id() == QMetaType::QString && !value.text.contains(u',') &&
                !value.text.startsWith(u'@')) {
                EXPECT_EQ(value.text, qt.toString()) << shown;
            }
        }
        // Outside the group again, allKeys and value take full names such as Option/O1, as the
        // comparison below needs.
        before->endGroup();

        const std::optional<QByteArray> out = IniWithValues(data, u"Option", values);
        ASSERT_TRUE(out) << shown;
        const auto after = QtRead(*out);
        EXPECT_EQ(after->value(u"Option/O1"_s).toString(), u"20"_s) << shown;
        EXPECT_EQ(after->value(u"Option/C2"_s).toString(), u" 7 "_s) << shown;
        // The two edited keys may be new or changed, so they leave both lists; all other keys must
        // match.
        QStringList keys = before->allKeys();
        keys.removeAll(u"Option/O1"_s);
        keys.removeAll(u"Option/C2"_s);
        QStringList keysAfter = after->allKeys();
        keysAfter.removeAll(u"Option/O1"_s);
        keysAfter.removeAll(u"Option/C2"_s);
        EXPECT_EQ(keysAfter, keys) << shown;
        keys.removeAll(QString());
        // The variants themselves are compared, so a value that kept its text but changed its type
        // would fail as well.
        for (const QString& k : keys) EXPECT_EQ(after->value(k), before->value(k)) << shown << " " << k.toStdString();
    }
}

}  // namespace
}  // namespace orv
