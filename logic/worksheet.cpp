#include "worksheet.h"

#include <algorithm>

#include "drill_state.h"
#include "random_source.h"

namespace temarik {

int SheetProblem::ResultX() const { return op == opAdd ? a1 + a2 : a1 - a2; }
int SheetProblem::ResultY() const { return op == opAdd ? b1 + b2 : b1 - b2; }

std::vector<SheetProblem> MakeWorksheet(std::uint32_t sheetNumber, int problems, Operations ops) {
    RandomSource source;
    source.Seed(sheetNumber);
    DrillState state;
    std::vector<SheetProblem> sheet(
        static_cast<std::size_t>(std::clamp(problems, kMinSheetProblems, kMaxSheetProblems)));
    for (SheetProblem& problem : sheet) {
        PoseProblem(state, source, ops);
        problem = {state.op, static_cast<int>(state.a1), static_cast<int>(state.b1),
                   static_cast<int>(state.a2), state.b2};
    }
    return sheet;
}

}  // namespace temarik
