#pragma once

// Which pixel loops draw, chosen from the blend rule when it changes.

#include "display/raster/blend_rule.h"
#include "display/raster/polygon_walk.h"

namespace orv {

// The pixel loops: AVX2 (eight pixels at a time), SSE2 (four, the x86-64
// baseline) or the plain reference loops that the tests hold the others to.
enum class RasterPath { Avx2, Sse2, Reference };

bool ProcessorHasAvx2();
// The fastest path this processor offers: AVX2 where it has it, else SSE2.
RasterPath BestRasterPath();
// "AVX2", "SSE2" or "reference", for logs and benchmark labels.
const char* RasterPathName(RasterPath path);

struct SpanChoice {
    RasterPath path;  // the loops walk draws with, which may fall short of the path asked for
    PolygonWalk walk;
};

// The polygon walk for drawing on a target of targetWidth pixels with blend,
// textured or not, on the path asked for. AVX2 falls back to SSE2 where the
// processor lacks it and on targets under 8 pixels wide, whose rows cannot
// hold an AVX2 span's last group.
SpanChoice ChooseSpan(RasterPath path, const BlendRule& blend, bool textured, int targetWidth);

}  // namespace orv
