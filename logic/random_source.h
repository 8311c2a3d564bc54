#pragma once

#include <cstdint>
#include <random>

namespace temarik {

// Anything that yields uniform values v with 0 <= v < 1. The drill draws
// from a RandomSource; tests hand in a scripted sequence instead.
class UniformSource {
public:
    virtual ~UniformSource() = default;
    virtual float NextUniform() = 0;
};

class RandomSource final : public UniformSource {
public:
    // Seeds from the clock at its full resolution, so two runs started in the
    // same second still pose different series.
    void SeedFromClock();
    void Seed(std::uint64_t seed);

    // 24 random bits scaled by 2^-24: exactly representable in a float, so
    // the value can never round up to 1.
    float NextUniform() override;

private:
    std::mt19937 engine_;
};

}  // namespace temarik
