// The print page's rules: the sheet of a number, as a plain C function over
// a table of UTF-16 texts, in a WebAssembly module of its own so that the
// drill's stays as small as it was. The page's small wrapper (sheets.js)
// reads the table.
#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "problem_text.h"
#include "sheet_choice.h"
#include "worksheet.h"

namespace sheet {

using temarik::kMaxSheetProblems;

// One text as the page reads it: where its UTF-16 units start in memory
// and how many there are.
struct Text {
    const char16_t* units;
    std::uint32_t length;
};

// Each problem's texts in the order sheets.js names them.
constexpr std::size_t kTexts = 7;

// How many problems, then their texts.
struct PageSheet {
    std::uint32_t problems;
    std::array<Text, kMaxSheetProblems * kTexts> texts;
};

// The key's answer row is written as the rows are, by the same texts.
std::array<std::u16string, kTexts> TextsOf(const temarik::SheetProblem& p) {
    return {temarik::OperatorMark(p.op),    temarik::XCoefText(p.a1),
            temarik::YCoefText(p.b1),       temarik::XCoefText(p.a2),
            temarik::YCoefText(p.b2),       temarik::XCoefText(p.ResultX()),
            temarik::YCoefText(p.ResultY())};
}

// Stays as it is until the next sheet is asked for.
const PageSheet& SheetOf(std::uint32_t number, int problems, temarik::Operations ops) {
    static std::array<std::u16string, kMaxSheetProblems * kTexts> texts;
    static PageSheet sheet;
    const std::vector<temarik::SheetProblem> made = temarik::MakeWorksheet(number, problems, ops);
    sheet.problems = static_cast<std::uint32_t>(made.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
        const std::array<std::u16string, kTexts> row = TextsOf(made[i]);
        for (std::size_t t = 0; t < kTexts; ++t) {
            std::u16string& text = texts[i * kTexts + t];
            text = row[t];
            sheet.texts[i * kTexts + t] = {text.data(), static_cast<std::uint32_t>(text.size())};
        }
    }
    return sheet;
}

}  // namespace sheet

// The operations asked for as the number of the one operation (opAdd or
// opSub), 0 for either.
extern "C" {

EMSCRIPTEN_KEEPALIVE const sheet::PageSheet* temarik_sheet(std::uint32_t number, int problems,
                                                           int op) {
    return &sheet::SheetOf(number, problems, temarik::ChooseOperations(op));
}
}
