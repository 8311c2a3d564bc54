#include "result_handing.h"

#include <algorithm>

#include "slip_practice.h"

namespace temarik {

namespace {

// Each kind once, in the order first named.
std::vector<std::u16string> KindNames(std::u16string_view kinds) {
    std::vector<std::u16string> names;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (kinds.substr(0, i).find(kinds[i]) != std::u16string_view::npos) continue;
        names.emplace_back(PracticeKindName(static_cast<PracticeKind>(kinds[i])));
    }
    return names;
}

}  // namespace

HandedResult HandResult(std::uint32_t number, std::u16string_view marks, std::u16string_view kinds,
                        const std::optional<FormTarget>& form) {
    FormResult result;
    result.sheetNumber = number;
    result.problems = static_cast<int>(marks.size());
    result.rightFirstTime = static_cast<int>(std::count(marks.begin(), marks.end(), u'o'));
    for (std::size_t i = 0; i < marks.size(); ++i)
        if (marks[i] != u'o') result.wrongPlaces.push_back(i);
    result.slips = KindNames(kinds);
    return {ResultLine(result), form ? FormAddress(*form, result) : u""};
}

std::u16string UnreadableFormNotice() {
    return u"アドレスの先生のフォームが読み取れませんでした。結果はコピーして先生にわたせます。";
}

}  // namespace temarik
