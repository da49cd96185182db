#pragma once

#include <cstdio>
#include <string>

#include "show/show_state.h"

namespace orv {

// Something the runner does after every frame, once RunFrame has returned,
// and if it likes just before the frame.
class FrameOutput {
public:
    virtual ~FrameOutput() = default;
    virtual void BeforeFrame(const ShowState& /*show*/, int /*frame*/) {}
    virtual void AfterFrame(const ShowState& show, int frame) = 0;
};

// A CSV file written through one buffered stream; closed (and so flushed) when
// the writer goes, whatever ended the run.
class CsvFile {
public:
    // Nothing opened when the file cannot be created; see Ok().
    CsvFile(const std::string& path, const char* header);
    ~CsvFile();
    CsvFile(const CsvFile&) = delete;
    CsvFile& operator=(const CsvFile&) = delete;

    bool Ok() const { return m_file != nullptr; }
    std::FILE* Stream() { return m_file; }
    // Flushes and closes; false when anything written was lost.
    bool Close();

private:
    std::FILE* m_file = nullptr;
};

// frame,slot,X,Y,Z,VX,VY,VZ,R,G,B,Alpha,Extra,Kind,Timer: one row per live
// slot (SlotUsed -1), in ascending slot order.
class TableWriter : public FrameOutput {
public:
    explicit TableWriter(const std::string& path);
    bool Ok() const { return m_csv.Ok(); }
    bool Close() { return m_csv.Close(); }
    void AfterFrame(const ShowState& show, int frame) override;

private:
    CsvFile m_csv;
};

// frame,ViewAngle,ViewRadius,ViewMotion,ViewCountdown: ViewRadius as %.9g of
// its single-precision value, ViewCountdown as %.17g, so both read back exactly.
class CameraWriter : public FrameOutput {
public:
    explicit CameraWriter(const std::string& path);
    bool Ok() const { return m_csv.Ok(); }
    bool Close() { return m_csv.Close(); }
    void AfterFrame(const ShowState& show, int frame) override;

private:
    CsvFile m_csv;
};

inline constexpr const char* kTableHeader = "frame,slot,X,Y,Z,VX,VY,VZ,R,G,B,Alpha,Extra,Kind,Timer";
inline constexpr const char* kCameraHeader = "frame,ViewAngle,ViewRadius,ViewMotion,ViewCountdown";

}  // namespace orv
