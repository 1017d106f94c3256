/*
 * Keeps a page as one run of code units plus a start offset per line, and edits it by replacing a
 * span with new text. The edit measures the text, reserves room, then removes and inserts in both
 * buffers. Starts carry one postponed shift: stored values are true up to stepLine_, and later
 * ones need stepDelta_ added. Inserting or erasing lines first carries that boundary as far as the
 * lines touched.
 */
#include "editor/TextLines.h"

#include <algorithm>
#include <cassert>

#include "script/util/cwsExceptions.h"

namespace plumet {

namespace {

bool isBreak(char16_t c) { return c == u'\r' || c == u'\n' || c == u'\u2028'; }

// Code units of the break at text[at]: CR LF is one break of two.
size_t breakLength(std::u16string_view text, size_t at) {
    // The bounds test comes first, so a CR that ends the text is a break of one unit.
    return text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
}

struct TTextShape {
    size_t breaks = 0;
    size_t units = 0;  // code units without the breaks
};

// For a CR LF LF b this gives 2 breaks and 2 units. replace opens exactly that much room and then
// walks the text again, so both loops must split it alike.
TTextShape shapeOf(std::u16string_view text) {
    TTextShape shape;
    for (size_t at = 0; at < text.size(); ++at) {
        if (!isBreak(text[at])) {
            ++shape.units;
            continue;
        }
        ++shape.breaks;
        at += breakLength(text, at) - 1;
    }
    return shape;
}

} // namespace

// ---- TLineStarts -------------------------------------------------------------------------------

// Makes the starts up to `line` true ones.
void TLineStarts::applyStepUpTo(int32_t line) {
    if (line <= stepLine_) return;
    if (stepDelta_ != 0) starts_.addToRange(size_t(stepLine_ + 1), size_t(line) + 1, stepDelta_);
    stepLine_ = line;
    // With no line left beyond the step nothing is pending, and lines later added at the end must
    // not pick up an old delta.
    if (stepLine_ >= count() - 1) stepDelta_ = 0;
}

// Makes the starts after `line` lack the step again.
void TLineStarts::applyStepBackTo(int32_t line) {
    if (line >= stepLine_) return;
    if (stepDelta_ != 0) starts_.addToRange(size_t(line + 1), size_t(stepLine_) + 1, uint32_t(0) - stepDelta_);
    stepLine_ = line;
}

uint32_t* TLineStarts::insert(int32_t at, int32_t count) {
    if (count == 0) return nullptr;
    applyStepUpTo(std::min(at, this->count() - 1));
    uint32_t* room = starts_.insertSpace(size_t(at), size_t(count));
    // Lines opened at or before stepLine_ are read as stored, so true offsets can be written into
    // them. When at equals the old count, the delta is already zero and they read the same way.
    if (stepLine_ >= at) stepLine_ += count;
    return room;
}

void TLineStarts::erase(int32_t at, int32_t count) {
    if (count == 0) return;
    // This settles every line about to go, so lowering stepLine_ by count leaves the boundary at
    // the same surviving line.
    applyStepUpTo(at + count - 1);
    starts_.erase(size_t(at), size_t(count));
    stepLine_ -= count;
}

void TLineStarts::shiftAfter(int32_t line, uint32_t delta) {
    if (delta == 0 || line >= count() - 1) return;
    if (stepDelta_ != 0 && line < stepLine_) {
        // Move the step back over the stretch between, or carry it out to the end: whichever
        // touches fewer lines.
        if (stepLine_ - line <= count() - 1 - stepLine_)
            applyStepBackTo(line);
        else
            applyStepUpTo(count() - 1);
    }
    applyStepUpTo(line);
    if (stepDelta_ == 0) stepLine_ = line;
    stepDelta_ += delta;
}

void TLineStarts::clear() {
    starts_.clear();
    stepLine_ = -1;
    stepDelta_ = 0;
}

// ---- TTextLines --------------------------------------------------------------------------------

cws::UnicodeString TTextLines::line(int32_t line) const {
    cws::UnicodeString text;
    appendTo(text, line, 0, length(line));
    return text;
}

void TTextLines::appendTo(cws::UnicodeString& out, int32_t line, int32_t from, int32_t to) const {
    if (to <= from) return;
    out.reserve(out.length() + size_t(to - from));
    text_.forEachPiece(starts_.start(line) + uint32_t(from), size_t(to - from),
                       [&out](const char16_t* units, size_t count) { out.append(std::u16string_view(units, count)); });
}

cws::UnicodeString TTextLines::joined() const {
    cws::UnicodeString text;
    if (empty()) return text;
    text.reserve(size_t(totalLength()) + 2 * size_t(count() - 1));
    for (int32_t i = 0; i < count(); ++i) {
        if (i > 0) text.append(u"\r\n");
        appendTo(text, i, 0, length(i));
    }
    return text;
}

void TTextLines::addFirstLine() {
    assert(empty());
    *starts_.insert(0, 1) = 0;
}

void TTextLines::clear() {
    text_.clear();
    starts_.clear();
}

TLineCol TTextLines::replace(TLineCol from, TLineCol to, std::u16string_view text) {
    assert(!empty() && !(to < from));
    const TTextShape shape = shapeOf(text);
    const uint32_t first = offset(from), last = offset(to);
    const int64_t newLength = int64_t(totalLength()) - (last - first) + int64_t(shape.units);
    const int64_t newCount = int64_t(count()) - (to.line - from.line) + int64_t(shape.breaks);
    if (newLength > MaxLength || newCount > INT32_MAX)
        throw cws::EOutOfMemory(std::string_view("Out of memory: the page would be too large"));
    // All memory first: from here on nothing can fail half-way.
    text_.reserve(shape.units);
    starts_.reserve(shape.breaks);

    text_.erase(first, last - first);
    starts_.erase(from.line + 1, to.line - from.line);
    // Shifting before the new lines go in keeps the delta off their starts. Replacing 3 units by 1
    // gives 2^32 - 2, which wraps to a move back by 2.
    starts_.shiftAfter(from.line, uint32_t(shape.units) - (last - first));
    char16_t* units = text_.insertSpace(first, shape.units);
    uint32_t* lineStarts = starts_.insert(from.line + 1, int32_t(shape.breaks));

    uint32_t written = 0;
    uint32_t lastLineStart = first;
    for (size_t at = 0; at < text.size(); ++at) {
        if (!isBreak(text[at])) {
            units[written++] = text[at];
            continue;
        }
        at += breakLength(text, at) - 1;
        lastLineStart = first + written;
        *lineStarts++ = lastLineStart;
    }
    text_.trim();
    starts_.trim();
    if (shape.breaks == 0) return {from.line, from.col + int32_t(written)};
    return {from.line + int32_t(shape.breaks), int32_t(first + written - lastLineStart)};
}

} // namespace plumet
