// The Text notation and the highlighter contract it shows in its smallest form.
#include <gtest/gtest.h>

#include "HighlighterTestText.h"
#include "highlighters/TextHighlighter.h"

using namespace plumet;
using plumet::test::TokenText;

TEST(TextHighlighter, Links) {
    const test::TTokenCase cases[] = {
        {{u"a http://x.y/z b"}, "..Link[http://x.y/z].."},
        {{u"HTTP://x.y"}, ".........."},
        {{u"xhttps://q.r"}, ".Link[https://q.r]"},
        {{u"(http://a.b/c)."}, ".Link[http://a.b/c).]"},
        {{u"http:/x http://"}, "..............."},
        {{u"\u00e9http://\u00e9"}, "........."},
        {{u"h\tttp://a http://a?b=1&c='d'#e"}, "..........Link[http://a?b=1&c='d'#e]"},
        {{u""}, ""},
    };
    TTextHighlighter h;
    for (const auto& c : cases) EXPECT_EQ(TokenText(h, c.Lines), c.Expected) << cws::UnicodeString(c.Lines[0]).toUtf8();
}

TEST(TextHighlighter, TheContract) {
    TTextHighlighter h;
    // An empty line: the first token is the terminating NUL, plain, and with it the line ends.
    h.SetLine(u"", 0);
    EXPECT_TRUE(h.GetEol());
    EXPECT_EQ(h.GetTokenPos(), 0u);
    EXPECT_EQ(h.GetTokenLength(), 1u);
    EXPECT_EQ(h.GetTokenKind(), TTextHighlighter::tkUnknown);
    h.SetLine(u"a", 0);
    EXPECT_FALSE(h.GetEol());
    h.Next();
    EXPECT_TRUE(h.GetEol());
    EXPECT_EQ(h.GetTokenPos(), 1u);

    h.SetLine(u"http://a", 0);
    EXPECT_EQ(h.GetTokenAttribute()->StorageName, u"Link");
    EXPECT_EQ(*h.GetTokenAttribute()->Foreground, 16711680);
    h.Next();
    EXPECT_EQ(h.GetTokenAttribute()->StorageName, u"Text");
    EXPECT_FALSE(h.GetTokenAttribute()->Foreground.has_value());
    EXPECT_EQ(h.GetDefaultAttribute(4)->StorageName, u"Space");
    EXPECT_EQ(*h.GetDefaultAttribute(4)->Foreground, 15570276);
    EXPECT_EQ(h.GetDefaultAttribute(3), nullptr);
    EXPECT_EQ(h.GetLanguageName(), u"Text");
    EXPECT_EQ(h.GetFriendlyLanguageName(), u"Text");
    EXPECT_EQ(h.GetBrackets(), u"<>()[]{}");
    ASSERT_EQ(h.Attributes().size(), 3u);
    EXPECT_EQ(h.Attributes()[0].StorageName, u"Link");
    EXPECT_EQ(h.Attributes()[1].StorageName, u"Space");
    EXPECT_EQ(h.Attributes()[2].StorageName, u"Text");
    EXPECT_FALSE(h.HasRange());
}

// Ill-formed UTF-16 never matches; a search start between the halves of a pair is no match.
TEST(TextHighlighter, SurrogatesAndIllFormedText) {
    TTextHighlighter h;
    EXPECT_EQ(TokenText(h, {u"\U0001F600http://a \U0001F600"}), "..Link[http://a]...");
    EXPECT_EQ(TokenText(h, {std::u16string(u"http://a ") + char16_t(0xD800)}), "..........");
    // A very long line stays linear: one search per "h".
    std::u16string line(200000, u'x');
    line += u" http://end";
    const std::string tokens = TokenText(h, {line});
    EXPECT_EQ(tokens.substr(tokens.size() - 17), ".Link[http://end]");
}
