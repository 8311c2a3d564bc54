#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "worksheet.h"

namespace temarik {

// The numbers the print page gives its sheets, and the count of problems it
// makes when none is asked for: a sheet's code can only name one of these.
inline constexpr std::uint32_t kFirstSheetNumber = 1;
inline constexpr std::uint32_t kLastSheetNumber = 99999;
inline constexpr int kUsualSheetProblems = 12;

// A printed sheet the drill is to pose, problem by problem.
struct SheetChoice {
    std::uint32_t number = kFirstSheetNumber;
    int problems = kUsualSheetProblems;

    bool operator==(const SheetChoice&) const = default;
};

// The sheet an address names, from the numbers read from it, brought into
// range as the print page brings its own settings, so that a mistyped
// address still gives a sheet the page could have printed: a number below
// or above the range becomes its nearest end, and a count that is missing
// or not a whole number becomes kUsualSheetProblems. Without a whole sheet
// number there is no sheet (nullopt): the print page would have chosen a
// sheet of its own there, and the drill's own is its random problems.
std::optional<SheetChoice> ChooseSheet(std::optional<double> number,
                                       std::optional<double> problems);

// What the drill says of the sheet an address names when it could not take
// it as written, and what it does instead; "" when it took it as it stands.
// Each is nullopt where the address does not have it at all, and NaN where
// it is not a whole number.
std::u16string SheetAddressNotice(std::optional<double> number, std::optional<double> problems);

// The operations an address asks for (ops=add or ops=sub), as the number of
// that operation, opAdd or opSub, which the faces read it as: any other
// number, or none, is the drill's own choice of either.
Operations ChooseOperations(std::optional<double> op);

}  // namespace temarik
