#pragma once

#include "drill_state.h"
#include "random_source.h"

namespace temarik {

// floor(v * n) + k for the next uniform value v, formed in double precision;
// consumes exactly one value.
int DrawWhole(UniformSource& source, int n, int k);

// Which operations problems may have: either, as the drill draws them, or
// the one a teacher asked for.
enum class Operations : std::int16_t { Both = 0, AddOnly = opAdd, SubOnly = opSub };

// Counts the problem, draws the operation once, then draws the four
// coefficients together until none is zero and neither result coefficient is.
// With one operation asked for, the operation's value is still drawn and the
// asked one is posed instead: every other draw stays where it was, so each
// problem whose drawn operation was the asked one is the same problem.
void PoseProblem(DrillState& state, UniformSource& source, Operations ops = Operations::Both);

}  // namespace temarik
