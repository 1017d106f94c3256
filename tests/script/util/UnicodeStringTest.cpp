/*
 * Tests UnicodeString, a reference-counted UTF-16 string that copies its buffer on write. Buffer
 * sharing is observed through refCount, identicalTo and the data pointer, the rest through plain
 * comparisons. The conversion tests cover both directions: malformed UTF-8 is refused on input,
 * while a lone surrogate may live in a string and is replaced only on output.
 */
#include <gtest/gtest.h>

#include "script/util/cwsExceptions.h"
#include "script/util/cwsUnicodeString.h"

using namespace cws;

TEST(UnicodeString, EmptyIsNullAndCopiesShareTheBuffer) {
    UnicodeString e;
    EXPECT_TRUE(e.isEmpty());
    EXPECT_EQ(e.refCount(), 0);
    // Even without a buffer, data() must point to a terminator, so callers can read it without a
    // null check.
    EXPECT_EQ(e.data()[0], u'\0');
    EXPECT_TRUE(UnicodeString(u"").isEmpty());

    UnicodeString a(u"hello");
    UnicodeString b = a;
    EXPECT_TRUE(a.identicalTo(b));
    EXPECT_EQ(a.refCount(), 2);
    b += u'!';  // copy on write leaves a alone
    EXPECT_EQ(a, u"hello");
    EXPECT_EQ(b, u"hello!");
    // Once b has moved to its own buffer, a is the only owner of the old one again.
    EXPECT_EQ(a.refCount(), 1);
}

TEST(UnicodeString, AppendsInPlaceWhenUnshared) {
    UnicodeString s(u"x");
    s.append(u"yz");
    size_t moves = 0;
    for (int i = 0; i < 10000; ++i) {
        const char16_t* p = s.data();
        s.append(u'a');
        // A changed pointer means that the append had to move the text.
        if (s.data() != p) ++moves;
    }
    EXPECT_EQ(s.length(), 10003u);
    // Geometric growth: a handful of reallocations, not one per append.
    EXPECT_LT(moves, 40u);
    // The view points into the buffer being appended to, so the source must stay readable even if
    // this append moves it.
    s.append(s.view().substr(0, 3));  // appending a piece of itself
    EXPECT_EQ(s.view().substr(s.length() - 3), u"xyz");
}

TEST(UnicodeString, ComparesByCodeUnits) {
    EXPECT_LT(UnicodeString(u"B"), UnicodeString(u"a"));
    EXPECT_LT(UnicodeString(u"a"), UnicodeString(u"ab"));
    // Code units, not code points: a surrogate pair sorts below U+FFFF.
    EXPECT_LT(UnicodeString(u"\U00010000"), UnicodeString(u"\uFFFF"));
}

TEST(UnicodeString, Utf8RoundTripAndErrors) {
    // The input has sequences of one, two, three and four bytes; the last becomes a surrogate
    // pair.
    UnicodeString s = UnicodeString::fromUtf8("a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80");
    EXPECT_EQ(s, u"a\u00E9\u3042\U0001F600");
    EXPECT_EQ(s.toUtf8(), "a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80");

    struct Bad { const char* bytes; const char* offset; };
    // The offset names the start of the faulty sequence, not the byte where it broke: "ok\xC3("
    // reports 2, although the bad continuation is at 3.
    const Bad cases[] = {
        {"ab\xFF", "2"},             // never valid
        {"\xC0\x80", "0"},           // overlong
        {"x\xE3\x81", "1"},          // truncated
        {"\xED\xA0\x80", "0"},       // encoded surrogate
        {"\xF4\x90\x80\x80", "0"},   // above U+10FFFF
        {"ok\xC3(", "2"},            // bad continuation
    };
    for (const Bad& c : cases) {
        try {
            UnicodeString::fromUtf8(c.bytes);
            ADD_FAILURE() << "accepted " << c.bytes;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message().toUtf8(), std::string("Invalid UTF-8 data at byte offset ") + c.offset);
        }
    }
    // A lone surrogate is a legal code unit in a string; only output replaces it.
    UnicodeString lone(u"a");
    lone += char16_t(0xD800);
    EXPECT_EQ(lone.length(), 2u);
    EXPECT_EQ(lone.toUtf8(), "a\xEF\xBF\xBD");
}

TEST(UnicodeString, SubstrAndSetLength) {
    UnicodeString s(u"abcdef");
    EXPECT_EQ(s.substr(2, 2), u"cd");
    EXPECT_EQ(s.substr(4), u"ef");
    // A start equal to the length is allowed and gives an empty string.
    EXPECT_TRUE(s.substr(6).isEmpty());
    EXPECT_TRUE(s.substr(2, 0).isEmpty());
    EXPECT_TRUE(s.substr(0).identicalTo(s));
    UnicodeString t = s;
    // t still shares its buffer with s, so shortening it must not cut s as well.
    t.setLength(3);
    EXPECT_EQ(t, u"abc");
    EXPECT_EQ(s, u"abcdef");
    t.setLength(0);
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(UnicodeString(3, u'z'), u"zzz");
    EXPECT_EQ(UnicodeString(u"ab") + u"cd" + UnicodeString(u"e"), u"abcde");
    EXPECT_EQ(u"<" + UnicodeString(u"x"), u"<x");
}
