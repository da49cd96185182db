#include "shells/qt/picture_box.h"

#include <QPainter>

#include "base/failure.h"
#include "shells/qt/surface_image.h"

namespace orv {

Surface PaintPictureBox(const QImage& picture, uint32_t background) {
    if (picture.isNull()) throw Failure("picture box without a picture");
    Surface box(picture.width(), picture.height());
    box.BltColorFill(InRect(0, 0, box.Width(), box.Height()), background);
    QImage view = SurfaceImage(box);
    {
        QPainter painter(&view);
        painter.drawImage(0, 0, picture);
    }
    ClearPadding(box, view.rect());
    return box;
}

Surface MakePicture1() {
    // Our own decoder, as on every platform; the tests hold it to Qt's.
    return MakeTitlePicture1();
}

}  // namespace orv
