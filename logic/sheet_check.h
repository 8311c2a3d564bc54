#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sheet_choice.h"

namespace temarik {

// How far a learner has come in checking a printed sheet: the first verdict
// on each problem judged so far ('o' or 'x', problem (1) first), and the
// problem they are on, or go to next, counted from 1 (one past the last once
// the sheet is done). Kept in the page's own address, so that a reload comes
// back to the same place.
struct SheetProgress {
    std::u16string marks;
    int at = 1;

    bool operator==(const SheetProgress&) const = default;
};

// The progress as the address holds it: "at=4&marks=oox".
std::u16string ProgressQuery(const SheetProgress& progress);

// The progress an address gives back for a sheet of `problems` problems.
// Marks that are not all 'o' and 'x', or more than the sheet has, are no
// progress (nullopt), as is a missing `marks`. The learner is on the last
// problem judged only while its mark is a ×; otherwise on the next one.
std::optional<SheetProgress> ReadProgress(std::optional<std::u16string_view> marks,
                                          std::optional<double> at, int problems);

// The sheet and the problem's place on it, as the learner finds it on paper:
// "No.101 (4)/12".
std::u16string SheetPlace(std::uint32_t number, int place, int problems);

// The paper's result: "12 問中 9 問 ○。まちがえた問題：(3) (7) (10)".
std::u16string SheetResult(std::u16string_view marks);

// What the drill says when an address names a sheet it cannot read.
std::u16string UnreadableSheetNotice();

}  // namespace temarik
