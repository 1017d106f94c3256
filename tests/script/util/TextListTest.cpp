/*
 * Tests TFastCompareTextList, a string list with attached objects that compares without regard to
 * case and can be kept sorted. Most tests build a list with listOf, read it back with contents and
 * catch index or duplicate errors through listErrorOf. Name and value lookups run on the same
 * entries unsorted and sorted, and must agree although the positions differ.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "script/util/cwsExceptions.h"
#include "script/util/cwsTextList.h"
#include "script/util/cwsUnicode.h"

using namespace cws;

namespace {

std::vector<UnicodeString> contents(const TFastCompareTextList& list) {
    std::vector<UnicodeString> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list.Strings(i));
    return out;
}

// A missing exception becomes a text that matches no expected message, so the comparison fails
// readably. Exceptions other than EListError pass through.
UnicodeString listErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EListError& e) {
        return e.Message();
    }
    return u"(no error)";
}

// Sorting is switched on only after all texts are added, so SetSorted has to order existing
// entries instead of Add placing them one by one.
TFastCompareTextList listOf(std::initializer_list<const char16_t*> texts, bool sorted) {
    TFastCompareTextList list;
    list.SetDuplicates(TDuplicates::dupAccept);
    for (const char16_t* t : texts) list.Add(t);
    list.SetSorted(sorted);
    return list;
}

} // namespace

TEST(TextList, SortedAddHonoursDuplicates) {
    struct Case { TDuplicates duplicates; std::vector<UnicodeString> expected; int thirdIndex; };
    // For "B", dupIgnore answers index 1, where the equal "b" already stands, and stores nothing.
    // With dupAccept the new entry goes in at 1 and pushes "b" to 2.
    const Case cases[] = {
        {TDuplicates::dupIgnore, {u"a", u"b"}, 1},
        {TDuplicates::dupAccept, {u"a", u"B", u"b"}, 1},
    };
    for (const Case& c : cases) {
        TFastCompareTextList list;
        list.SetSorted(true);
        list.SetDuplicates(c.duplicates);
        EXPECT_EQ(list.Add(u"b"), 0);
        EXPECT_EQ(list.Add(u"a"), 0);
        EXPECT_EQ(list.Add(u"B"), c.thirdIndex);
        EXPECT_EQ(contents(list), c.expected);
    }
    TFastCompareTextList list;
    list.SetSorted(true);
    list.SetDuplicates(TDuplicates::dupError);
    list.Add(u"b");
    EXPECT_EQ(listErrorOf([&] { list.Add(u"B"); }), u"String list does not allow duplicates");
    // The refused text must not have been inserted before the error was raised.
    EXPECT_EQ(list.Count(), 1);
}

TEST(TextList, OrdersWithoutRegardToCase) {
    TFastCompareTextList list = listOf({u"c", u"_", u"\u00C4", u"B", u"a", u"\u00E4x", u"Z"}, true);
    EXPECT_EQ(contents(list),
              (std::vector<UnicodeString>{u"_", u"a", u"B", u"c", u"Z", u"\u00C4", u"\u00E4x"}));
    EXPECT_EQ(list.IndexOf(u"\u00E4"), 5);
    EXPECT_EQ(list.IndexOf(u"z"), 4);
    EXPECT_EQ(list.IndexOf(u"y"), -1);

    int index;
    EXPECT_FALSE(list.Find(u"bb", index));
    // "bb" belongs after "B" at 2 and before "c". The later hit on "C" gives 3 as well, so only
    // the return value tells found from missing.
    EXPECT_EQ(index, 3);  // where it would be inserted
    EXPECT_TRUE(list.Find(u"C", index));
    EXPECT_EQ(index, 3);

    TFastCompareTextList unsorted = listOf({u"x", u"Y", u"y"}, false);
    EXPECT_EQ(unsorted.IndexOf(u"y"), 1);
    EXPECT_FALSE(unsorted.Find(u"w", index));
    // In an unsorted list a missing text gets the index Count(), the place for appending.
    EXPECT_EQ(index, 3);
}

TEST(TextList, IndexErrorsAndSortedInsert) {
    TFastCompareTextList list = listOf({u"a", u"b"}, false);
    EXPECT_EQ(listErrorOf([&] { list.Strings(2); }), u"List index out of bounds (2)");
    EXPECT_EQ(listErrorOf([&] { list.Objects(-1); }), u"List index out of bounds (-1)");
    EXPECT_EQ(listErrorOf([&] { list.Delete(5); }), u"List index out of bounds (5)");
    // Insert accepts an index equal to Count(), as the insertion at 2 below shows, so 3 is the
    // first one refused.
    EXPECT_EQ(listErrorOf([&] { list.Insert(3, u"c"); }), u"List index out of bounds (3)");
    EXPECT_EQ(listErrorOf([&] { list.SameText(2, u"x"); }), u"List index out of bounds (2)");

    int object = 0;
    list.Insert(2, u"c", &object);
    list.Insert(0, u"z");
    list.Delete(1);
    // The two insertions give z, a, b, c, and Delete(1) then removes "a".
    EXPECT_EQ(contents(list), (std::vector<UnicodeString>{u"z", u"b", u"c"}));
    EXPECT_EQ(list.Objects(2), &object);
    EXPECT_EQ(list.AddObject(u"0", &object), 3);

    list.SetSorted(true);
    EXPECT_EQ(contents(list), (std::vector<UnicodeString>{u"0", u"b", u"c", u"z"}));
    EXPECT_EQ(list.Objects(0), &object);  // objects travel with their strings
    EXPECT_EQ(listErrorOf([&] { list.Insert(0, u"a"); }), u"Operation not allowed on sorted list");
}

TEST(TextList, NameValueLookupIsTheSameSortedOrNot) {
    // "ab" without a separator sorts right beside "ab=1" but has no name, so a search by name has
    // to pass over it. "abc=3" comes first to catch a match on a mere prefix.
    const std::initializer_list<const char16_t*> entries = {
        u"abc=3", u"ab=1", u"AB=2", u"a=b=c", u"plain", u"ab", u"x=", u"\u00C4rger=\u00FC", u"abd=4",
    };
    struct Case { std::u16string_view name, value; };
    const Case cases[] = {
        {u"ab", u"1"},          // the first of the two "ab" entries
        {u"aB", u"1"},
        {u"abc", u"3"},
        {u"a", u"b=c"},         // the value runs past later separators
        {u"a=b", u""},          // a name never holds a separator
        {u"plain", u""},        // an entry without separator has no name
        {u"x", u""},
        {u"\u00E4RGER", u"\u00FC"},
        {u"abe", u""},
        {u"", u""},
    };
    for (bool sorted : {false, true}) {
        TFastCompareTextList list = listOf(entries, sorted);
        for (const Case& c : cases) {
            // The index is -1 for names not found; Values must then answer an empty string.
            int index = list.IndexOfName(c.name);
            EXPECT_EQ(list.Values(c.name), c.value) << UnicodeString(c.name) << (sorted ? " sorted" : "");
            if (index >= 0) {
                EXPECT_TRUE(sameNames(list.Names(index), c.name));
                EXPECT_EQ(list.ValueFromIndex(index), c.value);
            }
        }
        // "x" and "plain" both yield an empty value; only the index shows that the first exists as
        // a name.
        EXPECT_GE(list.IndexOfName(u"x"), 0);
        EXPECT_EQ(list.IndexOfName(u"plain"), -1);
        // The earlier entry wins even though "AB=2" matches the case of the request exactly.
        EXPECT_EQ(list.Strings(list.IndexOfName(u"AB")), u"ab=1");
    }
}

TEST(TextList, NamesValuesAndSeparator) {
    TFastCompareTextList list = listOf({u"key:value=1", u"novalue"}, false);
    EXPECT_EQ(list.Names(0), u"key:value");
    EXPECT_EQ(list.ValueFromIndex(0), u"1");
    EXPECT_EQ(list.Names(1), u"");
    EXPECT_EQ(list.ValueFromIndex(1), u"");
    // The separator applies to entries already stored: "key:value=1" now splits at the colon into
    // "key" and "value=1".
    list.SetNameValueSeparator(u':');
    EXPECT_EQ(list.Names(0), u"key");
    EXPECT_EQ(list.Values(u"KEY"), u"value=1");
    list.SetSorted(true);
    EXPECT_EQ(list.Values(u"Key"), u"value=1");
}

TEST(TextList, SameTextComparesOneEntry) {
    TFastCompareTextList list = listOf({u"Stra\u00DFe", u"\u03A3\u03C3"}, false);
    EXPECT_TRUE(list.SameText(0, u"STRA\u00DFE"));
    EXPECT_FALSE(list.SameText(0, u"STRASSE"));
    // Capital, small and final sigma all count as the same letter.
    EXPECT_TRUE(list.SameText(1, u"\u03C2\u03A3"));
    EXPECT_FALSE(list.SameText(1, u"\u03C3"));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}
