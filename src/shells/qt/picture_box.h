#pragma once

#include <QImage>
#include <cstdint>

#include "display/api/surface.h"
#include "display/assets/picture_box.h"
#include "show/title_picture.h"

namespace orv {

// A hidden picture box's persistent bitmap: the box sizes itself to the
// picture and paints it over its background, so that transparent pixels come
// out in the background colour.
Surface PaintPictureBox(const QImage& picture, uint32_t background = kPictureBoxBackground);

// The show window's Picture1: the title card compiled into the program
// (":/orvandel/title.gif"), 256 x 256. Raises Failure when it cannot be read.
Surface MakePicture1();

// The title picture seam through Qt's image readers: MakePicture1.
class QtTitlePicture : public TitlePicture {
public:
    Surface Load() const override { return MakePicture1(); }
};

}  // namespace orv
