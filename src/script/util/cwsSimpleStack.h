// TSimpleStack: a stack whose capacity grows by a quarter plus 8 items when full.
#pragma once

#include <cassert>
#include <utility>
#include <vector>

namespace cws {

// Keeps the items in a vector whose last element is the top, so pushing and popping never shift
// other items. Both Push overloads call grow first, which leaves push_back with room and makes the
// growth step independent of the library's. Popping or peeking needs a non-empty stack, which is
// only asserted.
template <class T>
class TSimpleStack {
public:
    int Count() const noexcept { return int(items_.size()); }
    int Capacity() const noexcept { return int(items_.capacity()); }

    void Push(const T& item) {
        grow();
        items_.push_back(item);
    }
    void Push(T&& item) {
        grow();
        items_.push_back(std::move(item));
    }
    T Pop() {
        assert(!items_.empty());
        // Moved out first, because pop_back destroys the slot.
        T item = std::move(items_.back());
        items_.pop_back();
        return item;
    }
    T& Peek() noexcept { return ItemFromTop(0); }
    const T& Peek() const noexcept { return ItemFromTop(0); }

    // 0 is the top.
    T& ItemFromTop(int index) noexcept {
        assert(index >= 0 && index < Count());
        return items_[items_.size() - 1 - size_t(index)];
    }
    const T& ItemFromTop(int index) const noexcept {
        assert(index >= 0 && index < Count());
        return items_[items_.size() - 1 - size_t(index)];
    }
    // 0 is the first item pushed.
    T& ItemFromBottom(int index) noexcept {
        assert(index >= 0 && index < Count());
        return items_[size_t(index)];
    }
    const T& ItemFromBottom(int index) const noexcept {
        assert(index >= 0 && index < Count());
        return items_[size_t(index)];
    }

    // Keeps the capacity.
    void Clear() noexcept { items_.clear(); }

private:
    // Acts only when the stack is full. Starting from nothing, the requested capacities are 8,
    // then 8 + 2 + 8 = 18, then 18 + 4 + 8 = 30.
    void grow() {
        size_t capacity = items_.capacity();
        if (items_.size() == capacity) items_.reserve(capacity + capacity / 4 + 8);
    }

    std::vector<T> items_;
};

} // namespace cws
