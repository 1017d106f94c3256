// Tokens written compactly, so that a table row shows a line and all its tokens: a plain
// one-character token is ".", any other token is Kind[text] ("_" for a longer plain token). The
// lines of a case are joined by " / "; a notation with a range adds it as {state,fence}.
#pragma once

#include <string>
#include <vector>

#include "highlighters/Highlighter.h"
#include "script/util/cwsUnicodeString.h"

namespace plumet::test {

inline std::string TokenText(THighlighter& h, const std::vector<std::u16string>& lines) {
    std::string out;
    h.ResetRange();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += " / ";
        h.SetLine(lines[i], int(i));
        // The control reads tokens until the end of the line: the one that covers the terminating
        // NUL ends the line and is not read.
        while (!h.GetEol()) {
            const std::string text = cws::UnicodeString(h.GetToken()).toUtf8();
            if (h.GetTokenKind() == 0 && h.GetTokenLength() == 1) out += '.';
            else {
                const std::u16string_view kind = h.GetTokenKind() == 0 ? u"_" : h.KindName(h.GetTokenKind());
                out += cws::UnicodeString(kind).toUtf8() + "[" + text + "]";
            }
            h.Next();
        }
        if (h.GetTokenPos() != lines[i].size() || h.GetTokenLength() != 1 || h.GetTokenKind() != 0)
            out += "!the last token is not the plain NUL!";
        if (h.HasRange()) {
            const THighlighterRange r = h.GetRange();
            if (r.State != 0 || r.FenceLength != 0)
                out += "{" + std::to_string(r.State) + "," + std::to_string(r.FenceLength) + "}";
        }
    }
    return out;
}

struct TTokenCase {
    std::vector<std::u16string> Lines;
    const char* Expected;
};

} // namespace plumet::test
