// TSimpleHash: an open-addressing hash set. Buckets hold a hash code (0 marks an empty bucket) and
// the item; lookups probe linearly from hash & (capacity - 1). The capacity is a power of two, 32
// on first use, doubled when an item is added to a table holding 11/16 of its capacity.
//
// A Policy defines the set: bool ItemsEqual(const T&, const T&) const and
// uint32_t HashOf(const T&) const, which should not answer 0 (a 0 is taken as 1).
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "script/util/cwsHash.h"
#include "script/util/cwsUnicodeString.h"

namespace cws {

// What an Enumerate callback asks for after seeing an item.
enum TSimpleHashAction : uint8_t { shaNone, shaRemove, shaStop, shaRemoveAndStop };

template <class T, class Policy>
class TSimpleHash {
public:
    TSimpleHash() = default;
    explicit TSimpleHash(Policy policy) : policy_(std::move(policy)) {}
    TSimpleHash(TSimpleHash&& other) noexcept
        : buckets_(std::move(other.buckets_)),
          capacity_(std::exchange(other.capacity_, 0)),
          count_(std::exchange(other.count_, 0)),
          policy_(std::move(other.policy_)) {}
    TSimpleHash& operator=(TSimpleHash&& other) noexcept {
        if (this != &other) {
            buckets_ = std::move(other.buckets_);
            capacity_ = std::exchange(other.capacity_, 0);
            count_ = std::exchange(other.count_, 0);
            policy_ = std::move(other.policy_);
        }
        return *this;
    }

    int Count() const noexcept { return int(count_); }
    int Capacity() const noexcept { return int(capacity_); }

    // False, storing nothing, when an equal item is present.
    bool Add(T item) {
        uint32_t hash = hashOf(item);
        if (capacity_ == 0) rehash(kMinCapacity);
        uint32_t index;
        if (find(item, hash, index)) return false;
        if (count_ >= (capacity_ >> 4) * 11) {
            rehash(capacity_ * 2);
            find(item, hash, index);
        }
        buckets_[index].hash = hash;
        buckets_[index].item = std::move(item);
        ++count_;
        return true;
    }
    // Stores the item in place of an equal one (answering True) or adds it (answering False).
    bool Replace(T item) {
        uint32_t index;
        if (count_ == 0 || !find(item, hashOf(item), index)) {
            Add(std::move(item));
            return false;
        }
        buckets_[index].item = std::move(item);
        return true;
    }
    bool Contains(const T& item) const {
        uint32_t index;
        return count_ != 0 && find(item, hashOf(item), index);
    }
    // Sets item to the stored item equal to it; False when there is none.
    bool Match(T& item) const {
        uint32_t index;
        if (count_ == 0 || !find(item, hashOf(item), index)) return false;
        item = buckets_[index].item;
        return true;
    }
    // Takes the stored item equal to item out of the set into item; False when there is none.
    bool Extract(T& item) {
        uint32_t index;
        if (count_ == 0 || !find(item, hashOf(item), index)) return false;
        item = std::move(buckets_[index].item);
        removeAt(index);
        return true;
    }
    bool Remove(const T& item) {
        uint32_t index;
        if (count_ == 0 || !find(item, hashOf(item), index)) return false;
        removeAt(index);
        return true;
    }

    // Calls callback(const T&) -> TSimpleHashAction for every item, in bucket order. The callback
    // must not otherwise change or query this set. When items were removed the table shrinks: an
    // emptied table is freed, otherwise the capacity is halved while it exceeds twice the count.
    template <class Callback>
    void Enumerate(Callback&& callback) {
        bool removed = false;
        try {
            for (uint32_t i = 0; i < capacity_; ++i) {
                Bucket& bucket = buckets_[i];
                if (bucket.hash == 0) continue;
                TSimpleHashAction action = callback(static_cast<const T&>(bucket.item));
                if (action == shaRemove || action == shaRemoveAndStop) {
                    bucket.hash = 0;
                    bucket.item = T();
                    --count_;
                    removed = true;
                }
                if (action == shaStop || action == shaRemoveAndStop) break;
            }
        } catch (...) {
            if (removed) pack();
            throw;
        }
        if (removed) pack();
    }

    void Clear() noexcept {
        buckets_.reset();
        capacity_ = 0;
        count_ = 0;
    }

protected:
    const Policy& policy() const noexcept { return policy_; }

private:
    static constexpr uint32_t kMinCapacity = 32;

    struct Bucket {
        uint32_t hash = 0;
        T item{};
    };

    uint32_t hashOf(const T& item) const {
        uint32_t hash = policy_.HashOf(item);
        return hash ? hash : 1;
    }

    // Index of the equal item (True) or of the empty bucket where it would go (False).
    bool find(const T& item, uint32_t hash, uint32_t& index) const {
        uint32_t mask = capacity_ - 1;
        for (uint32_t i = hash & mask;; i = (i + 1) & mask) {
            const Bucket& bucket = buckets_[i];
            if (bucket.hash == 0 || (bucket.hash == hash && policy_.ItemsEqual(bucket.item, item))) {
                index = i;
                return bucket.hash != 0;
            }
        }
    }

    void rehash(uint32_t newCapacity) {
        auto fresh = std::make_unique<Bucket[]>(newCapacity);
        uint32_t mask = newCapacity - 1;
        for (uint32_t i = 0; i < capacity_; ++i) {
            Bucket& bucket = buckets_[i];
            if (bucket.hash == 0) continue;
            uint32_t j = bucket.hash & mask;
            while (fresh[j].hash != 0) j = (j + 1) & mask;
            fresh[j] = std::move(bucket);
        }
        buckets_ = std::move(fresh);
        capacity_ = newCapacity;
    }

    // Empties bucket index and moves later items of its probe run back, so that every item stays
    // reachable from its home bucket without tombstones.
    void removeAt(uint32_t index) {
        uint32_t mask = capacity_ - 1;
        uint32_t hole = index;
        for (uint32_t j = (hole + 1) & mask; buckets_[j].hash != 0; j = (j + 1) & mask) {
            uint32_t home = buckets_[j].hash & mask;
            bool staysReachable = hole < j ? (home > hole && home <= j) : (home > hole || home <= j);
            if (!staysReachable) {
                buckets_[hole] = std::move(buckets_[j]);
                hole = j;
            }
        }
        buckets_[hole].hash = 0;
        buckets_[hole].item = T();
        --count_;
    }

    // After removals by Enumerate: the emptied buckets broke probe runs, so the items are placed
    // anew, in a smaller table when the count allows it.
    void pack() {
        if (count_ == 0) {
            Clear();
            return;
        }
        uint32_t capacity = capacity_;
        while (capacity > kMinCapacity && capacity > count_ * 2) capacity /= 2;
        rehash(capacity);
    }

    std::unique_ptr<Bucket[]> buckets_;
    uint32_t capacity_ = 0;
    uint32_t count_ = 0;
    [[no_unique_address]] Policy policy_;
};

// Sets of objects by identity.
template <class T>
struct TObjectHashPolicy {
    bool ItemsEqual(T* const& a, T* const& b) const noexcept { return a == b; }
    // Heap objects are at least 16-byte aligned: the low bits carry nothing.
    uint32_t HashOf(T* const& item) const noexcept {
        return uint32_t(reinterpret_cast<uintptr_t>(item) >> 4) + 1u;
    }
};

template <class T>
class TSimpleObjectHash : public TSimpleHash<T*, TObjectHashPolicy<T>> {};

// Maps objects (by identity) to objects.
template <class K, class V>
struct TObjectObjectPair {
    K* Key = nullptr;
    V* Value = nullptr;
};

template <class K, class V>
struct TObjectObjectHashPolicy {
    bool ItemsEqual(const TObjectObjectPair<K, V>& a, const TObjectObjectPair<K, V>& b) const noexcept {
        return a.Key == b.Key;
    }
    uint32_t HashOf(const TObjectObjectPair<K, V>& item) const noexcept {
        return TObjectHashPolicy<K>().HashOf(item.Key);
    }
};

template <class K, class V>
class TSimpleObjectObjectHash : public TSimpleHash<TObjectObjectPair<K, V>, TObjectObjectHashPolicy<K, V>> {
public:
    // nullptr when the key is absent.
    V* GetValue(K* key) const {
        TObjectObjectPair<K, V> pair{key, nullptr};
        return this->Match(pair) ? pair.Value : nullptr;
    }
    void SetValue(K* key, V* value) { this->Replace(TObjectObjectPair<K, V>{key, value}); }
    bool RemoveKey(K* key) { return this->Remove(TObjectObjectPair<K, V>{key, nullptr}); }
};

// Sets of strings: equality is exact, the hash is the case-insensitive name hash, so a set of
// names that differ only in case costs extra probes but stays correct.
struct TStringHashPolicy {
    bool ItemsEqual(const UnicodeString& a, const UnicodeString& b) const noexcept { return a == b; }
    uint32_t HashOf(const UnicodeString& item) const noexcept { return nameHash(item.view()); }
};

class TSimpleStringHash : public TSimpleHash<UnicodeString, TStringHashPolicy> {};

} // namespace cws
