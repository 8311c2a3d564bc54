#include <benchmark/benchmark.h>

#include <string>

#include "answer_reading.h"
#include "problem_generation.h"

namespace {

void BM_PoseProblem(benchmark::State& state) {
    temarik::RandomSource source;
    source.Seed(1);
    temarik::DrillState drill;
    for (auto _ : state) {
        PoseProblem(drill, source);
        drill.problemNo = 0;
        benchmark::DoNotOptimize(drill);
    }
}
BENCHMARK(BM_PoseProblem);

void BM_ReadLeadingNumberShort(benchmark::State& state) {
    const std::u16string text = u"-12";
    for (auto _ : state) benchmark::DoNotOptimize(temarik::ReadLeadingNumber(text));
}
BENCHMARK(BM_ReadLeadingNumberShort);

// 100,000 characters pasted: digits, blanks, or a digit run and an exponent
// that undo each other (50,000 of each).
void BM_ReadLeadingNumberPasted(benchmark::State& state) {
    const std::u16string digits = u"3." + std::u16string(100000 - 2, u'1');
    const std::u16string blanks(100000, u' ');
    const std::u16string exponent =
        u"4" + std::u16string(49997, u'0') + u"e-" + std::u16string(49990, u'0') + u"0000050000";
    const std::u16string& text = state.range(0) == 2 ? exponent : state.range(0) ? digits : blanks;
    for (auto _ : state) benchmark::DoNotOptimize(temarik::ReadLeadingNumber(text));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()) * 2);
}
BENCHMARK(BM_ReadLeadingNumberPasted)->Arg(1)->Arg(0)->Arg(2);

}  // namespace
