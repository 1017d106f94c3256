// A regular expression over one line of UTF-16 text, compiled once and shared by every
// highlighter. Matching is linear in the part of the line a match looks at: a test at a position
// is an anchored match there, and a line's UTF-16 is checked once, not on every call.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace plumet {

// The line a highlighter scans, with whether it is well-formed UTF-16 (a lone surrogate is not).
struct TLineSubject {
    std::u16string_view Text;
    bool WellFormed = true;
};

// The groups of the last match; one per highlighter, since patterns are shared.
class TPatternMatch {
public:
    TPatternMatch();
    ~TPatternMatch();
    TPatternMatch(const TPatternMatch&) = delete;
    TPatternMatch& operator=(const TPatternMatch&) = delete;

    size_t Start(int group = 0) const;
    size_t Length(int group = 0) const;

private:
    friend class TLinePattern;
    struct Data;
    std::unique_ptr<Data> data_;
};

class TLinePattern {
public:
    // The pattern must compile: a failure is a programming error and aborts.
    explicit TLinePattern(std::u16string_view pattern);
    ~TLinePattern();
    TLinePattern(const TLinePattern&) = delete;
    TLinePattern& operator=(const TLinePattern&) = delete;

    // A match that begins exactly at `start`. False, too, when the line is not well-formed or
    // `start` falls between the two halves of a surrogate pair.
    bool MatchAt(const TLineSubject& line, size_t start, TPatternMatch& match) const;
    // The first match in the line, searching from its beginning.
    bool Search(const TLineSubject& line, TPatternMatch& match) const;

private:
    bool run(const TLineSubject& line, size_t start, unsigned options, TPatternMatch& match) const;
    struct Code;
    std::unique_ptr<Code> code_;
};

// Whether the text is well-formed UTF-16.
bool IsWellFormedUtf16(std::u16string_view text);

} // namespace plumet
