// Highlighting a large page: 100k lines of mixed Markdown (headings, lists, links, fences, inline
// HTML) and of PukiWiki text, whole; and the lines a one-character edit highlights again.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "highlighters/MarkdownHighlighter.h"
#include "highlighters/PageHighlighter.h"
#include "highlighters/PukiWikiHighlighter.h"

using namespace plumet;

namespace {

// A multiple of both block sizes: 10000 whole Markdown blocks of 10 lines, or 12500 PukiWiki
// blocks of 8.
constexpr size_t kLines = 100000;

class TVectorLines final : public TPageLines {
public:
    std::vector<std::u16string> Lines;
    size_t LineCount() const override { return Lines.size(); }
    // The view points into Lines, so it holds only until that line is changed or the vector
    // reallocates. The buffer parameter is not needed because the text is already stored.
    std::u16string_view Line(size_t index, std::u16string&) const override { return Lines[index]; }
};

// The block closes its code fence and its HTML comment before it ends, so neither runs on into the
// next repetition.
TVectorLines markdownPage() {
    static const char16_t* const kBlock[] = {
        u"## A heading with `code` and a [[Link]]",
        u"Some text with *emphasis*, __strong__, ~~gone~~ and &amp; entities &#1234; here.",
        u"- a list item pointing to https://example.com/path?q=1 (see there)",
        u"1. numbered <span class=\"note\" title='x'>inline html</span> text",
        u"> a quotation that goes on for a while, as quotations do",
        u"```js",
        u"const x = '<not html>'; // code",
        u"```",
        u"<!-- a comment",
        u"that ends here --> and text after it, quite a long line of ordinary prose.",
    };
    TVectorLines page;
    for (size_t i = 0; i < kLines; ++i) page.Lines.emplace_back(kBlock[i % std::size(kBlock)]);
    return page;
}

TVectorLines pukiWikiPage() {
    static const char16_t* const kBlock[] = {
        u"*A heading [[Link]]",
        u"Some text with ''emphasis'' and %%deleted%% and %%%underlined%%% parts.",
        u"-- a list item pointing to https://example.com/path?q=1",
        u"> a quotation that goes on for a while",
        u" preformatted text, kept as it is",
        u"// a comment line",
        u":term|definition with [[Another Page]] in it",
        u"Ordinary prose, quite a long line of it, with nothing special at all in it.",
    };
    TVectorLines page;
    for (size_t i = 0; i < kLines; ++i) page.Lines.emplace_back(kBlock[i % std::size(kBlock)]);
    return page;
}

// The page is built by the caller, outside the timed loop. One TPageHighlighter serves all
// iterations, so passes after the first start from an object that has already highlighted this
// page.
template <class Highlighter>
void highlightWholePage(benchmark::State& state, const TVectorLines& page) {
    Highlighter h;
    TPageHighlighter highlighter(h);
    for (auto _ : state) {
        highlighter.HighlightAll(page);
        // Reading the last line's tokens makes the result of the whole pass observable to the
        // benchmark.
        benchmark::DoNotOptimize(highlighter.Tokens(kLines - 1).size());
    }
    // kLines is the work of one iteration; this flag multiplies it by the iteration count before
    // dividing by time.
    state.counters["lines/s"] = benchmark::Counter(double(kLines), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_MarkdownPage(benchmark::State& state) { highlightWholePage<TMarkdownHighlighter>(state, markdownPage()); }
void BM_PukiWikiPage(benchmark::State& state) { highlightWholePage<TPukiWikiHighlighter>(state, pukiWikiPage()); }

void BM_MarkdownOneCharacterEdit(benchmark::State& state) {
    TVectorLines page = markdownPage();
    TMarkdownHighlighter h;
    TPageHighlighter highlighter(h);
    // The whole page must be highlighted once first, so that LinesChanged has earlier results to
    // update.
    highlighter.HighlightAll(page);
    // 50001 % 10 is 1, so this is the emphasis line, outside the fence and the comment of its
    // block.
    const std::u16string original = page.Lines[50001];
    size_t touched = 0;
    bool edited = false;
    for (auto _ : state) {
        // Switching between the two texts makes every iteration a real change and keeps the line
        // from growing.
        edited = !edited;
        page.Lines[50001] = edited ? original + u"x" : original;
        // One old line gives way to one new line at 50001. The page must already hold the new text
        // when this is called.
        touched = highlighter.LinesChanged(page, 50001, 1, 1);
    }
    state.counters["lines touched"] = double(touched);
}

} // namespace

BENCHMARK(BM_MarkdownPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PukiWikiPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkdownOneCharacterEdit)->Unit(benchmark::kMicrosecond);
