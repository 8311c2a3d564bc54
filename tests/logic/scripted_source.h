#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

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

}  // namespace temarik::testing
