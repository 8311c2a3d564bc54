#pragma once

#include <optional>
#include <string_view>

#include "drill_behaviour.h"
#include "query_text.h"

namespace temarik {

// The drill's address, read here alone: the page hands in its query's pairs
// as the browser reads them (query_text.h). Its parameters:
// - sheet, problems: the printed sheet to check, its number and count, as
//   the print page writes them into the sheet's code (sheet_address.h);
// - ops: "add" or "sub" for that operation alone;
// - hints: "0" for the plain ○/×;
// - form: the teacher's form a sheet's result may go to, as its code names
//   it (form_link.h);
// - at, marks, redo, slips: the sheet's progress, and practice, the run of
//   practice on a slip, as the drill keeps them (kProgressNames).
// Numbers and words are read as typed (typed_value.h); the rest as written.
struct DrillAddress {
    std::optional<SheetChoice> sheet;
    Operations ops = Operations::Both;
    // Its hints, its progress, its form and its run, and in words what the
    // drill could not take as written and does instead.
    DrillOptions options;
};

DrillAddress ReadDrillAddress(const QueryText& query);

// The names the drill's screen keeps its progress under (its `progress`:
// "at=4&marks=oox&practice=s.1.0"), blank-separated. After each event the
// page puts into its address those the progress holds and takes out those
// it no longer holds (a run that ended, a round done), everything else
// staying as it came, so that a reload comes back to where the learner is.
inline constexpr std::u16string_view kProgressNames = u"at marks redo slips practice";

}  // namespace temarik
