/*
 * Runs PCRE2 searches over UTF-16 text for macros. An operation gets its TCompiledPattern from a
 * small cache, checks that the input is well formed, calls Search and, where positions matter,
 * reads the groups with Spans. Match stores them for the accessors; Replace repeats the search and
 * assembles new text. The cache and the match data inside each pattern change even in const
 * operations, so calls on one object must not overlap.
 */
#include "api/RegExApi.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "api/RegExReplacement.h"
#include "script/util/cwsExceptions.h"
#include "script/util/cwsFormat.h"
#include "script/util/cwsUnicode.h"
#include "script/util/cwsVariant.h"

namespace plumet {

namespace {

using cws::UnicodeString;

PCRE2_SPTR16 units(const UnicodeString& text) { return reinterpret_cast<PCRE2_SPTR16>(text.view().data()); }

[[noreturn]] void fail(std::u16string_view format, std::initializer_list<cws::Variant> args) {
    throw cws::Exception(cws::Format(format, std::span<const cws::Variant>(args.begin(), args.size())));
}

// The library's text for an error code.
UnicodeString pcreMessage(int code) {
    PCRE2_UCHAR16 text[256];
    const int length = pcre2_get_error_message_16(code, text, 256);
    return UnicodeString(std::u16string_view(reinterpret_cast<const char16_t*>(text), length > 0 ? size_t(length) : 0));
}

// Refuses text with a lone surrogate, naming its position counted from 1.
void requireWellFormed(std::u16string_view text) {
    // The index found counts from 0: a lone surrogate right after one letter is at 1 and reported
    // as position 2.
    const size_t bad = cws::firstIllFormedUtf16(text);
    if (bad != std::u16string_view::npos)
        fail(u"入力文字列の位置 %d に不正な UTF-16 があります", {cws::Variant(int64_t(bad + 1))});
}

} // namespace

// A compiled pattern with its match data; both freed with it.
class TCompiledPattern {
public:
    // Both errors are raised while code_ is null. A constructor that throws gets no destructor
    // call, so a throw added after the compile would have to free code_ itself.
    TCompiledPattern(const UnicodeString& pattern, bool ignoreCase, bool multiLine) {
        if (pattern.isEmpty()) fail(u"RegEx に正規表現を指定する必要があります", {});
        std::unique_ptr<pcre2_compile_context_16, decltype(&pcre2_compile_context_free_16)> context(
            pcre2_compile_context_create_16(nullptr), &pcre2_compile_context_free_16);
        pcre2_set_newline_16(context.get(), PCRE2_NEWLINE_ANY);
        // The pattern is checked by the library: an ill-formed one is a compile error.
        uint32_t options = PCRE2_UTF;
        if (ignoreCase) options |= PCRE2_CASELESS;
        if (multiLine) options |= PCRE2_MULTILINE;
        int error = 0;
        PCRE2_SIZE offset = 0;
        code_ = pcre2_compile_16(units(pattern), pattern.view().size(), options, &error, &offset, context.get());
        if (!code_)
            fail(u"オフセット %d で正規表現にエラーがあります: %s", {cws::Variant(int64_t(offset)), cws::Variant(pcreMessage(error))});
        // Compiled to machine code where the library can: matching then costs a fraction. Where it
        // cannot, the interpreter gives the same results.
        pcre2_jit_compile_16(code_, PCRE2_JIT_COMPLETE);
        // Sized for all the pattern's groups plus the whole match, so the library has no cause to
        // return 0 for lack of room, and Search can use 0 for no match.
        data_ = pcre2_match_data_create_from_pattern_16(code_, nullptr);
        uint32_t groups = 0;
        pcre2_pattern_info_16(code_, PCRE2_INFO_CAPTURECOUNT, &groups);
        captureCount_ = int(groups);
    }
    ~TCompiledPattern() {
        pcre2_match_data_free_16(data_);
        pcre2_code_free_16(code_);
    }
    TCompiledPattern(const TCompiledPattern&) = delete;
    TCompiledPattern& operator=(const TCompiledPattern&) = delete;

    // The number of pairs set (highest group that took part + 1), or 0 when nothing matched.
    int Search(const UnicodeString& input, size_t start) {
        // The whole input goes in with an offset, so lookbehind and anchors still see the text
        // before start. PCRE2_NO_UTF_CHECK requires that requireWellFormed has passed the input
        // and that start does not split a surrogate pair.
        const int rc = pcre2_match_16(code_, units(input), input.view().size(), start, PCRE2_NO_UTF_CHECK, data_, nullptr);
        if (rc == PCRE2_ERROR_NOMATCH) return 0;
        if (rc < 0) throw cws::Exception(pcreMessage(rc));
        return rc;
    }
    // Every group of the pattern after a match of `pairs` pairs; groups past them did not take part.
    void Spans(int pairs, std::vector<TGroupSpan>& spans) const {
        // Reads what the last Search left in data_, so it must run before the next one. For
        // (a)|(b) on "b", pairs is 3 and group 1 is skipped as unset; on "a", pairs is 2 and group
        // 2 keeps the blank span assigned here.
        spans.assign(size_t(captureCount_) + 1, TGroupSpan{});
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer_16(data_);
        for (int n = 0; n < pairs && n <= captureCount_; ++n) {
            if (ovector[2 * n] == PCRE2_UNSET) continue;
            spans[size_t(n)] = {true, ovector[2 * n], ovector[2 * n + 1] - ovector[2 * n]};
        }
    }
    int GroupNumber(std::u16string_view name) const {
        const UnicodeString text(name);
        const int number = pcre2_substring_number_from_name_16(code_, units(text));
        // An unknown or ambiguous name gives a negative code, turned into -1 here.
        return number > 0 ? number : -1;
    }

private:
    pcre2_code_16* code_ = nullptr;
    pcre2_match_data_16* data_ = nullptr;
    int captureCount_ = 0;
};

constexpr size_t kCachedPatterns = 8;

TRegExApi::TRegExApi() = default;
TRegExApi::~TRegExApi() = default;

TCompiledPattern& TRegExApi::compiled(const UnicodeString& pattern, bool ignoreCase, bool multiLine) const {
    for (size_t i = 0; i < cache_.size(); ++i) {
        TCacheEntry& entry = cache_[i];
        if (entry.IgnoreCase != ignoreCase || entry.MultiLine != multiLine || entry.Pattern.view() != pattern.view()) continue;
        // Moves the hit to the front: A, B, C with a hit on C becomes C, A, B, which leaves the
        // longest unused entry last. Afterwards entry may refer to another pattern, hence front().
        std::rotate(cache_.begin(), cache_.begin() + std::ptrdiff_t(i), cache_.begin() + std::ptrdiff_t(i) + 1);
        return *cache_.front().Code;
    }
    // Compiled before anything is evicted, so a failing pattern leaves the cache as it was. The
    // reference returned survives moves of the entries but not the eviction of its own.
    auto code = std::make_unique<TCompiledPattern>(pattern, ignoreCase, multiLine);
    if (cache_.size() == kCachedPatterns) cache_.pop_back();
    cache_.insert(cache_.begin(), TCacheEntry{pattern, ignoreCase, multiLine, std::move(code)});
    return *cache_.front().Code;
}

bool TRegExApi::IsMatch(const UnicodeString& input, const UnicodeString& pattern, bool ignoreCase, bool multiLine) const {
    TCompiledPattern& code = compiled(pattern, ignoreCase, multiLine);
    requireWellFormed(input.view());
    return code.Search(input, 0) > 0;
}

UnicodeString TRegExApi::Match(const UnicodeString& input, const UnicodeString& pattern, bool ignoreCase, bool multiLine) {
    TCompiledPattern& code = compiled(pattern, ignoreCase, multiLine);
    requireWellFormed(input.view());
    const int pairs = code.Search(input, 0);
    TMatch result;
    if (pairs > 0) {
        std::vector<TGroupSpan> spans;
        code.Spans(pairs, spans);
        // Groups below pairs that took no part are stored blank, so numbers stay aligned. For
        // (a)(b) on "xab", the whole match gets Index 2 and Length 2.
        for (int n = 0; n < pairs; ++n) {
            TGroup group;
            if (spans[size_t(n)].Set) {
                group.Success = true;
                group.Index = int32_t(spans[size_t(n)].Start + 1);
                group.Length = int32_t(spans[size_t(n)].Length);
                group.Value = UnicodeString(input.view().substr(spans[size_t(n)].Start, spans[size_t(n)].Length));
            }
            result.Groups.push_back(std::move(group));
        }
        result.Whole = result.Groups[0];
    }
    FMatch = std::move(result);
    return FMatch.Whole.Value;
}

UnicodeString TRegExApi::Replace(const UnicodeString& input, const UnicodeString& pattern, const UnicodeString& replacement,
                                 bool ignoreCase, bool multiLine) const {
    TCompiledPattern& code = compiled(pattern, ignoreCase, multiLine);
    requireWellFormed(input.view());
    const std::u16string_view text = input.view();
    UnicodeString out;
    // copied is the end of the input already written out, start the place of the next search; they
    // part after an empty match. With x* on "ab" and "-" as replacement, empty matches at 0, 1 and
    // 2 grow out to "-", "-a-" and "-a-b-".
    size_t copied = 0;
    size_t start = 0;
    TReplacementMatch match{text, {}, [&code](std::u16string_view name) { return code.GroupNumber(name); }};
    std::vector<TGroupSpan> spans;
    while (start <= text.size()) {
        const int pairs = code.Search(input, start);
        if (pairs == 0) break;
        code.Spans(pairs, spans);
        const TGroupSpan& whole = spans[0];
        out += text.substr(copied, whole.Start - copied);
        match.Groups = spans;
        AppendReplacement(replacement.view(), match, out);
        copied = whole.Start + whole.Length;
        start = copied;
        // Searching again from the same place would find the same empty match without end.
        if (whole.Length == 0) {
            // One whole character on: a surrogate pair is never split.
            if (start >= text.size()) break;
            start += (cws::isHighSurrogate(text[start]) && start + 1 < text.size() && cws::isLowSurrogate(text[start + 1])) ? 2 : 1;
        }
    }
    out += text.substr(copied);
    return out;
}

UnicodeString TRegExApi::GroupValue(int32_t index) const {
    // With no successful match GroupCount is 0, so even index 0 raises. A group in range that took
    // no part returns empty text.
    if (index < 0 || index >= GroupCount()) fail(u"インデックスが範囲外です (%d)", {cws::Variant(int64_t(index))});
    return FMatch.Groups[size_t(index)].Value;
}

} // namespace plumet
