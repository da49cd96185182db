#pragma once

// <windows.h> for the shell, without the macros that would rename names of
// the core's own: its DrawText, far and near, and its SRCCOPY (the same raster
// operation, 0x00CC0020, so GDI calls in namespace orv take the core's constant).
#include <windows.h>

#undef DrawText
#undef SRCCOPY
#undef far
#undef near
