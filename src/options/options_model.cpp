/*
 * Loads, checks and saves the settings for the options dialog and words its messages. Values
 * travel as an array whose index is the setting's place in kSettingsTable, so loading, the button
 * values and saving all rely on that one order. LoadSettings replaces unusable texts with defaults
 * and collects them; RefusedMessage then lists them, passing each through ShownText. That function
 * decodes the stored bytes one code point at a time and encodes them again, so damaged text cannot
 * upset the message.
 */
#include "options/options_model.h"

#include <cstdint>
#include <optional>

#include "base/setting_text.h"

namespace orv {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The next code point of UTF-8 text, or kReplacement for a byte that starts
// no valid sequence (which is then skipped alone).
char32_t NextCodePoint(std::string_view text, size_t& at) {
    // Plain char may be signed; without the cast, bytes from 0x80 up would compare as negative.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const int length = lead < 0x80             ? 1
                       : (lead & 0xE0) == 0xC0 ? 2
                       : (lead & 0xF0) == 0xE0 ? 3
                       : (lead & 0xF8) == 0xF0 ? 4
                                               : 0;
    // Also catches a sequence cut off by the end of the text, before the loop below could read
    // past it.
    if (length == 0 || at + length > text.size()) {
        ++at;
        return kReplacement;
    }
    // Strips the length marker from the lead byte: the mask is 0x1F, 0x0F or 0x07 for lengths 2, 3
    // and 4. E3 81 82 starts with 3 and ends as 0x3042.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            // Only the lead is skipped, so the byte that broke the sequence is read afresh: C3 41
            // gives a replacement, then "A".
            ++at;
            return kReplacement;
        }
        c = c << 6 | (byte(at + i) & 0x3F);
    }
    // The smallest code point that needs each length. A longer form than necessary is refused: C0
    // 80 decodes to 0, below 0x80.
    static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    at += length;
    // Surrogates and values beyond Unicode's end are refused as well. Here the whole sequence has
    // been passed, so it yields one replacement.
    if (c < kShortest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacement;
    return c;
}

// Control characters, line and paragraph separators and the marks that turn
// the direction of text would break the message's line or hide its meaning.
bool Printable(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
    if (c == 0x2028 || c == 0x2029) return false;
    if (c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)) return false;
    // The byte order mark, which is invisible inside text.
    return c != 0xFEFF;
}

// Does no checking of its own; ShownText hands it only code points that NextCodePoint accepted, or
// the replacement.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

LoadedSettings LoadSettings(const SettingsSource& store) {
    LoadedSettings loaded;
    for (size_t i = 0; i < std::size(kSettingsTable); ++i) {
        const SettingSpec& setting = kSettingsTable[i];
        const std::string key(setting.key);
        const std::string text = store.ReadSetting(key, setting.defaultValue);
        const std::optional<int16_t> v = SettingInteger16(text);
        // The range test comes second because v may hold no number at all.
        if (v && *v >= setting.min && *v <= setting.max) {
            loaded.values[i] = *v;
        } else {
            loaded.values[i] = setting.defaultValue;
            // Keeps the text exactly as stored; it is made presentable only when the message is
            // built.
            loaded.refused.push_back({key, text});
        }
    }
    return loaded;
}

SettingValues DefaultValues() {
    SettingValues values{};
    for (size_t i = 0; i < values.size(); ++i) values[i] = kSettingsTable[i].defaultValue;
    return values;
}

SettingValues RecommendedValues() {
    SettingValues values{};
    for (size_t i = 0; i < values.size(); ++i) values[i] = kSettingsTable[i].recommended;
    return values;
}

// Writes the values without a range check, so the caller must pass ones the controls allow.
void SaveSettings(SettingsStore& store, const SettingValues& values) {
    std::vector<std::pair<std::string, std::string>> keyTexts;
    for (size_t i = 0; i < values.size(); ++i)
        keyTexts.emplace_back(std::string(kSettingsTable[i].key), std::to_string(values[i]));
    store.WriteSettings(keyTexts);
}

// Counts the settings of the same kind that come before this one. Entries are matched by address,
// so the argument must be an element of kSettingsTable; a copy would run through the table and
// return the full count of its kind.
size_t ControlIndex(const SettingSpec& setting) {
    size_t index = 0;
    for (const SettingSpec& s : kSettingsTable) {
        if (&s == &setting) break;
        index += s.control == setting.control;
    }
    return index;
}

const SettingSpec& ControlSetting(SettingControl control, size_t index) {
    // The index goes down only on a setting of the right kind, as && stops before it otherwise.
    // Index 1 thus passes the first match and returns the second, undoing ControlIndex.
    for (const SettingSpec& s : kSettingsTable)
        if (s.control == control && index-- == 0) return s;
    return kSettingsTable[0];  // not reached for a control that exists
}

std::string RefusedMessage(const std::vector<RefusedSetting>& refused) {
    std::string text = "保存されている次の設定は使えないため、既定の値で表示します。\n";
    for (const RefusedSetting& r : refused)
        if (const SettingSpec* setting = FindSetting(r.key))
            text += "\n・" + std::string(setting->label) + " (" + r.key + "): \"" + ShownText(r.text) + "\"";
    text += "\n\n「決定」を押すまで設定は変更されません。";
    return text;
}

std::string SaveFailedMessage(std::string_view reason) {
    std::string text = "設定を保存できませんでした。\n\n";
    if (!reason.empty()) text += std::string(reason) + "\n\n";
    return text + "設定は変更されていません。";
}

std::string ShownText(std::string_view stored) {
    std::string shown;
    size_t at = 0;
    for (int count = 0; at < stored.size(); ++count) {
        // Counts code points, not bytes, and is reached only while text remains: 40 characters
        // appear whole, 41 appear as 40 and the ellipsis.
        if (count == 40) return shown + "…";
        const char32_t c = NextCodePoint(stored, at);
        AppendUtf8(shown, Printable(c) ? c : kReplacement);
    }
    return shown;
}

}  // namespace orv
