/*
 * Derives blend weights in 0..255 from a diffuse alpha: Alpha chooses the alpha to work with, and
 * Weigh applies a factor to it. Alphas must not exceed 255, or the inverse factor wraps below
 * zero.
 */
#include "display/raster/blend_rule.h"

namespace orv {

uint32_t BlendRule::Alpha(uint32_t diffuseAlpha) const {
    switch (alpha) {
        case AlphaFrom::Opaque:
            return 255;
        case AlphaFrom::Diffuse:
            return diffuseAlpha;
        case AlphaFrom::DiffuseSquared:
            break;
    }
    // Squared and scaled back to 0..255, rounding down: 128 gives 16384 / 255 = 64.
    return diffuseAlpha * diffuseAlpha / 255;
}

uint32_t BlendRule::Weigh(BlendFactor factor, uint32_t alpha) {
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

}  // namespace orv
