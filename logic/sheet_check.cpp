#include "sheet_check.h"

#include <algorithm>

namespace temarik {

namespace {

std::u16string Decimal(long n) {
    const std::string ascii = std::to_string(n);
    return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace

std::u16string ProgressQuery(const SheetProgress& progress) {
    return u"at=" + Decimal(progress.at) + u"&marks=" +
           std::u16string(progress.marks.begin(), progress.marks.end());
}

std::optional<SheetProgress> ReadProgress(std::optional<std::u16string_view> marks,
                                          std::optional<double> at, int problems) {
    if (!marks || marks->size() > static_cast<std::size_t>(problems)) return std::nullopt;
    SheetProgress progress;
    for (const char16_t mark : *marks) {
        if (mark != u'o' && mark != u'x') return std::nullopt;
        progress.marks += static_cast<char>(mark);
    }
    const int judged = static_cast<int>(progress.marks.size());
    const bool onLast = judged > 0 && at && *at == judged && progress.marks.back() == 'x';
    progress.at = onLast ? judged : judged + 1;
    return progress;
}

std::u16string SheetPlace(std::uint32_t number, int place, int problems) {
    return u"No." + Decimal(number) + u" (" + Decimal(place) + u")/" + Decimal(problems);
}

std::u16string SheetResult(const std::string& marks) {
    const long right = std::count(marks.begin(), marks.end(), 'o');
    std::u16string result =
        Decimal(static_cast<long>(marks.size())) + u" 問中 " + Decimal(right) + u" 問 ○。";
    if (right == static_cast<long>(marks.size())) return result + u"全部できました。";
    result += u"まちがえた問題：";
    for (std::size_t i = 0; i < marks.size(); ++i)
        if (marks[i] != 'o') result += u"(" + Decimal(static_cast<long>(i + 1)) + u") ";
    result.pop_back();
    return result;
}

std::u16string UnreadableSheetNotice() {
    return u"アドレスのプリントの番号が読めません。ふつうの問題で練習します。";
}

}  // namespace temarik
