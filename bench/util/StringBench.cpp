/*
 * Measures copying a string and building one by repeated appends, a character or a short piece at
 * a time.
 */
#include <benchmark/benchmark.h>

#include "script/util/cwsUnicodeString.h"

using cws::UnicodeString;

static void BM_StringCopy(benchmark::State& state) {
    UnicodeString s(u"a string of moderate length, shared by reference");
    for (auto _ : state) {
        UnicodeString copy = s;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_StringCopy);

static void BM_StringAppendChar(benchmark::State& state) {
    for (auto _ : state) {
        // Each iteration starts from an empty string, so the cost of growing the storage is part
        // of the result.
        UnicodeString s;
        for (int64_t i = 0; i < state.range(0); ++i) s.append(u'x');
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Two lengths a hundredfold apart show whether the cost per append stays level as the string
// grows.
BENCHMARK(BM_StringAppendChar)->Arg(1000)->Arg(100000);

static void BM_StringAppendPiece(benchmark::State& state) {
    for (auto _ : state) {
        UnicodeString s;
        for (int64_t i = 0; i < state.range(0); ++i) s += u"piece ";
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StringAppendPiece)->Arg(1000)->Arg(100000);
