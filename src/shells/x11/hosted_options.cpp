/*
 * Turns the hosted saver's command line into a HostedOptions, or into a status and one error line.
 * SelectsHostedMode looks only at option names to decide whether this mode applies;
 * ParseHostedOptions then checks every argument strictly and picks the window last. Both split
 * arguments with SplitOption and know the setting options from kSettingsTable, which also feeds
 * the help text, so a new table row reaches all three. Nothing here opens a window or changes a
 * stored setting.
 */
#include "shells/x11/hosted_options.h"

#include <charconv>
#include <climits>

#include "base/settings_table.h"

namespace orv {

namespace {

// The setting options are those of the settings table: a number within the
// dialog's range for a scroll bar, --name and --no-name for a check box.
bool IsNumberOption(const SettingSpec& s) { return s.control == SettingControl::ScrollBar; }

// Options that hosts pass and the show has no use for; the number says how
// many values follow.
constexpr std::pair<const char*, int> kIgnoredOptions[] = {
    {"mono", 0}, {"install", 0}, {"noinstall", 0}, {"window", 0}, {"visual", 1}, {"nice", 1},
};

// "-name", "--name" and either with "=value" to (name, value).
struct Split {
    // Both views point into the argument that was split and are good only while that string lives.
    std::string_view name;
    // Empty without '='; "--name=" gives a value that is present but has no characters.
    std::optional<std::string_view> value;
};

// "-root" gives ("root", none) and "--window-id=0x1f" gives ("window-id", "0x1f"). Nothing comes
// back for text without a leading dash, for "-" or "--" alone, and for three or more dashes.
std::optional<Split> SplitOption(std::string_view arg) {
    if (arg.size() < 2 || arg[0] != '-') return std::nullopt;
    arg.remove_prefix(arg[1] == '-' ? 2 : 1);
    if (arg.empty() || arg[0] == '-') return std::nullopt;
    // The first '=' divides, so a later one stays in the value.
    const size_t eq = arg.find('=');
    if (eq == std::string_view::npos) return Split{arg, std::nullopt};
    return Split{arg.substr(0, eq), arg.substr(eq + 1)};
}

bool IsHostedOptionName(std::string_view name) {
    if (name == "root" || name == "window-id" || name == "fps" || name == "help") return true;
    // The "no-" form counts for check boxes only; a number option has no off form.
    for (const SettingSpec& o : kSettingsTable)
        if (name == o.option || (!IsNumberOption(o) && name.substr(0, 3) == "no-" && name.substr(3) == o.option))
            return true;
    for (const auto& [ignored, values] : kIgnoredOptions)
        if (name == ignored) return true;
    return false;
}

// Plain decimal: an optional minus and digits, nothing else. A number too
// large for the type comes back as its largest value, which no range holds.
std::optional<long long> DecimalValue(std::string_view text) {
    long long v = 0;
    const char* end = text.data() + text.size();
    if (text.empty() || text[0] == '+') return std::nullopt;
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    // from_chars stops at the first character that is not a digit, so "12x" ends short of the end
    // and is refused.
    if (p != end) return std::nullopt;
    // Tested after the end check: digits that overflow are still consumed whole. The caller's
    // range check then reports them as out of range, not as something other than a number.
    if (ec == std::errc::result_out_of_range) return text[0] == '-' ? LLONG_MIN : LLONG_MAX;
    if (ec != std::errc()) return std::nullopt;
    return v;
}

// Leaves options empty, which is how the caller tells failure from success.
HostedParse Fail(int status, std::string error) {
    HostedParse r;
    r.status = status;
    r.error = std::move(error);
    return r;
}

}  // namespace

std::optional<uint32_t> ParseWindowId(std::string_view text) {
    // "0x1F" is 31 and "010" is ten, as a leading zero does not mean octal. "0x" alone stays
    // decimal and fails at the x.
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    // from_chars takes a minus sign; an id has none.
    if (text.empty() || text[0] == '-' || text[0] == '+') return std::nullopt;
    uint32_t id = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, id, base);
    // The 32-bit type makes from_chars report anything above 0xFFFFFFFF as out of range.
    if (ec != std::errc() || p != end || id == 0) return std::nullopt;
    return id;
}

bool SelectsHostedMode(const std::vector<std::string>& args, const char* envWindow) {
    if (envWindow && *envWindow) return true;
    // Values are not looked at, so a hosted option with a bad value still selects this mode and
    // gets its error from ParseHostedOptions.
    for (const std::string& arg : args)
        if (const auto s = SplitOption(arg); s && IsHostedOptionName(s->name)) return true;
    return false;
}

// One pass over the arguments collects the options, and the first bad one ends it. The window is
// settled only after the pass, so the order of --root, --window-id and the settings does not
// matter.
HostedParse ParseHostedOptions(const std::vector<std::string>& args, const char* envWindow) {
    HostedOptions o;
    bool root = false;
    std::optional<std::string> windowText;

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto split = SplitOption(arg);
        if (!split) return Fail(2, "unknown argument '" + arg + "'");
        const std::string name(split->name);
        // The option's value: after '=', or the next argument.
        auto value = [&]() -> std::optional<std::string> {
            // Without '=' this moves i past the argument it takes, so call it once per option. The
            // next argument is taken even if it starts with a dash, which lets a negative number
            // through to the range check.
            if (split->value) return std::string(*split->value);
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };
        auto noValue = [&]() { return !split->value.has_value(); };

        // With a value, as in "--help=x", the test fails and the argument drops through to the
        // unknown option error; --root and --fps do the same.
        if (name == "help" && noValue()) {
            o.help = true;
            continue;
        }
        if (name == "root" && noValue()) {
            root = true;
            continue;
        }
        if (name == "fps" && noValue()) {
            o.fps = true;
            continue;
        }
        if (name == "window-id") {
            // Kept as text and checked after the loop; when the option is repeated the last one
            // counts.
            windowText = value();
            if (!windowText) return Fail(2, "--window-id needs a window id");
            continue;
        }

        bool known = false;
        for (const SettingSpec& setting : kSettingsTable) {
            const std::string option(setting.option);
            if (IsNumberOption(setting)) {
                if (name != option) continue;
                const std::string range = std::to_string(setting.min) + " to " + std::to_string(setting.max);
                const auto text = value();
                if (!text) return Fail(2, "--" + name + " needs a number from " + range);
                const auto v = DecimalValue(*text);
                if (!v) return Fail(2, "--" + name + ": '" + *text + "' is not a whole number");
                if (*v < setting.min || *v > setting.max)
                    return Fail(2, "--" + name + " " + *text + " is out of range: it takes " + range);
                // Stored from the parsed number, so "007" becomes "7". A repeated option adds
                // another entry and the earlier one stays in the list.
                o.settings.emplace_back(setting.key, std::to_string(*v));
                known = true;
                continue;
            }
            const bool on = name == option;
            const bool off = name == "no-" + option;
            if (!on && !off) continue;
            if (!noValue()) return Fail(2, "--" + name + " takes no value");
            o.settings.emplace_back(setting.key, on ? "1" : "0");
            known = true;
        }
        for (const auto& [ignored, values] : kIgnoredOptions) {
            if (name != ignored) continue;
            if (values == 0 && !noValue()) return Fail(2, "-" + name + " takes no value");
            // The value is taken and dropped; left in place, the 10 of "-nice 10" would be refused
            // as an unknown argument.
            if (values == 1 && !value()) return Fail(2, "-" + name + " needs a value");
            known = true;
        }
        if (!known) return Fail(2, "unknown option '" + arg + "'");
    }

    // Help needs no window, so it returns before the choice below. A bad argument anywhere on the
    // line has already failed by now, even after --help.
    if (o.help) return HostedParse{o, 0, {}};

    // The first source present decides alone: a bad --window-id is an error even when the
    // environment holds a good id. --root counts only when neither of the others is given.
    if (windowText) {
        const auto id = ParseWindowId(*windowText);
        if (!id) return Fail(1, "--window-id '" + *windowText + "' is not a window id");
        o.window = {WindowChoice::Source::Option, *id};
    } else if (envWindow && *envWindow) {
        const auto id = ParseWindowId(envWindow);
        if (!id) return Fail(1, std::string("XSCREENSAVER_WINDOW '") + envWindow + "' is not a window id");
        o.window = {WindowChoice::Source::Environment, *id};
    } else if (root) {
        o.window = {WindowChoice::Source::Root, 0};
    } else {
        return Fail(2, "these options are for the hosted saver: add --root or --window-id ID");
    }
    return HostedParse{o, 0, {}};
}

std::string HostedUsage() {
    // Width of the left column, matching the fixed lines of the text.
    constexpr size_t kColumn = 26;
    std::string u =
        "Usage: orvandel --root [OPTION]...\n"
        "       orvandel --window-id ID [OPTION]...\n"
        "       orvandel /S | /P | /C\n"
        "\n"
        "The fireworks show as a screen saver in a window that a host gives it\n"
        "(XScreenSaver, XSecureLock, MATE, XFCE), or on the root window.\n"
        "\n"
        "  --root                  draw into $XSCREENSAVER_WINDOW, else the root window\n"
        "  --window-id ID          draw into window ID (0x hexadecimal or decimal)\n";
    for (const SettingSpec& setting : kSettingsTable) {
        const std::string option(setting.option);
        std::string line = IsNumberOption(setting) ? "  --" + option + " N" : "  --" + option + ", --no-" + option;
        // resize pads a short line and would cut a long one. To keep a space before the
        // description, the left part may have 25 characters: a check box option, printed twice,
        // has room for a name of 7 (11 + 2 * 7 = 25), a number option for 19.
        line.resize(kColumn, ' ');
        if (IsNumberOption(setting))
            line += std::string(setting.name) + ", " + std::to_string(setting.min) + " to " +
                    std::to_string(setting.max) + " (" + std::string(setting.key) + ", default " +
                    std::to_string(setting.defaultValue) + ")";
        else
            line += std::string(setting.name) + " on or off (" + std::string(setting.key) + ")";
        u += line + "\n";
    }
    u += "  --fps                   show the frame rate, load and frame times in a corner\n"
         "  --help                  show this help\n"
         "\n"
         "Without setting options the stored settings hold (those of orvandel /C).\n"
         "SIGTERM, SIGINT and SIGHUP end it at once, by that signal.\n"
         "One or two dashes both work. Accepted and ignored: -mono, -install,\n"
         "-noinstall, -window, -visual V, -nice N.\n"
         "/S runs the show full-screen, /P ends at once, /C (or nothing) opens the\n"
         "options dialog.\n";
    return u;
}

}  // namespace orv
