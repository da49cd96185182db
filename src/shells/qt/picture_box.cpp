#include "shells/qt/picture_box.h"

#include <QPainter>

#include "base/failure.h"

namespace orv {

Surface PaintPictureBox(const QImage& picture, uint32_t background) {
    if (picture.isNull()) throw Failure("picture box without a picture");
    Surface box(picture.width(), picture.height());
    box.BltColorFill(InRect(0, 0, box.Width(), box.Height()), background);
    QImage view(reinterpret_cast<uchar*>(box.Pixels()), box.Width(), box.Height(),
                static_cast<qsizetype>(box.Width()) * 4, QImage::Format_RGB32);
    {
        QPainter painter(&view);
        painter.drawImage(0, 0, picture);
    }
    // Qt writes its pixels with an opaque top byte; ours is padding, kept 0.
    for (int y = 0; y < box.Height(); ++y) {
        uint32_t* row = box.Row(y);
        for (int x = 0; x < box.Width(); ++x) row[x] &= 0x00FFFFFFu;
    }
    return box;
}

Surface MakePicture1() {
    // Our own decoder, as on every platform; the tests hold it to Qt's.
    return MakeTitlePicture1();
}

}  // namespace orv
