// The PukiWiki-style notation: line-level tests at the start of a line, then inline ones.
#include <gtest/gtest.h>

#include "HighlighterTestText.h"
#include "highlighters/PukiWikiHighlighter.h"

using namespace plumet;
using plumet::test::TokenText;

// A plain character shows as one dot and a matched token as its name with the text in brackets, so
// the dots also check how much a token leaves over: "--- item" gives List[---] and five dots. Four
// hyphens are no list marker, while of four colons the first three are taken and the fourth stays
// plain.
TEST(PukiWikiHighlighter, Lines) {
    const test::TTokenCase cases[] = {
        {{u"*Title"}, "Header[*Title]"},
        {{u"*"}, "."},
        {{u"****x"}, "Header[****x]"},
        {{u"** [[Link]]"}, "Header[** [[Link]]]"},
        {{u"> quote"}, "BlockQuote[> quote]"},
        {{u">"}, "."},
        {{u"// note"}, "Comment[// note]"},
        {{u"//"}, "Comment[//]"},
        {{u"/ x"}, "..."},
        {{u"--- item"}, "List[---]....."},
        {{u"---- "}, "....."},
        {{u"----x"}, "....."},
        {{u"-- a"}, "List[--].."},
        {{u"+ a"}, "List[+].."},
        {{u"-+"}, "List[-]."},
        {{u":term|desc"}, "List[:]........."},
        {{u":::t|"}, "List[:::].."},
        {{u"::::t|"}, "List[:::]..."},
        {{u":term"}, "....."},
        {{u" line ''x''"}, "Code[ line ''x'']"},
        {{u"\tx"}, ".."},
    };
    // One instance runs through the whole table, so state left over from one line would spoil the
    // next case.
    TPukiWikiHighlighter h;
    for (const auto& c : cases) EXPECT_EQ(TokenText(h, c.Lines), c.Expected) << cws::UnicodeString(c.Lines[0]).toUtf8();
}

// The longer run of quotes wins: '''b''' is one token, not a '' pair with stray quotes. Delimiters
// with nothing between them stay plain, as the four percent signs show.
TEST(PukiWikiHighlighter, Inline) {
    const test::TTokenCase cases[] = {
        {{u"a''b''c"}, ".Emphasis[''b'']."},
        {{u"a'''b'''c ''x'''"}, ".Emphasis['''b''']..Emphasis[''x'']."},
        {{u"a%%b%%c"}, ".Delete[%%b%%]."},
        {{u"%%%u%%% %%%%"}, "Emphasis[%%%u%%%]....."},
        {{u"x [[Page]] y"}, "..Link[[[Page]]].."},
        {{u"see http://x.y/(z)."}, "....Link[http://x.y/(z).]"},
        {{u"-- ''e'' http://a"}, "List[--].Emphasis[''e''].Link[http://a]"},
        {{u"''\U0001F600''"}, "Emphasis[''\U0001F600'']"},
    };
    TPukiWikiHighlighter h;
    for (const auto& c : cases) EXPECT_EQ(TokenText(h, c.Lines), c.Expected) << cws::UnicodeString(c.Lines[0]).toUtf8();
}

TEST(PukiWikiHighlighter, Attributes) {
    TPukiWikiHighlighter h;
    ASSERT_EQ(h.Attributes().size(), 10u);
    // SetLine already stands on the first token, so kind and attribute are read without a call to
    // Next.
    h.SetLine(u"// c", 0);
    EXPECT_EQ(h.GetTokenKind(), TPukiWikiHighlighter::tkComment);
    EXPECT_EQ(h.GetTokenAttribute()->StorageName, u"Comment");
    EXPECT_EQ(h.GetDefaultAttribute(4)->StorageName, u"Space");
    EXPECT_EQ(h.GetLanguageName(), u"PukiWiki");
    EXPECT_FALSE(h.HasRange());
    EXPECT_EQ(h.KindName(TPukiWikiHighlighter::tkHeader), u"Header");
}
