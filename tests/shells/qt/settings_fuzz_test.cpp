// The settings reader over a generated corpus of hostile files: random bytes,
// INI fragments, odd and huge numbers, other encodings, damaged and oversized
// files. Whatever a file holds, the show and the dialog get each setting as
// its default or as a number that fits where it goes, and nothing crashes
// (this runs in the sanitizer build too).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QScrollBar>

#include "base/setting_text.h"
#include "base/settings_table.h"
#include "support/config_home.h"
#include "shells/qt/options_dialog.h"
#include "shells/posix/settings_store.h"
#include "show/show_settings.h"

namespace orv {
namespace {

// Values at the edges where the reader changes its answer: around the 16 bit limits, halves that
// test rounding, numbers beyond a double, and texts that are only partly numbers. Pairs such as
// 16373 and 16374, or 657 and 658, are the last value inside and the first outside the ranges
// asserted further down.
const char* const kOddValues[] = {
    "20",       "5",          "100",      "4",        "101",
    "0",        "-0",         "1",        "2",        "3",
    "-1",       "32767",      "32768",    "-32768",   "-32769",
    "32767.5",  "32766.5",    "-32768.5", "-32767.5", "0.5",
    "1.5",      "2.5",        "1e1",      "1E2",      "1e308",
    "1e309",    "-1e309",     "1e-400",   "4.9e-324", "nan",
    "NaN",      "inf",        "-inf",     "Infinity", "0x10",
    "1,2",      "1.2.3",      "+5",       "--5",      "- 5",
    " 7 ",      "\t7\t",      "\"20\"",   "'20'",     "\xef\xbc\x92\xef\xbc\x90",
    "\xd9\xa3", "20abc",      "abc",      "",         "@Variant(\\0\\0\\0\\x7f)",
    "@@5",      "@String(7)", ".5",       "5.",       "e5",
    "1e",       "1e+",        "1_000",    "16373",    "16374",
    "-16393",   "-16394",     "657",      "658",      "-653",
    "-654",     "1e4",        "3.2767e4", "\\x37",    "\"1\\\n2\"",
    "7;8",      "\\",
};

// All texts are made in the constructor from one generator, so the order of the calls matters:
// another draw early on changes every later text, and with it the index that a failure message
// names.
class Corpus {
public:
    Corpus() {
        for (int i = 0; i < 60; ++i) Add(RandomBytes(Below(2000)));
        // Every third text starts inside the section, so that its noise can hit keys the reader
        // looks for; the rest starts outside.
        for (int i = 0; i < 60; ++i) Add((i % 3 ? "" : "[Option]\n") + IniNoise(Below(200)));
        for (int i = 0; i < 120; ++i) Add(WellFormed());
        for (int i = 0; i < 40; ++i) Add(Mutated(WellFormed()));
        // The remainder walks through the four encodings, five texts each.
        for (int i = 0; i < 20; ++i) Add(Encoded(WellFormed(), i % 4));
        for (const char* odd : {"[Option]\nO1=30\n[Option]\nO1=40\n",
                                "[option]\nO1=30\n",
                                "[Option/Sub]\nO1=30\n",
                                "[%General]\nO1=30\n",
                                "[General]\nO1=30\n",
                                "[Option]\nO%31=30\n",
                                "[Option]\no1=30\n",
                                "[Option]\n O1 = 30 \n",
                                "[Option]\nO1=2\\\n0\n",
                                "[Option]\r\nO1=30\r\n",
                                "[Option]\rO1=30\r",
                                "[Option]\nO1\n=30\n",
                                "[Option]\nO1==30\n",
                                "[Option]\n=30\n",
                                "[Option\nO1=30\n",
                                "Option]\nO1=30\n",
                                "[[Option]]\nO1=30\n",
                                "[Option]\nSub/O1=30\n",
                                "[Option]\nO1=\"30\n",
                                "[Option]\n;O1=30\nO2=77\n",
                                "\xef\xbb\xbf[Option]\nO1=30\n"})
            Add(odd);
        // Around the size limit, with a setting at the very end.
        for (const qsizetype size : {qsizetype{1} << 20, (qsizetype{1} << 20) + 1, qsizetype{4} << 20}) {
            // The padding is one long comment line, and its length is worked out so that the whole
            // text has exactly the wanted size. The settings come after it, so a reader that
            // stopped early would miss them.
            const QByteArray head = "[Option]\n;", tail = "\nO1=30\nC1=0\n";
            Add(head + QByteArray(size - head.size() - tail.size(), 'x') + tail);
        }
    }
    std::vector<QByteArray> texts;

private:
    void Add(QByteArray text) { texts.push_back(std::move(text)); }
    // Gives 0 to n - 1; n must not be 0, because of the division.
    unsigned Below(unsigned n) { return static_cast<unsigned>(m_random() % n); }

    QByteArray RandomBytes(unsigned length) {
        QByteArray b(length, '\0');
        for (char& c : b) c = static_cast<char>(m_random());
        return b;
    }
    QByteArray IniNoise(unsigned length) {
        static constexpr char kAlphabet[] = "[]=\";\\\n\r \t,%@OptionO1O2O3C1C2C3-+.eE0123456789\xff\xef\x00";
        QByteArray b;
        // The alphabet ends in a NUL of its own, which should be drawn too; taking 1 off the size
        // drops only the terminator the compiler adds.
        for (unsigned i = 0; i < length; ++i) b += kAlphabet[Below(sizeof(kAlphabet) - 1)];
        return b;
    }
    QByteArray Number() {
        char text[64];
        switch (Below(4)) {
            case 0:
                // Shifting by 0 to 30 bits spreads the sizes: unshifted, the number fills 32 bits;
                // shifted by 30, it is between -2 and 1.
                std::snprintf(text, sizeof text, "%d", static_cast<int>(m_random()) >> Below(31));
                break;
            case 1:
                // A signed number of up to 2^31 in size, scaled by 2^-40 to 2^39, with enough
                // digits to give back the same double.
                std::snprintf(text, sizeof text, "%.17g",
                              std::ldexp(double(m_random()) - 2147483648.0, int(Below(80)) - 40));
                break;
            case 2:
                // Exponents from -350 to 349 go past both ends of what a double can hold.
                std::snprintf(text, sizeof text, "%ue%d", Below(100000), int(Below(700)) - 350);
                break;
            default:
                // Every value is a half, so it needs the rounding rule, and the span of about
                // 35000 each way passes the 16 bit limits.
                std::snprintf(text, sizeof text, "%d.5", int(Below(70000)) - 35000);
                break;
        }
        return text;
    }
    QByteArray WellFormed() {
        static const char* const kEnds[] = {"\n", "\r\n", "\r"};
        const char* end = kEnds[Below(3)];
        QByteArray b = Below(8) == 0 ? "\xef\xbb\xbf" : "";
        // One text in four has an O1 in another section first, which must not be mistaken for the
        // one under [Option].
        if (Below(4) == 0) b += QByteArray("[Other]") + end + "O1=1" + end;
        b += QByteArray("[Option]") + end;
        for (const SettingSpec& k : kSettingsTable) {
            // Out of ten, 0 leaves the key out, 1 to 4 take an odd value, 5 to 7 a generated
            // number, 8 a row of 400 nines, too large for a double, and 9 noise.
            const unsigned pick = Below(10);
            if (pick == 0) continue;
            QByteArray value = pick < 5   ? QByteArray(kOddValues[Below(std::size(kOddValues))])
                               : pick < 8 ? Number()
                               : pick < 9 ? QByteArray(400, '9')
                                          : IniNoise(Below(20));
            b += QByteArray(k.key.data(), qsizetype(k.key.size())) + (Below(2) ? "=" : " = ") + value + end;
        }
        return b;
    }
    QByteArray Mutated(QByteArray b) {
        // One to six edits. The loop stops once the text is empty, since there is no position left
        // to draw.
        for (unsigned n = 1 + Below(6); n > 0 && !b.isEmpty(); --n) {
            const qsizetype at = Below(static_cast<unsigned>(b.size()));
            switch (Below(4)) {
                case 0:
                    b[at] = static_cast<char>(m_random());
                    break;
                case 1:
                    b.insert(at, '\0');
                    break;
                case 2:
                    // May ask for more bytes than are left; QByteArray then removes up to the end.
                    b.remove(at, 1 + Below(5));
                    break;
                default:
                    // Cutting at 0 empties the text, which ends the loop above; an empty file is a
                    // valid case.
                    b.truncate(at);
                    break;
            }
        }
        return b;
    }
    static QByteArray Encoded(const QByteArray& utf8, int how) {
        const QString s = QString::fromUtf8(utf8);
        QByteArray b;
        switch (how) {
            case 0:  // UTF-16 little-endian with its BOM
            case 1:  // big-endian
                b = how == 0 ? QByteArray("\xff\xfe") : QByteArray("\xfe\xff");
                for (const QChar c : s) {
                    // The two bytes are split by hand and put in either order, so the result does
                    // not depend on the machine's byte order.
                    const char lo = static_cast<char>(c.unicode() & 0xff), hi = static_cast<char>(c.unicode() >> 8);
                    b += how == 0 ? QByteArray{lo, hi} : QByteArray{hi, lo};
                }
                return b;
            case 2:  // a NUL after every byte
                for (const char c : utf8) b += QByteArray{c, '\0'};
                return b;
            default:  // Latin-1 read as UTF-8 and written again
                // Each byte above 0x7f becomes two bytes; a text of plain ASCII comes out
                // unchanged.
                return QString::fromLatin1(utf8).toUtf8();
        }
    }

    // A fixed seed gives the same texts on each run of a build, so a failing index can be run
    // again.
    std::mt19937 m_random{20260611};
};

// What a setting may come back as: its default, or the stored number.
testing::AssertionResult DefaultOrStored(double value, double defaultValue, std::optional<double> stored) {
    // Compared exactly, as both sides come from the same conversion. A NaN equals nothing and
    // therefore fails, and with nothing stored only the default passes.
    if (value == defaultValue || (stored && value == *stored)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << value << " is neither the default " << defaultValue << " nor the stored "
                                       << (stored ? std::to_string(*stored) : "(nothing)");
}

TEST(SettingsReaderFuzz, EverySettingIsItsDefaultOrANumberThatFits) {
    const Corpus corpus;
    // The random groups alone make 60 + 60 + 120 + 40 + 20 = 300; this guards against a corpus
    // that has shrunk unnoticed.
    ASSERT_GE(corpus.texts.size(), 300u);
    for (size_t i = 0; i < corpus.texts.size(); ++i) {
        const QByteArray& text = corpus.texts[i];
        test::WriteBytes(test::SettingsFile(), text);
        // Percent encoding keeps control bytes readable in a failure message, and the cut at 200
        // bytes keeps the big texts out of it.
        const std::string shown = "text " + std::to_string(i) + ": " +
                                  text.first(std::min<qsizetype>(text.size(), 200)).toPercentEncoding().toStdString();
        // Made after the file is written, so each text is read by a fresh store.
        IniSettingsStore store;
        const bool unusable = store.ReadTrouble().has_value();
        // Size is the only reason to give up on a regular file here; damaged content still has to
        // be read as far as it goes.
        EXPECT_EQ(unusable, text.size() > kSettingsFileLimit) << shown;

        std::map<std::string_view, std::string> stored;
        for (const SettingSpec& k : kSettingsTable) {
            // The raw texts from the store are the reference for all that follows: the show's
            // functions and the dialog have to agree with what these texts convert to. A missing
            // key yields its default as text.
            stored[k.key] = store.ReadSetting(std::string(k.key), k.defaultValue);
            if (unusable) {
                EXPECT_EQ(stored[k.key], std::to_string(k.defaultValue)) << shown;
            }
        }
        // Empty when the text does not convert to a 16 bit integer, in which case only the default
        // is allowed.
        const auto integer = [&](std::string_view key) -> std::optional<double> {
            if (const auto v = SettingInteger16(stored[key])) return *v;
            return std::nullopt;
        };
        const auto number = [&](std::string_view key) { return SettingNumber(stored[key]); };

        // The show's start-up.
        const int16_t launchBase = LaunchBaseSetting(store);
        // The range is narrower than 16 bits. As only the default or the stored number may come
        // back, a stored 16374 has to give 20.
        EXPECT_TRUE(launchBase >= -16393 && launchBase <= 16373) << shown;
        EXPECT_TRUE(DefaultOrStored(launchBase, 20, integer("O1"))) << shown;
        const int16_t tails = ShowTailsSetting(store);
        EXPECT_TRUE(tails >= -653 && tails <= 657) << shown;
        EXPECT_TRUE(DefaultOrStored(tails, 1, integer("C1"))) << shown;
        const double view = ViewIntervalSetting(store);
        // The setting is ten times O2, so 1e308 is finite as stored and infinite after the
        // multiplication; it has to fall back to 500, which is 10 times the default 50.
        EXPECT_TRUE(std::isfinite(view)) << shown;
        const std::optional<double> o2 = number("O2");
        EXPECT_TRUE(DefaultOrStored(view, 500, o2 ? std::optional(*o2 * 10) : std::nullopt)) << shown;
        const float fade = FadeAlphaSetting(store);
        EXPECT_TRUE(std::isfinite(fade)) << shown;
        // The setting is a sixteenth of O3 kept as a float, 0.375 for the default 6. The expected
        // number is narrowed the same way, or values like 0.1 would never compare equal.
        const std::optional<double> o3 = number("O3");
        EXPECT_TRUE(DefaultOrStored(fade, float(6.0 / 16), o3 ? std::optional(double(float(*o3 / 16))) : std::nullopt))
            << shown;
        EXPECT_TRUE(DefaultOrStored(ShowBurstsSetting(store), 1, integer("C2"))) << shown;
        EXPECT_TRUE(DefaultOrStored(UseTextureSetting(store), 1, integer("C3"))) << shown;

        // The dialog's load: each control in its range, the stored value when
        // the control takes it, else the default and the key named as refused.
        Form2 form(store);
        const std::vector<Form2::Refused> refused = form.Load();
        // The controls are taken in the order the table lists them, so within each kind the table
        // must follow the control indexes.
        size_t bars = 0, boxes = 0;
        for (const SettingSpec& key : kSettingsTable) {
            int value = 0;
            if (key.control == SettingControl::ScrollBar) {
                value = form.HScroll1[bars++]->value();
            } else {
                const Qt::CheckState state = form.Check1[boxes++]->checkState();
                value = state == Qt::Unchecked ? 0 : state == Qt::Checked ? 1 : 2;
            }
            const std::optional<double> v = integer(key.key);
            // The range is checked after rounding, as in the dialog: a C1 of "1.5" counts as 2 and
            // is taken.
            const bool taken = v && *v >= key.min && *v <= key.max;
            EXPECT_EQ(value, taken ? int(*v) : key.defaultValue) << shown << " " << key.key;
            const bool named =
                std::any_of(refused.begin(), refused.end(), [&](const Form2::Refused& r) { return r.key == key.key; });
            // Holds in both directions: a refused key must be named, and one that was taken or is
            // missing must not be.
            EXPECT_EQ(named, !taken) << shown << " " << key.key;
        }
    }
}

}  // namespace
}  // namespace orv
