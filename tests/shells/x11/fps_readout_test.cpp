#include "shells/x11/fps_readout.h"

#include <gtest/gtest.h>

#include <vector>

#include "shells/qt_text/qt_text_renderer.h"

namespace orv {
namespace {

using Lines = std::array<std::string, FpsReadout::kLines>;

class NoText : public TextRenderer {
public:
    int DrawText(Surface&, int x, int, std::string_view, const FontSpec&, uint32_t) override { return x; }
};

FrameProfile Parts(int64_t sim, int64_t draw, int64_t fade, int64_t copy, int64_t present, int tiles, int faded,
                   int copied) {
    return FrameProfile{sim, draw, copy, fade, present, tiles, faded, copied};
}

// One second of frames: the parts of those that finished, the pacing sleeps,
// then the presentations, the last of which ends the period.
struct Period {
    std::vector<FrameProfile> parts;
    int presented, sleptMs;
    Lines lines;
};

TEST(FpsReadout, AveragesTheFramesPartsOverEachPeriod) {
    const Period periods[] = {
        {{Parts(10'000, 400'000, 200'000, 150'000, 50'000, 100, 30, 30),
          Parts(30'000, 420'000, 200'000, 150'000, 50'000, 100, 38, 30)},
         2,
         400,
         {"FPS: 2.0", "Load: 60%", "sim  0.02 ms", "draw 0.41 ms", "fade 0.20 34%", "copy 0.15 30%", "put  0.05 ms"}},
        // Each width of a number; no tiles kept, so no shares.
        {{Parts(123'400'000, 12'340'000, 9'994'000, 9'996'000, 2'000'000'000, 0, 0, 0)},
         1,
         0,
         {"FPS: 1.0", "Load: 100%", "sim   123 ms", "draw 12.3 ms", "fade 9.99 --", "copy 10.0 --", "put  >999 ms"}},
        // Frames went out, but no parts came in: nothing of the last period stays.
        {{},
         4,
         1000,
         {"FPS: 4.0", "Load: 0%", "sim    -- ms", "draw   -- ms", "fade   -- --", "copy   -- --", "put    -- ms"}},
        // The fade in the copy's pass: its time is the copy's.
        {{Parts(0, 1'000'000, 0, 600'000, 0, 40, 40, 40), Parts(0, 3'000'000, 0, 500'000, 0, 40, 0, 40),
          Parts(0, 2'000'000, 0, 400'000, 0, 40, 0, 40)},
         3,
         500,
         {"FPS: 3.0", "Load: 50%", "sim  0.00 ms", "draw 2.00 ms", "fade  +cp 33%", "cp+f 0.50 100%",
          "put  0.00 ms"}},
        // Nothing lit: no fade at all.
        {{Parts(0, 1'000'000, 0, 0, 0, 40, 0, 0)},
         1,
         990,
         {"FPS: 1.0", "Load: 1%", "sim  0.00 ms", "draw 1.00 ms", "fade 0.00 0%", "copy 0.00 0%", "put  0.00 ms"}},
    };
    NoText text;
    FpsReadout readout(text);
    EXPECT_EQ(readout.Lines(), (Lines{"FPS: --", "Load: --", "sim    -- ms", "draw   -- ms", "fade   -- --",
                                      "copy   -- --", "put    -- ms"}));
    int64_t now = 5000;
    readout.FramePresented(now);
    for (const Period& p : periods) {
        const Lines before = readout.Lines();
        for (const FrameProfile& frame : p.parts) readout.FrameParts(frame);
        readout.Slept(p.sleptMs);
        for (int i = 1; i < p.presented; ++i) readout.FramePresented(now + i * 1000 / p.presented);
        // Until the period is over the box keeps the last one's averages.
        EXPECT_EQ(readout.Lines(), before) << p.lines[0];
        now += 1000;
        readout.FramePresented(now);
        EXPECT_EQ(readout.Lines(), p.lines) << p.lines[0];
    }
}

// Draws each line once more onto a wide scratch surface, to see where the
// real face's pixels end, unclipped.
class MeasuredText : public TextRenderer {
public:
    int DrawText(Surface& target, int x, int y, std::string_view text, const FontSpec& font, uint32_t rgb) override {
        m_scratch.BltColorFill(InRect(0, 0, m_scratch.Width(), m_scratch.Height()), 0);
        m_real.DrawText(m_scratch, x, y, text, font, rgb);
        for (int sy = 0; sy < m_scratch.Height(); ++sy)
            for (int sx = 0; sx < m_scratch.Width(); ++sx)
                if (m_scratch.Pixel(sx, sy) != 0) {
                    spareRight = std::min(spareRight, target.Width() - 1 - sx);
                    spareBottom = std::min(spareBottom, target.Height() - 1 - sy);
                    ++lit;
                }
        return m_real.DrawText(target, x, y, text, font, rgb);
    }
    int spareRight = 1 << 20, spareBottom = 1 << 20, lit = 0;

private:
    QtTextRenderer m_real;
    Surface m_scratch{400, 200};
};

TEST(FpsReadout, TheWidestLinesFitTheBoxInTheRealFace) {
    MeasuredText text;
    FpsReadout readout(text);
    EXPECT_GT(text.lit, 0);
    readout.FramePresented(0);
    readout.FrameParts(Parts(2'000'000'000, 2'000'000'000, 2'000'000'000, 2'000'000'000, 2'000'000'000, 10, 10, 10));
    for (int i = 1; i <= 9999; ++i) readout.FramePresented(i / 10);
    readout.FramePresented(1000);
    ASSERT_EQ(readout.Lines()[0], "FPS: 10000.0");
    EXPECT_EQ(readout.Lines()[5], "copy >999 100%");
    EXPECT_GE(text.spareRight, 1);
    EXPECT_GE(text.spareBottom, 1);
}

}  // namespace
}  // namespace orv
