#include "runner/png_writer.h"

#include <QImage>
#include <QImageWriter>
#include <QString>

#include "shells/qt/surface_image.h"

namespace orv {

namespace {

// Qt turns the quality into zlib level (100 - quality) * 9 / 91: 6 here,
// zlib's usual balance of size and speed.
constexpr int kPngQuality = 30;
// 72 dots per inch, the PNG default most viewers assume.
constexpr int kDotsPerMeter = 2835;

}  // namespace

bool WritePng(const Surface& surface, const std::string& path) {
    // The padding byte is not written.
    QImage image = SurfaceImage(surface).convertToFormat(QImage::Format_RGB888);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    QImageWriter writer(QString::fromStdString(path), "png");
    writer.setQuality(kPngQuality);
    return writer.write(image);
}

}  // namespace orv
