// TInlineList: a list of pointers for the many symbol lists that hold one item. One item lives in
// the list itself; from the second on the items live in a heap array that grows geometrically.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace cws {

// Keeps an ordered run of raw pointers without owning or dereferencing what they point to.
// capacity_ says which member of the slot_ union is live: 1 means the single item in slot_.one,
// more means a malloc block in slot_.many. Between calls a block exists only while there are at
// least two items, so an empty list is in the in-place form. Items change place when the form
// changes or the block grows, so pointers from begin() don't outlast an Insert or Delete.
template <class T>
class TInlineList {
public:
    TInlineList() noexcept = default;
    TInlineList(const TInlineList&) = delete;
    TInlineList& operator=(const TInlineList&) = delete;
    // The source ends up empty with capacity 1, so its destructor frees nothing and it can be
    // filled again.
    TInlineList(TInlineList&& other) noexcept
        : count_(std::exchange(other.count_, 0)), capacity_(std::exchange(other.capacity_, 1)),
          slot_(std::exchange(other.slot_, Slot{})) {}
    // Without the self check, freeArray would release the very array about to be taken over.
    TInlineList& operator=(TInlineList&& other) noexcept {
        if (this != &other) {
            freeArray();
            count_ = std::exchange(other.count_, 0);
            capacity_ = std::exchange(other.capacity_, 1);
            slot_ = std::exchange(other.slot_, Slot{});
        }
        return *this;
    }
    ~TInlineList() { freeArray(); }

    int Count() const noexcept { return int(count_); }
    bool IsEmpty() const noexcept { return count_ == 0; }

    T* operator[](int index) const noexcept {
        assert(index >= 0 && uint32_t(index) < count_);
        return begin()[index];
    }

    int Add(T* item) {
        Insert(int(count_), item);
        return int(count_ - 1);
    }

    // index may equal Count().
    void Insert(int index, T* item) {
        assert(index >= 0 && uint32_t(index) <= count_);
        if (count_ == 0) {
            slot_.one = item;
            count_ = 1;
            return;
        }
        // One item in place also counts as full, so the second item is what moves the list to the
        // heap; from here on slot_.many is the live member.
        if (count_ == capacity_) grow();
        T** items = slot_.many;
        std::memmove(items + index + 1, items + index, (count_ - uint32_t(index)) * sizeof(T*));
        items[index] = item;
        ++count_;
    }

    void Delete(int index) noexcept {
        assert(index >= 0 && uint32_t(index) < count_);
        T** items = storage();
        std::memmove(items + index, items + index + 1, (count_ - 1 - uint32_t(index)) * sizeof(T*));
        --count_;
        if (count_ == 0) {
            slot_.one = nullptr;
        } else if (count_ == 1 && capacity_ > 1) {
            // Back to the in-place form, so that a list shrunk to one item holds no array.
            T* last = items[0];
            // The survivor had to be read first: items points into the array freed here.
            freeArray();
            slot_.one = last;
        }
    }

    // First position holding this very pointer, or -1.
    int IndexOf(const T* item) const noexcept {
        for (uint32_t i = 0; i < count_; ++i)
            if (begin()[i] == item) return int(i);
        return -1;
    }

    // toIndex is the item's final position: Move(0, 2) turns a, b, c, d into b, c, a, d. Only the
    // pointers between the two positions shift.
    void Move(int fromIndex, int toIndex) noexcept {
        assert(fromIndex >= 0 && uint32_t(fromIndex) < count_ && toIndex >= 0 && uint32_t(toIndex) < count_);
        T** items = storage();
        T* moved = items[fromIndex];
        if (fromIndex < toIndex)
            std::memmove(items + fromIndex, items + fromIndex + 1, size_t(toIndex - fromIndex) * sizeof(T*));
        else
            std::memmove(items + toIndex + 1, items + toIndex, size_t(fromIndex - toIndex) * sizeof(T*));
        items[toIndex] = moved;
    }

    // Drops the items without touching them.
    void Clear() noexcept {
        freeArray();
        slot_.one = nullptr;
        count_ = 0;
    }

    T* const* begin() const noexcept { return capacity_ > 1 ? slot_.many : &slot_.one; }
    T* const* end() const noexcept { return begin() + count_; }
    T** begin() noexcept { return storage(); }
    T** end() noexcept { return storage() + count_; }

private:
    union Slot {
        T* one;
        T** many;
    };

    T** storage() noexcept { return capacity_ > 1 ? slot_.many : &slot_.one; }

    void grow() {
        // Capacities run 1, 4, 8, 16, so the second item allocates and the fifth reallocates.
        uint32_t newCapacity = capacity_ < 4 ? 4 : capacity_ * 2;
        T** items;
        if (capacity_ > 1) {
            items = static_cast<T**>(std::realloc(slot_.many, newCapacity * sizeof(T*)));
        } else {
            items = static_cast<T**>(std::malloc(newCapacity * sizeof(T*)));
            if (items) items[0] = slot_.one;
        }
        // Nothing has been stored yet and a failed realloc leaves the old block alone, so the list
        // keeps its items when this throws.
        if (!items) throw std::bad_alloc();
        slot_.many = items;
        capacity_ = newCapacity;
    }

    // Leaves a stale pointer in slot_, so a caller that goes on using the list must set slot_
    // afterwards.
    void freeArray() noexcept {
        if (capacity_ > 1) std::free(slot_.many);
        capacity_ = 1;
    }

    uint32_t count_ = 0;
    uint32_t capacity_ = 1;  // 1: the item, if any, is in place
    Slot slot_{};
};

} // namespace cws
