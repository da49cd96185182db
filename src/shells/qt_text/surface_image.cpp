/*
 * Wraps a surface's 32-bit pixels in a QImage without copying, so an image is valid only while
 * those pixels stay in place, and clears the top byte of the pixels in a rectangle.
 */
#include "shells/qt_text/surface_image.h"

namespace orv {

QImage SurfaceImage(Surface& surface) {
    return QImage(reinterpret_cast<uchar*>(surface.Pixels()), surface.Width(), surface.Height(),
                  static_cast<qsizetype>(surface.Width()) * 4, QImage::Format_RGB32);
}

QImage SurfaceImage(const Surface& surface) {
    return QImage(reinterpret_cast<const uchar*>(surface.Pixels()), surface.Width(), surface.Height(),
                  static_cast<qsizetype>(surface.Width()) * 4, QImage::Format_RGB32);
}

void ClearPadding(Surface& surface, const QRect& area) {
    const QRect clipped = area.intersected(QRect(0, 0, surface.Width(), surface.Height()));
    // QRect's right and bottom are inclusive, and an empty intersection puts them before left and
    // top, so no pixel is touched.
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        uint32_t* row = surface.Row(y);
        for (int x = clipped.left(); x <= clipped.right(); ++x) row[x] &= 0x00FFFFFFu;
    }
}

}  // namespace orv
