// RegEx.Replace over a 10 MB page against its floor: a plain loop over PCRE2 with the same pattern
// that appends the text between matches and the two groups swapped, nothing else.
#include <benchmark/benchmark.h>

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <string>

#include "api/RegExApi.h"

namespace {

constexpr const char16_t* kPattern = u"(\\w+)@(\\w+)\\.com";

// About 10 MB of UTF-16: lines of words with an address in each.
const cws::UnicodeString& page() {
    static const cws::UnicodeString text = [] {
        std::u16string s;
        for (int i = 0; s.size() < 5'000'000; ++i)
            s += u"Write to user" + std::u16string(1, char16_t(u'a' + i % 26)) + u"@example.com about the page.\r\n";
        return cws::UnicodeString(std::u16string_view(s));
    }();
    return text;
}

void BM_Pcre2Loop(benchmark::State& state) {
    const cws::UnicodeString& input = page();
    const std::u16string_view text = input.view();
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code_16* code = pcre2_compile_16(reinterpret_cast<PCRE2_SPTR16>(kPattern), PCRE2_ZERO_TERMINATED, PCRE2_UTF,
                                           &error, &offset, nullptr);
    pcre2_jit_compile_16(code, PCRE2_JIT_COMPLETE);
    pcre2_match_data_16* data = pcre2_match_data_create_from_pattern_16(code, nullptr);
    for (auto _ : state) {
        cws::UnicodeString out;
        size_t at = 0;
        while (pcre2_match_16(code, reinterpret_cast<PCRE2_SPTR16>(text.data()), text.size(), at, PCRE2_NO_UTF_CHECK, data,
                              nullptr) > 0) {
            const PCRE2_SIZE* v = pcre2_get_ovector_pointer_16(data);
            out += text.substr(at, v[0] - at);
            out += text.substr(v[4], v[5] - v[4]);
            out += u" at ";
            out += text.substr(v[2], v[3] - v[2]);
            at = v[1] > v[0] ? v[1] : v[1] + 1;
        }
        out += text.substr(at);
        benchmark::DoNotOptimize(out);
    }
    pcre2_match_data_free_16(data);
    pcre2_code_free_16(code);
}
BENCHMARK(BM_Pcre2Loop)->Unit(benchmark::kMillisecond);

void BM_RegExApiReplace(benchmark::State& state) {
    plumet::TRegExApi regex;
    for (auto _ : state) benchmark::DoNotOptimize(regex.Replace(page(), kPattern, u"$2 at $1", false, false));
}
BENCHMARK(BM_RegExApiReplace)->Unit(benchmark::kMillisecond);

} // namespace
