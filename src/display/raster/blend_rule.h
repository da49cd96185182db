#pragma once

#include <cstdint>

namespace orv {

// How a polygon's colour meets the pixels under it (the pixel rule is in
// span_constants.h): the source and destination factors, each taken from the
// polygon's alpha, which in turn comes from its diffuse alpha. The device
// that draws answers it for its state, and a pass that does the same
// arithmetic by other means asks it, so the rule is written once.
enum class BlendFactor : uint8_t { Zero, One, SourceAlpha, InverseSourceAlpha };
// A texture has no alpha channel and an empty stage reads as opaque, so the
// alpha is 255, the diffuse alpha d, or d x d (the diffuse alpha modulated
// by itself).
enum class AlphaFrom : uint8_t { Opaque, Diffuse, DiffuseSquared };

struct BlendRule {
    // Blending off: the source replaces what was there.
    BlendFactor source = BlendFactor::One;
    BlendFactor destination = BlendFactor::Zero;
    AlphaFrom alpha = AlphaFrom::Opaque;

    // The factors, 0..255, for a polygon of diffuse alpha diffuseAlpha.
    uint32_t SourceFactor(uint32_t diffuseAlpha) const { return Weigh(source, Alpha(diffuseAlpha)); }
    uint32_t DestinationFactor(uint32_t diffuseAlpha) const { return Weigh(destination, Alpha(diffuseAlpha)); }
    // The old pixel is kept whole, and a span only adds.
    bool Adds() const { return destination == BlendFactor::One; }

    uint32_t Alpha(uint32_t diffuseAlpha) const;
    static uint32_t Weigh(BlendFactor factor, uint32_t alpha);
};

}  // namespace orv
