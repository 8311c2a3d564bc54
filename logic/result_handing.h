#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "form_link.h"

namespace temarik {

// A printed sheet's result, once it is done, as the learner hands it on:
// one line to copy or share (for a class's chat, a comment, a card), and,
// where the sheet's code carried the teacher's form, the address that opens
// that form with the result filled in. The learner sends the form; the
// drill sends nothing itself.
struct HandedResult {
    std::u16string line;
    std::u16string formAddress;  // "" without a form
};

// The result of the sheet `number` from its marks ('o' or 'x' per problem)
// and the kinds of slip the help named on it (PracticeKind letters, in the
// order named, repeats allowed).
HandedResult HandResult(std::uint32_t number, std::u16string_view marks, std::u16string_view kinds,
                        const std::optional<FormTarget>& form);

// What the drill says when an address's form cannot be read.
std::u16string UnreadableFormNotice();

}  // namespace temarik
