#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace temarik {

// A sheet's result as the learner finished it.
struct FormResult {
    std::uint32_t sheetNumber = 0;
    int rightFirstTime = 0;
    int problems = 0;
    // The wrong problems, from 0, as WrongPlaces gives them.
    std::vector<std::size_t> wrongPlaces;
    // The slips the help named, in plain words: 「ひき算の符号」.
    std::vector<std::u16string> slips;
};

// The result in one line, as it is copied and as it fills 「けっか」:
// "No.101 12問中9問○ まちがえた問題(3)(7)(10) つまずき：ひき算の符号、符号が反対".
std::u16string ResultLine(const FormResult& result);

// The same line with only the first `slipsKept` slips and `placesKept`
// wrong places, each list shortened to 「など」, for an address that must
// stay within its length.
std::u16string ResultLineKeeping(const FormResult& result, std::size_t slipsKept,
                                 std::size_t placesKept);

// The first `kept` wrong places as the line writes them: "(3)(7)など".
std::u16string WrongPlacesText(const FormResult& result, std::size_t kept);

}  // namespace temarik
