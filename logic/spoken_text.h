#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "drill_state.h"

namespace temarik {

// The words a screen reader says for what the window shows in marks. Signs
// are words: a speech engine drops "-" or spells the character's name.
std::u16string OperatorReading(int op);     // たす or ひく
std::u16string VerdictReading(bool right);  // 正解 or 不正解

// A whole row: "3χ マイナス ｙ", "マイナス χ プラス 4ｙ". A coefficient of 1
// is not said, as it is not written.
std::u16string RowReading(int x, int y);

// The news of an event, spoken at once: the posed problem whole, or the
// verdict and where the learner goes on from it.
std::u16string ProblemAnnouncement(const DrillState& state);
std::u16string VerdictAnnouncement(bool right);

// A printed sheet posed in the drill is named as on paper ("No.101"): in the
// page's title, which a screen reader says as the page opens; before the
// sheet's first problem, whose news a learner who came in by the sheet's
// code hears first; and in the news of its end, with its result, after
// which the drill's own problems follow, or its wrong ones again.
std::u16string SheetTitle(std::uint32_t number);  // プリント No.101 の答え合わせ - Temarik
std::u16string SheetOpening(std::uint32_t number);  // プリント No.101 の答え合わせ。
std::u16string SheetEndAnnouncement(std::uint32_t number, std::u16string_view result,
                                    bool someWrong);
// Lines said as one: a screen reader speaks a text whole, and its news
// should not stop at a line's end (the help's typed answer, its worked step).
std::u16string SpokenLines(std::u16string_view text);

// A × on a sheet, where the learner may also go on.
std::u16string SheetWrongAnnouncement();

}  // namespace temarik
