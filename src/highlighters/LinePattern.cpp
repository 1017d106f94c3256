// Compiles patterns with PCRE2 and runs them on a line, either anchored at one position or
// searching from its start. The outcome goes into a TPatternMatch, which each run may overwrite,
// so positions must be read before the next test. The code unit width has to be defined before
// pcre2.h is included, because it selects the 16-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 16
#include "highlighters/LinePattern.h"

#include <cstdio>
#include <cstdlib>

#include <pcre2.h>

#include "script/util/cwsUnicode.h"

namespace plumet {

namespace {

// Enough for every pattern of the notations.
constexpr uint32_t kMaxGroups = 8;

} // namespace

bool IsWellFormedUtf16(std::u16string_view text) { return cws::firstIllFormedUtf16(text) == std::u16string_view::npos; }

struct TPatternMatch::Data {
    // One pair more than the groups, because pair 0 holds the whole match.
    pcre2_match_data_16* Block = pcre2_match_data_create_16(kMaxGroups + 1, nullptr);
    ~Data() { pcre2_match_data_free_16(Block); }
};

TPatternMatch::TPatternMatch() : data_(std::make_unique<Data>()) {
    if (!data_->Block) std::abort();
}
TPatternMatch::~TPatternMatch() = default;

// For a group that took no part in the match this is PCRE2_UNSET, while Length gives 0, so check
// the length before using the start.
size_t TPatternMatch::Start(int group) const { return pcre2_get_ovector_pointer_16(data_->Block)[2 * group]; }

size_t TPatternMatch::Length(int group) const {
    const PCRE2_SIZE* v = pcre2_get_ovector_pointer_16(data_->Block);
    if (v[2 * group] == PCRE2_UNSET) return 0;
    return v[2 * group + 1] - v[2 * group];
}

struct TLinePattern::Code {
    pcre2_code_16* Compiled = nullptr;
    ~Code() { pcre2_code_free_16(Compiled); }
};

TLinePattern::TLinePattern(std::u16string_view pattern) : code_(std::make_unique<Code>()) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_->Compiled = pcre2_compile_16(reinterpret_cast<PCRE2_SPTR16>(pattern.data()), pattern.size(), PCRE2_UTF,
                                       &error, &offset, nullptr);
    if (!code_->Compiled) {
        std::fprintf(stderr, "highlighter pattern does not compile (error %d at %zu)\n", error, size_t(offset));
        std::abort();
    }
    // Without a JIT the interpreter serves just the same.
    (void)pcre2_jit_compile_16(code_->Compiled, PCRE2_JIT_COMPLETE);
}

TLinePattern::~TLinePattern() = default;

bool TLinePattern::run(const TLineSubject& line, size_t start, unsigned options, TPatternMatch& match) const {
    if (start > line.Text.size()) return false;
    if (line.WellFormed) {
        // Without PCRE2's own check, a start between the halves of a surrogate pair would be
        // undefined behaviour. With a pair at units 0 and 1, start 1 is refused and start 2 is
        // allowed.
        if (start > 0 && start < line.Text.size() && cws::isLowSurrogate(line.Text[start])) return false;
        options |= PCRE2_NO_UTF_CHECK;
    }
    // The whole line is passed with an offset, so lookbehind can still see what precedes start. A
    // result of 0 means that the block had too few pairs, and it too counts as no match.
    const int rc = pcre2_match_16(code_->Compiled, reinterpret_cast<PCRE2_SPTR16>(line.Text.data()), line.Text.size(),
                                  start, options, match.data_->Block, nullptr);
    // Errors (ill-formed text among them) count as no match.
    return rc > 0;
}

bool TLinePattern::MatchAt(const TLineSubject& line, size_t start, TPatternMatch& match) const {
    return run(line, start, PCRE2_ANCHORED, match);
}

bool TLinePattern::Search(const TLineSubject& line, TPatternMatch& match) const { return run(line, 0, 0, match); }

} // namespace plumet
