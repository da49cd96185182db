#pragma once

#include <cstdint>

namespace orv {

// Nearest integer, ties to even (the default rounding mode). A NaN, an infinity
// or a result outside the field's range raises Failure.
int16_t Round16(double v);
int32_t Round32(double v);

// Checked signed 16-bit arithmetic: a result outside -32768..32767 raises Failure.
int16_t Add16(int a, int b);
int16_t Sub16(int a, int b);
int16_t Mul16(int a, int b);
int16_t Neg16(int a);
int16_t Check16(long long v);

// Checked signed 32-bit addition.
int32_t Add32(int64_t a, int64_t b);

}  // namespace orv
