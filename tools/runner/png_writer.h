#pragma once

#include <string>

#include "display/api/surface.h"

namespace orv {

// Writes the surface as an 8-bit RGB PNG. The file depends on the pixels
// alone: a fixed compression level and resolution, no text, no time stamp, so
// the same picture gives the same bytes on every run. False when the file
// cannot be written.
bool WritePng(const Surface& surface, const std::string& path);

}  // namespace orv
