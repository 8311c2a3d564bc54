#pragma once

#include "drill_state.h"
#include "random_source.h"

namespace temarik {

// floor(v * n) + k for the next uniform value v, formed in double precision;
// consumes exactly one value.
int DrawWhole(UniformSource& source, int n, int k);

// Counts the problem, draws the operation once, then draws the four
// coefficients together until none is zero and neither result coefficient is.
void PoseProblem(DrillState& state, UniformSource& source);

}  // namespace temarik
