#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "display/api/device.h"
#include "display/api/surface.h"

namespace orv {

enum : uint32_t { DDSD_CAPS = 0x1, DDSD_HEIGHT = 0x2, DDSD_WIDTH = 0x4, DDSD_TEXTURESTAGE = 0x100000 };
enum : uint32_t {
    DDSCAPS_OFFSCREENPLAIN = 0x40,
    DDSCAPS_PRIMARYSURFACE = 0x200,
    DDSCAPS_TEXTURE = 0x1000,
    DDSCAPS_3DDEVICE = 0x2000,
};
enum : int { DDSCL_NORMAL = 0x8, DDSCL_MULTITHREADED = 0x400 };
enum : int { DDBLTFAST_DONOTWAIT = 32 };

// The one surface-description record, reused for every creation and mode query.
struct SurfaceDesc {
    uint32_t flags = 0;
    uint32_t caps = 0;
    uint32_t textureStage = 0;
    int width = 0;
    int height = 0;
};

// What the display reports as its current mode.
class DisplayModeSource {
public:
    virtual ~DisplayModeSource() = default;
    virtual int DisplayWidth() const = 0;
    virtual int DisplayHeight() const = 0;
};

// The DirectDraw-like root of the display objects.
class DirectDraw {
public:
    explicit DirectDraw(DisplayModeSource& display) : m_display(display) {}

    void SetCooperativeLevel(int flags);
    // Every surface made from here on draws its text with this renderer.
    void SetTextRenderer(TextRenderer* renderer) { m_textRenderer = renderer; }
    // Every surface made from here on shares its large draws and copies
    // among these threads.
    void SetBands(BandPool* bands) { m_bands = bands; }
    std::unique_ptr<Surface> CreateSurface(const SurfaceDesc& desc);
    void GetDisplayMode(SurfaceDesc& desc) const;
    // The no-argument restore called just before the program ends; the display
    // mode is never changed, so there is nothing to put back.
    void RestoreDisplayMode() {}

private:
    DisplayModeSource& m_display;
    TextRenderer* m_textRenderer = nullptr;
    BandPool* m_bands = nullptr;
    bool m_cooperative = false;
};

class Direct3D {
public:
    // Only the hardware device name is known; anything else is refused.
    std::unique_ptr<Device> CreateDevice(std::string_view guid, Surface& target);
};

}  // namespace orv
