#pragma once

namespace orv {

// Before the QGuiApplication of a shell that takes text and nothing else from
// Qt (the hosted X11 saver, the Wayland shell): Qt's offscreen platform, which
// makes no window and never talks to a display server, so neither the
// session's window system nor a missing Qt platform plugin moves the show off
// the window or surfaces the shell drew on itself. Qt's warnings about the
// environment stay out of the host's log; its errors go there.
void StartQtForText();

}  // namespace orv
