#include "sheet_choice.h"

#include <algorithm>
#include <cmath>

#include "drill_state.h"
#include "joined_text.h"
#include "problem_text.h"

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

std::u16string SheetAddressNotice(std::optional<double> number, std::optional<double> problems) {
    if (!number) return u"";
    if (!IsWhole(number))
        return u"アドレスのプリントの番号が読み取れませんでした。プリントの答え合わせは、プリントの"
               u" "
               u"QR コードから開き直してください。今はプリントにない問題で練習します。";
    const std::optional<SheetChoice> sheet = ChooseSheet(number, problems);
    std::u16string notice;
    if (*number != sheet->number)
        notice = Joined({u"プリントの番号は ", NumberText(static_cast<int>(kFirstSheetNumber)),
                         u"\u00a0から ", NumberText(static_cast<int>(kLastSheetNumber)),
                         u"\u00a0までです。No.", NumberText(static_cast<int>(sheet->number)),
                         u" の答え合わせをします。"});
    if (problems && !IsWhole(problems))
        return Joined({notice, u"アドレスの問題の数が読み取れませんでした。",
                       NumberText(sheet->problems), u" 問で答え合わせをします。"});
    if (problems && *problems != sheet->problems)
        return Joined({notice, u"問題の数は ", NumberText(kMinSheetProblems), u"\u00a0から ",
                       NumberText(kMaxSheetProblems), u"\u00a0までです。",
                       NumberText(sheet->problems), u" 問で答え合わせをします。"});
    return notice;
}

Operations ChooseOperations(std::optional<double> op) {
    if (op == opAdd) return Operations::AddOnly;
    if (op == opSub) return Operations::SubOnly;
    return Operations::Both;
}

}  // namespace temarik
