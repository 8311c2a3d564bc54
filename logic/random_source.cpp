#include "random_source.h"

#include <chrono>

namespace temarik {

namespace {

template <typename Clock>
std::uint64_t NanosecondsOf() {
    const auto now = Clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

}  // namespace

// The time of day alone counts only milliseconds in a browser, where two
// runs started in the same millisecond would pose the same series; the
// steady clock beside it ticks far finer there.
void RandomSource::SeedFromClock() {
    const std::uint64_t wall = NanosecondsOf<std::chrono::system_clock>();
    const std::uint64_t steady = NanosecondsOf<std::chrono::steady_clock>();
    std::seed_seq sequence{static_cast<std::uint32_t>(wall), static_cast<std::uint32_t>(wall >> 32),
                           static_cast<std::uint32_t>(steady),
                           static_cast<std::uint32_t>(steady >> 32)};
    engine_.seed(sequence);
}

void RandomSource::Seed(std::uint64_t seed) {
    std::seed_seq sequence{static_cast<std::uint32_t>(seed),
                           static_cast<std::uint32_t>(seed >> 32)};
    engine_.seed(sequence);
}

float RandomSource::NextUniform() {
    constexpr float kScale = 1.0f / 16777216.0f;  // 2^-24
    return static_cast<float>(engine_() >> 8) * kScale;
}

}  // namespace temarik
