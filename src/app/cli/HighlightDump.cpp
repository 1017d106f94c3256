/*
 * Turns a page into lines of JSON and hands them to a byte sink. The notation index picks a
 * highlighter, TPageHighlighter runs it over the whole page through the TControlLines adapter, and
 * tokens and ranges are then read back line by line. The highlighter that ran over the page also
 * names the token kinds, so it has to live until the last line is written.
 */
#include "app/cli/HighlightDump.h"

#include <memory>
#include <string>

#include "app/cli/ByteSink.h"
#include "editor/EditorControl.h"
#include "highlighters/MarkdownHighlighter.h"
#include "highlighters/PageHighlighter.h"
#include "highlighters/PukiWikiHighlighter.h"
#include "highlighters/TextHighlighter.h"
#include "script/util/cwsUnicodeString.h"

namespace plumet::cli {

namespace {

class TControlLines final : public TPageLines {
public:
    explicit TControlLines(const TEditorControl& control) : control_(control) {}
    size_t LineCount() const override { return size_t(control_.LineCount()); }
    std::u16string_view Line(size_t index, std::u16string& buffer) const override {
        // The returned view points into the caller's buffer, so it holds only until that buffer
        // changes.
        buffer.assign(control_.GetLine(int32_t(index)).view());
        return buffer;
    }

private:
    const TEditorControl& control_;
};

// An index other than 1 or 2 gives Markdown, so the result is never null.
std::unique_ptr<THighlighter> highlighterFor(int32_t notationIndex) {
    switch (notationIndex) {
    case 1: return std::make_unique<TPukiWikiHighlighter>();
    case 2: return std::make_unique<TTextHighlighter>();
    default: return std::make_unique<TMarkdownHighlighter>();
    }
}

} // namespace

void WriteHighlightDump(TByteSink& out, const TEditorControl& page, int32_t notationIndex) {
    const std::unique_ptr<THighlighter> highlighter = highlighterFor(notationIndex);
    TPageHighlighter pageHighlighter(*highlighter);
    const TControlLines lines(page);
    pageHighlighter.HighlightAll(lines);
    std::string text;
    for (size_t i = 0; i < pageHighlighter.LineCount(); ++i) {
        text.assign("{\"tokens\":[");
        bool first = true;
        for (const THighlightToken& token : pageHighlighter.Tokens(i)) {
            // The comma goes before each token but the first, so a line without tokens still gives
            // a valid empty array.
            if (!first) text += ',';
            first = false;
            text += '[' + std::to_string(token.Pos) + ',' + std::to_string(token.Length) + ",\"" +
                    cws::UnicodeString(highlighter->KindName(token.Kind)).toUtf8() + "\"]";
        }
        text += ']';
        if (highlighter->HasRange()) {
            const THighlighterRange range = pageHighlighter.RangeAfter(i);
            text += ",\"range\":[" + std::to_string(range.State) + ',' + std::to_string(range.FenceLength) + ']';
        }
        text += "}\n";
        out.Write(text);
    }
}

} // namespace plumet::cli
