/*
 * Appends the show's state to CSV files after each frame, live particles in one and the camera in
 * the other. The constructor opens the file and writes its header, so Ok() must be checked before
 * the first frame: AfterFrame uses the stream without a null test. Write errors surface only at
 * Close().
 */
#include "runner/frame_outputs.h"

#include <charconv>

namespace orv {

CsvFile::CsvFile(const std::string& path, const char* header) : m_file(std::fopen(path.c_str(), "wb")) {
    if (m_file) std::fprintf(m_file, "%s\n", header);
}

CsvFile::~CsvFile() { Close(); }

bool CsvFile::Close() {
    if (!m_file) return false;
    // Read before fclose, which ends the stream's life; fclose can still fail on its own while
    // flushing.
    const bool ok = std::ferror(m_file) == 0;
    const bool closed = std::fclose(m_file) == 0;
    // Makes the destructor's later Close() harmless.
    m_file = nullptr;
    return ok && closed;
}

TableWriter::TableWriter(const std::string& path) : m_csv(path, kTableHeader) {}

void TableWriter::AfterFrame(const ShowState& show, int frame) {
    const ParticleTable& t = show.particles;
    // 15 integers of at most 11 characters each, with their separators.
    char line[15 * 12 + 2];
    for (int slot = 0; slot < kUsableRows; ++slot) {
        if (t.SlotUsed[slot] != -1) continue;
        const Particle& p = t.rows[slot];
        const int cells[] = {frame, slot, p.X, p.Y,     p.Z,     p.VX,   p.VY,   p.VZ,
                             p.R,   p.G,  p.B, p.Alpha, p.Extra, p.Kind, p.Timer};
        char* out = line;
        for (int c : cells) {
            out = std::to_chars(out, line + sizeof line, c).ptr;
            *out++ = ',';
        }
        // Overwrites the comma after the last cell.
        out[-1] = '\n';
        std::fwrite(line, 1, static_cast<size_t>(out - line), m_csv.Stream());
    }
}

CameraWriter::CameraWriter(const std::string& path) : m_csv(path, kCameraHeader) {}

void CameraWriter::AfterFrame(const ShowState& show, int frame) {
    const Camera& c = show.camera;
    std::fprintf(m_csv.Stream(), "%d,%d,%.9g,%d,%.17g\n", frame, c.ViewAngle, static_cast<double>(c.ViewRadius),
                 c.ViewMotion, c.ViewCountdown);
}

}  // namespace orv
