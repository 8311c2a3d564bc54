#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "form_link.h"
#include "problem_generation.h"

namespace temarik {

// A printed sheet as its code names it to the drill: the sheet and its
// count, the operations it holds, whether the drill gives help after a ×,
// and the teacher's form a result goes to, if any.
struct PrintedSheet {
    std::uint32_t number = 1;
    int problems = 12;
    Operations ops = Operations::Both;
    bool hints = true;
    std::optional<FormTarget> form;
};

// The address a sheet's printed code opens, in the drill's folder as the
// print page took it (an http: or https: address ending in "/"). What is
// the drill's own (both operations, help after a ×, no form) is left out,
// so that the code is no larger than it must be; the form goes last, as
// FormCode writes it:
//   https://school.example/temarik/?sheet=101&problems=12
//   https://school.example/temarik/?sheet=7&problems=20&ops=sub&hints=0&form=g6nx8.…
// Paper keeps these as printed, so the form of the address never changes.
// "" for a form that no link could give, which no sheet may carry.
std::u16string SheetAddress(std::u16string_view folder, const PrintedSheet& sheet);

}  // namespace temarik
