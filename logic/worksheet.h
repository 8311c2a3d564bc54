#pragma once

#include <cstdint>
#include <vector>

#include "problem_generation.h"

namespace temarik {

// One problem of a printed sheet, as the drill poses it, with its answer.
struct SheetProblem {
    int op = 0;
    int a1 = 0, b1 = 0, a2 = 0, b2 = 0;

    int ResultX() const;
    int ResultY() const;
};

// How many problems a sheet holds: what fits an A4 page in two columns with
// room to write each answer.
inline constexpr int kMinSheetProblems = 1;
inline constexpr int kMaxSheetProblems = 20;

// The sheet of a number: its problems drawn by the drill's own rules from a
// random source seeded by that number, so a number always gives the same
// sheet for the same operations asked for. `problems` is brought into
// [kMinSheetProblems, kMaxSheetProblems].
std::vector<SheetProblem> MakeWorksheet(std::uint32_t sheetNumber, int problems,
                                        Operations ops = Operations::Both);

}  // namespace temarik
