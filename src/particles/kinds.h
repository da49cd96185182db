#pragma once

namespace orv {

// The particle kinds the show spawns, as stored in the Kind column. Any other
// code is only moved by the update and never freed.
enum KindCode : int {
    kPlainShell = 1,
    kTrailingShell = 2,  // drops a small spark every step
    kTwoStageShell = 3,  // releases a bursting spark on its first step
    kLargeFlash = 7,     // centre flash of the large bursts
    kMediumFlash = 8,    // centre flash of SmallFire
    kSmallFlash = 9,     // of a split spark, and of glitter
    kFadingSpark = 11,
    kBurstingSpark = 12,   // ends in a SmallFire
    kSplittingSpark = 13,  // ends in a split into two small sparks
    kColourChangingSpark = 14,
    kSmallSpark = 15,
    kGlitteringSpark = 16,  // sheds glitter
    kGlitter = 17,
};

}  // namespace orv
