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

// Both factors, 0..255.
struct BlendFactors {
    uint32_t source, destination;
};

struct BlendRule {
    // Blending off: the source replaces what was there.
    BlendFactor source = BlendFactor::One;
    BlendFactor destination = BlendFactor::Zero;
    AlphaFrom alpha = AlphaFrom::Opaque;

    // The factors for a polygon of diffuse alpha diffuseAlpha; every draw
    // asks, so they are worked out inline.
    BlendFactors FactorsFor(uint32_t diffuseAlpha) const {
        const uint32_t a = Alpha(diffuseAlpha);
        return {Weigh(source, a), Weigh(destination, a)};
    }
    uint32_t SourceFactor(uint32_t diffuseAlpha) const { return FactorsFor(diffuseAlpha).source; }
    uint32_t DestinationFactor(uint32_t diffuseAlpha) const { return FactorsFor(diffuseAlpha).destination; }
    // The old pixel is kept whole, and a span only adds.
    bool Adds() const { return destination == BlendFactor::One; }

    uint32_t Alpha(uint32_t diffuseAlpha) const {
        switch (alpha) {
            case AlphaFrom::Opaque:
                return 255;
            case AlphaFrom::Diffuse:
                return diffuseAlpha;
            case AlphaFrom::DiffuseSquared:
                break;
        }
        return diffuseAlpha * diffuseAlpha / 255;
    }
    static uint32_t Weigh(BlendFactor factor, uint32_t alpha) {
        switch (factor) {
            case BlendFactor::Zero:
                return 0;
            case BlendFactor::One:
                break;
            case BlendFactor::SourceAlpha:
                return alpha;
            case BlendFactor::InverseSourceAlpha:
                return 255 - alpha;
        }
        return 255;
    }
};

}  // namespace orv
