/*
 * Keeps a list of pointers in a single slot, which holds either the one item itself or the address
 * of a heap array. The count alone tells which, so count and slot must change together; resize
 * does this for insertions and removals, while the callers shift the items around it. Items are
 * plain pointers that copying and clearing leave alone; only Clean releases them.
 */
#include "script/util/cwsCompactList.h"
#include "script/util/cwsMemoryBudget.h"

#include <cstdlib>
#include <cstring>

#include "script/util/cwsExceptions.h"
#include "script/util/cwsRefCounted.h"

namespace cws {

TCompactList::TCompactList(const TCompactList& other) {
    *this = other;
}

TCompactList& TCompactList::operator=(const TCompactList& other) {
    if (this == &other) return *this;
    // Emptied first so that resize has no old items to carry over; if it throws, this list is left
    // empty.
    Clear();
    resize(other.count_);
    std::memcpy(storage(), other.begin(), other.count_ * sizeof(void*));
    return *this;
}

TCompactList& TCompactList::operator=(TCompactList&& other) noexcept {
    if (this != &other) {
        Clear();
        count_ = std::exchange(other.count_, 0);
        slot_ = std::exchange(other.slot_, Slot{});
    }
    return *this;
}

void TCompactList::checkIndex(uint32_t index, uint32_t limit) const {
    // A negative index arrives here as a large unsigned number, so this one test rejects it as
    // well: -1 becomes 4294967295.
    if (index >= limit) throw ETightListOutOfBound(std::string_view("List index out of bounds"));
}

// Changes the count, keeping the first min(old, new) items; new positions are left unset.
void TCompactList::resize(uint32_t newCount) {
    if (newCount == count_) return;
    if (newCount > 1) {
        void** items;
        if (count_ > 1) {
            items = static_cast<void**>(BudgetedRealloc(slot_.items, newCount * sizeof(void*)));
        } else {
            items = static_cast<void**>(BudgetedMalloc(newCount * sizeof(void*)));
            // The single item sits where the array address will go, so it is copied out before
            // slot_.items is set.
            if (items && count_ == 1) items[0] = slot_.item;
        }
        // Neither slot_ nor count_ has changed at this point.
        if (!items) throw EOutOfMemory(std::string_view("Out of memory"));
        slot_.items = items;
    } else if (count_ > 1) {
        // The address is saved first because writing slot_.item overwrites it.
        void** items = slot_.items;
        slot_.item = newCount == 1 ? items[0] : nullptr;
        BudgetedFree(items);
    } else if (newCount == 0) {
        slot_.item = nullptr;
    }
    count_ = newCount;
}

void* TCompactList::Items(int index) const {
    checkIndex(uint32_t(index), count_);
    return begin()[index];
}

int TCompactList::Add(void* item) {
    if (count_ >= uint32_t(INT32_MAX)) throw EOutOfMemory(std::string_view("Out of memory"));
    resize(count_ + 1);
    // The storage is fetched after resize, which may have moved it.
    storage()[count_ - 1] = item;
    return int(count_ - 1);
}

void TCompactList::Insert(int index, void* item) {
    checkIndex(uint32_t(index), count_ + 1);
    if (count_ >= uint32_t(INT32_MAX)) throw EOutOfMemory(std::string_view("Out of memory"));
    resize(count_ + 1);
    void** items = storage();
    // count_ already includes the new item: inserting at 1 into three items moves 4 - 1 - 1 = 2
    // pointers.
    std::memmove(items + index + 1, items + index, (count_ - 1 - uint32_t(index)) * sizeof(void*));
    items[index] = item;
}

int TCompactList::IndexOf(const void* item) const noexcept {
    void* const* items = begin();
    for (uint32_t i = 0; i < count_; ++i)
        if (items[i] == item) return int(i);
    return -1;
}

int TCompactList::Remove(const void* item) {
    int index = IndexOf(item);
    if (index >= 0) Delete(index);
    return index;
}

void TCompactList::Delete(int index) {
    checkIndex(uint32_t(index), count_);
    void** items = storage();
    // The gap is closed before shrinking, since resize keeps the leading items. Deleting the first
    // of two moves the second to position 0, from where resize takes it into the slot.
    std::memmove(items + index, items + index + 1, (count_ - 1 - uint32_t(index)) * sizeof(void*));
    resize(count_ - 1);
}

void TCompactList::Exchange(int index1, int index2) {
    checkIndex(uint32_t(index1), count_);
    checkIndex(uint32_t(index2), count_);
    void** items = storage();
    std::swap(items[index1], items[index2]);
}

// toIndex is the final position of the item: moving 0 to 2 in A, B, C, D gives B, C, A, D.
void TCompactList::MoveEntry(int fromIndex, int toIndex) {
    checkIndex(uint32_t(fromIndex), count_);
    checkIndex(uint32_t(toIndex), count_);
    void** items = storage();
    void* moved = items[fromIndex];
    if (fromIndex < toIndex)
        std::memmove(items + fromIndex, items + fromIndex + 1, size_t(toIndex - fromIndex) * sizeof(void*));
    else
        std::memmove(items + toIndex + 1, items + toIndex, size_t(fromIndex - toIndex) * sizeof(void*));
    items[toIndex] = moved;
}

void TCompactList::Clear() noexcept {
    if (count_ > 1) BudgetedFree(slot_.items);
    slot_.item = nullptr;
    count_ = 0;
}

void TCompactList::Clean() {
    // Emptied first: a destructor run by Release may look at this list.
    TCompactList items(std::move(*this));
    // The cast from void* adjusts nothing, so the stored address must be that of the RefCounted
    // base itself.
    for (void* item : items) static_cast<RefCounted*>(item)->Release();
}

void TCompactList::sortWith(CompareFn compare, void* context) {
    // The pointer is held throughout the sort, so compare must not add to or remove from this
    // list.
    void** a = storage();
    auto order = [&](uint32_t i, uint32_t j) {
        if (compare(context, a[i], a[j]) > 0) std::swap(a[i], a[j]);
    };
    switch (count_) {
    case 0:
    case 1:
        return;
    case 2:
        order(0, 1);
        return;
    case 3:
        // The first two steps bring the largest item to the end, and the third orders the other
        // two. Swapping only neighbours, and only on a positive answer, keeps equal items in
        // order.
        order(0, 1);
        order(1, 2);
        order(0, 1);
        return;
    default:
        // Insertion sort: the items before i are in order, and larger ones move up until item
        // fits. Stopping at zero leaves equal items in their order. The work can grow with the
        // square of the count.
        for (uint32_t i = 1; i < count_; ++i) {
            void* item = a[i];
            uint32_t j = i;
            for (; j > 0 && compare(context, a[j - 1], item) > 0; --j) a[j] = a[j - 1];
            a[j] = item;
        }
    }
}

} // namespace cws
