/*
 * Turns the command line into a RenderOptions value, or into one message naming the first thing
 * wrong with it. A single pass takes the flags without a value first, then checks that a name is
 * known and has a value, and then checks that value's range before storing it. Parsing stops at
 * the first error, so the caller gets either complete options or none. The usage text stands
 * beside the parser and repeats its limits by hand, so the two must change together.
 */
#include "runner/render_options.h"

#include <charconv>
#include <limits>
#include <system_error>

#include "base/settings_table.h"

namespace orv {

namespace {

// Accepts text only if all of it is one decimal number within low and high, both included; out
// keeps its old value on failure. The number is read as a long long, so 4294967296 fails the range
// check for a uint32_t instead of wrapping to 0.
template <class Int>
bool ParseInt(const std::string& text, Int low, Int high, Int& out) {
    long long v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, v);
    // from_chars stops at the first character it cannot use, so "12x" parses as 12 with ptr short
    // of end and is refused here. It takes no leading space or plus sign either.
    if (error != std::errc() || ptr != end || text.empty() || v < low || v > high) return false;
    out = static_cast<Int>(v);
    return true;
}

// Splits at the first lower-case x: "1024x768" gives 1024 and 768, while "1x2x3" fails because
// "2x3" is not a whole number. Width may already be stored when height fails, which does no harm
// since the caller then drops the options.
bool ParseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseInt(text.substr(0, x), 1, 16384, width) && ParseInt(text.substr(x + 1), 1, 16384, height);
}

// Must list the same names as the chain in ParseRenderOptions. That chain ends in a plain else for
// --camera, so a name added here without its own branch would be stored as the camera file.
bool TakesAValue(const std::string& name) {
    for (const char* n : {"--seed", "--frames", "--frame-ms", "--size", "--setting", "--table", "--camera", "--png-dir",
                          "--every", "--timing", "--threads", "--tiles"})
        if (name == n) return true;
    return false;
}

// "O1 O2 O3 C1 C2 C3": the keys of the settings table.
std::string SettingKeys() {
    std::string keys;
    for (const SettingSpec& s : kSettingsTable) {
        if (!keys.empty()) keys += ' ';
        keys += s.key;
    }
    return keys;
}

// An error leaves the options empty, which is what main tests before it prints the message and the
// usage.
ParsedOptions Wrong(std::string message) { return {std::nullopt, std::move(message)}; }

}  // namespace

// An option given twice keeps its later value, except --setting, whose pairs pile up in order.
// --help does not end the loop, so a wrong argument after it is still reported as an error.
ParsedOptions ParseRenderOptions(const std::vector<std::string>& args) {
    RenderOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--help" || name == "-h") {
            o.help = true;
            continue;
        }
        if (name == "--hosted") {
            o.hosted = true;
            continue;
        }
        if (name == "--pages") {
            o.pages = true;
            continue;
        }
        // Tested before the value is looked for, so an unknown name in last place is called
        // unknown, not short of a value.
        if (!TakesAValue(name)) return Wrong("unknown option '" + name + "'");
        if (i + 1 >= args.size()) return Wrong(name + " needs a value");
        // The next argument is taken as the value whatever it looks like: "--table --pages" names
        // a file "--pages" and does not turn pages on.
        const std::string& value = args[++i];
        if (name == "--seed") {
            // The type is spelled out because the literal 0 is an int and would clash with
            // uint32_t when the template argument is deduced.
            if (!ParseInt<uint32_t>(value, 0, std::numeric_limits<uint32_t>::max(), o.seed))
                return Wrong("--seed wants a whole number from 0 to 4294967295, not '" + value + "'");
        } else if (name == "--frames") {
            if (!ParseInt(value, 0, std::numeric_limits<int>::max(), o.frames))
                return Wrong("--frames wants a whole number of frames, 0 or more, not '" + value + "'");
        } else if (name == "--frame-ms") {
            if (!ParseInt(value, 0, 3600000, o.frameMs))
                return Wrong("--frame-ms wants whole milliseconds from 0 to 3600000, not '" + value + "'");
        } else if (name == "--size") {
            if (!ParseSize(value, o.width, o.height))
                return Wrong("--size wants WIDTHxHEIGHT, each from 1 to 16384, not '" + value + "'");
        } else if (name == "--setting") {
            const size_t eq = value.find('=');
            // Without an equals sign this is the whole value, and the test below refuses it. Only
            // the first sign splits, so anything after it, further equals signs included, belongs
            // to the setting's value, which is not checked here.
            const std::string key = value.substr(0, eq);
            if (eq == std::string::npos || !FindSetting(key))
                return Wrong("--setting wants KEY=VALUE with KEY one of " + SettingKeys() + ", not '" + value + "'");
            o.settings.emplace_back(key, value.substr(eq + 1));
        } else if (name == "--table") {
            o.tableFile = value;
        } else if (name == "--png-dir") {
            // main reads an empty path as an option not given, so an empty directory would
            // otherwise run without pictures and without a word.
            if (value.empty()) return Wrong("--png-dir wants a directory");
            o.pngDir = value;
        } else if (name == "--every") {
            // At least 1, because PngFrames takes the frame number modulo this.
            if (!ParseInt(value, 1, std::numeric_limits<int>::max(), o.every))
                return Wrong("--every wants a whole number of frames, 1 or more, not '" + value + "'");
        } else if (name == "--timing") {
            o.timingFile = value;
        } else if (name == "--threads") {
            if (!ParseInt(value, 1, 64, o.threads))
                return Wrong("--threads wants a whole number of drawing threads from 1 to 64, not '" + value + "'");
        } else if (name == "--tiles") {
            if (value != "on" && value != "off") return Wrong("--tiles wants on or off, not '" + value + "'");
            o.tiles = value == "on";
        } else {
            o.cameraFile = value;
        }
    }
    return {o, {}};
}

// main prints this to stdout for --help and to stderr after an error message. Only the setting
// keys come from the table; defaults and ranges are plain text.
std::string RenderUsage() {
    return "usage: orvandel-render [--seed N] [--frames N] [--frame-ms MS] [--size WxH]\n"
           "                       [--setting KEY=VALUE]... [--table FILE] [--camera FILE]\n"
           "                       [--png-dir DIR] [--every K] [--timing FILE] [--threads N]\n"
           "                       [--tiles on|off] [--hosted] [--pages]\n"
           "\n"
           "Runs the show's start-up and frames on a virtual clock, with no window and no sleep.\n"
           "  --seed N             seed of the random source (default 1)\n"
           "  --frames N           frames to run (default 600)\n"
           "  --frame-ms MS        length of every frame, end to end (default 16)\n"
           "  --size WxH           display size in pixels (default 1024x768)\n"
           "  --setting KEY=VALUE  a stored setting: " +
           SettingKeys() +
           " (defaults otherwise)\n"
           "  --table FILE         CSV of every live particle row after each frame\n"
           "  --camera FILE        CSV of the camera after each frame\n"
           "  --png-dir DIR        PNG of the screen after every K-th frame: DIR/frame-NNNNNN.png\n"
           "  --every K            picture every K-th frame (default 1)\n"
           "  --timing FILE        CSV of each frame's wall-clock and processor time in microseconds,\n"
           "                       and its parts' wall-clock time: simulation, drawing, copy to the\n"
           "                       screen (with the afterimage fade where the two go in one pass),\n"
           "                       afterimage fade (where it goes on its own), present; with the\n"
           "                       screen's tiles, those the fade drew over and those the copy copied\n"
           "  --threads N          drawing threads at most (default as the show chooses: one up to\n"
           "                       half a 3840x2160 screen; above, one per quarter of one up to four,\n"
           "                       then one for every 3840x2160 pixels, and in a frame one for every\n"
           "                       400 particles, at most 8); the pictures are the same for every N\n"
           "  --tiles on|off       the copy and the fade skip the 32 x 32 tiles that hold no light\n"
           "                       (default on); the pictures are the same either way\n"
           "  --hosted             as the hosted saver draws into a host's window: below 640 x 480\n"
           "                       without the status display, load bar and title picture\n"
           "  --pages              the screen put up from pages of memory, as the X11 shells put it:\n"
           "                       where one thread draws, from the back surface's own page, with\n"
           "                       no copy; the pictures (those the pages made) are the same either way\n"
           "Exit status: 0 done, 2 a wrong command line or a file that cannot be written,\n"
           "3 the show failed (the line on stderr names the frame).\n";
}

}  // namespace orv
