// The hash tables behind TIntegerHashtable and TStringHashtable: buckets of items, each a key and
// a script object. A key put twice is stored twice and the newer item is found first, also after
// the table has grown.
#pragma once

#include <cstdint>
#include <vector>

#include "api/ClassesStringList.h"
#include "script/lib/cwsStringText.h"

namespace plumet {

class THostHashTable : public cws::THostObject {
public:
    static constexpr int64_t kInitialCapacity = 256;
    static constexpr int64_t kLoadFactor = 75;  // percent

    int64_t Size() const noexcept { return size_; }
    int64_t Capacity() const noexcept { return capacity_; }
    virtual void Clear() = 0;

protected:
    // As the table has always computed it: the division first.
    static int64_t thresholdFor(int64_t capacity) { return capacity / 100 * kLoadFactor; }

    int64_t size_ = 0;
    int64_t capacity_ = kInitialCapacity;
};

template <class K, class Traits>
class TKeyedHashTable final : public THostHashTable {
public:
    TKeyedHashTable() : buckets_(size_t(kInitialCapacity)) {}

    void Put(const K& key, TObjectRef value) {
        if (size_ > thresholdFor(capacity_)) rehash(capacity_ * 2);
        bucketOf(key).push_back({key, std::move(value)});
        ++size_;
    }
    // Null when the key is absent.
    const TObjectRef* Get(const K& key) const {
        const TBucket& bucket = buckets_[indexOf(key)];
        for (auto item = bucket.rbegin(); item != bucket.rend(); ++item)
            if (Traits::Equal(item->Key, key)) return &item->Value;
        return nullptr;
    }
    bool HasKey(const K& key) const { return Get(key) != nullptr; }
    // The value of the item removed; null when the key is absent.
    TObjectRef RemoveKey(const K& key) {
        TBucket& bucket = bucketOf(key);
        for (auto item = bucket.rbegin(); item != bucket.rend(); ++item) {
            if (!Traits::Equal(item->Key, key)) continue;
            TObjectRef value = std::move(item->Value);
            bucket.erase(std::next(item).base());
            --size_;
            return value;
        }
        return {};
    }
    void Clear() override {
        buckets_.clear();
        size_ = 0;
        rehash(kInitialCapacity);
    }

private:
    struct TItem {
        K Key;
        TObjectRef Value;
    };
    // Oldest first: the newest item is at the back.
    using TBucket = std::vector<TItem>;

    size_t indexOf(const K& key) const { return size_t(Traits::Hash(key) % uint64_t(capacity_)); }
    TBucket& bucketOf(const K& key) { return buckets_[indexOf(key)]; }

    void rehash(int64_t capacity) {
        std::vector<TBucket> old(static_cast<size_t>(capacity));
        old.swap(buckets_);
        capacity_ = capacity;
        for (TBucket& bucket : old)
            for (TItem& item : bucket) bucketOf(item.Key).push_back(std::move(item));
    }

    std::vector<TBucket> buckets_;
};

struct TIntegerKeyTraits {
    static uint64_t Hash(int64_t key) { return uint64_t(key); }
    static bool Equal(int64_t a, int64_t b) { return a == b; }
};

// Keys compare as SameText does.
struct TStringKeyTraits {
    static uint64_t Hash(const cws::UnicodeString& key) { return cws::hashTextIgnoringCase(key.view()); }
    static bool Equal(const cws::UnicodeString& a, const cws::UnicodeString& b) {
        return a.length() == b.length() && cws::compareTextIgnoringCase(a.view(), b.view()) == 0;
    }
};

using TIntegerHashTable = TKeyedHashTable<int64_t, TIntegerKeyTraits>;
using TStringHashTable = TKeyedHashTable<cws::UnicodeString, TStringKeyTraits>;

} // namespace plumet
