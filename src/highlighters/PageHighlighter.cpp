#include "highlighters/PageHighlighter.h"

#include <algorithm>

namespace plumet {

void TPageHighlighter::highlightLine(const TPageLines& lines, size_t index, std::u16string& buffer) {
    highlighter_.SetRange(startOf(index));
    const std::u16string_view text = lines.Line(index, buffer);
    highlighter_.SetLine(text, int(index));
    std::vector<THighlightToken>& tokens = tokens_[index];
    tokens.clear();
    while (!highlighter_.GetEol()) {
        // The token that covers the terminating NUL is not part of the text.
        if (highlighter_.GetTokenPos() < text.size())
            tokens.push_back({uint32_t(highlighter_.GetTokenPos()), uint32_t(highlighter_.GetTokenLength()),
                              int32_t(highlighter_.GetTokenKind())});
        highlighter_.Next();
    }
    ranges_[index] = highlighter_.GetRange();
}

void TPageHighlighter::HighlightAll(const TPageLines& lines) {
    const size_t count = lines.LineCount();
    tokens_.assign(count, {});
    ranges_.assign(count, {});
    highlighter_.ResetRange();
    std::u16string buffer;
    for (size_t i = 0; i < count; ++i) highlightLine(lines, i, buffer);
}

size_t TPageHighlighter::LinesChanged(const TPageLines& lines, size_t first, size_t oldCount, size_t newCount) {
    first = std::min(first, tokens_.size());
    oldCount = std::min(oldCount, tokens_.size() - first);
    // The range the first line after the edit started with.
    const THighlighterRange oldStartOfRest = oldCount > 0 ? ranges_[first + oldCount - 1] : startOf(first);
    // Lines edited in place keep their slots: nothing after them moves.
    if (oldCount != newCount) {
        tokens_.erase(tokens_.begin() + ptrdiff_t(first), tokens_.begin() + ptrdiff_t(first + oldCount));
        ranges_.erase(ranges_.begin() + ptrdiff_t(first), ranges_.begin() + ptrdiff_t(first + oldCount));
        tokens_.insert(tokens_.begin() + ptrdiff_t(first), newCount, {});
        ranges_.insert(ranges_.begin() + ptrdiff_t(first), newCount, {});
    }
    std::u16string buffer;
    const size_t count = std::min(tokens_.size(), lines.LineCount());
    size_t done = 0;
    for (size_t i = first; i < first + newCount && i < count; ++i, ++done) highlightLine(lines, i, buffer);
    if (startOf(first + newCount) == oldStartOfRest) return done;
    // The lines after start differently: each is highlighted again until one ends as it did.
    for (size_t i = first + newCount; i < count; ++i) {
        const THighlighterRange before = ranges_[i];
        highlightLine(lines, i, buffer);
        ++done;
        if (ranges_[i] == before) break;
    }
    return done;
}

} // namespace plumet
