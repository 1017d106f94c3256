// The text of a page as lines, stored compactly: every line's characters in one gap buffer of
// UTF-16 code units (no line breaks stored), and one 32-bit start offset per line. An empty line
// costs four bytes, a line of text two bytes a character and four more.
//
// An edit shifts the starts of all the lines after it. The shift is recorded once (a pending step:
// every start after line stepLine_ lacks stepDelta_) and carried out lazily as later edits move
// along the page, so typing or editing line after line costs what it changes, not the page's size.
#pragma once

#include <compare>
#include <cstdint>
#include <string_view>

#include "editor/GapBuffer.h"
#include "script/util/cwsUnicodeString.h"

namespace plumet {

// A position in the text: 0-based line and code-unit column.
struct TLineCol {
    int32_t line = 0;
    int32_t col = 0;
    friend auto operator<=>(const TLineCol&, const TLineCol&) = default;
};

class TLineStarts {
public:
    int32_t count() const { return int32_t(starts_.size()); }
    uint32_t start(int32_t line) const {
        const uint32_t stored = starts_[size_t(line)];
        return line > stepLine_ ? stored + stepDelta_ : stored;
    }

    // Room for `count` more lines, so that the insertion that follows cannot fail.
    void reserve(size_t count) { starts_.reserve(count); }
    // Opens `count` lines at `at`, whose starts the caller writes (true offsets) through the answer.
    uint32_t* insert(int32_t at, int32_t count);
    void erase(int32_t at, int32_t count);
    // Every line after `line` starts delta code units later (delta wraps: a removal is a large one).
    void shiftAfter(int32_t line, uint32_t delta);
    void clear();
    void trim() { starts_.trim(); }

private:
    void applyStepUpTo(int32_t line);
    void applyStepBackTo(int32_t line);

    TGapBuffer<uint32_t> starts_;
    int32_t stepLine_ = -1;
    uint32_t stepDelta_ = 0;
};

class TTextLines {
public:
    // The longest text kept: columns and offsets are 32-bit.
    static constexpr int64_t MaxLength = INT32_MAX;

    int32_t count() const { return starts_.count(); }
    bool empty() const { return count() == 0; }
    // Code units in all lines, breaks not counted.
    uint32_t totalLength() const { return uint32_t(text_.size()); }

    int32_t length(int32_t line) const { return int32_t(end(line) - starts_.start(line)); }
    char16_t at(TLineCol pos) const { return text_[starts_.start(pos.line) + uint32_t(pos.col)]; }
    cws::UnicodeString line(int32_t line) const;
    // Appends columns [from, to) of the line.
    void appendTo(cws::UnicodeString& out, int32_t line, int32_t from, int32_t to) const;
    // Every line, joined by CR LF.
    cws::UnicodeString joined() const;

    // An empty page has no lines; these make it one empty line and take all lines away.
    void addFirstLine();
    void clear();

    // Replaces the text between two positions (of a page with lines) by text, whose breaks (CR LF,
    // CR, LF, U+2028) start new lines, and answers where the text put in ends. Raises
    // cws::EOutOfMemory (or std::bad_alloc) before changing anything when the result does not fit.
    TLineCol replace(TLineCol from, TLineCol to, std::u16string_view text);

private:
    uint32_t end(int32_t line) const { return line + 1 < count() ? starts_.start(line + 1) : totalLength(); }
    uint32_t offset(TLineCol pos) const { return starts_.start(pos.line) + uint32_t(pos.col); }

    TGapBuffer<char16_t> text_;
    TLineStarts starts_;
};

} // namespace plumet
