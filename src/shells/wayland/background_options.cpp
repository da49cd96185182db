/*
 * Turns the command line of the background mode into options: it takes --output itself, drops the
 * mode switch, refuses the options that name an X11 window and hands the rest to the hosted
 * saver's parser. A failure at any step comes back as a result without options, with status 2 and
 * a message.
 */
#include "shells/wayland/background_options.h"

namespace orv {

namespace {

bool IsBackground(const std::string& arg) { return arg == "--background" || arg == "-background"; }

BackgroundParse Fail(std::string error) {
    BackgroundParse r;
    r.status = 2;
    r.error = std::move(error);
    return r;
}

}  // namespace

bool SelectsBackgroundMode(const std::vector<std::string>& args) {
    for (const std::string& arg : args)
        if (IsBackground(arg)) return true;
    return false;
}

BackgroundParse ParseBackgroundOptions(const std::vector<std::string>& args, const char* pluginOutput) {
    BackgroundOptions o;
    // Optional, so that pluginOutput counts only when no --output was given; a later --output
    // replaces an earlier one.
    std::optional<std::string> output;
    // The rest are the hosted saver's options, on a stand-in window.
    std::vector<std::string> hosted{"--root"};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (IsBackground(arg)) continue;
        if (arg == "--output" || arg == "-output") {
            // The next argument is the name whatever it looks like: "--output --fps" asks for an
            // output called "--fps".
            if (i + 1 == args.size() || args[i + 1].empty()) return Fail(arg + " needs an output's name");
            output = args[++i];
            continue;
        }
        if (arg.rfind("--output=", 0) == 0 || arg.rfind("-output=", 0) == 0) {
            output = arg.substr(arg.find('=') + 1);
            if (output->empty()) return Fail("--output needs an output's name");
            continue;
        }
        // Cut at '=', so that --window-id=5 is refused like --window-id; without a '=' the whole
        // argument is kept.
        const std::string bare = arg.substr(0, arg.find('='));
        if (bare == "--root" || bare == "-root" || bare == "--window-id" || bare == "-window-id")
            return Fail("--background draws on the outputs itself: " + bare + " is for X11 hosts");
        hosted.push_back(arg);
    }
    const HostedParse parsed = ParseHostedOptions(hosted, nullptr);
    if (!parsed.options) return Fail(parsed.error);
    o.hosted = *parsed.options;
    // The command line wins over pluginOutput, and an empty pluginOutput gives every output, just
    // as a null one does.
    if (output)
        o.output = *output;
    else if (pluginOutput)
        o.output = pluginOutput;
    return BackgroundParse{o, 0, {}};
}

// HostedUsage must hold the text "  --launch-interval": were it not found, substr would throw
// std::out_of_range.
std::string BackgroundUsage() {
    return "Usage: orvandel --background [--output NAME] [OPTION]...\n"
           "\n"
           "The fireworks show on the background layer of every Wayland output, each\n"
           "with a show of its own, for lock screens and wallpaper hosts\n"
           "(swaylock-plugin --command 'orvandel --background'). It takes no input and\n"
           "ends on SIGTERM, SIGINT or SIGHUP, or when the compositor closes it.\n"
           "\n"
           "  --output NAME           one output alone (else SWAYLOCK_PLUGIN_OUTPUT_NAME,\n"
           "                          else every output)\n"
           "The setting options and --fps of the hosted saver hold here too:\n"
           "\n" +
           HostedUsage().substr(HostedUsage().find("  --launch-interval"));
}

}  // namespace orv
