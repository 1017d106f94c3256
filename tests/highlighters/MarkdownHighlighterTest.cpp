// The Markdown-style notation: line tests in their order, inline tests, HTML and the state carried
// from line to line.
#include <gtest/gtest.h>

#include "HighlighterTestText.h"
#include "highlighters/MarkdownHighlighter.h"

using namespace plumet;
using plumet::test::TokenText;

namespace {

// One highlighter serves all the cases. TokenText resets the range before each, so a fence or tag
// left open by one case does not reach the next. A case needs at least one line, as the first one
// labels a failure.
void expectCases(std::initializer_list<test::TTokenCase> cases) {
    TMarkdownHighlighter h;
    for (const auto& c : cases) EXPECT_EQ(TokenText(h, c.Lines), c.Expected) << cws::UnicodeString(c.Lines[0]).toUtf8();
}

} // namespace

// Indentation and the character after the marker decide: three blanks still allow a heading, four
// make code, and "#Title" without a blank is plain.
TEST(MarkdownHighlighter, LineConstructs) {
    // A list marker wins over code even after four blanks, and its token includes the indent: "
    // - x" gives List[    -] and two plain tokens. A rule takes one kind of character, so "--="
    // stays plain.
    expectCases({
        {{u"## Title"}, "Header[## Title]"},
        {{u"#Title"}, "......"},
        {{u"   ###### six"}, "Header[   ###### six]"},
        {{u"    # four blanks"}, "Code[    # four blanks]"},
        {{u"####### seven"}, "............."},
        {{u"> quoted *x*"}, "BlockQuote[> quoted *x*]"},
        {{u">"}, "."},
        {{u"- item"}, "List[-]....."},
        {{u"1. item"}, "List[1.]....."},
        {{u"10) item"}, "........"},
        {{u"  * *em*"}, "List[  *].Emphasis[*em*]"},
        {{u"-item"}, "....."},
        {{u"---"}, "Header[---]"},
        {{u"=== "}, "Header[=== ]"},
        {{u"--="}, "..."},
        {{u"    code"}, "Code[    code]"},
        {{u"\tcode"}, "Code[\tcode]"},
        {{u"    - x"}, "List[    -].."},
        {{u"   \tx"}, "Code[   \tx]"},
    });
}

// The range holds the state, 1 inside a backtick fence and 8 inside a tilde fence, and the length
// of the opening run. Only a run of the same character, at least as long, closes it.
TEST(MarkdownHighlighter, Fences) {
    // After "```" the range is {1,3}: "``" is too short and leaves it, "````" closes it. Four
    // blanks before the run, or a blank after it, keep the fence open. An empty line yields no
    // token but still carries the range.
    expectCases({
        {{u"```", u"``", u"````", u"after"}, "Code[```]{1,3} / Code[``]{1,3} / Code[````] / ....."},
        {{u"~~~ lang", u"```", u"  ~~~~"}, "Code[~~~ lang]{8,3} / Code[```]{8,3} / Code[  ~~~~]"},
        {{u"````", u"```", u"````` "}, "Code[````]{1,4} / Code[```]{1,4} / Code[````` ]{1,4}"},
        {{u"```", u"", u"# not a heading", u"    ```"}, "Code[```]{1,3} / {1,3} / Code[# not a heading]{1,3} / Code[    ```]{1,3}"},
    });
}

// An opener without its partner falls back to one plain token and reading goes on behind it: in
// "~~x~" the first tilde is plain and "~x~" is deleted text.
TEST(MarkdownHighlighter, InlineConstructs) {
    expectCases({
        {{u"a `code` b"}, "..Code[`code`].."},
        {{u"``"}, ".."},
        {{u"~~del~~ ~d~ ~~x~"}, "Delete[~~del~~].Delete[~d~]..Delete[~x~]"},
        {{u"*a* **b** ***c*** *x"}, "Emphasis[*a*].Emphasis[**b**].Emphasis[***c***]..."},
        {{u"_a_ __b__ x_y_ _ab"}, "Emphasis[_a_].Emphasis[__b__]........."},
        {{u"&amp; &foo; &#1234567; &#12345678; &#x1F600; &AElig;"},
         "EntityReference[&amp;].......EntityReference[&#1234567;].............EntityReference[&#x1F600;].EntityReference[&AElig;]"},
        {{u"(see http://a.b/c) x"}, ".....Link[http://a.b/c]..."},
        {{u"http://a.b/(c) http://a.b/c))"}, "Link[http://a.b/(c)].Link[http://a.b/c].."},
        {{u"x [[Page]] [[ ]]"}, "..Link[[[Page]]].Link[[[ ]]]"},
    });
}

// An open construct carries its state to the next line: 2 inside a quoted value, 3 inside a tag, 6
// inside a comment. The fence length stays 0.
TEST(MarkdownHighlighter, Html) {
    // The opening quote is a token apart from the rest of the value. A "<" before a blank also
    // opens a tag, so in "a < b" the b is an attribute name, whereas "2<3" stays plain.
    expectCases({
        {{u"<a title=\"x\">"}, ".HtmlTag[a].HtmlAttrName[title].HtmlAttrValue[\"]HtmlAttrValue[x\"]."},
        {{u"<a href='u' data-x=y>z"}, ".HtmlTag[a].HtmlAttrName[href].HtmlAttrValue[']HtmlAttrValue[u'].HtmlAttrName[data-x].HtmlAttrValue[y].."},
        {{u"</b><br/>"}, ".HtmlTag[/b]..HtmlTag[br].."},
        {{u"<!DOCTYPE html>"}, ".HtmlTag[!DOCTYPE].HtmlAttrName[html]."},
        {{u"<a b=\"x", u"y\" c>"}, ".HtmlTag[a].HtmlAttrName[b].HtmlAttrValue[\"]HtmlAttrValue[x]{2,0} / HtmlAttrValue[y\"].HtmlAttrName[c]."},
        {{u"<p", u"class=x>"}, ".HtmlTag[p]{3,0} / HtmlAttrName[class].HtmlAttrValue[x]."},
        {{u"<a x= \"q\">"}, ".HtmlTag[a].HtmlAttrName[x]_[= ]HtmlAttrValue[\"]HtmlAttrValue[q\"]."},
        {{u"a < b", u"c > d"}, "....HtmlAttrName[b]{3,0} / HtmlAttrName[c]...."},
        {{u"a <b"}, "...HtmlTag[b]{3,0}"},
        {{u"2<3"}, "..."},
        {{u"<!-- c", u"d --> e"}, "HtmlComment[<!--]HtmlComment[ c]{6,0} / HtmlComment[d -->].."},
        {{u"<!---->x"}, "HtmlComment[<!--]HtmlComment[-->]."},
        {{u"## <b>"}, "Header[## <b>]"},
    });
}

TEST(MarkdownHighlighter, RangeAndAttributes) {
    TMarkdownHighlighter h;
    // Starts in the middle of a page, as if a tilde fence of five had been opened above.
    h.SetRange({8, 5});
    h.SetLine(u"~~~~~", 0);
    // SetLine has already read the first token, so its kind is there without a call to Next.
    EXPECT_EQ(h.GetTokenKind(), TMarkdownHighlighter::tkCode);
    while (!h.GetEol()) h.Next();
    EXPECT_EQ(h.GetRange(), (THighlighterRange{0, 0}));
    h.ResetRange();
    EXPECT_EQ(h.GetRange(), (THighlighterRange{}));

    ASSERT_EQ(h.Attributes().size(), 14u);
    h.SetLine(u"## x", 0);
    // The storage name differs from the kind name: the same token is "Header" in the tables above.
    EXPECT_EQ(h.GetTokenAttribute()->StorageName, u"Heading");
    EXPECT_EQ(*h.GetTokenAttribute()->Foreground, 13434880);
    EXPECT_EQ(h.Attributes()[6].DisplayName, u"HTML Attribute Name");
    EXPECT_EQ(h.GetDefaultAttribute(4)->StorageName, u"Space");
    EXPECT_EQ(h.GetLanguageName(), u"Markdown");
    // Kinds 0 to 13 match the fourteen attributes; the first number past them gets an empty name.
    for (int kind = 0; kind <= 13; ++kind) EXPECT_FALSE(h.KindName(kind).empty());
    EXPECT_TRUE(h.KindName(14).empty());
}

TEST(MarkdownHighlighter, SurrogatesTabsAndLongLines) {
    // Positions count UTF-16 units: the plain emoji is two one-unit tokens, which with the blank
    // makes three dots. A tab after "-" does not make a list item.
    expectCases({
        {{u"\U0001F600 *\U0001F600* `\U0001F600`"}, "...Emphasis[*\U0001F600*].Code[`\U0001F600`]"},
        {{u"-\titem"}, "......"},
        {{u"a\t*b*"}, "..Emphasis[*b*]"},
    });
    TMarkdownHighlighter h;
    // With nothing between the stars no emphasis can form, so each star must come out as its own
    // plain token.
    std::u16string line(100000, u'*');
    const std::string tokens = TokenText(h, {line});
    EXPECT_EQ(tokens, std::string(100000, '.'));
}
