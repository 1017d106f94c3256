// TCompactList: a list of pointers sized for the many lists that hold zero or one item. One item
// lives in the list itself; two or more live in a heap array of exactly Count() pointers, so the
// array is resized on every insertion and removal.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

namespace cws {

class TCompactList {
public:
    TCompactList() noexcept = default;
    TCompactList(const TCompactList& other);
    TCompactList(TCompactList&& other) noexcept
        : count_(std::exchange(other.count_, 0)), slot_(std::exchange(other.slot_, Slot{})) {}
    TCompactList& operator=(const TCompactList& other);
    TCompactList& operator=(TCompactList&& other) noexcept;
    ~TCompactList() { Clear(); }

    int Count() const noexcept { return int(count_); }

    // Indexes at or beyond Count() raise ETightListOutOfBound.
    void* Items(int index) const;
    void* operator[](int index) const { return Items(index); }

    int Add(void* item);
    // index may equal Count().
    void Insert(int index, void* item);
    // First position holding this very pointer, or -1.
    int IndexOf(const void* item) const noexcept;
    // Answers the position the item had, or -1 when it was not in the list.
    int Remove(const void* item);
    void Delete(int index);
    void Exchange(int index1, int index2);
    void MoveEntry(int fromIndex, int toIndex);
    // Drops the items without touching them.
    void Clear() noexcept;
    // Items must be RefCounted* pointers the list holds a reference to: releases each, then clears.
    void Clean();

    // compare(a, b) answers negative, zero or positive; equal items keep their order.
    template <class Compare>
    void Sort(Compare&& compare) {
        using Fn = std::remove_reference_t<Compare>;
        sortWith([](void* context, void* a, void* b) { return int((*static_cast<Fn*>(context))(a, b)); },
                 const_cast<void*>(static_cast<const void*>(&compare)));
    }

    void* const* begin() const noexcept { return count_ > 1 ? slot_.items : &slot_.item; }
    void* const* end() const noexcept { return begin() + count_; }

private:
    union Slot {
        void* item;
        void** items;
    };
    using CompareFn = int (*)(void* context, void* a, void* b);

    void** storage() noexcept { return count_ > 1 ? slot_.items : &slot_.item; }
    void checkIndex(uint32_t index, uint32_t limit) const;
    void resize(uint32_t newCount);
    void sortWith(CompareFn compare, void* context);

    uint32_t count_ = 0;
    Slot slot_{};
};

// The same list holding T pointers.
template <class T>
class TCompactListOf {
public:
    int Count() const noexcept { return list_.Count(); }
    T* Items(int index) const { return static_cast<T*>(list_.Items(index)); }
    T* operator[](int index) const { return Items(index); }
    int Add(T* item) { return list_.Add(item); }
    void Insert(int index, T* item) { list_.Insert(index, item); }
    int IndexOf(const T* item) const noexcept { return list_.IndexOf(item); }
    int Remove(const T* item) { return list_.Remove(item); }
    void Delete(int index) { list_.Delete(index); }
    void Exchange(int index1, int index2) { list_.Exchange(index1, index2); }
    void MoveEntry(int fromIndex, int toIndex) { list_.MoveEntry(fromIndex, toIndex); }
    void Clear() noexcept { list_.Clear(); }
    // Releases through T, so T may keep its RefCounted base anywhere in its layout.
    void Clean() {
        TCompactList items(std::move(list_));
        for (void* item : items) static_cast<T*>(item)->Release();
    }
    template <class Compare>
    void Sort(Compare&& compare) {
        list_.Sort([&compare](void* a, void* b) { return compare(static_cast<T*>(a), static_cast<T*>(b)); });
    }

    class Iterator {
    public:
        explicit Iterator(void* const* p) noexcept : p_(p) {}
        T* operator*() const noexcept { return static_cast<T*>(*p_); }
        Iterator& operator++() noexcept { ++p_; return *this; }
        bool operator==(const Iterator& o) const noexcept { return p_ == o.p_; }

    private:
        void* const* p_;
    };
    Iterator begin() const noexcept { return Iterator(list_.begin()); }
    Iterator end() const noexcept { return Iterator(list_.end()); }

private:
    TCompactList list_;
};

} // namespace cws
