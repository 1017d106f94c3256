/*
 * Checks that unifying equal strings leaves them sharing one buffer, both through the global
 * functions and through a separate TStringUnifier. identicalTo tells shared buffers from merely
 * equal text. The global unifier keeps its entries between tests, so a test that counts them must
 * tidy first. One-character strings below 128 come from a table common to all unifiers and are not
 * counted as stored.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "script/util/cwsStringUnifier.h"

using namespace cws;

namespace {

// A fresh buffer each time, never a shared one.
UnicodeString longName() {
    UnicodeString name;
    for (int i = 0; i < 300; ++i) name.append(char16_t(u'a' + i % 26));
    return name;
}

} // namespace

TEST(StringUnifier, EqualStringsShareOneBuffer) {
    UnicodeString first = longName(), second = longName();
    // Without two separate buffers at the start, the later check would prove nothing.
    ASSERT_FALSE(first.identicalTo(second));
    UnifyString(first);
    UnifyString(second);
    EXPECT_TRUE(first.identicalTo(second));
    EXPECT_EQ(second.length(), 300u);

    // From a view too, and the stored string is handed out without copying.
    EXPECT_TRUE(UnifiedString(longName().view()).identicalTo(first));

    UnicodeString empty;
    UnifyString(empty);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(StringUnifier, OneCharacterStringsComeFromTheTable) {
    // 0x7F and 0x80 lie on either side of the shared table's limit of 128.
    for (char16_t c : {u'\0', u'a', u'Z', u'\x7F', u'\x80', u'\u00E9', u'\u3042'}) {
        // The length is given explicitly so that the null character also makes a string of one
        // character.
        UnicodeString a(std::u16string_view(&c, 1)), b(std::u16string_view(&c, 1));
        UnifyString(a);
        UnifyString(b);
        EXPECT_TRUE(a.identicalTo(b)) << int(c);
        EXPECT_EQ(a.length(), 1u);
        EXPECT_EQ(a[0], c);
    }
    // Below 128 the table is shared by every unifier, tidied or not.
    TStringUnifier own;
    UnicodeString x = own.Unify(u"x");
    EXPECT_TRUE(x.identicalTo(UnifiedString(u"x")));
    TidyStringsUnifier();
    EXPECT_TRUE(x.identicalTo(UnifiedString(u"x")));
    EXPECT_EQ(own.Count(), 0);
}

TEST(StringUnifier, TableGrowsAtFiveEighths) {
    TStringUnifier unifier;
    std::vector<UnicodeString> stored;
    // Five eighths of 64 is 40, so 39 entries still fit and the fortieth doubles the capacity to
    // 128.
    for (int i = 0; i < 39; ++i) stored.push_back(unifier.Unify(u8s("name" + std::to_string(i))));
    EXPECT_EQ(unifier.Capacity(), 64);
    stored.push_back(unifier.Unify(u8s("name39")));
    EXPECT_EQ(unifier.Capacity(), 128);
    EXPECT_EQ(unifier.Count(), 40);
    for (int i = 0; i < 40; ++i)
        EXPECT_TRUE(unifier.Unify(u8s("name" + std::to_string(i))).identicalTo(stored[size_t(i)]));
    EXPECT_EQ(unifier.Clear(), 40);
    // stored[0] keeps the old buffer alive, so its address cannot be reused and a match by
    // accident is ruled out.
    EXPECT_FALSE(unifier.Unify(u8s("name0")).identicalTo(stored[0]));
}

TEST(StringUnifier, TidyAnswersTheNumberDropped) {
    TidyStringsUnifier();
    UnicodeString kept = UnifiedString(u"alpha");
    UnifiedString(u"beta");
    UnifiedString(u"alpha");
    UnifiedString(u"q");  // from the one-character table, not stored
    // "alpha" was unified twice but is stored once; with "beta" that makes two.
    EXPECT_EQ(TidyStringsUnifier(), 2);
    EXPECT_EQ(TidyStringsUnifier(), 0);
    EXPECT_FALSE(UnifiedString(u"alpha").identicalTo(kept));
}

TEST(StringUnifier, SafeFromSeveralThreads) {
    constexpr int kThreads = 4, kNames = 200;
    // The outer vector has its full size before the threads start, and each thread appends only to
    // its own inner vector, so the results need no lock.
    std::vector<std::vector<UnicodeString>> results(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &results] {
            for (int round = 0; round < 5; ++round)
                for (int i = 0; i < kNames; ++i) {
                    UnicodeString name = u8s("shared" + std::to_string(i));
                    UnifyString(name);
                    if (round == 0) results[size_t(t)].push_back(name);
                }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kNames; ++i)
            ASSERT_EQ(results[size_t(t)][size_t(i)], u8s("shared" + std::to_string(i)));
}
