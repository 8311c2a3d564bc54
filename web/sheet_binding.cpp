// The print page's rules: the sheet of a number, the teacher's form read
// from its pasted link, and the address each sheet's code opens, as plain C
// functions over UTF-16 texts, in a WebAssembly module of its own so that
// the drill's stays as small as it was. The page's small wrapper (sheets.js)
// writes what it passes in and reads the texts back.
#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "form_link.h"
#include "problem_text.h"
#include "sheet_address.h"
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

// What the page passes in: it asks for room for so many UTF-16 units,
// writes them there and then calls the function that reads them.
std::u16string& Input() {
    static std::u16string input;
    return input;
}

Text TextOf(const std::u16string& text) {
    return {text.data(), static_cast<std::uint32_t>(text.size())};
}

// A pasted link as read: whether it is taken, the words for the teacher
// either way, and the form in short for the codes ("" when refused).
struct PageFormReading {
    std::uint32_t taken;
    Text words;
    Text code;
};

const PageFormReading& FormReadingOf(std::u16string_view pasted) {
    static std::u16string words, code;
    static PageFormReading reading;
    const temarik::FormLinkReading read = temarik::ReadFormLink(pasted);
    words = read.words;
    code = read.target ? temarik::FormCode(*read.target) : u"";
    reading = {read.target.has_value(), TextOf(words), TextOf(code)};
    return reading;
}

// The input holds the drill's folder, then the form's code (none for no
// form). A code the rules did not give is no address at all: "".
const Text& AddressOf(std::size_t folderLength, std::size_t codeLength,
                      temarik::PrintedSheet printed) {
    static std::u16string address;
    static Text text;
    const std::u16string_view input = Input();
    const std::u16string_view folder = input.substr(0, folderLength);
    const std::u16string_view code = input.substr(folder.size(), codeLength);
    address.clear();
    printed.form = temarik::ReadFormCode(code);
    if (code.empty() || printed.form) address = temarik::SheetAddress(folder, printed);
    text = TextOf(address);
    return text;
}

}  // namespace sheet

// The operations asked for as the number of the one operation (opAdd or
// opSub), 0 for either.
extern "C" {

EMSCRIPTEN_KEEPALIVE const sheet::PageSheet* temarik_sheet(std::uint32_t number, int problems,
                                                           int op) {
    return &sheet::SheetOf(number, problems, temarik::ChooseOperations(op));
}

EMSCRIPTEN_KEEPALIVE char16_t* temarik_input(std::uint32_t length) {
    sheet::Input().assign(length, u'\0');
    return sheet::Input().data();
}

EMSCRIPTEN_KEEPALIVE const sheet::PageFormReading* temarik_read_form(std::uint32_t length) {
    return &sheet::FormReadingOf(std::u16string_view(sheet::Input()).substr(0, length));
}

// hints is 0 for a drill that marks ○ or × alone.
EMSCRIPTEN_KEEPALIVE const sheet::Text* temarik_sheet_address(std::uint32_t folderLength,
                                                              std::uint32_t codeLength,
                                                              std::uint32_t number, int problems,
                                                              int op, int hints) {
    return &sheet::AddressOf(
        folderLength, codeLength,
        {number, problems, temarik::ChooseOperations(op), hints != 0, std::nullopt});
}
}
