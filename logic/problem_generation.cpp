#include "problem_generation.h"

#include <cmath>
#include <limits>

namespace temarik {

namespace {

struct Coefficients {
    int a1, b1, a2, b2;
};

bool IsAcceptable(int op, const Coefficients& c) {
    if (c.a1 == 0 || c.b1 == 0 || c.a2 == 0 || c.b2 == 0) return false;
    if (op == opSub) return c.a1 != c.a2 && c.b1 != c.b2;
    return c.a1 != -c.a2 && c.b1 != -c.b2;
}

Coefficients DrawCoefficients(UniformSource& source) {
    Coefficients c{};
    c.a1 = DrawWhole(source, 20, -10);
    c.b1 = DrawWhole(source, 20, -10);
    c.a2 = DrawWhole(source, 20, -10);
    c.b2 = DrawWhole(source, 20, -10);
    return c;
}

}  // namespace

int DrawWhole(UniformSource& source, int n, int k) {
    const double v = source.NextUniform();
    return static_cast<int>(std::floor(v * n)) + k;
}

void PoseProblem(DrillState& state, UniformSource& source, Operations ops) {
    // The counter is 16-bit: past the last number it can hold, every further
    // problem keeps that number rather than wrapping to a negative heading.
    if (state.problemNo < std::numeric_limits<std::int16_t>::max()) ++state.problemNo;

    const int drawn = DrawWhole(source, 2, 1);
    state.op = static_cast<std::int16_t>(ops == Operations::Both ? drawn : static_cast<int>(ops));

    Coefficients c = DrawCoefficients(source);
    while (!IsAcceptable(state.op, c)) c = DrawCoefficients(source);

    state.a1 = static_cast<float>(c.a1);
    state.b1 = static_cast<float>(c.b1);
    state.a2 = static_cast<float>(c.a2);
    state.b2 = static_cast<std::int16_t>(c.b2);
}

}  // namespace temarik
