/*
 * Measures how fast Pascal source text is turned into tokens. The source is generated once and
 * registered in a source list before timing starts, and the rules and the string unifier are also
 * shared by all iterations. Each iteration makes its own message list and tokenizer, enters the
 * same file and discards tokens until none are left.
 */
#include <benchmark/benchmark.h>

#include "script/base/cwsErrors.h"
#include "script/compiler/cwsPascalTokenizer.h"
#include "script/util/cwsStringUnifier.h"

using namespace cws;

namespace {

// About 1 MB of macro text in the style users write: routines, loops, strings and comments.
UnicodeString generatedSource() {
    UnicodeString s;
    // The number i goes into the comment and the function name, so each block brings one new
    // identifier while the rest repeats.
    for (int i = 0; s.length() < 1'000'000; ++i) {
        std::string block =
            "// routine " + std::to_string(i) + "\n"
            "function Compute" + std::to_string(i) + "(const aText: String; aCount: Integer): Integer;\n"
            "var i, total: Integer;\n"
            "begin\n"
            "  total := $FF + 1_000;\n"
            "  for i := 1 to aCount do begin\n"
            "    if (i mod 3 = 0) and (aText <> 'skip it''s') then\n"
            "      total += i * 2 { a brace comment }\n"
            "    else\n"
            "      total := total - Length(aText) + Round(3.25e2);\n"
            "  end;\n"
            "  Result := total;\n"
            "end;\n\n";
        s += UnicodeString::fromUtf8(block);
    }
    return s;
}

} // namespace

static void BM_TokenizeOneMegabyte(benchmark::State& state) {
    TScriptSourceList sources;
    TSourceFile* file = sources.AddSource(kMainModuleName, generatedSource(), TSourceKind::skMain);
    TPascalTokenizerStateRules rules;
    TStringUnifier unifier;
    int64_t tokens = 0;
    for (auto _ : state) {
        TcwsCompileMessageList messages;
        auto tokenizer = rules.CreateTokenizer(&messages, &unifier);
        tokenizer->EnterSource(file);
        while (tokenizer->MoreTokens()) {
            tokenizer->Discard();
            ++tokens;
        }
    }
    // The generated text is plain ASCII, so its length in characters equals its size in UTF-8
    // bytes.
    state.SetBytesProcessed(state.iterations() * int64_t(file->SourceCode.length()));
    // The count runs on over all iterations, and kIsRate divides it by the elapsed time.
    state.counters["tokens/s"] = benchmark::Counter(double(tokens), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TokenizeOneMegabyte)->Unit(benchmark::kMillisecond);
