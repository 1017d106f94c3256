#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "script/util/cwsHash.h"
#include "script/util/cwsUnicode.h"
#include "script/util/cwsUnicodeString.h"

using namespace cws;

namespace {

uint32_t hashOfUnits(std::u16string_view units) {
    return xxHash32(units.data(), units.size() * sizeof(char16_t), 0);
}

} // namespace

TEST(Hash, XxHash32PublishedVectors) {
    struct Case { const char* bytes; uint32_t seed; uint32_t expected; };
    const Case cases[] = {
        {"", 0, 0x02CC5D05u},
        {"abc", 0, 0x32D153FFu},
        {"Nobody inspects the spammish repetition", 0, 0xE2293B2Fu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xxHash32(c.bytes, std::strlen(c.bytes), c.seed), c.expected) << c.bytes;
    EXPECT_NE(xxHash32("abc", 3, 1), xxHash32("abc", 3, 0));
}

TEST(Hash, CellHashIsFnv1aWithZeroReplaced) {
    EXPECT_EQ(cellHash("", 0), 0x811C9DC5u);
    EXPECT_EQ(cellHash("a", 1), 0xE40C292Cu);
    EXPECT_EQ(cellHash("foobar", 6), 0xBF9CF968u);

    // Fed piece by piece, as data contexts hash one cell after another.
    uint32_t h = kCellHashStart;
    h = cellHashFeed(h, "foo", 3);
    h = cellHashFeed(h, "bar", 3);
    EXPECT_EQ(cellHashFinish(h), 0xBF9CF968u);

    // A known input whose FNV-1a hash is 0.
    const unsigned char zero[] = {0xCC, 0x24, 0x31, 0xC4};
    EXPECT_EQ(cellHashFeed(kCellHashStart, zero, sizeof zero), 0u);
    EXPECT_EQ(cellHash(zero, sizeof zero), 1u);
}

TEST(Hash, ShortAsciiNamesHashTheirCodeUnitsWithBit0x20Set) {
    EXPECT_EQ(nameHash(u"MyVar"), hashOfUnits(u"myvar"));
    EXPECT_EQ(nameHash(u""), hashOfUnits(u""));
    // Every code unit gets the bit, letters or not: '_' (0x5F) is hashed as 0x7F.
    EXPECT_EQ(nameHash(u"A_1"), hashOfUnits(u"a\u007F1"));
}

TEST(Hash, NameHashIgnoresCaseForEveryKindOfName) {
    const std::u16string longName(65, u'Q');
    struct Case { std::u16string a, b; };
    const Case cases[] = {
        {u"INTEGER", u"integer"},
        {std::u16string(64, u'X'), std::u16string(64, u'x')},   // longest short ASCII name
        {longName + u"_Z", std::u16string(65, u'q') + u"_z"},   // too long for the short form
        {u"\u00C4pfel", u"\u00E4PFEL"},
        {u"\u03A3\u039F\u03A3", u"\u03C3\u03BF\u03C2"},         // final sigma is the same letter
        {u"\u212Aelvin", u"KELVIN"},                            // Kelvin sign against ASCII
        {u"\u1E9E", u"\u00DF"},                                 // capital and small sharp s
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sameNames(c.a, c.b));
        EXPECT_EQ(nameHash(c.a), nameHash(c.b)) << UnicodeString(c.a);
    }
    EXPECT_NE(nameHash(u"abc"), nameHash(u"abd"));
    // Letters-only names are hashed as their lower case, whatever their length.
    EXPECT_EQ(nameHash(std::u16string(65, u'Q')), hashOfUnits(std::u16string(65, u'q')));
    EXPECT_EQ(nameHash(u"\u00C4PFEL"), hashOfUnits(u"\u00E4pfel"));
}

TEST(Hash, ProcessSeedIsFixedAndNeverZero) {
    uint32_t seed = processHashSeed();
    EXPECT_NE(seed, 0u);
    EXPECT_EQ(processHashSeed(), seed);
}
