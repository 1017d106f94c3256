// Pages written as text with their caret and selection marked, for tables of editor cases.
//
// Lines are separated by '\n' (the control's CR LF reads back as '\n'); '|' marks the caret and '^'
// the other end of the selection. "a^bc|d" is the line "abcd" with "bc" selected and the caret
// after the 'c'. A page without '|' has its caret at its very start.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "editor/EditorControl.h"
#include "script/util/cwsUnicodeString.h"

namespace plumet {

inline std::ostream& operator<<(std::ostream& os, const TTextPos& pos) {
    return os << "(" << pos.Char << ", " << pos.Line << ")";
}

} // namespace plumet

namespace plumet::test {

inline cws::UnicodeString u(std::string_view utf8) { return cws::UnicodeString::fromUtf8(utf8); }

inline std::string utf8(const cws::UnicodeString& text) { return text.toUtf8(); }

// The whole text with '\n' for each line break, so that tables stay short.
inline std::string pageText(const TEditorControl& control) {
    std::string text;
    for (int32_t i = 0; i < control.LineCount(); ++i) {
        if (i > 0) text += '\n';
        text += control.GetLine(i).toUtf8();
    }
    return text;
}

struct TMarkedPage {
    cws::UnicodeString text;  // with CR LF breaks
    TTextPos caret;
    bool hasAnchor = false;
    TTextPos anchor;
};

inline TMarkedPage parseMarked(std::string_view marked) {
    const cws::UnicodeString source = u(marked);
    TMarkedPage page;
    TTextPos at;
    for (char16_t c : source.view()) {
        if (c == u'|') {
            page.caret = at;
        } else if (c == u'^') {
            page.anchor = at;
            page.hasAnchor = true;
        } else if (c == u'\n') {
            page.text.append(u"\r\n");
            at = {1, at.Line + 1};
        } else {
            page.text.append(c);
            ++at.Char;
        }
    }
    return page;
}

// Sets the page through the contract: text, then caret or selection.
inline void setMarked(TEditorControl& control, std::string_view marked) {
    const TMarkedPage page = parseMarked(marked);
    control.SetText(page.text);
    if (page.hasAnchor) {
        control.SetBlockBegin(page.anchor);
        control.SetBlockEnd(page.caret);
    } else {
        control.SetCaretXY(page.caret);
    }
}

// Reads the page back in the same notation. Only the active selection shows.
inline std::string marked(const TEditorControl& control) {
    const TTextPos caret{control.CaretX(), control.CaretY()};
    const TTextPos begin = control.BlockBegin();
    const TTextPos end = control.BlockEnd();
    const bool selected = !(begin == end);
    const TTextPos anchor = caret == end ? begin : end;
    cws::UnicodeString out;
    const int32_t count = control.LineCount() == 0 ? 1 : control.LineCount();
    for (int32_t line = 1; line <= count; ++line) {
        if (line > 1) out.append(u'\n');
        const cws::UnicodeString text = control.GetLine(line - 1);
        for (int32_t col = 1; col <= int32_t(text.length()) + 1; ++col) {
            const TTextPos at{col, line};
            if (selected && at == anchor) out.append(u'^');
            if (at == caret) out.append(u'|');
            if (col <= int32_t(text.length())) out.append(text[size_t(col - 1)]);
        }
    }
    return out.toUtf8();
}

} // namespace plumet::test
