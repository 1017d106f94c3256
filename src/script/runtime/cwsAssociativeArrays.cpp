/*
 * Keeps the entries in three parallel vectors indexed by slot: a hash, the key cells and the value
 * cells, where a stored hash of zero marks a free slot. Lookup, insertion and deletion share one
 * probe, slotOf, which stops only at a match or a free slot, so FindOrAdd enlarges the table
 * before it fills up. New entries get their value cells from defaults captured at construction, or
 * written afresh when those hold references. Pointers to value cells last only until the table is
 * grown, cleared or has an entry deleted.
 */
#include "script/runtime/cwsAssociativeArrays.h"

#include <mutex>
#include <span>

#include "script/runtime/cwsDataContext.h"
#include "script/runtime/cwsDynArrays.h"
#include "script/symbols/cwsTypeSymbols.h"

namespace cws {

namespace {

// Must be a power of two, because slots are found by masking with capacity - 1; grow keeps this
// true by doubling.
constexpr size_t kFirstCapacity = 32;

// Tags must match before payloads are compared, so integer 1 and float 1.0 are different keys.
// Interfaces are equal only when they are the same pointer.
bool sameCells(const Variant* a, const Variant* b, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        if (a[i].tag() != b[i].tag()) return false;
        switch (a[i].tag()) {
        case varUString:
            if (a[i].stringPayload() != b[i].stringPayload()) return false;
            break;
        case varInt64:
            if (a[i].int64Payload() != b[i].int64Payload()) return false;
            break;
        case varDouble:
            if (!(a[i].doublePayload() == b[i].doublePayload())) return false;
            break;
        case varBoolean:
            if (a[i].boolPayload() != b[i].boolPayload()) return false;
            break;
        case varUnknown:
            if (a[i].interfacePayload() != b[i].interfacePayload()) return false;
            break;
        default: break;
        }
    }
    return true;
}

class TScriptAssociativeArray final : public TInterfacedSelfObject, public IScriptAssociativeArray {
public:
    // A missing key or value type, or one with a cell count below 1, still takes one cell, so the
    // slot arithmetic never works with a zero width.
    explicit TScriptAssociativeArray(const TAssociativeArraySymbol& type)
        : keyType_(type.KeyingType), valueType_(type.TypeRef),
          keySize_(type.KeyingType ? std::max<int32_t>(1, type.KeyingType->CellCount) : 1),
          valueSize_(type.TypeRef ? std::max<int32_t>(1, type.TypeRef->CellCount) : 1) {
        TDataContext cells(valueSize_);
        if (valueType_) valueType_->WriteDefaults(cells, 0);
        valueDefaults_.reserve(size_t(valueSize_));
        for (int32_t i = 0; i < valueSize_; ++i) valueDefaults_.push_back(cells.ReadVariant(i));
        // A default that holds a reference (a dynamic array, a map) must be new for every entry.
        for (const Variant& cell : valueDefaults_)
            if (cell.tag() == varUnknown && cell.interfacePayload()) sharesDefaults_ = false;
    }

    UnicodeString ToString() const override { return UnicodeString(u"TScriptAssociativeArray"); }
    std::u16string_view ClassName() const noexcept override { return u"TScriptAssociativeArray"; }

    int64_t Count() const override { return count_; }
    int32_t KeySize() const override { return keySize_; }
    int32_t ValueSize() const override { return valueSize_; }
    TTypeSymbol* ValueType() const override { return valueType_; }

    const Variant* Find(const Variant* key) const override {
        // slotOf gives -1 only while no table is allocated; otherwise a zero hash at the returned
        // slot means the key is absent.
        const int64_t slot = slotOf(key, hashOf(key));
        return slot >= 0 && hashes_[size_t(slot)] ? &values_[size_t(slot) * valueSize_] : nullptr;
    }

    Variant* FindOrAdd(const Variant* key) override {
        // Growing comes first because it changes the slots and guarantees the free slot that ends
        // the probe. With 32 slots the limit is 32 * 11 / 16 = 22, so a call made with 22 entries
        // doubles the table, even if its key is already there.
        if (hashes_.empty() || count_ >= int64_t(hashes_.size()) * 11 / 16) grow();
        const uint32_t hash = hashOf(key);
        const size_t slot = size_t(slotOf(key, hash));
        if (!hashes_[slot]) {
            hashes_[slot] = hash;
            for (int32_t i = 0; i < keySize_; ++i) keys_[slot * keySize_ + i] = key[i];
            writeValueDefaults(slot);
            ++count_;
        }
        return &values_[slot * valueSize_];
    }

    bool Delete(const Variant* key) override {
        if (hashes_.empty()) return false;
        size_t slot = size_t(slotOf(key, hashOf(key)));
        if (!hashes_[slot]) return false;
        const size_t mask = hashes_.size() - 1;
        // Later entries of the probe run move back into the gap.
        for (size_t next = (slot + 1) & mask; hashes_[next]; next = (next + 1) & mask) {
            const size_t home = hashes_[next] & mask;
            // An entry may fill the gap only if its home slot is not cyclically between the gap
            // and its present place, or a probe from home would miss it. With the gap at 5 and an
            // entry at 7, home 5 moves but home 6 stays. The second case handles wrapping: with
            // the gap at 31 and an entry at 0, home 31 moves and home 0 stays.
            const bool movable = slot <= next ? (home <= slot || home > next) : (home <= slot && home > next);
            if (!movable) continue;
            moveEntry(next, slot);
            slot = next;
        }
        // The gap has travelled to the last entry moved; resetting its cells drops what they still
        // hold.
        clearEntry(slot);
        --count_;
        return true;
    }

    // Gives up the slots as well as the entries, so the next FindOrAdd starts again at the first
    // capacity.
    void Clear() override {
        hashes_.clear();
        keys_.clear();
        values_.clear();
        count_ = 0;
    }

    Ref<IScriptDynArray> Keys(TTypeSymbol* keyType) const override {
        Ref<IScriptDynArray> keys = NewDynamicArray(keyType);
        for (size_t slot = 0; slot < hashes_.size(); ++slot) {
            // Slot order follows the hashes, not insertion, and can change when the table grows.
            if (!hashes_[slot]) continue;
            const int64_t at = keys->ArrayLength();
            keys->SetArrayLength(at + 1);
            keys->SetAsVariant(at, keys_[slot * keySize_]);
        }
        return keys;
    }

private:
    uint32_t hashOf(const Variant* key) const {
        const uint32_t h = hashCells(std::span<const Variant>(key, size_t(keySize_)));
        // Zero is reserved for free slots, so a real hash of 0 is stored as 1. The two then
        // collide, but sameCells still tells the keys apart.
        return h ? h : 1;
    }

    // The slot holding the key, or the empty slot where it would go; -1 for an empty table.
    int64_t slotOf(const Variant* key, uint32_t hash) const {
        if (hashes_.empty()) return -1;
        const size_t mask = hashes_.size() - 1;
        for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            if (!hashes_[slot]) return int64_t(slot);
            if (hashes_[slot] == hash && sameCells(&keys_[slot * keySize_], key, keySize_)) return int64_t(slot);
        }
    }

    void writeValueDefaults(size_t slot) {
        // Without a value type the cells stay as the empty variants that grow or clearEntry left
        // there.
        if (!valueType_) return;
        if (!sharesDefaults_) {
            TDataContext cells(valueSize_);
            valueType_->WriteDefaults(cells, 0);
            for (int32_t i = 0; i < valueSize_; ++i) values_[slot * valueSize_ + i] = cells.ReadVariant(i);
            return;
        }
        for (int32_t i = 0; i < valueSize_; ++i) values_[slot * valueSize_ + i] = valueDefaults_[size_t(i)];
    }


    void moveEntry(size_t from, size_t to) {
        hashes_[to] = hashes_[from];
        for (int32_t i = 0; i < keySize_; ++i) keys_[to * keySize_ + i] = std::move(keys_[from * keySize_ + i]);
        for (int32_t i = 0; i < valueSize_; ++i) values_[to * valueSize_ + i] = std::move(values_[from * valueSize_ + i]);
        hashes_[from] = 0;
    }

    void clearEntry(size_t slot) {
        hashes_[slot] = 0;
        for (int32_t i = 0; i < keySize_; ++i) keys_[slot * keySize_ + i] = Variant();
        for (int32_t i = 0; i < valueSize_; ++i) values_[slot * valueSize_ + i] = Variant();
    }

    void grow() {
        const size_t capacity = hashes_.empty() ? kFirstCapacity : hashes_.size() * 2;
        std::vector<uint32_t> oldHashes(capacity, 0);
        std::vector<Variant> oldKeys(capacity * keySize_), oldValues(capacity * valueSize_);
        // After the swaps the old* vectors hold the previous table and the members hold the new,
        // empty one.
        oldHashes.swap(hashes_);
        oldKeys.swap(keys_);
        oldValues.swap(values_);
        const size_t mask = capacity - 1;
        for (size_t from = 0; from < oldHashes.size(); ++from) {
            if (!oldHashes[from]) continue;
            // The stored hash is enough to place an entry again, and keys are known to be
            // distinct, so none are compared. A hash of 37 has home 5 among 32 slots and home 37
            // among 64.
            size_t slot = oldHashes[from] & mask;
            while (hashes_[slot]) slot = (slot + 1) & mask;
            hashes_[slot] = oldHashes[from];
            for (int32_t i = 0; i < keySize_; ++i) keys_[slot * keySize_ + i] = std::move(oldKeys[from * keySize_ + i]);
            for (int32_t i = 0; i < valueSize_; ++i)
                values_[slot * valueSize_ + i] = std::move(oldValues[from * valueSize_ + i]);
        }
    }

    TTypeSymbol* keyType_;
    TTypeSymbol* valueType_;
    int32_t keySize_;
    int32_t valueSize_;
    int64_t count_ = 0;
    std::vector<uint32_t> hashes_;
    // Slot s owns the keySize_ cells from s * keySize_; values_ is laid out the same way with
    // valueSize_.
    std::vector<Variant> keys_;
    std::vector<Variant> values_;
    std::vector<Variant> valueDefaults_;
    bool sharesDefaults_ = true;
};

} // namespace

Ref<IScriptAssociativeArray> NewAssociativeArray(const TAssociativeArraySymbol& type) {
    return makeRef<TScriptAssociativeArray>(type);
}

void RegisterAssociativeArrayFactory() {
    static std::once_flag once;
    std::call_once(once, [] {
        ArrayFactories().NewAssociativeArray = [](const TAssociativeArraySymbol& type) -> IInterface* {
            // detach passes the reference on to the caller instead of releasing it when the
            // temporary goes.
            return NewAssociativeArray(type).detach();
        };
    });
}

} // namespace cws
