#pragma once

#include <string>

namespace orv {

// Ends the process at once with status, after one line "orvandel: LINE" on
// stderr: for the savers' start-up failures, where nothing is left to tidy.
[[noreturn]] void EndWithLine(int status, const std::string& line);

// For a handler of an end signal where nothing is left to tidy (the window
// system drops our resources with the connection): the default action back
// and the signal raised again (held until the handler returns, then taken),
// so that the host sees an end by that signal, not an exit, as the
// convention is.
void DieBySignal(int signal);

}  // namespace orv
