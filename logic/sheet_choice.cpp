#include "sheet_choice.h"

#include <algorithm>
#include <cmath>

#include "drill_state.h"

namespace temarik {

namespace {

// A fraction is no whole number, as "2.5" is none on the print page, and
// neither is NaN; an infinity is one too large to write out, which the print
// page brings down to its largest.
bool IsWhole(std::optional<double> value) { return value && std::trunc(*value) == *value; }

}  // namespace

std::optional<SheetChoice> ChooseSheet(std::optional<double> number,
                                       std::optional<double> problems) {
    if (!IsWhole(number)) return std::nullopt;
    SheetChoice sheet;
    sheet.number = static_cast<std::uint32_t>(
        std::clamp(*number, double{kFirstSheetNumber}, double{kLastSheetNumber}));
    if (IsWhole(problems)) {
        sheet.problems = static_cast<int>(
            std::clamp(*problems, double{kMinSheetProblems}, double{kMaxSheetProblems}));
    }
    return sheet;
}

Operations ChooseOperations(std::optional<double> op) {
    if (op == opAdd) return Operations::AddOnly;
    if (op == opSub) return Operations::SubOnly;
    return Operations::Both;
}

}  // namespace temarik
