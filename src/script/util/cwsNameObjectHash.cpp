/*
 * Stores entries by linear probing: a walk starts at the bucket picked by the low bits of the hash
 * and moves forward, wrapping round, until it meets the name or an empty bucket. Entries leave
 * only all together, so no gap can open in a walk and an empty bucket proves a name absent. Growth
 * keeps a quarter of the buckets empty, which is what ends each walk.
 */
#include "script/util/cwsNameObjectHash.h"

#include <utility>

#include "script/util/cwsHash.h"

namespace cws {

namespace {

constexpr uint32_t kMinCapacity = 32;
constexpr uint32_t kMaxCapacity = 1u << 30;

uint32_t hashName(std::u16string_view name) noexcept {
    // A computed 0 becomes 1, since a stored 0 would make an occupied bucket look empty.
    uint32_t hash = xxHash32(name.data(), name.size() * sizeof(char16_t), processHashSeed());
    return hash ? hash : 1;
}

} // namespace

// Rounds the request up to a power of two, as the probe masks need: 100 gives 128, and 32 or less,
// negatives included, gives 32.
TNameObjectHash::TNameObjectHash(int initialCapacity) : initialCapacity_(kMinCapacity) {
    while (initialCapacity_ < kMaxCapacity && int64_t(initialCapacity_) < initialCapacity) initialCapacity_ *= 2;
}

// Zeroing the source's counts leaves it a valid empty table that allocates again on its next
// addition.
TNameObjectHash::TNameObjectHash(TNameObjectHash&& other) noexcept
    : buckets_(std::move(other.buckets_)),
      capacity_(std::exchange(other.capacity_, 0)),
      count_(std::exchange(other.count_, 0)),
      initialCapacity_(other.initialCapacity_) {}

TNameObjectHash& TNameObjectHash::operator=(TNameObjectHash&& other) noexcept {
    if (this != &other) {
        buckets_ = std::move(other.buckets_);
        capacity_ = std::exchange(other.capacity_, 0);
        count_ = std::exchange(other.count_, 0);
        initialCapacity_ = other.initialCapacity_;
    }
    return *this;
}

TNameObjectHash::~TNameObjectHash() = default;

const TNameObjectBucket* TNameObjectHash::findBucket(std::u16string_view name) const noexcept {
    // Also covers the table that has no buckets yet, where the mask would wrap round.
    if (count_ == 0) return nullptr;
    uint32_t hash = hashName(name);
    uint32_t mask = capacity_ - 1;
    for (uint32_t i = hash & mask;; i = (i + 1) & mask) {
        const TNameObjectBucket& bucket = buckets_[i];
        if (bucket.Hash == 0) return nullptr;
        if (bucket.Hash == hash && bucket.Name.view() == name) return &bucket;
    }
}

void* TNameObjectHash::Objects(std::u16string_view name) const noexcept {
    const TNameObjectBucket* bucket = findBucket(name);
    return bucket ? bucket->Object : nullptr;
}

bool TNameObjectHash::AddOrReplace(const UnicodeString& name, void* object, bool replace) {
    if (capacity_ == 0) grow(initialCapacity_);
    uint32_t hash = hashName(name.view());
    uint32_t mask = capacity_ - 1;
    uint32_t i = hash & mask;
    for (;; i = (i + 1) & mask) {
        TNameObjectBucket& bucket = buckets_[i];
        if (bucket.Hash == 0) break;
        if (bucket.Hash == hash && bucket.Name == name) {
            if (replace) bucket.Object = object;
            return false;
        }
    }
    // Reached only for a new name, so replacing never grows the table. With 32 buckets the 25th
    // entry doubles it to 64; the free bucket found before is then stale and is searched again.
    if (count_ >= capacity_ / 4 * 3) {
        grow(capacity_ * 2);
        mask = capacity_ - 1;
        for (i = hash & mask; buckets_[i].Hash != 0; i = (i + 1) & mask) {}
    }
    TNameObjectBucket& bucket = buckets_[i];
    bucket.Hash = hash;
    bucket.Name = name;
    bucket.Object = object;
    ++count_;
    return true;
}

void TNameObjectHash::Clear() noexcept {
    buckets_.reset();
    capacity_ = 0;
    count_ = 0;
}

void TNameObjectHash::grow(uint32_t newCapacity) {
    // Allocated before any entry moves, so a failed allocation leaves the table as it was.
    auto fresh = std::make_unique<TNameObjectBucket[]>(newCapacity);
    uint32_t mask = newCapacity - 1;
    for (uint32_t i = 0; i < capacity_; ++i) {
        TNameObjectBucket& bucket = buckets_[i];
        if (bucket.Hash == 0) continue;
        // The stored hash places the entry again without reading its name.
        uint32_t j = bucket.Hash & mask;
        while (fresh[j].Hash != 0) j = (j + 1) & mask;
        fresh[j] = std::move(bucket);
    }
    buckets_ = std::move(fresh);
    capacity_ = newCapacity;
}

} // namespace cws
