#include "script/util/cwsSort.h"

#include <utility>

#include "script/util/cwsUnicodeString.h"

namespace cws {

namespace {

template <class T, class Less>
void orderPair(T& a, T& b, Less less) {
    if (less(b, a)) std::swap(a, b);
}

// Partitions around the middle item's value; every scan stops at an item that is not strictly on
// its side, and each swap leaves such an item behind for the other scan, so neither scan can
// leave [lo, hi] even when less is not a strict weak order (NaN). The smaller part is sorted by
// recursion, the larger by the loop, which bounds the depth by log2 of the count.
template <class T, class Less>
void quickSortRange(T* a, ptrdiff_t lo, ptrdiff_t hi, Less less) {
    while (hi - lo > 2) {
        T pivot = a[lo + (hi - lo) / 2];
        ptrdiff_t i = lo, j = hi;
        do {
            while (less(a[i], pivot)) ++i;
            while (less(pivot, a[j])) --j;
            if (i <= j) {
                if (i != j) std::swap(a[i], a[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - lo < hi - i) {
            if (lo < j) quickSortRange(a, lo, j, less);
            lo = i;
        } else {
            if (i < hi) quickSortRange(a, i, hi, less);
            hi = j;
        }
    }
    if (hi - lo == 1) {
        orderPair(a[lo], a[hi], less);
    } else if (hi - lo == 2) {
        orderPair(a[lo], a[lo + 1], less);
        orderPair(a[lo + 1], a[hi], less);
        orderPair(a[lo], a[lo + 1], less);
    }
}

template <class T, class Less>
void sortAll(std::span<T> items, Less less) {
    if (items.size() > 1) quickSortRange(items.data(), 0, ptrdiff_t(items.size()) - 1, less);
}

} // namespace

void quickSort(std::span<int64_t> items) noexcept {
    sortAll(items, [](int64_t a, int64_t b) { return a < b; });
}

void quickSort(std::span<double> items) noexcept {
    sortAll(items, [](double a, double b) { return a < b; });
}

void quickSort(std::span<UnicodeString> items) noexcept {
    sortAll(items, [](const UnicodeString& a, const UnicodeString& b) { return a.view() < b.view(); });
}

} // namespace cws
