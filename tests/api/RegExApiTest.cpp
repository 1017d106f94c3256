/*
 * Exercises matching, testing and replacing through one TRegExApi object, which remembers its last
 * match. Match stores a result that Success, Index, Length, Value and GroupValue then read, while
 * IsMatch and calls that fail leave it as it was. In the calls here the subject comes first, then
 * the pattern and, for Replace, the replacement; the two flags at the end are ignoring case and
 * letting ^ match at line starts. Positions in the subject count from 1.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "api/RegExApi.h"
#include "script/util/cwsExceptions.h"

namespace plumet::test {
namespace {

using cws::UnicodeString;

// Texts are compared as UTF-8 so that a failed check prints them readably.
std::string utf8(const UnicodeString& text) { return text.toUtf8(); }

// Returns the message of the exception, or an empty string when nothing was thrown, so a call that
// wrongly succeeds fails the comparison too. Exceptions of other types pass through to the test
// framework.
std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const cws::Exception& e) {
        return e.Message().toUtf8();
    }
    return {};
}

TEST(RegExApi, MatchKeepsTheWholeResult) {
    TRegExApi regex;
    EXPECT_EQ(regex.GroupCount(), 0);
    EXPECT_EQ(utf8(regex.Match(u"xaay", u"a+", false, false)), "aa");
    EXPECT_TRUE(regex.Success());
    // The first a is the second character of "xaay", and positions count from 1.
    EXPECT_EQ(regex.Index(), 2);
    EXPECT_EQ(regex.Length(), 2);
    EXPECT_EQ(regex.GroupCount(), 1);
    EXPECT_EQ(utf8(regex.GroupValue(0)), "aa");
    // IsMatch leaves the last match alone.
    EXPECT_TRUE(regex.IsMatch(u"zzz", u"z", false, false));
    // A stored result of the IsMatch call would have given index 1 and the value "z".
    EXPECT_EQ(regex.Index(), 2);
    EXPECT_EQ(utf8(regex.Value()), "aa");
}

TEST(RegExApi, GroupsThatTookPartCount) {
    TRegExApi regex;
    // Group 2 finds no colon and group 4 no x after the value. An absent group between others
    // still counts and reads as empty, while an absent one at the end is left out, so index 4 is
    // out of range although the pattern has a fourth group.
    regex.Match(u"key=value", u"(\\w+)(:)?=(\\w+)(x)?", false, false);
    EXPECT_EQ(regex.GroupCount(), 4);  // the whole match and groups 1 to 3
    EXPECT_EQ(utf8(regex.GroupValue(1)), "key");
    EXPECT_EQ(utf8(regex.GroupValue(2)), "");
    EXPECT_EQ(utf8(regex.GroupValue(3)), "value");
    EXPECT_EQ(errorOf([&] { regex.GroupValue(4); }), "インデックスが範囲外です (4)");
    EXPECT_EQ(errorOf([&] { regex.GroupValue(-1); }), "インデックスが範囲外です (-1)");
}

TEST(RegExApi, AFailedMatchEmptiesTheResult) {
    TRegExApi regex;
    regex.Match(u"abc", u"b", false, false);
    // Finding nothing is not an error: the result is emptied, and index 0 can't be mistaken for a
    // position.
    EXPECT_EQ(utf8(regex.Match(u"abc", u"z", false, false)), "");
    EXPECT_FALSE(regex.Success());
    EXPECT_EQ(regex.Index(), 0);
    EXPECT_EQ(regex.GroupCount(), 0);
    // Even the whole match is out of range now, since no group is left.
    EXPECT_EQ(errorOf([&] { regex.GroupValue(0); }), "インデックスが範囲外です (0)");
}

TEST(RegExApi, AnEmptyMatchIsAMatch) {
    TRegExApi regex;
    EXPECT_EQ(utf8(regex.Match(u"abc", u"x*", false, false)), "");
    // The returned text is empty for a failed match as well, so Success is what tells the two
    // apart.
    EXPECT_TRUE(regex.Success());
    EXPECT_EQ(regex.Index(), 1);
}

TEST(RegExApi, OptionsAndNewlines) {
    TRegExApi regex;
    EXPECT_FALSE(regex.IsMatch(u"a\r\nb", u"^b", false, false));
    EXPECT_TRUE(regex.IsMatch(u"a\r\nb", u"^b", false, true));
    regex.Match(u"a\r\nb", u"^b", false, true);
    // a, CR and LF are characters 1 to 3, so b is the fourth.
    EXPECT_EQ(regex.Index(), 4);
    // Every Unicode line break ends a line, a line separator too.
    EXPECT_TRUE(regex.IsMatch(u"a\u2028b", u"^b", false, true));
    EXPECT_TRUE(regex.IsMatch(u"xabc", u"ABC", true, false));
    EXPECT_FALSE(regex.IsMatch(u"xabc", u"ABC", false, false));
}

TEST(RegExApi, FailuresKeepTheLastMatch) {
    TRegExApi regex;
    regex.Match(u"abc", u"b", false, false);
    EXPECT_EQ(errorOf([&] { regex.Match(u"abc", u"", false, false); }), "RegEx に正規表現を指定する必要があります");
    // The offset in a pattern counts from 0, and 3 is the end of "a(b", where the parenthesis is
    // still open. Positions in the input, as in the checks below, count from 1.
    EXPECT_EQ(errorOf([&] { regex.Match(u"abc", u"a(b", false, false); }),
              "オフセット 3 で正規表現にエラーがあります: missing closing parenthesis");
    // A lone surrogate in the input is refused, never searched.
    const char16_t lone[] = {u'a', 0xD800, u'b', 0};
    EXPECT_EQ(errorOf([&] { regex.Match(lone, u"b", false, false); }), "入力文字列の位置 2 に不正な UTF-16 があります");
    // The lone half is the seventh unit, so the check has to look past the start of the text.
    const char16_t longer[] = {u'a', u'b', u'c', u'd', u'e', u'f', 0xDC00, u'g', u'h', 0};
    EXPECT_EQ(errorOf([&] { regex.Replace(longer, u"b", u"x", false, false); }), "入力文字列の位置 7 に不正な UTF-16 があります");
    // A well-formed pair anywhere is accepted.
    EXPECT_TRUE(regex.IsMatch(u"abcdefg😀h", u"h", false, false));
    // Still the match of the first call, after four failures and a successful IsMatch.
    EXPECT_EQ(regex.Index(), 2);
    EXPECT_EQ(utf8(regex.Value()), "b");
}

TEST(RegExApi, ReplaceAll) {
    TRegExApi regex;
    EXPECT_EQ(utf8(regex.Replace(u"banana", u"a", u"[$&]", false, false)), "b[a]n[a]n[a]");
    EXPECT_EQ(utf8(regex.Replace(u"left:right", u"(\\w+):(\\w+)", u"$2 and $1", false, false)), "right and left");
    // \U1 puts in group 1 in upper case. The match covers the whole input, so "right" is gone.
    EXPECT_EQ(utf8(regex.Replace(u"left:right", u"(\\w+):(\\w+)", u"\\U1", false, false)), "LEFT");
    EXPECT_EQ(utf8(regex.Replace(u"abc", u"z", u"-", false, false)), "abc");
    // x* matches emptily before each letter and once more at the end, which makes four dashes.
    EXPECT_EQ(utf8(regex.Replace(u"abc", u"x*", u"-", false, false)), "-a-b-c-");
    // After an empty match the search moves one whole character, never into a surrogate pair.
    EXPECT_EQ(regex.Replace(u"a\U0001F600b", u"x*", u"-", false, false), UnicodeString(u"-a-\U0001F600-b-"));
}

struct TExpansionCase {
    const char16_t* Replacement;
    const char* Expected;
};

// Over "say hello world now" with the pattern (?<first>h\w+) (w\w+)(x)?: group 1 "hello", group 2
// "world", group 3 absent.
TEST(RegExApi, ReplacementSequences) {
    const TExpansionCase cases[] = {
        {u"\\\\", "\\"}, {u"\\$", "$"}, {u"$$", "$"}, {u"$1|\\2", "hello|world"},
        {u"${2}", "world"}, {u"${first}", "hello"}, {u"${nope}", "${nope}"}, {u"${1", "${1"},
        {u"$&", "hello world"}, {u"\\&", "hello world"}, {u"$`", "say "}, {u"\\`", "say "},
        {u"$'", " now"}, {u"\\'", " now"}, {u"$_", "say hello world now"}, {u"$+", "world"}, {u"\\+", "world"},
        {u"\\g<first>", "hello"}, {u"[\\g<none>]", "[]"}, {u"$3.$9.$12", "..hello2"}, {u"$10", "hello0"},
        {u"\\F2", "World"}, {u"\\U1", "HELLO"}, {u"\\L0", "hello world"}, {u"\\I0", "Hello World"},
        {u"\\F", "\\F"}, {u"\\q$q", "\\q$q"}, {u"$", "$"}, {u"\\", "\\"},
    };
    TRegExApi regex;
    for (const TExpansionCase& c : cases) {
        const UnicodeString result =
            regex.Replace(u"say hello world now", u"(?<first>h\\w+) (w\\w+)(x)?", c.Replacement, false, false);
        // The text around the match is copied unchanged, so the expansion always stands between
        // "say " and " now".
        EXPECT_EQ(utf8(result), std::string("say ") + c.Expected + " now") << UnicodeString(c.Replacement).toUtf8();
    }
}

// Compiled patterns are kept for the next calls; no answer may depend on that.
TEST(RegExApi, KeptPatternsGiveTheSameAnswers) {
    TRegExApi regex;
    for (int round = 0; round < 2; ++round) {
        // The same pattern is used with and without a flag in turn, so a kept pattern must not be
        // found by its text alone.
        EXPECT_FALSE(regex.IsMatch(u"ABC", u"abc", false, false));
        EXPECT_TRUE(regex.IsMatch(u"ABC", u"abc", true, false));
        EXPECT_FALSE(regex.IsMatch(u"a\nb", u"^b", false, false));
        EXPECT_TRUE(regex.IsMatch(u"a\nb", u"^b", false, true));
        // A pattern that doesn't compile has to report its error in the second round as well.
        EXPECT_NE(errorOf([&] { regex.IsMatch(u"x", u"(", false, false); }), "");
        // More patterns than are kept, then the first ones again.
        for (char16_t c = u'a'; c <= u'z'; ++c) EXPECT_TRUE(regex.IsMatch(u"abcdefghijklmnopqrstuvwxyz", UnicodeString(std::u16string_view(&c, 1)), false, false));
    }
}

TEST(RegExApi, TitleCaseWordsAndApostrophes) {
    TRegExApi regex;
    // .+ takes the whole text as one match. A hyphen, a space or a parenthesis starts a new word,
    // but an apostrophe doesn't, so IT'S becomes It's and not It'S.
    EXPECT_EQ(utf8(regex.Replace(u"IT'S a DOG-EAT-dog (world)", u".+", u"\\I0", false, false)), "It's A Dog-Eat-Dog (World)");
}

} // namespace
} // namespace plumet::test
