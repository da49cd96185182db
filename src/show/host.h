#pragma once

#include <cstdint>
#include <cstdlib>

#include "display/api/direct_draw.h"

namespace orv {

class Surface;

// The host seam: what the show needs from the system it runs on, besides
// settings, text and the title picture. A shell implements every duty below
// and nothing of the show; the headless runner and tests use VirtualHost.
//
//  clock         GetTickCount: a 32-bit millisecond counter, treated as
//                signed; it wraps, and the show copes with the wrap.
//  pacing        PaceFrame: the pause that ends every frame and lets the rest
//                of the system run (the desktop shells sleep kFramePauseMs).
//                BeginPause: the pause starts now, before the frame's last
//                work that touches no window event (the picture going up):
//                PaceFrame then sleeps only what is left of it; false where
//                the host cannot count the pause so, and it lasts whole.
//                Sleep: a plain wait, used while the display mode differs.
//  dispatch      DispatchMessages: runs the handlers of all pending window
//                events; a handler may end the program from inside this call.
//  cursor        ShowCursor: steps a cursor display counter by +1 (show) or
//                -1 and returns the new value; the cursor is visible while the
//                counter is 0 or more.
//  window        SetWindowTopmost, HideWindow: the show's window above every
//                other, and out of sight before the failure handler ends.
//  display mode  DisplayWidth, DisplayHeight (DisplayModeSource): the size
//                in pixels the primary surface is made at and the show polls.
//  present       Present: puts the primary surface on the screen; called
//                once per frame, after the copy of the back surface onto the
//                primary surface and the afterimage fade. It may hand the
//                picture over and go on, and it may give the primary surface
//                other memory to draw into next (a page the window system
//                reads, see ScreenPages), whose tiles then tell what it holds;
//                the show never reads the primary surface back.
//  end           EndProgram: ends the whole process with a status.
class Host : public DisplayModeSource {
public:
    ~Host() override = default;

    virtual int32_t GetTickCount() = 0;
    virtual void PaceFrame() = 0;
    virtual bool BeginPause() { return false; }
    virtual void Sleep(int milliseconds) = 0;
    virtual void DispatchMessages() = 0;
    virtual int ShowCursor(bool show) = 0;
    virtual void SetWindowTopmost() = 0;
    virtual void HideWindow() = 0;
    virtual void Present(Surface& primary) = 0;

    // Ends the whole process with this status; never returns.
    [[noreturn]] void EndProgram(int status) {
        DoEndProgram(status);
        std::abort();  // an implementation that returns is a programming error
    }

protected:
    // Ends the process, or leaves by throwing; must not return.
    virtual void DoEndProgram(int status) = 0;
};

// What a host that must not end its process (a web page, the headless
// runner, a test) throws from DoEndProgram, so that its caller sees the end.
// Deliberately not a std::exception: the show's failure handler must let it
// through.
struct ProgramEnded {
    int status;
};

// The pause at the end of every frame on a real display: it gives the rest of
// the desktop its turn and sets the pace of a show that draws fast.
inline constexpr int kFramePauseMs = 10;

}  // namespace orv
