#pragma once

#include <QImage>
#include <QRect>

#include "display/api/surface.h"

namespace orv {

// A surface's pixels seen as a QImage, without a copy: the surface's XRGB
// words are Qt's RGB32 layout. Painting on the image paints on the surface;
// the image must not outlive it.
QImage SurfaceImage(Surface& surface);
// The same, read-only.
QImage SurfaceImage(const Surface& surface);

// Qt writes its pixels with an opaque top byte; ours is padding, kept 0. Sets
// it to 0 again within area (clipped to the surface).
void ClearPadding(Surface& surface, const QRect& area);

}  // namespace orv
