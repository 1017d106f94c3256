// The page driver: a whole page, and after an edit only as far as the carried state changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "highlighters/MarkdownHighlighter.h"
#include "highlighters/PageHighlighter.h"

using namespace plumet;

namespace {

class TVectorLines final : public TPageLines {
public:
    std::vector<std::u16string> Lines;
    size_t LineCount() const override { return Lines.size(); }
    std::u16string_view Line(size_t index, std::u16string&) const override { return Lines[index]; }
};

} // namespace

TEST(PageHighlighter, HighlightsEveryLineWithTheRangeCarried) {
    TMarkdownHighlighter h;
    TPageHighlighter page(h);
    TVectorLines lines;
    lines.Lines = {u"```", u"# x", u"```", u"# x"};
    page.HighlightAll(lines);
    ASSERT_EQ(page.LineCount(), 4u);
    EXPECT_EQ(page.Tokens(1)[0], (THighlightToken{0, 3, TMarkdownHighlighter::tkCode}));
    EXPECT_EQ(page.Tokens(3)[0], (THighlightToken{0, 3, TMarkdownHighlighter::tkHeader}));
    EXPECT_EQ(page.RangeAfter(0), (THighlighterRange{1, 3}));
    EXPECT_EQ(page.RangeAfter(2), (THighlighterRange{}));
    // The NUL token is not part of the text: an empty line has no tokens.
    lines.Lines = {u""};
    page.HighlightAll(lines);
    EXPECT_TRUE(page.Tokens(0).empty());
}

TEST(PageHighlighter, AnEditHighlightsOnlyAsFarAsTheStateChanges) {
    TMarkdownHighlighter h;
    TPageHighlighter page(h);
    TVectorLines lines;
    for (int i = 0; i < 1000; ++i) lines.Lines.push_back(u"text *em* line");
    page.HighlightAll(lines);

    // A one-character edit that leaves the state alone touches its own line.
    lines.Lines[500] = u"text *em* lines";
    EXPECT_EQ(page.LinesChanged(lines, 500, 1, 1), 1u);
    EXPECT_EQ(page.Tokens(500).size(), 12u);

    // Opening a fence changes every line after it.
    lines.Lines[10] = u"```";
    EXPECT_EQ(page.LinesChanged(lines, 10, 1, 1), 990u);
    EXPECT_EQ(page.Tokens(999)[0].Kind, TMarkdownHighlighter::tkCode);

    // Closing it again a few lines on changes the lines after the close back.
    lines.Lines[20] = u"```";
    EXPECT_EQ(page.LinesChanged(lines, 20, 1, 1), 980u);
    EXPECT_EQ(page.Tokens(21)[1].Kind, TMarkdownHighlighter::tkUnknown);
    EXPECT_EQ(page.Tokens(999)[5].Kind, TMarkdownHighlighter::tkEmphasis);

    // Inserted and removed lines.
    lines.Lines.insert(lines.Lines.begin() + 5, {u"# a", u"# b"});
    EXPECT_EQ(page.LinesChanged(lines, 5, 0, 2), 2u);
    ASSERT_EQ(page.LineCount(), 1002u);
    EXPECT_EQ(page.Tokens(6)[0].Kind, TMarkdownHighlighter::tkHeader);
    lines.Lines.erase(lines.Lines.begin() + 5, lines.Lines.begin() + 7);
    EXPECT_EQ(page.LinesChanged(lines, 5, 2, 0), 0u);
    ASSERT_EQ(page.LineCount(), 1000u);
    EXPECT_EQ(page.Tokens(5)[5].Kind, TMarkdownHighlighter::tkEmphasis);
}
