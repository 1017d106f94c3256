/*
 * Exercises a hash table from case-sensitive names to object pointers: adding against replacing,
 * growth, iteration and clearing. The table hands back the stored pointers, so the tests compare
 * addresses and never read the objects.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "script/util/cwsNameObjectHash.h"

using namespace cws;

namespace {

int objects[100];

UnicodeString nameOf(int i) { return u8s("name" + std::to_string(i)); }

} // namespace

// The result is true only when the name was new. For a known name the last argument decides
// whether the new object replaces the old one, and the answer is false either way. The empty name
// is an ordinary key.
TEST(NameObjectHash, AddOrReplaceAnswersWhetherAnEntryWasMade) {
    TNameObjectHash hash;
    EXPECT_EQ(hash.Objects(u"x"), nullptr);
    EXPECT_TRUE(hash.AddOrReplace(u"Alpha", &objects[0], false));
    EXPECT_FALSE(hash.AddOrReplace(u"Alpha", &objects[1], false));
    EXPECT_EQ(hash.Objects(u"Alpha"), &objects[0]);
    EXPECT_FALSE(hash.AddOrReplace(u"Alpha", &objects[2], true));
    EXPECT_EQ(hash.Objects(u"Alpha"), &objects[2]);
    // Names are case-sensitive.
    EXPECT_TRUE(hash.AddOrReplace(u"alpha", &objects[3], true));
    EXPECT_EQ(hash.Objects(u"alpha"), &objects[3]);
    EXPECT_EQ(hash.Objects(u"ALPHA"), nullptr);
    EXPECT_TRUE(hash.AddOrReplace(UnicodeString(), &objects[4], false));
    EXPECT_EQ(hash.Objects(u""), &objects[4]);
    EXPECT_EQ(hash.Count(), 3);
}

// 24 entries are three quarters of 32, so the 25th doubles the table to 64. The 49th and 97th
// double it again, which gives 256 for 100 entries.
TEST(NameObjectHash, DoublesAtThreeQuartersAndKeepsEveryEntry) {
    TNameObjectHash hash;
    for (int i = 0; i < 24; ++i) hash.SetObjects(nameOf(i), &objects[i]);
    EXPECT_EQ(hash.Capacity(), 32);
    hash.SetObjects(nameOf(24), &objects[24]);
    EXPECT_EQ(hash.Capacity(), 64);
    for (int i = 25; i < 100; ++i) hash.SetObjects(nameOf(i), &objects[i]);
    EXPECT_EQ(hash.Count(), 100);
    EXPECT_EQ(hash.Capacity(), 256);

    // Collecting into a map merges repeated names, so a size of 100 proves that iteration reached
    // all the names.
    std::map<std::u16string, void*> seen;
    for (const TNameObjectBucket& bucket : hash) seen[std::u16string(bucket.Name.view())] = bucket.Object;
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(hash.Objects(nameOf(i)), &objects[i]);
        EXPECT_EQ(seen[std::u16string(nameOf(i).view())], &objects[i]);
    }

    hash.Clear();
    EXPECT_EQ(hash.Count(), 0);
    EXPECT_EQ(hash.Objects(nameOf(1)), nullptr);
    EXPECT_EQ(hash.begin(), hash.end());
}

// Requests are rounded up to a power of two, so 33 gives 64. The capacity is read after an entry
// has been stored, and a null object counts as one.
TEST(NameObjectHash, InitialCapacityIsAPowerOfTwoOfAtLeast32) {
    struct Case { int requested, capacity; };
    for (Case c : {Case{0, 32}, Case{32, 32}, Case{33, 64}, Case{1000, 1024}}) {
        TNameObjectHash hash(c.requested);
        hash.SetObjects(u"a", nullptr);
        EXPECT_EQ(hash.Capacity(), c.capacity) << c.requested;
    }
}
