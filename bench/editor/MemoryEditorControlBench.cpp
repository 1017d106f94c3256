// Editing a large page in the in-memory control: line edits in order and scattered, typing, and
// the page set whole. Each edit should cost what it changes, not the size of the page.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "editor/MemoryEditorControl.h"

using plumet::TMemoryEditorControl;

namespace {

cws::UnicodeString pageOf(int64_t lines) {
    cws::UnicodeString text;
    for (int64_t i = 0; i < lines; ++i) text.append(u"a line of ordinary length, some forty units\r\n");
    return text;
}

} // namespace

static void BM_SetPage(benchmark::State& state) {
    const cws::UnicodeString page = pageOf(state.range(0));
    for (auto _ : state) {
        TMemoryEditorControl control;
        control.SetText(page);
        benchmark::DoNotOptimize(control.LineCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SetPage)->Arg(100000)->Unit(benchmark::kMillisecond);

// Every line replaced, top to bottom, as a macro rewriting a page does.
static void BM_PutEveryLine(benchmark::State& state) {
    TMemoryEditorControl control;
    control.SetText(pageOf(state.range(0)));
    const cws::UnicodeString replacement(u"a rewritten line");
    for (auto _ : state)
        for (int32_t line = 0; line < control.LineCount(); ++line) control.PutLine(line, replacement);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PutEveryLine)->Arg(100000)->Unit(benchmark::kMillisecond);

// Lines put, added and deleted at random places.
static void BM_ScatteredLineEdits(benchmark::State& state) {
    TMemoryEditorControl control;
    control.SetText(pageOf(state.range(0)));
    std::mt19937 random(7);
    const cws::UnicodeString text(u"x\r\ny");
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            const int32_t line = int32_t(random() % uint32_t(control.LineCount()));
            if (i % 3 == 0) control.PutLine(line, text);
            else if (i % 3 == 1) control.DeleteLine(line);
            else control.PutLine(line, u"short");
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ScatteredLineEdits)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Characters typed in the middle of a large page.
static void BM_TypeInTheMiddle(benchmark::State& state) {
    TMemoryEditorControl control;
    control.SetText(pageOf(state.range(0)));
    control.SetCaretXY({5, int32_t(state.range(0) / 2)});
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) control.ExecuteCommand(plumet::ecChar, u'z', {});
        for (int i = 0; i < 1000; ++i) control.ExecuteCommand(plumet::ecDeleteLastChar, 0, {});
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_TypeInTheMiddle)->Arg(1000000)->Unit(benchmark::kMillisecond);
