#pragma once

namespace orv {

// Runs the options dialog until it ends; returns the program's exit status.
int RunOptionsDialog();

}  // namespace orv
