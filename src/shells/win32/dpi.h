#pragma once

#include "shells/win32/windows_api.h"

namespace orv {

// Makes the process per-monitor DPI aware (version 2 where the system has it),
// so that its windows measure in device pixels; before any window is made.
void BecomeDpiAware();

// The dots per inch of the monitor a window is on (96 when unknown).
int DpiOf(HWND window);

}  // namespace orv
