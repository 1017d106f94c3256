/*
 * Measures basic Variant operations: writing and reading integers, copying a string value and
 * turning a float into text. The integer benchmarks cycle through 64 cells by masking the index.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "script/util/cwsVariant.h"

using cws::Variant;

static void BM_VariantIntWrite(benchmark::State& state) {
    std::vector<Variant> cells(64);
    int64_t i = 0;
    for (auto _ : state) {
        cells[size_t(i & 63)].setInt64(i);
        ++i;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_VariantIntWrite);

static void BM_VariantIntRead(benchmark::State& state) {
    std::vector<Variant> cells(64, Variant(int64_t(3)));
    int64_t sum = 0, i = 0;
    for (auto _ : state) {
        const Variant& c = cells[size_t(i++ & 63)];
        // Takes the payload directly when the tag says Int64, and goes through the conversion
        // otherwise.
        sum += c.tag() == cws::varInt64 ? c.int64Payload() : c.toInt64();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_VariantIntRead);

static void BM_VariantStringCopy(benchmark::State& state) {
    Variant source(u"a string shared by reference");
    Variant target;
    for (auto _ : state) {
        // From the second iteration on, the assignment also has to replace the string that target
        // already holds.
        target = source;
        benchmark::DoNotOptimize(target);
    }
}
BENCHMARK(BM_VariantStringCopy);

static void BM_VariantFloatToText(benchmark::State& state) {
    // One third has no finite decimal form, so the conversion has many digits to deal with.
    Variant v(1.0 / 3);
    for (auto _ : state) benchmark::DoNotOptimize(v.toText());
}
BENCHMARK(BM_VariantFloatToText);
