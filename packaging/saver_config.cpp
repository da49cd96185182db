#include "packaging/saver_config.h"

#include <stdexcept>
#include <string_view>

namespace orv {

namespace {

// Goes through the input once, so the & of an entity it has just written is not escaped again: a<b
// becomes a&lt;b. The bytes of UTF-8 characters pass unchanged.
std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The panel is the host's English window: the English first, the options
// dialog's Japanese beside it, so that either names the same control.
std::string Both(std::string_view english, std::string_view japanese) {
    if (english.empty()) throw std::invalid_argument("a setting has no English label: " + std::string(japanese));
    return Escaped(english) + " (" + Escaped(japanese) + ")";
}

// Views into the label that was split, valid only as long as its text.
struct SliderLabels {
    std::string_view what, low, high;
};

// "what（low⇔high）", in UTF-8, with full-width brackets.
SliderLabels SplitLabel(std::string_view label) {
    constexpr std::string_view open = "（", arrow = "⇔", close = "）";
    const size_t o = label.find(open);
    // The search starts at the bracket, so an arrow inside "what" is not taken for the separator.
    const size_t a = label.find(arrow, o == label.npos ? 0 : o);
    if (o == label.npos || o == 0 || a == label.npos || !label.ends_with(close) ||
        label.find(open, o + open.size()) != label.npos)
        throw std::invalid_argument("a scroll bar's label is not \"what（low⇔high）\": " + std::string(label));
    // Offsets count bytes, and each of the three signs takes 3. For "Amount（few⇔many）", 22 bytes
    // long, o = 6 and a = 12: low is the 3 bytes from 9, high the 22 - 3 - 12 - 3 = 4 bytes from
    // 15.
    const std::string_view low = label.substr(o + open.size(), a - o - open.size());
    const std::string_view high = label.substr(a + arrow.size(), label.size() - close.size() - a - arrow.size());
    if (low.empty() || high.empty())
        throw std::invalid_argument("a scroll bar's label names no ends: " + std::string(label));
    return {label.substr(0, o), low, high};
}

}  // namespace

std::string SaverConfigXml(std::span<const SettingSpec> settings) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- Made from the settings table when building: edit src/base/settings_table.h. -->\n"
        "<screensaver name=\"orvandel\" _label=\"Orvandel\">\n"
        "  <command arg=\"--root\"/>\n"
        // The panel shows only what it passes: an option it leaves out must
        // mean the default, not what the options dialog stored.
        "  <command arg=\"--no-stored-settings\"/>\n";
    for (const SettingSpec& s : settings) {
        const std::string option(s.option);
        if (s.control == SettingControl::ScrollBar) {
            const SliderLabels l = SplitLabel(s.label), e = SplitLabel(s.english);
            xml += "  <number id=\"" + option + "\" type=\"slider\" arg=\"--" + option + " %\"\n" +
                   "          _label=\"" + Both(e.what, l.what) + "\" _low-label=\"" + Both(e.low, l.low) +
                   "\" _high-label=\"" + Both(e.high, l.high) + "\"\n" + "          low=\"" + std::to_string(s.min) +
                   "\" high=\"" + std::to_string(s.max) + "\" default=\"" + std::to_string(s.defaultValue) + "\"/>\n";
        } else {
            // The host's check box starts ticked when it has an option to untick it with.
            const bool on = s.defaultValue != 0;
            xml += "  <boolean id=\"" + option + "\" _label=\"" + Both(s.english, s.label) + "\" " +
                   (on ? "arg-unset=\"--no-" : "arg-set=\"--") + option + "\"/>\n";
        }
    }
    xml +=
        "  <boolean id=\"showfps\" _label=\"Show frame rate\" arg-set=\"--fps\"/>\n"
        "  <_description>\n"
        "Shells rise from the ground and burst into one of seven patterns of glowing sparks while a camera "
        "circles the scene.\n"
        "  </_description>\n"
        "</screensaver>\n";
    return xml;
}

}  // namespace orv
