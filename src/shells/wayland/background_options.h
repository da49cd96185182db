#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shells/x11/hosted_options.h"

namespace orv {

// The command line of `orvandel --background`, which a lock screen or a
// wallpaper host runs: the hosted saver's setting options, --fps and --help,
// and --output NAME for one output alone (else SWAYLOCK_PLUGIN_OUTPUT_NAME,
// which swaylock-plugin's --command-each sets, else every output).
struct BackgroundOptions {
    HostedOptions hosted;   // its window is unused
    std::string output;     // empty: every output
};

struct BackgroundParse {
    std::optional<BackgroundOptions> options;
    int status = 0;  // when there are no options: 2 for a bad command line
    std::string error;
};

// True when the arguments hold --background (one or two dashes); decided
// before anything else.
bool SelectsBackgroundMode(const std::vector<std::string>& args);

// pluginOutput: SWAYLOCK_PLUGIN_OUTPUT_NAME, or null.
BackgroundParse ParseBackgroundOptions(const std::vector<std::string>& args, const char* pluginOutput);

std::string BackgroundUsage();

}  // namespace orv
