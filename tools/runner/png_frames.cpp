/*
 * Holds two outputs that run around each frame: one writes every K-th screen as a PNG, the other
 * adds a CSV row of the frame's times. The picture output stops for good at its first failed write
 * and keeps that path. The timer needs BeforeFrame to set the two start marks that AfterFrame
 * subtracts.
 */
#include "runner/png_frames.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "runner/png_writer.h"
#include "show/virtual_host.h"

namespace orv {

namespace {

long long Microseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

}  // namespace

PngFrames::PngFrames(std::string dir, int every) : m_dir(std::move(dir)), m_every(every) {
    std::error_code error;
    // create_directories also returns false for a directory that already exists, so is_directory
    // decides; the error_code overloads keep a failure from throwing.
    std::filesystem::create_directories(m_dir, error);
    m_ok = std::filesystem::is_directory(m_dir, error);
}

std::string PngFrames::FileName(int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", frame);
    return name;
}

void PngFrames::AfterFrame(const ShowState& show, int frame) {
    if (frame % m_every != 0 || !m_failed.empty()) return;
    const std::string path = (std::filesystem::path(m_dir) / FileName(frame)).string();
    const Surface& primary = *show.display.Primary;
    const auto* host = dynamic_cast<const VirtualHost*>(&show.host);
    const std::vector<uint32_t>* paged = host ? host->PagedScreen() : nullptr;
    // The copy below has no bounds check, so the pages' pixels are taken only when their count
    // equals the primary's width times height; otherwise the primary itself is written.
    if (!paged || paged->size() != static_cast<size_t>(primary.Width()) * primary.Height()) {
        if (!WritePng(primary, path)) m_failed = path;
        return;
    }
    if (m_paged.Width() != primary.Width() || m_paged.Height() != primary.Height())
        m_paged = Surface(primary.Width(), primary.Height());
    std::copy(paged->begin(), paged->end(), m_paged.Pixels());
    if (!WritePng(m_paged, path)) m_failed = path;
}

FrameTimer::FrameTimer(const std::string& path) : m_csv(path, kTimingHeader) {}

void FrameTimer::BeforeFrame(const ShowState&, int) {
    m_wallStart = Microseconds(CLOCK_MONOTONIC);
    m_cpuStart = Microseconds(CLOCK_PROCESS_CPUTIME_ID);
}

void FrameTimer::AfterFrame(const ShowState& show, int frame) {
    // The clocks are read in the reverse order of BeforeFrame, so the processor-time span lies
    // inside the wall-clock one.
    const long long cpu = Microseconds(CLOCK_PROCESS_CPUTIME_ID) - m_cpuStart;
    const long long wall = Microseconds(CLOCK_MONOTONIC) - m_wallStart;
    const FrameProfile p = show.profile ? *show.profile : FrameProfile{};
    std::fprintf(m_csv.Stream(), "%d,%lld,%lld,%.1f,%.1f,%.1f,%.1f,%.1f,%d,%d,%d\n", frame, wall, cpu,
                 p.simulationNs / 1e3, p.drawingNs / 1e3, p.copyNs / 1e3, p.fadeNs / 1e3, p.presentNs / 1e3, p.tiles,
                 p.fadedTiles, p.copiedTiles);
}

}  // namespace orv
