#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv {

// The command line of the hosted saver, as XScreenSaver, XSecureLock, MATE and
// XFCE start it: `--root`, `--window-id ID`, XSCREENSAVER_WINDOW, the setting
// options, --no-stored-settings, --fps, --help and --version. One or two leading dashes, and `--name=value`
// beside `--name value`, are the same option.

// Where the show draws.
struct WindowChoice {
    enum class Source { Option, Environment, Root };
    Source source = Source::Root;
    uint32_t id = 0;  // 0 for the root window
};

struct HostedOptions {
    WindowChoice window;
    // Setting key and value text that override the stored ones, in the order given;
    // with --no-stored-settings every key's default comes first.
    std::vector<std::pair<std::string, std::string>> settings;
    bool fps = false;
    bool help = false;
    bool version = false;
};

struct HostedParse {
    std::optional<HostedOptions> options;
    int status = 0;     // when there are no options: 1 for a bad window id, 2 for a bad command line
    std::string error;  // the one line for stderr, without the program's name
};

// True when the command line holds any option of the hosted saver, or
// XSCREENSAVER_WINDOW is set (envWindow is its value, null when unset).
// Decided before the show's own switch ("/S", "/P", "/C") is looked at.
bool SelectsHostedMode(const std::vector<std::string>& args, const char* envWindow);

// The arguments after the program's path. The window is --window-id if given,
// else XSCREENSAVER_WINDOW, else with --root the root window; setting options
// and --fps without any of the three are an error, as is anything unknown.
HostedParse ParseHostedOptions(const std::vector<std::string>& args, const char* envWindow);

// A window id as hosts write it: hexadecimal with 0x, or decimal. Nothing for
// anything else, for 0 and for a value beyond 32 bits.
std::optional<uint32_t> ParseWindowId(std::string_view text);

// What --help prints.
std::string HostedUsage();
// What --version prints.
std::string HostedVersion();

}  // namespace orv
