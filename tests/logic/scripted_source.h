#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "drill_state.h"
#include "random_source.h"

namespace temarik::testing {

// Yields a fixed list of uniform values and counts how many were taken.
class ScriptedSource final : public UniformSource {
public:
    explicit ScriptedSource(std::vector<float> values) : values_(std::move(values)) {}

    float NextUniform() override {
        if (taken_ >= values_.size()) throw std::out_of_range("script ran out of values");
        return values_[taken_++];
    }

    std::size_t taken() const { return taken_; }

private:
    std::vector<float> values_;
    std::size_t taken_ = 0;
};

// The uniform value that DrawWhole(20, -10) turns into c, and the one that
// DrawWhole(2, 1) turns into op.
inline float ValueForCoefficient(int c) { return (static_cast<float>(c) + 10.5f) / 20.0f; }
inline float ValueForOp(int op) { return (static_cast<float>(op) - 0.5f) / 2.0f; }

// The worked example: 3χ -ｙ minus -χ +4ｙ, whose answer is 4χ -5ｙ; then
// 2χ +3ｙ plus 5χ -7ｙ, whose answer is 7χ -4ｙ.
inline std::vector<float> TwoProblems() {
    return {ValueForOp(opSub),       ValueForCoefficient(3), ValueForCoefficient(-1),
            ValueForCoefficient(-1), ValueForCoefficient(4), ValueForOp(opAdd),
            ValueForCoefficient(2),  ValueForCoefficient(3), ValueForCoefficient(5),
            ValueForCoefficient(-7)};
}

}  // namespace temarik::testing
