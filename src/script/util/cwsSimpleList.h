// Growable lists for the engine's own bookkeeping. Indexes out of range are programming errors of
// the caller (assertions), not script-visible failures.
#pragma once

#include <algorithm>
#include <cassert>
#include <compare>
#include <memory>
#include <utility>
#include <vector>

namespace cws {

// Three lists over std::vector that share int indexes and the answer -1 for an item not found, but
// differ in who decides the order and who owns the items. TSimpleList leaves items where the
// caller puts them and searches by a linear scan. TSortedList chooses each position itself by
// binary search and hands out const items only, since a change in place could break the order the
// search depends on. TObjectList holds unique_ptrs but shows plain pointers, so ownership leaves
// it only through Extract. Inserting or removing shifts the indexes of the later items.
template <class T>
class TSimpleList {
public:
    int Count() const noexcept { return int(items_.size()); }
    T& operator[](int index) noexcept { return items_[checked(index)]; }
    const T& operator[](int index) const noexcept { return items_[checked(index)]; }

    int Add(T item) {
        items_.push_back(std::move(item));
        return Count() - 1;
    }
    // An index equal to Count() is allowed and appends, unlike in the other methods, which need an
    // existing item.
    void Insert(int index, T item) {
        assert(index >= 0 && index <= Count());
        items_.insert(items_.begin() + index, std::move(item));
    }
    int IndexOf(const T& item) const {
        auto it = std::find(items_.begin(), items_.end(), item);
        return it == items_.end() ? -1 : int(it - items_.begin());
    }
    void Delete(int index) { items_.erase(items_.begin() + ptrdiff_t(checked(index))); }
    // The item is moved out before erase, because erase shifts the later items down over its slot.
    // The index was already checked when the item was read.
    T Extract(int index) {
        T item = std::move(items_[checked(index)]);
        items_.erase(items_.begin() + index);
        return item;
    }
    void Exchange(int index1, int index2) noexcept { std::swap(items_[checked(index1)], items_[checked(index2)]); }
    void Clear() noexcept { items_.clear(); }

    auto begin() noexcept { return items_.begin(); }
    auto end() noexcept { return items_.end(); }
    auto begin() const noexcept { return items_.begin(); }
    auto end() const noexcept { return items_.end(); }

private:
    // The check is an assertion, so a build with NDEBUG does not test the index at all. A negative
    // index would then turn into a huge size_t.
    size_t checked(int index) const noexcept {
        assert(index >= 0 && index < Count());
        return size_t(index);
    }

    std::vector<T> items_;
};

// Kept in the order of Compare (a three-way comparison: negative, zero or positive, or an ordering).
// Equal items are kept in the order they were added.
template <class T, class Compare = std::compare_three_way>
class TSortedList {
public:
    TSortedList() = default;
    explicit TSortedList(Compare compare) : compare_(std::move(compare)) {}

    int Count() const noexcept { return int(items_.size()); }
    const T& operator[](int index) const noexcept {
        assert(index >= 0 && index < Count());
        return items_[size_t(index)];
    }

    int Add(T item) {
        // upper_bound finds the first item greater than the new one, which puts it behind its
        // equals. Adding 3 to 1, 3, 3, 5 answers index 3.
        auto it = std::upper_bound(items_.begin(), items_.end(), item,
                                   [this](const T& a, const T& b) { return compare_(a, b) < 0; });
        it = items_.insert(it, std::move(item));
        return int(it - items_.begin());
    }
    // True when an equal item is present; index is the first equal item or where the item would go.
    bool Find(const T& item, int& index) const {
        // lower_bound, unlike the search in Add, stops at the first of several equal items. In 1,
        // 3, 3, 5 a search for 3 gives True and index 1, and a search for 4 gives False and index
        // 3, where 4 would go.
        auto it = std::lower_bound(items_.begin(), items_.end(), item,
                                   [this](const T& a, const T& b) { return compare_(a, b) < 0; });
        index = int(it - items_.begin());
        return it != items_.end() && compare_(*it, item) == 0;
    }
    int IndexOf(const T& item) const {
        int index;
        return Find(item, index) ? index : -1;
    }
    T Extract(int index) {
        assert(index >= 0 && index < Count());
        T item = std::move(items_[size_t(index)]);
        items_.erase(items_.begin() + index);
        return item;
    }
    void Delete(int index) { Extract(index); }
    // Removes the first equal item; answers its index, or -1.
    int Remove(const T& item) {
        int index = IndexOf(item);
        if (index >= 0) Delete(index);
        return index;
    }
    void Clear() noexcept { items_.clear(); }

    auto begin() const noexcept { return items_.begin(); }
    auto end() const noexcept { return items_.end(); }

private:
    std::vector<T> items_;
    [[no_unique_address]] Compare compare_;
};

// Owns its items: deleting, clearing or destroying the list deletes them.
template <class T>
class TObjectList {
public:
    int Count() const noexcept { return int(items_.size()); }
    T* operator[](int index) const noexcept {
        assert(index >= 0 && index < Count());
        return items_[size_t(index)].get();
    }

    int Add(std::unique_ptr<T> item) {
        items_.push_back(std::move(item));
        return Count() - 1;
    }
    // The list owns the item from the call on, even when growing the vector throws: the temporary
    // unique_ptr then deletes it. The same pointer must not be added twice, or it would be deleted
    // twice.
    int Add(T* item) { return Add(std::unique_ptr<T>(item)); }
    int IndexOf(const T* item) const noexcept {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].get() == item) return int(i);
        return -1;
    }
    // Extract takes the item out first, so its destructor already sees a list without it.
    void Delete(int index) { Extract(index).reset(); }
    // Hands the item over to the caller.
    std::unique_ptr<T> Extract(int index) {
        assert(index >= 0 && index < Count());
        std::unique_ptr<T> item = std::move(items_[size_t(index)]);
        items_.erase(items_.begin() + index);
        return item;
    }
    void Clear() noexcept { items_.clear(); }

    // Wraps the vector's iterator so that a range-for yields T* and not the owning unique_ptr.
    // Adding or removing items during the loop invalidates it as it would the vector's own.
    class Iterator {
    public:
        using Inner = typename std::vector<std::unique_ptr<T>>::const_iterator;
        explicit Iterator(Inner it) noexcept : it_(it) {}
        T* operator*() const noexcept { return it_->get(); }
        Iterator& operator++() noexcept { ++it_; return *this; }
        bool operator==(const Iterator& o) const noexcept { return it_ == o.it_; }

    private:
        Inner it_;
    };
    Iterator begin() const noexcept { return Iterator(items_.begin()); }
    Iterator end() const noexcept { return Iterator(items_.end()); }

private:
    std::vector<std::unique_ptr<T>> items_;
};

} // namespace cws
