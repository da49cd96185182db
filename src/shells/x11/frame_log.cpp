#include "shells/x11/frame_log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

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

// One write a line, unbuffered: the process may end at any moment. A log
// that cannot grow (a full disk, a file-size limit) ends with a line saying
// why; the show goes on.
void FrameLog::Write(const char* line, size_t size) {
    for (size_t done = 0; m_fd >= 0 && done < size;) {
        const ssize_t n = write(m_fd, line + done, size - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n == 0 || errno != EINTR) {
            const int error = n == 0 ? EIO : errno;
            close(m_fd);
            m_fd = -1;
            std::fprintf(stderr, "orvandel: the frame log cannot be written: %s; no more frame log\n",
                         std::strerror(error));
        }
    }
}

void FrameLog::Note(const std::string& text) {
    if (m_fd < 0) return;
    const std::string line = "# " + text + "\n";
    Write(line.data(), line.size());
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
    if (n > 0) Write(line, std::min(static_cast<size_t>(n), sizeof line - 1));
}

}  // namespace orv
