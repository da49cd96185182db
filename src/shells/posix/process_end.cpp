/*
 * Ends the process either through _exit, which skips destructors and exit handlers and so needs
 * the explicit flush, or through a signal's default action.
 */
#include "shells/posix/process_end.h"

#include <csignal>
#include <cstdio>

#include <unistd.h>

namespace orv {

void EndWithLine(int status, const std::string& line) {
    std::fprintf(stderr, "orvandel: %s\n", line.c_str());
    std::fflush(nullptr);
    _exit(status);
}

void DieBySignal(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
}

}  // namespace orv
