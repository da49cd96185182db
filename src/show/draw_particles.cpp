#include "show/draw_particles.h"

#include "display/api/device.h"
#include "render/sprites.h"

namespace orv {

void DrawParticles(ShowState& show, bool hold, std::function<void()> first) {
    const ProfilePart timed(show.profile, &FrameProfile::drawingNs);
    DisplayObjects& d = show.display;
    const Camera& cam = show.camera;
    const SpriteScene scene{*d.Device,          show.QuadVertices,
                            show.particles,     ViewTerms{cam.ViewCos, cam.ViewSin, cam.ViewShiftX, cam.ViewShiftZ},
                            d.ScreenW,          show.UseTexture,
                            d.GlowTexture.get()};
    // Thousands of small sprites, shared by the drawing threads only together.
    const BatchedDraws batch(*d.Device, hold, std::move(first));
    // Only exactly 1 selects the tails; any other value draws plain sprites.
    if (show.ShowTails == 1)
        NormalDraw(scene);
    else
        EasyDraw(scene);
}

}  // namespace orv
