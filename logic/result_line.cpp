#include "result_line.h"

#include "joined_text.h"
#include "problem_text.h"

namespace temarik {

namespace {

std::u16string SlipsText(const FormResult& result, std::size_t kept) {
    std::u16string slips;
    for (std::size_t i = 0; i < kept; ++i) {
        if (i > 0) slips += u'、';
        slips += result.slips[i];
    }
    if (kept < result.slips.size()) slips += u"など";
    return slips;
}

}  // namespace

std::u16string WrongPlacesText(const FormResult& result, std::size_t kept) {
    std::u16string places;
    for (std::size_t i = 0; i < kept; ++i)
        places.append(
            Joined({u"(", NumberText(static_cast<int>(result.wrongPlaces[i] + 1)), u")"}));
    if (kept < result.wrongPlaces.size()) places += u"など";
    return places;
}

std::u16string ResultLineKeeping(const FormResult& result, std::size_t slipsKept,
                                 std::size_t placesKept) {
    std::u16string line =
        Joined({u"No.", NumberText(static_cast<int>(result.sheetNumber)), u" ",
                NumberText(result.problems), u"問中", NumberText(result.rightFirstTime), u"問○"});
    if (!result.wrongPlaces.empty())
        line.append(Joined({u" まちがえた問題", WrongPlacesText(result, placesKept)}));
    if (slipsKept > 0) line.append(Joined({u" つまずき：", SlipsText(result, slipsKept)}));
    return line;
}

std::u16string ResultLine(const FormResult& result) {
    return ResultLineKeeping(result, result.slips.size(), result.wrongPlaces.size());
}

}  // namespace temarik
