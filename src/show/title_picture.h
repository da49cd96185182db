#pragma once

#include "display/api/surface.h"
#include "display/assets/picture_box.h"

namespace orv {

// The title picture seam. Duty: Load gives the title card as the show
// window's hidden picture box holds it: painted over the box's background, so
// that transparent pixels take that colour, as an XRGB surface whose padding
// bytes are 0. The show copies its top-left 256 x 256 pixels onto the picture
// texture once, when the display objects are made. Raises Failure when the
// picture cannot be read.
class TitlePicture {
public:
    virtual ~TitlePicture() = default;
    virtual Surface Load() const = 0;
};

// The title card compiled into the program, read by our own GIF decoder, so
// that every platform has the same pixels: the headless runner's and the
// Win32 shell's.
class EmbeddedTitlePicture : public TitlePicture {
public:
    Surface Load() const override { return MakeTitlePicture1(); }
};

// No picture at all: 256 x 256 black, for tests and headless runs without one.
class BlankTitlePicture : public TitlePicture {
public:
    Surface Load() const override { return Surface(256, 256); }
};

}  // namespace orv
