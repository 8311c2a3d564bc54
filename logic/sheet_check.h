#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sheet_choice.h"

namespace temarik {

// How far a learner has come in checking a printed sheet: the first verdict
// on each problem judged so far ('o' or 'x', problem (1) first), and the
// problem they are on, or go to next, counted from 1 (one past the last once
// the sheet is done). Once the sheet is done, the learner may do its wrong
// problems again: `redo` then holds the first verdict on each of those so
// far, in their order, and `at` is where that round is. Kept in the page's
// own address, so that a reload comes back to the same place.
struct SheetProgress {
    std::u16string marks;
    int at = 1;
    std::optional<std::u16string> redo = std::nullopt;
    // The kind of slip the help named at each first wrong answer, a
    // practice kind's letter each, for the result to name and practise.
    std::u16string slips = u"";

    bool operator==(const SheetProgress&) const = default;
};

// The progress as the address holds it: "at=4&marks=oox", and
// "at=7&marks=ooxoooxooxoo&redo=x" while the wrong ones are done again;
// "&slips=sm" follows once the help has named a slip.
std::u16string ProgressQuery(const SheetProgress& progress);

// The progress an address gives back for a sheet of `problems` problems.
// Marks that are not all 'o' and 'x', or more than the sheet has, are no
// progress (nullopt), as is a missing `marks`. The learner is on the last
// problem judged only while its mark is a × and `at` is still its place;
// otherwise on the next one. A `redo` is kept only for a sheet whose marks
// are all there, with no more marks than the sheet has wrong problems.
// `slips` are kept where each is a kind's letter and there are no more of
// them than first verdicts; otherwise none, which costs only their naming.
std::optional<SheetProgress> ReadProgress(std::optional<std::u16string_view> marks,
                                          std::optional<double> at, int problems,
                                          std::optional<std::u16string_view> redo = std::nullopt,
                                          std::optional<std::u16string_view> slips = std::nullopt);

// How many of a sheet's problems before place `index` (from 0) its marks
// give as wrong, and the place of its `k`th wrong one (from 0); the marks'
// size when there is none. Counted where they are needed: a list of places
// would cost the page's WebAssembly a vector of its own.
std::size_t WrongBefore(std::u16string_view marks, std::size_t index);
std::size_t WrongPlace(std::u16string_view marks, std::size_t k);

// The sheet and the problem's place on it, as the learner finds it on paper:
// "No.101 (4)/12".
std::u16string SheetPlace(std::uint32_t number, int place, int problems);

// The paper's result: "12 問中 9 問 ○。まちがえた問題：(3) (7) (10)".
std::u16string SheetResult(std::u16string_view marks);

// The round of the wrong problems done again: "やり直し 3 問中 2 問 ○。".
std::u16string RedoResult(std::u16string_view redo);

// The ways on once a sheet is done, each named for what it does.
std::u16string SheetEndChoices(bool someWrong);

// What the drill says when an address's progress cannot be read.
std::u16string UnreadableProgressNotice();

}  // namespace temarik
