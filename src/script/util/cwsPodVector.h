// A vector of trivially copyable values that grows with realloc: a large block is moved by the
// system's page remapping instead of being copied, so an array appended to millions of times
// does not copy and fault in its whole storage at every growth. Only what the array classes use.
#pragma once

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

#include "script/util/cwsMemoryBudget.h"

namespace cws {

template <class T>
class TPodVector {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    TPodVector() noexcept = default;
    TPodVector(const TPodVector&) = delete;
    TPodVector& operator=(const TPodVector&) = delete;
    ~TPodVector() { BudgetedFree(items_); }

    size_t size() const noexcept { return size_; }
    size_t capacity() const noexcept { return capacity_; }
    bool empty() const noexcept { return size_ == 0; }
    T* data() noexcept { return items_; }
    const T* data() const noexcept { return items_; }
    T* begin() noexcept { return items_; }
    T* end() noexcept { return items_ + size_; }
    const T* begin() const noexcept { return items_; }
    const T* end() const noexcept { return items_ + size_; }
    std::reverse_iterator<T*> rbegin() noexcept { return std::reverse_iterator<T*>(end()); }
    std::reverse_iterator<T*> rend() noexcept { return std::reverse_iterator<T*>(begin()); }
    T& operator[](size_t i) noexcept { return items_[i]; }
    const T& operator[](size_t i) const noexcept { return items_[i]; }
    T& back() noexcept { return items_[size_ - 1]; }

    // Exactly `capacity` slots (never fewer than the size).
    void setCapacity(size_t capacity) {
        if (capacity < size_) capacity = size_;
        if (capacity == capacity_) return;
        if (capacity == 0) {
            BudgetedFree(items_);
            items_ = nullptr;
        } else {
            void* grown = BudgetedRealloc(items_, capacity * sizeof(T));
            if (!grown) throw std::bad_alloc();
            items_ = static_cast<T*>(grown);
        }
        capacity_ = capacity;
    }
    void reserve(size_t capacity) {
        if (capacity > capacity_) setCapacity(capacity);
    }
    // New values are value-initialised (zero).
    void resize(size_t size) {
        reserve(size);
        if (size > size_) std::memset(static_cast<void*>(items_ + size_), 0, (size - size_) * sizeof(T));
        size_ = size;
    }
    void push_back(T value) {
        if (size_ == capacity_) reserve(capacity_ * 2 + 8);
        items_[size_++] = value;
    }
    void insert(T* at, T value) {
        const size_t index = size_t(at - items_);
        push_back(value);
        std::memmove(static_cast<void*>(items_ + index + 1), items_ + index, (size_ - 1 - index) * sizeof(T));
        items_[index] = value;
    }
    void erase(T* first, T* last) {
        std::memmove(static_cast<void*>(first), last, size_t(end() - last) * sizeof(T));
        size_ -= size_t(last - first);
    }

private:
    T* items_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

} // namespace cws
