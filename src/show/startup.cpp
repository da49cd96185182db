/*
 * Brings a show to the point where its frames can start, in two stages. LoadShow seeds the random
 * source and sets up the display; BeginShow then puts the window on top and has StartUp fill in
 * the starting state. LoadShow has to come first, because StartUp draws the view radius from the
 * seeded source.
 */
#include "display/api/colour.h"
#include "display/assets/textures.h"
#include "show/caption.h"
#include "show/cursor.h"
#include "show/main_loop.h"
#include "show/show_settings.h"

namespace orv {

void PrepareBackSurfaceText(Surface& back) {
    back.SetForeColor(kCaptionColour);
    back.SetFont(kCaptionFont);
}

void LoadShow(ShowState& show, uint32_t seed, const TitlePicture& title, TextRenderer* text, BandPool* bands) {
    show.random.Seed(seed);
    const Surface picture = title.Load();
    SetUpDisplay(show.display, show.host, picture, text, bands);
}

void BeginShow(ShowState& show) {
    Mouse_cu(show.host, 0);
    show.host.SetWindowTopmost();
    StartUp(show);
}

void StartUp(ShowState& show) {
    DisplayObjects& d = show.display;
    Camera& cam = show.camera;

    BuildGlowTexture(*d.GlowTexture);
    FreeAllSlotsAndFillKindSize(show.particles);
    ResetNextSlotAndPalette(show.particles);

    cam.ViewInterval = ViewIntervalSetting(show.settings);
    cam.ViewRadius = show.random.Next() * 4000.0f + 2000.0f;
    cam.ViewCountdown = cam.ViewInterval;
    show.launch.LaunchCountdown = 0;
    show.clock.ShowClock = 0;

    d.BackSurface->BltColorFill(InRect(0, 0, d.ScreenW, d.ScreenH), 0);

    // Black with the setting's alpha: a stored 4 gives 4 / 16 = 0.25.
    show.FadeColor = CreateColorRGBA(0, 0, 0, FadeAlphaSetting(show.settings));

    show.launch.LaunchBase = LaunchBaseSetting(show.settings);
    show.launch.LaunchSpan = Add16(show.launch.LaunchBase, 20);

    show.UseTexture = UseTextureSetting(show.settings);
    show.ShowTails = ShowTailsSetting(show.settings);
    show.ShowBursts = ShowBurstsSetting(show.settings);

    PrepareBackSurfaceText(*d.BackSurface);

    // Taken last, so that the time spent on the steps above lies before it.
    show.clock.LastFrameTick = show.host.GetTickCount();
}

}  // namespace orv
