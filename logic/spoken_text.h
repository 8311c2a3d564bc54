#pragma once

#include <string>

#include "drill_state.h"

namespace temarik {

// The words a screen reader says for what the window shows in marks.
std::u16string OperatorReading(int op);     // たす or ひく
std::u16string VerdictReading(bool right);  // 正解 or 不正解

// The news of an event, spoken at once: the posed problem whole, or the
// verdict and where the learner goes on from it.
std::u16string ProblemAnnouncement(const DrillState& state);
std::u16string VerdictAnnouncement(bool right);

}  // namespace temarik
