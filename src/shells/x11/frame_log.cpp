#include "shells/x11/frame_log.h"

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "display/raster/band_pool.h"

namespace orv {

FrameLog::FrameLog(const char* path) {
    if (!path || !*path) return;
    // Not waiting for a reader: a FIFO without one fails the open at once.
    m_fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
    struct stat st{};
    if (m_fd >= 0 && fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode)) return;
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
    std::fprintf(stderr, "orvandel: ORVANDEL_FRAME_LOG '%s' is not a file that can be written; no frame log\n", path);
}

FrameLog::~FrameLog() {
    if (m_fd >= 0) close(m_fd);
}

void FrameLog::Note(const std::string& text) {
    if (m_fd < 0) return;
    const std::string line = "# " + text + "\n";
    if (write(m_fd, line.data(), line.size()) < 0) {
        close(m_fd);
        m_fd = -1;
    }
}

void FrameLog::FrameEnded(const ShowState& show) {
    if (m_fd < 0) return;
    // The settings as the show took them, once: what a host's panel set.
    if (++m_frame == 1)
        Note("settings launch_base=" + std::to_string(show.launch.LaunchBase) +
             " view_interval=" + std::to_string(static_cast<long>(show.camera.ViewInterval)) +
             " tails=" + std::to_string(show.ShowTails) + " bursts=" + std::to_string(show.ShowBursts) +
             " texture=" + std::to_string(show.UseTexture));
    if (m_fd < 0) return;
    // The frame loop's rule: one step, and one more for every further 200 ms.
    const FrameClock& clock = show.clock;
    const int steps = clock.StepTime > 200 ? (clock.StepTime + 199) / 200 : 1;
    const int threads = show.display.BackSurface ? show.display.BackSurface->Bands().Threads() : 1;
    char line[176];
    const int n = std::snprintf(line, sizeof line,
                                "frame=%ld tick=%d step_time=%d next_steps=%d show_clock=%d live=%d size=%dx%d "
                                "threads=%d\n",
                                m_frame, clock.LastFrameTick, clock.StepTime, steps, clock.ShowClock,
                                show.particles.LiveCount, show.display.ScreenW, show.display.ScreenH, threads);
    // One write a line, unbuffered: the process may end at any moment.
    if (n > 0 && write(m_fd, line, static_cast<size_t>(n)) < 0) {
        close(m_fd);
        m_fd = -1;
    }
}

}  // namespace orv
