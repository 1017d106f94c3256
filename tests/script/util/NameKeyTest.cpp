/*
 * Pins down how names are folded and compared without regard to case, and how whole strings change
 * case. Folding maps one code unit to one, and compareNames must order two names just as their
 * folded keys would be ordered, so the tests check keys, comparisons and the link between them.
 * Full case mapping is a separate operation that may change the length of a text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/util/cwsUnicode.h"
#include "script/util/cwsUnicodeString.h"

using namespace cws;

namespace {

// Reduces a comparison result to -1, 0 or 1, since the tests rely on its sign and not on its size.
int sign(int v) { return (v > 0) - (v < 0); }

} // namespace

// A key has as many code units as its name. Characters whose folding would need more units, such
// as sharp s, therefore stay as they are.
TEST(NameKey, FoldsOneCodeUnitForOne) {
    struct Case { std::u16string_view name, key; };
    const Case cases[] = {
        {u"", u""},
        {u"Hello_World9", u"hello_world9"},
        {u"\u00C4\u00D6\u00DC", u"\u00E4\u00F6\u00FC"},
        {u"\u00DF", u"\u00DF"},                       // sharp s stays one code unit
        {u"\u1E9E", u"\u00DF"},
        {u"\u03A3\u03C3\u03C2", u"\u03C3\u03C3\u03C3"},  // all three sigma forms
        {u"\u212A", u"k"},                            // Kelvin sign
        {u"\u0130", u"\u0130"},                       // dotted capital I has no one-unit fold
        {u"\uFF21", u"\uFF41"},                       // fullwidth A
        {u"\U00010400", u"\U00010400"},               // surrogate pairs are left alone
        {u"a\xD800z", u"a\xD800z"},                   // so is a lone surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(foldNameKey(c.name), c.key) << UnicodeString(c.name);
}

TEST(NameKey, CompareAndSame) {
    struct Case { std::u16string_view a, b; int expected; };
    const Case cases[] = {
        {u"", u"", 0},
        {u"abc", u"ABC", 0},
        {u"a", u"B", -1},          // ordinal order would put 'B' first
        {u"Z", u"a", 1},
        {u"_x", u"Ax", -1},        // '_' sorts below the folded letters
        {u"ab", u"ABC", -1},
        {u"abc", u"AB", 1},
        {u"\u00C4b", u"\u00E4B", 0},
        {u"\u03C2", u"\u03A3", 0},
        {u"\u00DF", u"ss", 1},     // no full folding: 'ß' is not "ss"
    };
    // Swapping the two names must flip the sign, and sameNames must agree with a result of 0.
    for (const Case& c : cases) {
        EXPECT_EQ(sign(compareNames(c.a, c.b)), c.expected) << UnicodeString(c.a) << " vs " << UnicodeString(c.b);
        EXPECT_EQ(sign(compareNames(c.b, c.a)), -c.expected);
        EXPECT_EQ(sameNames(c.a, c.b), c.expected == 0);
    }
}

// The punctuation in the list shows which case the folding uses: '_' (0x5F) lies above 'A' (0x41)
// but below 'a' (0x61), so folding to upper case would give a different order.
TEST(NameKey, ComparisonIsTheOrderOfTheKeys) {
    const std::vector<std::u16string_view> names = {
        u"", u"a", u"A", u"b", u"_", u"[", u"@", u"`", u"{", u"\u00E9", u"\u00C9", u"\u00DF", u"\u1E9E",
        u"\u03A3", u"\u03C2", u"\u212A", u"k", u"K", u"\xD800", u"\uFFFF", u"ab", u"aB", u"abc",
    };
    for (auto a : names) {
        for (auto b : names) {
            // The keys are held in named variables because the views compared on the next line
            // point into them.
            UnicodeString ka = foldNameKey(a), kb = foldNameKey(b);
            int expected = ka.view() < kb.view() ? -1 : (ka.view() == kb.view() ? 0 : 1);
            EXPECT_EQ(sign(compareNames(a, b)), expected) << UnicodeString(a) << " vs " << UnicodeString(b);
        }
    }
}

TEST(NameKey, CaseMappingOfWholeStrings) {
    struct Case { std::u16string_view text, lower, upper; };
    const Case cases[] = {
        {u"", u"", u""},
        {u"Mixed Case 1", u"mixed case 1", u"MIXED CASE 1"},
        {u"Stra\u00DFe", u"stra\u00DFe", u"STRASSE"},          // upper case may be longer
        {u"\u0130", u"i\u0307", u"\u0130"},                     // and so may lower case
        {u"\u03A3\u039F\u03A3", u"\u03C3\u03BF\u03C2", u"\u03A3\u039F\u03A3"},  // final sigma in context
        {u"a\xDC00" u"b", u"a\xDC00" u"b", u"A\xDC00" u"B"},            // lone surrogates pass through
    };
    // Each text goes in both as a view and as a UnicodeString, and the two must give the same
    // result.
    for (const Case& c : cases) {
        EXPECT_EQ(toLowerCase(c.text), c.lower) << UnicodeString(c.text);
        EXPECT_EQ(toUpperCase(c.text), c.upper) << UnicodeString(c.text);
        EXPECT_EQ(toLowerCase(UnicodeString(c.text)), c.lower);
        EXPECT_EQ(toUpperCase(UnicodeString(c.text)), c.upper);
    }
}

// When nothing changes, the result is the very string passed in and not an equal copy, which
// identicalTo can tell apart from ==. A text that does change must come back as a different
// string.
TEST(NameKey, CaseMappingSharesAnUnchangedString) {
    const UnicodeString lower(u"already lower \u00E9"), upper(u"ALREADY UPPER \u00C9");
    EXPECT_TRUE(toLowerCase(lower).identicalTo(lower));
    EXPECT_TRUE(toUpperCase(upper).identicalTo(upper));
    EXPECT_FALSE(toLowerCase(upper).identicalTo(upper));
}
