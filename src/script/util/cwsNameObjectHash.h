// TNameObjectHash: names (compared case-sensitively) to object pointers. Open addressing over a
// power-of-two capacity of at least 32, doubled when an entry is added at three quarters full;
// the hash is xxHash32 of the name's code units under the per-process seed.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "script/util/cwsUnicodeString.h"

namespace cws {

struct TNameObjectBucket {
    uint32_t Hash = 0;  // 0: empty bucket
    UnicodeString Name;
    void* Object = nullptr;
};

class TNameObjectHash {
public:
    // The table is allocated on the first addition.
    explicit TNameObjectHash(int initialCapacity = 32);
    TNameObjectHash(TNameObjectHash&& other) noexcept;
    TNameObjectHash& operator=(TNameObjectHash&& other) noexcept;
    ~TNameObjectHash();

    int Count() const noexcept { return int(count_); }
    int Capacity() const noexcept { return int(capacity_); }

    // True when a new entry was made. For a name already present, the object is replaced only
    // when replace is set.
    bool AddOrReplace(const UnicodeString& name, void* object, bool replace);
    // nullptr when the name is absent.
    void* Objects(std::u16string_view name) const noexcept;
    void SetObjects(const UnicodeString& name, void* object) { AddOrReplace(name, object, true); }
    bool Contains(std::u16string_view name) const noexcept { return findBucket(name) != nullptr; }
    void Clear() noexcept;

    // Visits the entries in bucket order.
    class Iterator {
    public:
        Iterator(const TNameObjectBucket* p, const TNameObjectBucket* end) noexcept : p_(p), end_(end) { skip(); }
        const TNameObjectBucket& operator*() const noexcept { return *p_; }
        const TNameObjectBucket* operator->() const noexcept { return p_; }
        Iterator& operator++() noexcept { ++p_; skip(); return *this; }
        bool operator==(const Iterator& o) const noexcept { return p_ == o.p_; }

    private:
        void skip() noexcept { while (p_ != end_ && p_->Hash == 0) ++p_; }
        const TNameObjectBucket* p_;
        const TNameObjectBucket* end_;
    };
    Iterator begin() const noexcept { return {buckets_.get(), buckets_.get() + capacity_}; }
    Iterator end() const noexcept { return {buckets_.get() + capacity_, buckets_.get() + capacity_}; }

private:
    const TNameObjectBucket* findBucket(std::u16string_view name) const noexcept;
    void grow(uint32_t newCapacity);

    std::unique_ptr<TNameObjectBucket[]> buckets_;
    uint32_t capacity_ = 0;
    uint32_t count_ = 0;
    uint32_t initialCapacity_;
};

} // namespace cws
