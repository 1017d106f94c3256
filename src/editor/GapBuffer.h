// A sequence with a gap: one array whose free room sits where the last change was made. Changes
// near each other (typing, one line after the next) cost only what they insert or remove; only a
// change far away moves the gap, once, and growth happens rarely. Elements are plain values
// (code units, offsets).
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

namespace plumet {

template <class T>
class TGapBuffer {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    size_t size() const { return capacity_ - gapLength_; }
    T operator[](size_t index) const { return data_[physical(index)]; }

    // Room for `count` more elements without a new allocation: after it, insertSpace of up to that
    // many cannot fail.
    void reserve(size_t count) {
        if (gapLength_ < count) reallocate(size() + count + slackFor(size() + count));
    }

    // Opens room for `count` elements at `index` and answers where they go; the caller fills them.
    T* insertSpace(size_t index, size_t count) {
        assert(index <= size());
        reserve(count);
        moveGapTo(index);
        T* room = data_.get() + gapStart_;
        gapStart_ += count;
        gapLength_ -= count;
        return room;
    }

    // Never allocates, so room reserved before stays.
    void erase(size_t index, size_t count) {
        assert(index + count <= size());
        if (count == 0) return;
        moveGapTo(index);
        gapLength_ += count;
    }

    // Gives memory back when most of it is free, if the system has it to spare.
    void trim() {
        if (capacity_ < 64 * 1024 || size() >= capacity_ / 4) return;
        const size_t newCapacity = size() + slackFor(size());
        std::unique_ptr<T[]> fresh(new (std::nothrow) T[newCapacity]);
        if (fresh) adopt(std::move(fresh), newCapacity);
    }

    void clear() {
        data_.reset();
        capacity_ = gapStart_ = gapLength_ = 0;
    }

    // Calls piece(const T* data, size_t count) for the one or two stretches of [index, index + count)
    // that lie on either side of the gap, in order.
    template <class Piece>
    void forEachPiece(size_t index, size_t count, Piece&& piece) const {
        assert(index + count <= size());
        if (index < gapStart_) {
            const size_t before = std::min(count, gapStart_ - index);
            piece(data_.get() + index, before);
            index += before;
            count -= before;
        }
        if (count > 0) piece(data_.get() + index + gapLength_, count);
    }

    // Adds delta to every element in [from, to) (integers, which wrap).
    void addToRange(size_t from, size_t to, T delta) {
        assert(from <= to && to <= size());
        for (size_t i = from; i < std::min(to, gapStart_); ++i) data_[i] += delta;
        for (size_t i = std::max(from, gapStart_); i < to; ++i) data_[i + gapLength_] += delta;
    }

private:
    size_t physical(size_t index) const {
        assert(index < size());
        return index < gapStart_ ? index : index + gapLength_;
    }

    // Spare room added on growth: an eighth of the size keeps appending amortised O(1) at little
    // memory; a first large insertion gets what it asks for and a little more.
    static size_t slackFor(size_t size) { return std::max<size_t>(size / 8, 1024 / sizeof(T)); }

    void moveGapTo(size_t index) {
        T* data = data_.get();
        if (index < gapStart_)
            std::memmove(data + index + gapLength_, data + index, (gapStart_ - index) * sizeof(T));
        else if (index > gapStart_)
            std::memmove(data + gapStart_, data + gapStart_ + gapLength_, (index - gapStart_) * sizeof(T));
        gapStart_ = index;
    }

    // Raises std::bad_alloc before anything changes.
    void reallocate(size_t newCapacity) {
        std::unique_ptr<T[]> fresh = std::make_unique_for_overwrite<T[]>(newCapacity);
        adopt(std::move(fresh), newCapacity);
    }

    // The gap stays where it was.
    void adopt(std::unique_ptr<T[]> fresh, size_t newCapacity) {
        const size_t after = size() - gapStart_;
        if (data_) {
            std::memcpy(fresh.get(), data_.get(), gapStart_ * sizeof(T));
            std::memcpy(fresh.get() + newCapacity - after, data_.get() + gapStart_ + gapLength_, after * sizeof(T));
        }
        gapLength_ = newCapacity - gapStart_ - after;
        capacity_ = newCapacity;
        data_ = std::move(fresh);
    }

    std::unique_ptr<T[]> data_;
    size_t capacity_ = 0;
    size_t gapStart_ = 0;
    size_t gapLength_ = 0;
};

} // namespace plumet
