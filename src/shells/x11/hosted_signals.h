#pragma once

namespace orv {

// The hosted saver's signals: SIGTERM, SIGINT and SIGHUP end the process at
// once with status 0, whichever thread they reach and whatever it is doing
// (a frame, a wait for the X server), so a host that stops the saver never
// waits. SIGCONT is counted for the resume clock. SIGPIPE is ignored, so a
// lost X connection shows as an error of the connection, which ends the
// saver with status 0, and not as a death by signal.
void InstallHostedSignals();

// SIGCONTs received since InstallHostedSignals.
unsigned ResumeCount();

}  // namespace orv
