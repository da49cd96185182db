#pragma once

namespace orv {

// With ORVANDEL_FRAME_COUNT_FILE naming a file of at least 8 bytes, its first
// 8 count the frames a show presented, for bench/present to measure the show
// from outside; without it, nothing is counted.
void CountPresentedFrame();

}  // namespace orv
