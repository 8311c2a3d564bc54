#include "sheet_check.h"

#include <algorithm>

#include "joined_text.h"
#include "problem_text.h"

namespace temarik {

std::u16string ProgressQuery(const SheetProgress& progress) {
    return Joined({u"at=", NumberText(progress.at), u"&marks=", progress.marks});
}

std::optional<SheetProgress> ReadProgress(std::optional<std::u16string_view> marks,
                                          std::optional<double> at, int problems) {
    if (!marks || marks->size() > static_cast<std::size_t>(problems)) return std::nullopt;
    SheetProgress progress;
    for (const char16_t mark : *marks)
        if (mark != u'o' && mark != u'x') return std::nullopt;
    progress.marks = *marks;
    const int judged = static_cast<int>(progress.marks.size());
    const bool onLast = judged > 0 && at && *at == judged && progress.marks.back() == u'x';
    progress.at = onLast ? judged : judged + 1;
    return progress;
}

std::u16string SheetPlace(std::uint32_t number, int place, int problems) {
    return Joined({u"No.", NumberText(static_cast<int>(number)), u" (", NumberText(place), u")/",
                   NumberText(problems)});
}

std::u16string SheetResult(std::u16string_view marks) {
    const auto right = static_cast<int>(std::count(marks.begin(), marks.end(), u'o'));
    const auto all = static_cast<int>(marks.size());
    std::u16string result = Joined({NumberText(all), u" 問中 ", NumberText(right), u" 問 ○。",
                                    right == all ? u"全部できました。" : u"まちがえた問題："});
    bool first = true;
    for (int i = 0; i < all; ++i) {
        if (marks[static_cast<std::size_t>(i)] == u'o') continue;
        result.append(Joined({first ? u"(" : u" (", NumberText(i + 1), u")"}));
        first = false;
    }
    return result;
}

std::u16string UnreadableSheetNotice() {
    return u"アドレスのプリントの番号が読めません。ふつうの問題で練習します。";
}

}  // namespace temarik
