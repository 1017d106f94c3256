// The RegEx object: how a macro tests, matches and replaces with regular expressions (PCRE2 on
// UTF-16, newline convention "any"). Match keeps its result for Success, Index, Length, Value,
// GroupCount and GroupValue. Positions count from 1.
//
// Input that is not well-formed UTF-16 (a lone surrogate) is refused with an error instead of
// being searched: the library's behaviour on it is undefined.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "script/runtime/cwsScriptObjInterface.h"
#include "script/util/cwsUnicodeString.h"

namespace plumet {

class TCompiledPattern;

class TRegExApi : public cws::THostObject {
public:
    TRegExApi();
    ~TRegExApi() override;
    TRegExApi(const TRegExApi&) = delete;
    TRegExApi& operator=(const TRegExApi&) = delete;

    bool IsMatch(const cws::UnicodeString& input, const cws::UnicodeString& pattern, bool ignoreCase, bool multiLine) const;
    // The matched text; empty when nothing matched. The result replaces the last match, also when
    // nothing matched, but not when the call fails.
    cws::UnicodeString Match(const cws::UnicodeString& input, const cws::UnicodeString& pattern, bool ignoreCase,
                             bool multiLine);
    // Every match replaced by the expansion of `replacement`; after an empty match the search goes
    // on one whole character later.
    cws::UnicodeString Replace(const cws::UnicodeString& input, const cws::UnicodeString& pattern,
                               const cws::UnicodeString& replacement, bool ignoreCase, bool multiLine) const;

    // The last match.
    bool Success() const { return FMatch.Whole.Success; }
    int32_t Index() const { return FMatch.Whole.Index; }
    int32_t Length() const { return FMatch.Whole.Length; }
    cws::UnicodeString Value() const { return FMatch.Whole.Value; }
    // 0 after a failed match; else 1 plus the highest group that took part.
    int32_t GroupCount() const { return int32_t(FMatch.Groups.size()); }
    // Group `index` (0: the whole match); an index outside 0..GroupCount - 1 raises an error.
    cws::UnicodeString GroupValue(int32_t index) const;

private:
    struct TGroup {
        bool Success = false;
        int32_t Index = 0;
        int32_t Length = 0;
        cws::UnicodeString Value;
    };
    struct TMatch {
        TGroup Whole;
        std::vector<TGroup> Groups;
    };

    // The patterns compiled last, newest first: a macro that applies one pattern to every line
    // compiles it once. No answer depends on it; a pattern that does not compile is not kept.
    TCompiledPattern& compiled(const cws::UnicodeString& pattern, bool ignoreCase, bool multiLine) const;
    struct TCacheEntry {
        cws::UnicodeString Pattern;
        bool IgnoreCase;
        bool MultiLine;
        std::unique_ptr<TCompiledPattern> Code;
    };

    TMatch FMatch;
    mutable std::vector<TCacheEntry> cache_;
};

} // namespace plumet
