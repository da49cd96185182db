#pragma once

#include <cstdint>

namespace orv {

class Surface;

enum : uint32_t { SRCCOPY = 0x00CC0020 };

// The GDI view of a surface's pixels. A surface hands out one with GetDC and
// takes it back with ReleaseDC; a picture box's persistent bitmap offers a
// read-only one for as long as the bitmap lives.
class DeviceContext {
public:
    // The device context of a persistent bitmap, as a picture box keeps it.
    static DeviceContext ForBitmap(const Surface& bitmap);

    bool Valid() const { return m_source != nullptr; }

private:
    friend class Surface;
    friend int BitBlt(DeviceContext& dest, int x, int y, int width, int height, const DeviceContext& src, int sx,
                      int sy, uint32_t rop);

    DeviceContext() = default;

    Surface* m_target = nullptr;        // null when the context cannot be drawn into
    const Surface* m_source = nullptr;  // null once released
};

// Copies width x height pixels from (sx, sy) of src to (x, y) of dest. Only
// SRCCOPY is offered. The copy is clipped to both bitmaps; pixels whose source
// lies outside src are left as they were. Returns nonzero on success, 0 when a
// context is not valid, dest cannot be drawn into, or the operation is unknown.
int BitBlt(DeviceContext& dest, int x, int y, int width, int height, const DeviceContext& src, int sx, int sy,
           uint32_t rop);

}  // namespace orv
