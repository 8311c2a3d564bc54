#pragma once

#include <cstdint>

namespace temarik {

inline constexpr std::int16_t opAdd = 1;  // row 1 plus row 2
inline constexpr std::int16_t opSub = 2;  // row 1 minus row 2

// The one record of the drill. The widths are those the drill has always
// used: the counter and the operation are 16-bit, and the coefficients mix
// single-precision and 16-bit storage although they only ever hold whole
// numbers from -10 to 9.
struct DrillState {
    std::int16_t problemNo = 0;
    std::int16_t op = 0;
    float a1 = 0;
    float b1 = 0;
    float a2 = 0;
    std::int16_t b2 = 0;
};

}  // namespace temarik
