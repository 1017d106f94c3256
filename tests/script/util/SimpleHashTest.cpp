/*
 * Tests an open hash set whose policy type supplies equality and hashing, along with the object,
 * map and string tables built around the same idea. Simple policies check growth and shrinking at
 * exact sizes, while deliberately poor ones force long probe runs and are compared with std::set.
 * Enumerate drives removal too: the value its callback returns decides whether an item stays and
 * whether the walk goes on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "script/util/cwsSimpleHash.h"

using namespace cws;

namespace {

struct IntPolicy {
    bool ItemsEqual(int a, int b) const { return a == b; }
    // Setting the lowest bit keeps the hash from being 0. Different numbers may then share a hash,
    // which is fine because ItemsEqual decides.
    uint32_t HashOf(int v) const { return uint32_t(v) * 2654435761u | 1u; }
};
using IntHash = TSimpleHash<int, IntPolicy>;

// Few distinct hashes, all near the end of the table, so probe runs are long and wrap around.
struct CollidingPolicy {
    bool ItemsEqual(int a, int b) const { return a == b; }
    // The tests use 0 to 59, so twenty values share each of three hashes. Values must not be
    // negative: -1 would give the hash 0.
    uint32_t HashOf(int v) const { return 0xFFFFFFFFu - uint32_t(v % 3); }
};

// Breaks the rule that a hash is never 0.
struct ZeroPolicy {
    bool ItemsEqual(int a, int b) const { return a == b; }
    uint32_t HashOf(int) const { return 0; }
};

std::set<int> itemsOf(auto& hash) {
    std::set<int> items;
    hash.Enumerate([&](int v) {
        items.insert(v);
        return shaNone;
    });
    return items;
}

} // namespace

// Eleven sixteenths of 32 is 22, so the table still holds 22 items at its first size and the 23rd
// doubles it. A duplicate added at that point must not trigger the growth.
TEST(SimpleHash, GrowsWhenAddingToATableElevenSixteenthsFull) {
    IntHash hash;
    EXPECT_EQ(hash.Capacity(), 0);
    for (int i = 1; i <= 22; ++i) ASSERT_TRUE(hash.Add(i));
    EXPECT_EQ(hash.Capacity(), 32);
    EXPECT_FALSE(hash.Add(7));  // already there: nothing stored, no growth
    EXPECT_EQ(hash.Capacity(), 32);
    EXPECT_TRUE(hash.Add(23));
    EXPECT_EQ(hash.Capacity(), 64);
    EXPECT_EQ(hash.Count(), 23);
    for (int i = 1; i <= 23; ++i) EXPECT_TRUE(hash.Contains(i));
}

// Random adds, removals and lookups run on the table and on a std::set, and each answer must
// agree. Removal matters most here, since taking an item out of a long probe run must not hide
// those behind it.
TEST(SimpleHash, AgreesWithAReferenceSetUnderCollisions) {
    for (bool zeroHashes : {false, true}) {
        // The fixed seed repeats the same sequence in both passes and on each run, so a failure
        // can be reproduced.
        std::mt19937 random(12345);
        TSimpleHash<int, CollidingPolicy> colliding;
        TSimpleHash<int, ZeroPolicy> zero;
        std::set<int> reference;
        for (int step = 0; step < 3000; ++step) {
            int v = int(random() % 60);
            switch (random() % 3) {
            case 0: {
                bool added = zeroHashes ? zero.Add(v) : colliding.Add(v);
                ASSERT_EQ(added, reference.insert(v).second);
                break;
            }
            case 1: {
                bool removed = zeroHashes ? zero.Remove(v) : colliding.Remove(v);
                ASSERT_EQ(removed, reference.erase(v) == 1);
                break;
            }
            default:
                ASSERT_EQ(zeroHashes ? zero.Contains(v) : colliding.Contains(v), reference.count(v) == 1);
            }
            ASSERT_EQ(zeroHashes ? zero.Count() : colliding.Count(), int(reference.size()));
        }
        for (int v = 0; v < 60; ++v)
            EXPECT_EQ(zeroHashes ? zero.Contains(v) : colliding.Contains(v), reference.count(v) == 1);
        EXPECT_EQ(zeroHashes ? itemsOf(zero) : itemsOf(colliding), reference);
    }
}

TEST(SimpleHash, EnumerateRemovesStopsAndShrinks) {
    IntHash hash;
    for (int i = 0; i < 100; ++i) hash.Add(i);
    // The table doubles at the 23rd, 45th and 89th item, which makes 256 for 100 items.
    EXPECT_EQ(hash.Capacity(), 256);

    int visited = 0;
    hash.Enumerate([&](int) { return ++visited == 5 ? shaStop : shaNone; });
    EXPECT_EQ(visited, 5);

    // Keeps 0..9: 256 is halved while it exceeds twice the 10 left, but not below 32.
    hash.Enumerate([](int v) { return v >= 10 ? shaRemove : shaNone; });
    EXPECT_EQ(hash.Count(), 10);
    EXPECT_EQ(hash.Capacity(), 32);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(hash.Contains(i), i < 10) << i;

    // 60 items in 128 buckets: 128 is more than twice 60, so it halves once.
    IntHash half;
    for (int i = 0; i < 61; ++i) half.Add(i);
    ASSERT_EQ(half.Capacity(), 128);
    // Shrinking happens even though the walk stops after its first removal.
    half.Enumerate([](int v) { return v == 0 ? shaRemoveAndStop : shaNone; });
    EXPECT_EQ(half.Count(), 60);
    EXPECT_EQ(half.Capacity(), 64);
    for (int i = 1; i < 61; ++i) EXPECT_TRUE(half.Contains(i));

    hash.Enumerate([](int) { return shaRemove; });
    EXPECT_EQ(hash.Count(), 0);
    EXPECT_EQ(hash.Capacity(), 0);  // an emptied table is freed
    EXPECT_TRUE(hash.Add(1));
}

// Only addresses count, so the integers are left without values.
TEST(SimpleHash, ObjectSetsHashByIdentity) {
    int objects[40];
    TSimpleObjectHash<int> set;
    for (int& o : objects) EXPECT_TRUE(set.Add(&o));
    EXPECT_FALSE(set.Add(&objects[3]));
    int other = 0;
    EXPECT_FALSE(set.Contains(&other));
    EXPECT_TRUE(set.Remove(&objects[3]));
    EXPECT_FALSE(set.Contains(&objects[3]));
    EXPECT_EQ(set.Count(), 39);
}

TEST(SimpleHash, ObjectToObjectMap) {
    int keys[3], values[3];
    TSimpleObjectObjectHash<int, int> map;
    for (int i = 0; i < 3; ++i) map.SetValue(&keys[i], &values[i]);
    EXPECT_EQ(map.GetValue(&keys[1]), &values[1]);
    map.SetValue(&keys[1], &values[0]);
    EXPECT_EQ(map.GetValue(&keys[1]), &values[0]);
    EXPECT_EQ(map.Count(), 3);
    EXPECT_TRUE(map.RemoveKey(&keys[1]));
    EXPECT_EQ(map.GetValue(&keys[1]), nullptr);
    // An address stored as a value is not found as a key.
    EXPECT_EQ(map.GetValue(&values[2]), nullptr);
}

TEST(SimpleHash, StringSetsCompareExactly) {
    TSimpleStringHash set;
    UnicodeString stored(u"Name");
    EXPECT_TRUE(set.Add(stored));
    EXPECT_TRUE(set.Add(UnicodeString(u"NAME")));  // same hash, different item
    EXPECT_EQ(set.Count(), 2);

    UnicodeString probe(u"Name");
    ASSERT_FALSE(probe.identicalTo(stored));
    // A successful Match swaps the caller's string for the stored one, so equal strings can share
    // a single instance.
    EXPECT_TRUE(set.Match(probe));
    EXPECT_TRUE(probe.identicalTo(stored));

    UnicodeString taken(u"NAME");
    // Extract removes the equal item and leaves it in the variable passed in.
    EXPECT_TRUE(set.Extract(taken));
    EXPECT_EQ(taken, u"NAME");
    EXPECT_FALSE(set.Contains(UnicodeString(u"NAME")));
    EXPECT_TRUE(set.Contains(UnicodeString(u"Name")));

    EXPECT_TRUE(set.Replace(UnicodeString(u"Name")));
    EXPECT_FALSE(set.Replace(UnicodeString(u"other")));
    // Replace stores its item even when it answers false: extraction left one item, and "other"
    // makes it two again.
    EXPECT_EQ(set.Count(), 2);
    set.Clear();
    EXPECT_EQ(set.Count(), 0);
    EXPECT_FALSE(set.Contains(stored));
}
