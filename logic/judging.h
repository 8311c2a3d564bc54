#pragma once

#include "drill_state.h"

namespace temarik {

// Whether x and y are exactly the χ and ｙ coefficients of the result of the
// posed problem. There is no tolerance and no partial credit.
bool IsCorrect(const DrillState& state, double x, double y);

}  // namespace temarik
