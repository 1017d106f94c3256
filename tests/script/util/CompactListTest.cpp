/*
 * Checks an ordered list of pointers and its typed form. Helpers turn small indexes into addresses
 * within one static array and back, so expected orders can be written as plain ints. The tests
 * build a list, change it and mostly compare the whole content, which also shows items that moved
 * by mistake. Ownership comes into play in the Clean test, where the list gives up references that
 * the caller took before adding.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

#include "script/util/cwsCompactList.h"
#include "script/util/cwsExceptions.h"
#include "script/util/cwsRefCounted.h"

using namespace cws;

namespace {

// Distinct addresses to store.
int slots[16];

void* item(int i) { return &slots[i]; }

std::vector<int> contents(const TCompactList& list) {
    std::vector<int> out;
    // The distance from the start of the array gives back the index, which is defined just for
    // pointers into that array.
    for (void* p : list) out.push_back(int(static_cast<int*>(p) - slots));
    return out;
}

TCompactList listOf(std::initializer_list<int> indexes) {
    TCompactList list;
    for (int i : indexes) list.Add(item(i));
    return list;
}

// Passes for this exception type with this exact message. Another type leaves the helper and fails
// the calling test.
void expectOutOfBound(const std::function<void()>& action) {
    try {
        action();
        ADD_FAILURE() << "no exception";
    } catch (const ETightListOutOfBound& e) {
        EXPECT_EQ(e.Message(), u"List index out of bounds");
    }
}

} // namespace

TEST(CompactList, OneItem) {
    TCompactList list;
    EXPECT_EQ(list.Add(item(3)), 0);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.IndexOf(item(3)), 0);
    EXPECT_EQ(list.IndexOf(item(4)), -1);
    EXPECT_EQ(list.IndexOf(nullptr), -1);
    // Index 1 equals the count, which is one past the last item and so nothing to delete.
    expectOutOfBound([&] { list.Delete(1); });
    EXPECT_EQ(contents(list), std::vector<int>{3});
}

TEST(CompactList, BadIndexesRaise) {
    TCompactList list = listOf({0, 1});
    expectOutOfBound([&] { list.Items(2); });
    expectOutOfBound([&] { list.Items(-1); });
    // Insert also accepts the count itself, here 2, as a position, so 3 is the first index too
    // high; the other calls already stop at 2.
    expectOutOfBound([&] { list.Insert(3, item(5)); });
    expectOutOfBound([&] { list.Insert(-1, item(5)); });
    expectOutOfBound([&] { list.Exchange(0, 2); });
    expectOutOfBound([&] { list.MoveEntry(2, 0); });
    expectOutOfBound([&] { list.Delete(-1); });
    TCompactList empty;
    expectOutOfBound([&] { empty.Items(0); });
    // The refused calls must have left the list as it was, including Exchange, where one of the
    // two indexes was valid.
    EXPECT_EQ(contents(list), (std::vector<int>{0, 1}));
}

TEST(CompactList, GrowsAndShrinksThroughEveryForm) {
    TCompactList list;
    // Content is compared after each addition, so a fault at one particular size shows at that
    // size.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list.Add(item(i)), i);
        std::vector<int> expected(size_t(i) + 1);
        std::iota(expected.begin(), expected.end(), 0);
        EXPECT_EQ(contents(list), expected);
    }
    list.Delete(0);
    EXPECT_EQ(contents(list), (std::vector<int>{1, 2, 3, 4}));
    // Indexes refer to the list as it stands: 1,2,3,4 loses its last item to become 1,2,3, and
    // then index 1 removes the 2.
    list.Delete(3);
    list.Delete(1);
    EXPECT_EQ(contents(list), (std::vector<int>{1, 3}));
    list.Delete(0);
    EXPECT_EQ(contents(list), std::vector<int>{3});
    EXPECT_EQ(list.Items(0), item(3));
    list.Delete(0);
    EXPECT_EQ(list.Count(), 0);
    // Equal iterators mean that a range loop over an empty list runs zero times.
    EXPECT_EQ(list.begin(), list.end());
}

TEST(CompactList, InsertRemoveExchangeMove) {
    TCompactList list;
    list.Insert(0, item(1));          // into an empty list
    list.Insert(0, item(0));          // before the only item
    list.Insert(2, item(3));          // at the count
    list.Insert(2, item(2));
    EXPECT_EQ(contents(list), (std::vector<int>{0, 1, 2, 3}));

    // Now the list is 0,1,2,3,1, with item 1 at places 1 and 4. Remove returns the place the item
    // had, or -1 when it is absent.
    list.Add(item(1));
    EXPECT_EQ(list.Remove(item(1)), 1);  // the first occurrence
    EXPECT_EQ(contents(list), (std::vector<int>{0, 2, 3, 1}));
    EXPECT_EQ(list.Remove(item(9)), -1);

    list.Exchange(0, 3);
    EXPECT_EQ(contents(list), (std::vector<int>{1, 2, 3, 0}));

    struct Move { int from, to; std::vector<int> expected; };
    // The target is the index in the finished list. For 1 to 3, taking out item 1 leaves 0,2,3,4,
    // and inserting it at place 3 gives 0,2,3,1,4.
    const Move moves[] = {
        {0, 3, {1, 2, 3, 0, 4}},
        {4, 0, {4, 0, 1, 2, 3}},
        {1, 3, {0, 2, 3, 1, 4}},
        {3, 1, {0, 3, 1, 2, 4}},
        {2, 2, {0, 1, 2, 3, 4}},
    };
    for (const Move& m : moves) {
        TCompactList l = listOf({0, 1, 2, 3, 4});
        l.MoveEntry(m.from, m.to);
        EXPECT_EQ(contents(l), m.expected) << m.from << " -> " << m.to;
    }
}

TEST(CompactList, SortOrdersEveryPermutationAndKeepsEqualItemsInOrder) {
    // Items 0..5 compare by index / 2, so pairs of equal keys show whether order is kept.
    auto byHalf = [](void* a, void* b) {
        // Items 2 and 3 both have key 1, so they compare as 0 and must keep the order in which
        // they were added.
        return int(static_cast<int*>(a) - slots) / 2 - int(static_cast<int*>(b) - slots) / 2;
    };
    for (int n = 0; n <= 6; ++n) {
        std::vector<int> perm(static_cast<size_t>(n));
        std::iota(perm.begin(), perm.end(), 0);
        // The body runs before the test, so the empty list is sorted once too. next_permutation
        // returns false after the last order; for six items that is 720 rounds.
        do {
            TCompactList list;
            for (int i : perm) list.Add(item(i));
            list.Sort(byHalf);
            std::vector<int> expected = perm;
            // The standard stable sort supplies the expected order independently of the list's own
            // sort.
            std::stable_sort(expected.begin(), expected.end(), [](int a, int b) { return a / 2 < b / 2; });
            ASSERT_EQ(contents(list), expected) << "n = " << n;
        } while (std::next_permutation(perm.begin(), perm.end()));
    }
}

TEST(CompactList, CopyMoveAndClear) {
    TCompactList a = listOf({4, 5, 6});
    TCompactList b = a;
    b.Delete(0);
    EXPECT_EQ(contents(a), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(contents(b), (std::vector<int>{5, 6}));
    TCompactList c = std::move(a);
    // A moved-from list is promised to be empty, not merely valid, so reading it here is allowed.
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(contents(c), (std::vector<int>{4, 5, 6}));
    c = listOf({7});
    EXPECT_EQ(contents(c), std::vector<int>{7});
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
}

namespace {

// The counter lives outside the object, so destruction can still be observed once the object is
// gone. It must outlive every instance that points to it.
struct Counted : RefCounted {
    explicit Counted(int* destroyed) : destroyed_(destroyed) {}
    ~Counted() override { ++*destroyed_; }
    int* destroyed_;
};

} // namespace

TEST(CompactList, CleanReleasesTheListsReferences) {
    for (int n : {1, 3}) {
        int destroyed = 0;
        TCompactListOf<Counted> list;
        // Declared after the counter, so it is destroyed first and its destructor still has a
        // counter to increment.
        Ref<Counted> kept(new Counted(&destroyed));  // also held outside the list
        for (int i = 0; i < n; ++i) {
            auto* obj = new Counted(&destroyed);
            // The list takes no reference on Add; the caller takes one here, and Clean releases
            // it. As that is the object's sole reference, Clean destroys it.
            obj->Retain();
            list.Add(obj);
        }
        kept->Retain();
        list.Add(kept.get());
        list.Clean();
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(destroyed, n);
        // The kept object had two references, one from the Ref and one for the list; Clean takes
        // away one, and the object survives.
        EXPECT_EQ(kept->RefCount(), 1);
    }
}

TEST(CompactList, TypedListKeepsItsType) {
    int values[] = {30, 10, 20};
    TCompactListOf<int> list;
    // The loop variable must be a reference; a copy would store the address of a temporary
    // variable instead of the array element.
    for (int& v : values) list.Add(&v);
    list.Sort([](const int* a, const int* b) { return *a - *b; });
    std::vector<int> seen;
    for (int* p : list) seen.push_back(*p);
    EXPECT_EQ(seen, (std::vector<int>{10, 20, 30}));
    // Sorting moves the pointers, not the array. The address of values[0], which holds 30,
    // therefore ends up last, at index 2.
    EXPECT_EQ(list.IndexOf(&values[0]), 2);
    EXPECT_EQ(*list[0], 10);
}
