/*
 * Checks the growable stack and the three list types: plain, sorted and owning. The cases fix what
 * callers can depend on, namely growth steps, index directions, the order of equal items and the
 * moment an owned object is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "script/util/cwsSimpleList.h"
#include "script/util/cwsSimpleStack.h"
#include "script/util/cwsUnicodeString.h"

using namespace cws;

TEST(SimpleStack, GrowsByAQuarterPlusEight) {
    TSimpleStack<int> stack;
    EXPECT_EQ(stack.Capacity(), 0);
    std::vector<int> capacities;
    for (int i = 0; i < 40; ++i) {
        int before = stack.Capacity();
        stack.Push(i);
        if (stack.Capacity() != before) capacities.push_back(stack.Capacity());
    }
    // Each step adds a quarter, rounded down, plus 8: 18 + 4 + 8 = 30, then 30 + 7 + 8 = 45.
    EXPECT_EQ(capacities, (std::vector<int>{8, 18, 30, 45}));
}

TEST(SimpleStack, PushPopPeekAndIndexes) {
    TSimpleStack<UnicodeString> stack;
    for (const char16_t* s : {u"bottom", u"middle", u"top"}) stack.Push(UnicodeString(s));
    EXPECT_EQ(stack.Count(), 3);
    EXPECT_EQ(stack.Peek(), u"top");
    EXPECT_EQ(stack.ItemFromTop(1), u"middle");
    EXPECT_EQ(stack.ItemFromBottom(0), u"bottom");
    EXPECT_EQ(stack.ItemFromTop(2), stack.ItemFromBottom(0));
    EXPECT_EQ(stack.Pop(), u"top");
    EXPECT_EQ(stack.Pop(), u"middle");
    EXPECT_EQ(stack.Peek(), u"bottom");
    stack.Clear();
    EXPECT_EQ(stack.Count(), 0);
    // Clear drops the items but keeps the storage for reuse.
    EXPECT_GT(stack.Capacity(), 0);
}

TEST(SimpleList, SortedListKeepsOrderAndFindsTheFirstEqualItem) {
    struct ByTens {
        // Compares by tens only, so 30, 31 and 32 are equal to the list although they differ as
        // numbers.
        int operator()(int a, int b) const { return a / 10 - b / 10; }
    };
    TSortedList<int, ByTens> list;
    for (int v : {31, 10, 30, 20, 32}) list.Add(v);
    std::vector<int> seen(list.begin(), list.end());
    EXPECT_EQ(seen, (std::vector<int>{10, 20, 31, 30, 32}));  // equal keys in order of addition

    int index;
    EXPECT_TRUE(list.Find(33, index));
    EXPECT_EQ(index, 2);
    // When nothing matches, index receives the position where the item would be inserted: 0 before
    // all, 5 at the end.
    EXPECT_FALSE(list.Find(5, index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(list.Find(99, index));
    EXPECT_EQ(index, 5);
    // Removes the first equal item, which is 31, and returns its index. 30 then moves to index 2,
    // where the next search finds it.
    EXPECT_EQ(list.Remove(39), 2);
    EXPECT_EQ(list.IndexOf(35), 2);
    EXPECT_EQ(list.Extract(0), 10);
    EXPECT_EQ(list.IndexOf(15), -1);
}

TEST(SimpleList, ObjectListOwnsItsItems) {
    struct Tracked {
        explicit Tracked(int* destroyed) : destroyed_(destroyed) {}
        ~Tracked() { ++*destroyed_; }
        int* destroyed_;
    };
    int destroyed = 0;
    // Declared outside the block so that the extracted object outlives the list.
    std::unique_ptr<Tracked> handedOver;
    {
        TObjectList<Tracked> list;
        for (int i = 0; i < 4; ++i) list.Add(new Tracked(&destroyed));
        Tracked* second = list[1];
        list.Delete(0);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(list.IndexOf(second), 0);
        handedOver = list.Extract(0);
        EXPECT_EQ(handedOver.get(), second);
        EXPECT_EQ(list.Count(), 2);
    }
    // Delete destroyed one object and the list's end the two it still held; the extracted one now
    // belongs to handedOver.
    EXPECT_EQ(destroyed, 3);
    handedOver.reset();
    EXPECT_EQ(destroyed, 4);
}

TEST(SimpleList, PlainListOperations) {
    TSimpleList<int> list;
    for (int v : {5, 6, 7}) list.Add(v);
    list.Insert(0, 4);
    list.Exchange(1, 3);
    list.Delete(2);
    // The insertion gives 4 5 6 7, the exchange 4 7 6 5, and deleting index 2 removes the 6.
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), (std::vector<int>{4, 7, 5}));
    EXPECT_EQ(list.IndexOf(5), 2);
    EXPECT_EQ(list.IndexOf(6), -1);
    EXPECT_EQ(list.Extract(0), 4);
    EXPECT_EQ(list[0], 7);
}
