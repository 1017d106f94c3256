#include <gtest/gtest.h>

#include "api/ClassesHashTable.h"
#include "api/ClassesStringList.h"
#include "script/util/cwsExceptions.h"

using cws::UnicodeString;
using plumet::THostStringList;
using plumet::TStringHashTable;

namespace {

UnicodeString commaText(const THostStringList& list) { return list.CommaText(); }

} // namespace

// Keys that SameText finds equal land in the same bucket, whatever their letters: before, the
// bucket came from the low byte of each unit, so the Cyrillic pair was never found.
TEST(StringHashTable, KeysEqualIgnoringCaseAreFound) {
    const std::pair<const char16_t*, const char16_t*> equal[] = {
        {u"Key", u"kEY"}, {u"Дом", u"ДОМ"}, {u"\u212A", u"k"}, {u"σς", u"ΣΣ"}, {u"aÄb", u"AäB"}, {u"\U00010400", u"\U00010428"},
    };
    for (auto [put, asked] : equal) {
        TStringHashTable table;
        table.Put(put, {});
        const bool same = cws::compareTextIgnoringCase(put, asked) == 0 && UnicodeString(put).length() == UnicodeString(asked).length();
        EXPECT_EQ(table.HasKey(asked), same) << UnicodeString(asked).toUtf8();
        if (same) {
            EXPECT_EQ(cws::hashTextIgnoringCase(put), cws::hashTextIgnoringCase(asked));
        }
    }
}

// A move that cannot insert at its target fails before it takes the item out.
TEST(HostStringList, AFailedMoveChangesNothing) {
    THostStringList list;
    list.SetCommaText(u"a,b,c");
    EXPECT_THROW(list.Move(0, 3), cws::Exception);
    EXPECT_THROW(list.Move(5, 0), cws::Exception);
    EXPECT_EQ(commaText(list), u"a,b,c");
    list.Move(0, 2);
    EXPECT_EQ(commaText(list), u"b,c,a");
    list.SetSorted(true);
    EXPECT_THROW(list.Move(0, 1), cws::Exception);
    EXPECT_EQ(commaText(list), u"a,b,c");
}

// A large shuffled list comes out in CompareText order.
TEST(HostStringList, SortsLargeListsInOrder) {
    THostStringList list;
    for (int i = 0; i < 200000; ++i) list.Add(UnicodeString::fromUtf8(std::to_string((i * 7919) % 200000)));
    list.Sort();
    for (int64_t i = 1; i < list.Count(); ++i) ASSERT_LE(cws::compareTextIgnoringCase(list.Get(i - 1).view(), list.Get(i).view()), 0);
}
