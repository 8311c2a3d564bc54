#pragma once

#include <QString>

#include "drill_state.h"

struct Answer {
    QString x, y;
};

// The result coefficients of the posed problem as a learner types them,
// worked out here rather than by the code under test.
inline Answer RightAnswerTo(const temarik::DrillState& s) {
    const int sign = s.op == temarik::opAdd ? 1 : -1;
    return {QString::number(static_cast<int>(s.a1) + sign * static_cast<int>(s.a2)),
            QString::number(static_cast<int>(s.b1) + sign * s.b2)};
}
