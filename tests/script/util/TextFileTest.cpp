/*
 * Tests the conversion between file bytes and UTF-16 text, without touching any file. Decoding
 * picks UTF-8 or UTF-16 by the leading byte-order mark and falls back to UTF-8; malformed input
 * raises EConvertError with an exact message. Encoding writes UTF-8, with the mark unless the
 * second argument is true.
 */
#include <gtest/gtest.h>

#include <string>

#include "script/util/cwsExceptions.h"
#include "script/util/cwsTextFile.h"

using namespace cws;

TEST(TextFile, DecodesByByteOrderMark) {
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    // Literals are split after some hex escapes because a following "a" would be read as another
    // hex digit. Bytes containing nulls need an explicit length. In the little-endian case 3D D8
    // 00 DE gives the units D83D DE00, the pair for U+1F600.
    const Case cases[] = {
        {"", u""},
        {"plain \xC3\xA9", u"plain \u00E9"},                              // no mark: UTF-8
        {"\xEF\xBB\xBF", u""},
        {"\xEF\xBB\xBF" "a\xE3\x81\x82", u"a\u3042"},                     // UTF-8 mark skipped
        {std::string("\xFF\xFE" "a\0\x3D\xD8\x00\xDE", 8), u"a\U0001F600"},  // UTF-16 LE
        {std::string("\xFE\xFF\0a\xD8\x3D\xDE\x00", 8), u"a\U0001F600"},    // UTF-16 BE
        {std::string("\xFF\xFE\x00\xD8", 4), std::u16string(1, char16_t(0xD800))},  // kept as is
        {"\xFF\xFE", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        EXPECT_EQ(decodeTextBytes(c.bytes).view(), c.text);
    }
}

TEST(TextFile, BytesThatAreNotTextRaise) {
    struct Case {
        std::string bytes;
        std::string message;
    };
    // Offsets count from the start of the input: three mark bytes plus "ab" put the bad byte at 5.
    // The odd counts leave out the two-byte mark, so five bytes report 3.
    const Case cases[] = {
        {"ab\xFF", "Invalid UTF-8 data at byte offset 2"},
        {"\xEF\xBB\xBF" "ab\xFF", "Invalid UTF-8 data at byte offset 5"},  // the mark counts
        {"\xEF\xBB", "Invalid UTF-8 data at byte offset 0"},                  // half a mark
        {"\xEF\xBB\xBF\xC0\x80", "Invalid UTF-8 data at byte offset 3"},
        {"\xFF\xFE" "a", "Invalid UTF-16 data: odd number of bytes (1) after the byte-order mark"},
        {std::string("\xFE\xFF\0a\0", 5), "Invalid UTF-16 data: odd number of bytes (3) after the byte-order mark"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        try {
            decodeTextBytes(c.bytes);
            ADD_FAILURE() << "decoded";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message().toUtf8(), c.message);
        }
    }
}

TEST(TextFile, EncodesUtf8WithOrWithoutMark) {
    UnicodeString text(u"a\u00E9\U0001F600");
    EXPECT_EQ(encodeTextBytes(text, false), "\xEF\xBB\xBF" "a\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(encodeTextBytes(text, true), "a\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(encodeTextBytes(UnicodeString(), false), "\xEF\xBB\xBF");
    EXPECT_EQ(encodeTextBytes(UnicodeString(), true), "");
    EXPECT_EQ(decodeTextBytes(encodeTextBytes(text, false)), text);

    UnicodeString lone(u"x");
    lone += char16_t(0xDC00);
    EXPECT_EQ(encodeTextBytes(lone, true), "x\xEF\xBF\xBD");
}
