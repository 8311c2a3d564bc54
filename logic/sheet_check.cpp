#include "sheet_check.h"

#include <algorithm>

#include "joined_text.h"
#include "problem_text.h"
#include "slip_practice.h"

namespace temarik {

std::u16string ProgressQuery(const SheetProgress& progress) {
    return Joined({u"at=", NumberText(progress.at), u"&marks=", progress.marks,
                   progress.redo ? u"&redo=" : u"", progress.redo.value_or(u""),
                   progress.slips.empty() ? u"" : u"&slips=", progress.slips});
}

namespace {

bool AllMarks(std::u16string_view marks) {
    return std::all_of(marks.begin(), marks.end(),
                       [](char16_t mark) { return mark == u'o' || mark == u'x'; });
}

// Whether the learner is still on the problem of the last mark: it was a
// ×, and the place kept is still that problem's.
bool StillOn(std::u16string_view marks, std::optional<double> at, std::size_t lastPlace) {
    return !marks.empty() && marks.back() == u'x' && at &&
           *at == static_cast<double>(lastPlace + 1);
}

}  // namespace

std::optional<SheetProgress> ReadProgress(std::optional<std::u16string_view> marks,
                                          std::optional<double> at, int problems,
                                          std::optional<std::u16string_view> redo,
                                          std::optional<std::u16string_view> slips) {
    if (!marks || marks->size() > static_cast<std::size_t>(problems) || !AllMarks(*marks))
        return std::nullopt;
    SheetProgress progress;
    progress.marks = *marks;
    const std::size_t verdicts = marks->size() + (redo ? redo->size() : 0);
    if (slips && slips->size() <= verdicts && AreKindLetters(*slips)) progress.slips = *slips;
    const std::size_t judged = progress.marks.size();
    const bool onLast = judged > 0 && StillOn(progress.marks, at, judged - 1);
    progress.at = static_cast<int>(onLast ? judged : judged + 1);
    const std::size_t wrongs = WrongBefore(progress.marks, judged);
    const bool done = judged == static_cast<std::size_t>(problems);
    if (!redo || !done || redo->size() > wrongs || !AllMarks(*redo)) return progress;
    progress.redo = *redo;
    const std::size_t k = redo->size();
    const bool onLastRedo = k > 0 && StillOn(*redo, at, WrongPlace(progress.marks, k - 1));
    progress.at = static_cast<int>(WrongPlace(progress.marks, onLastRedo ? k - 1 : k) + 1);
    return progress;
}

std::size_t WrongBefore(std::u16string_view marks, std::size_t index) {
    std::size_t wrongs = 0;
    for (std::size_t i = 0; i < index && i < marks.size(); ++i) wrongs += marks[i] == u'x';
    return wrongs;
}

std::size_t WrongPlace(std::u16string_view marks, std::size_t k) {
    for (std::size_t i = 0; i < marks.size(); ++i)
        if (marks[i] == u'x' && k-- == 0) return i;
    return marks.size();
}

std::u16string SheetPlace(std::uint32_t number, int place, int problems) {
    return Joined({u"No.", NumberText(static_cast<int>(number)), u" (", NumberText(place), u")/",
                   NumberText(problems)});
}

std::u16string SheetResult(std::u16string_view marks) {
    const auto right = static_cast<int>(std::count(marks.begin(), marks.end(), u'o'));
    const auto all = static_cast<int>(marks.size());
    std::u16string result =
        Joined({NumberText(all), u"\u00a0問中 ", NumberText(right), u"\u00a0問 ○。",
                right == all ? u"全部できました。" : u"まちがえた問題："});
    bool first = true;
    for (int i = 0; i < all; ++i) {
        if (marks[static_cast<std::size_t>(i)] == u'o') continue;
        result.append(Joined({first ? u"(" : u" (", NumberText(i + 1), u")"}));
        first = false;
    }
    return result;
}

std::u16string RedoResult(std::u16string_view redo) {
    const auto right = static_cast<int>(std::count(redo.begin(), redo.end(), u'o'));
    return Joined({u"やり直し ", NumberText(static_cast<int>(redo.size())), u"\u00a0問中 ",
                   NumberText(right), u"\u00a0問 ○。"});
}

std::u16string SheetEndChoices(bool someWrong) {
    return someWrong ? u"「まちがえた問題をもう一度」で、まちがえた問題をやり直します。"
                       u"出題を押すと、プリントにない問題で練習を続けます。"
                     : u"出題を押すと、プリントにない問題で練習を続けます。";
}

std::u16string UnreadableProgressNotice() {
    return u"アドレスの答え合わせの進み具合が読み取れませんでした。(1) から始めます。";
}

}  // namespace temarik
