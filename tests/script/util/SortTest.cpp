/*
 * Runs quickSort over vectors of int64_t, double and UnicodeString and compares each outcome with
 * std::sort, std::is_sorted or a list written by hand. The integer test draws its input from
 * pattern(), while the others build their own. Random generators have fixed seeds, so a failing
 * case comes back on the next run. Doubles that include NaN have no usable order, so there only
 * the set of values is compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

#include "script/util/cwsSort.h"
#include "script/util/cwsUnicodeString.h"

using namespace cws;

namespace {

// Sizes around the cut-offs of two and three items, and larger ones.
const size_t kSizes[] = {0, 1, 2, 3, 4, 5, 7, 16, 100, 1000};

// Kinds 0 and 3 advance the caller's generator, so their data depends on the calls made before;
// reordering the loops changes the inputs.
std::vector<int64_t> pattern(size_t n, int kind, std::mt19937& random) {
    std::vector<int64_t> v(n);
    for (size_t i = 0; i < n; ++i) {
        switch (kind) {
        // Both draws are 32-bit values widened before the arithmetic, so the result may be
        // negative but cannot overflow.
        case 0: v[i] = int64_t(random()) - int64_t(random()) * 3; break;     // random
        case 1: v[i] = int64_t(i); break;                                      // ascending
        case 2: v[i] = int64_t(n - i); break;                                  // descending
        case 3: v[i] = int64_t(random() % 3); break;                           // few distinct
        // Even indexes hold the maximum and odd ones the minimum. Their difference does not fit in
        // int64_t, so a comparison done by subtraction would fail here.
        default: v[i] = i % 2 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
        }
    }
    return v;
}

} // namespace

TEST(Sort, Int64MatchesAReferenceSort) {
    std::mt19937 random(7);
    for (size_t n : kSizes) {
        for (int kind = 0; kind < 5; ++kind) {
            std::vector<int64_t> v = pattern(n, kind, random), expected = v;
            std::sort(expected.begin(), expected.end());
            quickSort(v);
            ASSERT_EQ(v, expected) << "n = " << n << ", kind " << kind;
        }
    }
}

TEST(Sort, EveryPermutationOfSmallRanges) {
    for (size_t n = 0; n <= 6; ++n) {
        std::vector<double> perm(n);
        // next_permutation visits all orders only when it starts from the ascending one; for n = 6
        // that makes 720 rounds.
        std::iota(perm.begin(), perm.end(), 0.0);
        do {
            std::vector<double> v = perm;
            quickSort(v);
            ASSERT_TRUE(std::is_sorted(v.begin(), v.end()));
        } while (std::next_permutation(perm.begin(), perm.end()));
    }
}

TEST(Sort, DoublesWithNaNStayInBoundsAndKeepTheirValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    std::mt19937 random(11);
    // Bit patterns, so that NaN and -0.0 are counted exactly.
    auto bitsOf = [](const std::vector<double>& v) {
        std::vector<uint64_t> bits(v.size());
        // data() of an empty vector may be null, which memcpy must not be given even for zero
        // bytes.
        if (!v.empty()) std::memcpy(bits.data(), v.data(), v.size() * sizeof(double));
        std::sort(bits.begin(), bits.end());
        return bits;
    };
    for (size_t n : kSizes) {
        for (int nanEvery : {1, 2, 5}) {
            std::vector<double> v(n);
            for (size_t i = 0; i < n; ++i) {
                if (i % size_t(nanEvery) == 0) v[i] = nan;
                else v[i] = double(int(random() % 200) - 100) / 4;
            }
            if (n > 3) {
                v[1] = -inf;
                v[2] = -0.0;
            }
            std::vector<double> original = v;
            quickSort(v);  // ASan reports any read outside the array
            // Sorted bit patterns show that no value was lost, doubled or altered, whatever order
            // the NaNs led to.
            EXPECT_EQ(bitsOf(v), bitsOf(original)) << n;
        }
    }

    std::vector<double> plain = {3.5, -1, 0, inf, -inf, 2, 2, -0.0, 1e-300};
    std::vector<double> expected = plain;
    std::sort(expected.begin(), expected.end());
    quickSort(plain);
    // 0 and -0.0 compare equal, so their order among themselves does not matter.
    EXPECT_EQ(plain, expected);
}

TEST(Sort, StringsInOrdinalCodeUnitOrder) {
    std::vector<UnicodeString> v = {u"b", u"B", u"", u"a", u"ab", u"\uFFFF", u"\U00010000", u"A", u"aa", u"b"};
    quickSort(v);
    const std::vector<UnicodeString> expected = {u"", u"A", u"B", u"a", u"aa", u"ab", u"b", u"b",
                                                 u"\U00010000", u"\uFFFF"};
    EXPECT_EQ(v, expected);

    std::mt19937 random(3);
    std::vector<UnicodeString> many;
    for (int i = 0; i < 500; ++i) {
        UnicodeString s;
        // Lengths 0 to 3 over three letters allow only 40 different strings, so 500 entries are
        // full of duplicates.
        for (unsigned len = random() % 4; len > 0; --len) s.append(char16_t(u'a' + random() % 3));
        many.push_back(s);
    }
    std::vector<UnicodeString> sorted = many;
    std::sort(sorted.begin(), sorted.end());
    quickSort(many);
    EXPECT_EQ(many, sorted);
}
