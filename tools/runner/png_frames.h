#pragma once

#include <string>

#include "display/api/surface.h"
#include "runner/frame_outputs.h"

namespace orv {

// DIR/frame-NNNNNN.png of what the screen shows after every K-th frame: the
// primary surface, which holds the latest copy of the back surface, or where
// the virtual host's pages go up (VirtualHost::UsePages) what they gave its
// screen. (The show's surfaces are only read: in a page the screen surface
// writes into, another picture would spoil the next frame's.)
class PngFrames : public FrameOutput {
public:
    PngFrames(std::string dir, int every);
    // Makes the directory if it is missing; false when it cannot be made.
    bool Ok() const { return m_ok; }
    void AfterFrame(const ShowState& show, int frame) override;
    // The first picture that could not be written, empty while all were; the
    // pictures after it are not attempted.
    const std::string& Failed() const { return m_failed; }

    // "frame-000042.png" for frame 42.
    static std::string FileName(int frame);

private:
    std::string m_dir;
    int m_every;
    bool m_ok;
    std::string m_failed;
    Surface m_paged{1, 1};  // the pages' screen, for the writer
};

// frame,wall_us,cpu_us: how long each frame took in wall-clock time and in
// processor time of the whole process (every drawing thread included), from
// just before the frame to just after it; then, when the show measures its
// frame's parts, their wall-clock time and the tile counts (FrameProfile).
class FrameTimer : public FrameOutput {
public:
    explicit FrameTimer(const std::string& path);
    bool Ok() const { return m_csv.Ok(); }
    bool Close() { return m_csv.Close(); }
    void BeforeFrame(const ShowState& show, int frame) override;
    void AfterFrame(const ShowState& show, int frame) override;

private:
    CsvFile m_csv;
    long long m_wallStart = 0, m_cpuStart = 0;
};

inline constexpr const char* kTimingHeader =
    "frame,wall_us,cpu_us,simulation_us,drawing_us,copy_us,fade_us,present_us,tiles,faded_tiles,copied_tiles";

}  // namespace orv
