// Highlights a whole page line by line, keeping each line's tokens and the range at its end, and
// after an edit highlights again only from the edited lines on, as far as the range at a line's end
// comes out different from before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "highlighters/Highlighter.h"

namespace plumet {

// Where the page's lines come from (the editor's text, a file).
class TPageLines {
public:
    virtual ~TPageLines() = default;
    virtual size_t LineCount() const = 0;
    // The line's text, written into `buffer` when it is not held contiguously elsewhere.
    virtual std::u16string_view Line(size_t index, std::u16string& buffer) const = 0;
};

struct THighlightToken {
    uint32_t Pos = 0;
    uint32_t Length = 0;
    int32_t Kind = 0;
    friend bool operator==(const THighlightToken&, const THighlightToken&) = default;
};

class TPageHighlighter {
public:
    explicit TPageHighlighter(THighlighter& highlighter) : highlighter_(highlighter) {}

    void HighlightAll(const TPageLines& lines);
    // Lines [first, first + oldCount) were replaced by [first, first + newCount) of `lines`: those
    // are highlighted, then the lines after them as long as they start in another state than
    // before. Answers the number of lines highlighted.
    size_t LinesChanged(const TPageLines& lines, size_t first, size_t oldCount, size_t newCount);

    size_t LineCount() const noexcept { return tokens_.size(); }
    // Without the final token of the terminating NUL.
    std::span<const THighlightToken> Tokens(size_t line) const { return tokens_[line]; }
    THighlighterRange RangeAfter(size_t line) const { return ranges_[line]; }

private:
    void highlightLine(const TPageLines& lines, size_t index, std::u16string& buffer);
    THighlighterRange startOf(size_t line) const { return line == 0 ? THighlighterRange{} : ranges_[line - 1]; }

    THighlighter& highlighter_;
    std::vector<std::vector<THighlightToken>> tokens_;
    std::vector<THighlighterRange> ranges_;
};

} // namespace plumet
