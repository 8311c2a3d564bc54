#include "judging.h"

namespace temarik {

bool IsCorrect(const DrillState& state, double x, double y) {
    const double a1 = state.a1, b1 = state.b1, a2 = state.a2, b2 = state.b2;
    if (state.op == opAdd) return x == a1 + a2 && y == b1 + b2;
    if (state.op == opSub) return x == a1 - a2 && y == b1 - b2;
    return false;
}

}  // namespace temarik
