// Each notation's highlighter over any lines: the whole page, then the page again after its
// middle line was replaced, as an edit does.
#include "FuzzInput.h"

#include <memory>
#include <string>

#include "highlighters/MarkdownHighlighter.h"
#include "highlighters/PageHighlighter.h"
#include "highlighters/PukiWikiHighlighter.h"
#include "highlighters/TextHighlighter.h"

namespace {

class TFuzzLines final : public plumet::TPageLines {
public:
    std::vector<std::u16string> Lines;
    size_t LineCount() const override { return Lines.size(); }
    // The view stays valid only while the line is unchanged, so the edit below comes after
    // HighlightAll has returned.
    std::u16string_view Line(size_t index, std::u16string&) const override { return Lines[index]; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks the highlighter, so at least one is required.
    if (size == 0) return 0;
    const cws::UnicodeString text = plumet::fuzz::Text(plumet::fuzz::Bytes(data + 1, size - 1));
    TFuzzLines lines;
    std::u16string_view rest = text.view();
    for (;;) {
        const size_t end = rest.find(u'\n');
        // When no line feed is left, end is npos and substr takes the whole remainder. Thus
        // "a\nb\n" gives "a", "b" and an empty line, and empty text gives one empty line. A
        // carriage return stays in its line.
        lines.Lines.emplace_back(rest.substr(0, end));
        if (end == std::u16string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    std::unique_ptr<plumet::THighlighter> highlighter;
    switch (data[0] % 3) {
    case 0: highlighter = std::make_unique<plumet::TMarkdownHighlighter>(); break;
    case 1: highlighter = std::make_unique<plumet::TPukiWikiHighlighter>(); break;
    default: highlighter = std::make_unique<plumet::TTextHighlighter>(); break;
    }
    plumet::TPageHighlighter page(*highlighter);
    page.HighlightAll(lines);
    // There is at least one line, so this index is valid: 0 for one line, 1 for three.
    const size_t middle = lines.Lines.size() / 2;
    // In Markdown a fence line can change how the lines after it are read, so the update may have
    // to go beyond the edited line.
    lines.Lines[middle] = u"```";
    page.LinesChanged(lines, middle, 1, 1);
    return 0;
}
