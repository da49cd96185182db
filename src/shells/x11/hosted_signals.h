#pragma once

namespace orv {

// The hosted saver's signals: SIGTERM, SIGINT and SIGHUP end the process at
// once by that signal, as their default action would, whichever thread they
// reach and whatever it is doing (a frame, a wait for the X server), so a
// host that stops the saver never waits and sees the end it asked for. They
// are caught rather than left at their default so that one its starter
// ignored (a background job's SIGINT, nohup's SIGHUP) still ends it. SIGCONT
// is counted for the resume clock. SIGPIPE is ignored, so a lost X connection
// shows as an error of the connection, which ends the saver with status 0,
// and not as a death by signal.
void InstallHostedSignals();

// SIGCONTs received since InstallHostedSignals.
unsigned ResumeCount();

}  // namespace orv
