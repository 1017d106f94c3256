// Cells, the shared arrays that hold them, and data contexts: reference-counted views onto a cell
// array from a base index, with typed access. Every script value is reached through one.
#pragma once

#include <cassert>
#include <cstdint>
#include <new>
#include <span>
#include <string_view>
#include <vector>

#include "script/util/cwsInterfacedSelf.h"
#include "script/util/cwsRefCounted.h"
#include "script/util/cwsVariant.h"

namespace cws {

// A cell array shared by reference. It grows and shrinks in place, so every view of it, including
// one made before a resize, sees the same cells.
class TData final : public RefCounted {
public:
    TData() = default;
    explicit TData(int64_t length) : items_(checkedLength(length)) {}

    int64_t Length() const noexcept { return int64_t(items_.size()); }
    // New cells are empty. Cells cut off are released after the array has its new length.
    void SetLength(int64_t length);
    // Empties the array and frees its memory.
    void Clear() noexcept;

    Variant* Cells() noexcept { return items_.data(); }
    const Variant* Cells() const noexcept { return items_.data(); }
    Variant& operator[](int64_t index) noexcept {
        assert(index >= 0 && index < Length());
        return items_[size_t(index)];
    }
    const Variant& operator[](int64_t index) const noexcept {
        assert(index >= 0 && index < Length());
        return items_[size_t(index)];
    }

private:
    static size_t checkedLength(int64_t length) noexcept {
        assert(length >= 0);
        return size_t(length);
    }

    std::vector<Variant> items_;
};

// Stores `value` in `cell` and only then releases what the cell held: releasing an object may run
// script code that writes to, or grows, the very array the cell lives in.
inline void replaceCell(Variant& cell, Variant value) noexcept { cell.swap(value); }

// Cell equality: equal tags, then doubles by value, booleans by truth, integers and interface
// references by identity, strings by content.
bool sameCell(const Variant& a, const Variant& b) noexcept;
// FNV-1a style fold of per-cell hashes; equal cells (as sameCell says) hash equally. Never 0.
uint32_t hashCells(std::span<const Variant> cells) noexcept;
inline uint32_t hashCell(const Variant& cell) noexcept { return hashCells({&cell, 1}); }

inline constexpr uint32_t kCellsHashStart = 2166136261u;

// A view onto a cell array. `addr` is relative to the view's base.
class IDataContext : public virtual IGetSelf {
public:
    virtual Variant ReadVariant(int64_t addr) const = 0;
    virtual void WriteVariant(int64_t addr, const Variant& value) = 0;
    virtual int64_t ReadInteger(int64_t addr) const = 0;
    virtual void WriteInteger(int64_t addr, int64_t value) = 0;
    virtual double ReadFloat(int64_t addr) const = 0;
    virtual void WriteFloat(int64_t addr, double value) = 0;
    virtual bool ReadBoolean(int64_t addr) const = 0;
    virtual void WriteBoolean(int64_t addr, bool value) = 0;
    virtual void WriteString(int64_t addr, const UnicodeString& value) = 0;
    virtual Ref<IInterface> ReadInterface(int64_t addr) const = 0;
    virtual void WriteInterface(int64_t addr, IInterface* value) = 0;
    virtual int64_t BaseOffset() const = 0;
    // Length of the whole array, not counted from the base.
    virtual int64_t CellCapacity() const = 0;
    virtual TData* RawCells() const = 0;
    virtual Ref<IDataContext> ViewAt(int64_t offset) const = 0;
    virtual void ClearToInteger(int64_t addr) = 0;
    virtual void ClearToFloat(int64_t addr) = 0;
    virtual void ClearToString(int64_t addr) = 0;
    virtual void ClearToUnassigned(int64_t addr) = 0;
    virtual void ClearToNull(int64_t addr) = 0;
    virtual void ClearToNil(int64_t addr) = 0;
    virtual void ClearToFalse(int64_t addr) = 0;
    virtual void CopyCellTo(int64_t addr, Variant& target) const = 0;
    virtual UnicodeString ReadString(int64_t addr) const = 0;
    virtual void ReadInterfaceTo(int64_t addr, Ref<IInterface>& target) const = 0;
    virtual bool IsNilOrEmpty(int64_t addr) const = 0;
    virtual uint16_t CellKind(int64_t addr) const = 0;
    virtual void CopyCellsInto(TData& target, int64_t targetIndex, int64_t count) const = 0;
    virtual void WriteCells(const IDataContext& source, int64_t count) = 0;
    virtual void WriteCellsFrom(int64_t addr, const IDataContext& source, int64_t sourceAddr, int64_t count) = 0;
    virtual bool SameCellsAt(int64_t addr, const IDataContext& other, int64_t otherAddr, int64_t count) const = 0;
    // Same array length, same base, and equal cells from the base to the end.
    virtual bool SameCells(const IDataContext& other) const = 0;
    // The cell must hold an integer; the sum wraps.
    virtual int64_t AddToInteger(int64_t addr, int64_t delta) = 0;
    // The cell must hold a string.
    virtual void AppendToString(int64_t addr, std::u16string_view text) = 0;
    virtual uint32_t CellsHash(int64_t count) const = 0;
};

class TDataContext;

class IDataContextPool : public virtual IInterface {
public:
    virtual Ref<IDataContext> Take(TData* cells, int64_t base) = 0;
    virtual Ref<IDataContext> TakeOffset(int64_t offset, const IDataContext& context) = 0;
    virtual void Cleanup() = 0;
};

// The operations every context shares, written once over Self's RawCells and BaseOffset.
template <class Self>
class TDataContextBase : public IDataContext {
public:
    Variant ReadVariant(int64_t addr) const override;
    void WriteVariant(int64_t addr, const Variant& value) override;
    int64_t ReadInteger(int64_t addr) const override;
    void WriteInteger(int64_t addr, int64_t value) override;
    double ReadFloat(int64_t addr) const override;
    void WriteFloat(int64_t addr, double value) override;
    bool ReadBoolean(int64_t addr) const override;
    void WriteBoolean(int64_t addr, bool value) override;
    void WriteString(int64_t addr, const UnicodeString& value) override;
    Ref<IInterface> ReadInterface(int64_t addr) const override;
    void WriteInterface(int64_t addr, IInterface* value) override;
    int64_t CellCapacity() const override;
    void ClearToInteger(int64_t addr) override;
    void ClearToFloat(int64_t addr) override;
    void ClearToString(int64_t addr) override;
    void ClearToUnassigned(int64_t addr) override;
    void ClearToNull(int64_t addr) override;
    void ClearToNil(int64_t addr) override;
    void ClearToFalse(int64_t addr) override;
    void CopyCellTo(int64_t addr, Variant& target) const override;
    UnicodeString ReadString(int64_t addr) const override;
    void ReadInterfaceTo(int64_t addr, Ref<IInterface>& target) const override;
    bool IsNilOrEmpty(int64_t addr) const override;
    uint16_t CellKind(int64_t addr) const override;
    void CopyCellsInto(TData& target, int64_t targetIndex, int64_t count) const override;
    void WriteCells(const IDataContext& source, int64_t count) override;
    void WriteCellsFrom(int64_t addr, const IDataContext& source, int64_t sourceAddr, int64_t count) override;
    bool SameCellsAt(int64_t addr, const IDataContext& other, int64_t otherAddr, int64_t count) const override;
    bool SameCells(const IDataContext& other) const override;
    int64_t AddToInteger(int64_t addr, int64_t delta) override;
    void AppendToString(int64_t addr, std::u16string_view text) override;
    uint32_t CellsHash(int64_t count) const override;

private:
    const Self& self() const noexcept { return static_cast<const Self&>(*this); }
    Variant& cell(int64_t addr) const noexcept;
};

class TDataContextPool;

// A context over a TData. One taken from a pool goes back to the pool's free list when its last
// reference is released, instead of being freed.
class TDataContext final : public RefCounted, public TDataContextBase<TDataContext> {
public:
    explicit TDataContext(int64_t cellCount);
    explicit TDataContext(Ref<TData> cells, int64_t base = 0);
    // A new array holding copies of `source`'s cells from its base on.
    static Ref<TDataContext> CopyOf(const IDataContext& source);
    ~TDataContext() override;

    // RefCounted deletes on the last release; a pooled context intercepts that delete.
    void operator delete(TDataContext* self, std::destroying_delete_t) noexcept;

    void _AddRef() noexcept override { Retain(); }
    void _Release() noexcept override { Release(); }
    RefCounted* GetSelf() noexcept override { return this; }
    UnicodeString ScriptTypeName() const override;
    UnicodeString ToString() const override;

    int64_t BaseOffset() const noexcept override { return BaseIndex; }
    TData* RawCells() const noexcept override { return Cells.get(); }
    Ref<IDataContext> ViewAt(int64_t offset) const override;

    TDataContextPool* Pool() const noexcept { return OwnerPool; }

private:
    friend class TDataContextPool;
    explicit TDataContext(TDataContextPool* pool) noexcept;

    int64_t BaseIndex = 0;
    TDataContext* NextFree = nullptr;
    Ref<TData> Cells;
    TDataContextPool* OwnerPool = nullptr;
    TDataContext* NextCreated = nullptr;
};

// Recycles contexts. Contexts still in use when the pool is cleaned up (or destroyed) are unbound
// from it and freed normally later.
class TDataContextPool final : public RefCounted, public IDataContextPool {
public:
    TDataContextPool() = default;
    TDataContextPool(const TDataContextPool&) = delete;
    TDataContextPool& operator=(const TDataContextPool&) = delete;
    ~TDataContextPool() override { Cleanup(); }

    void _AddRef() noexcept override { Retain(); }
    void _Release() noexcept override { Release(); }

    Ref<IDataContext> Take(TData* cells, int64_t base) override;
    Ref<IDataContext> TakeOffset(int64_t offset, const IDataContext& context) override;
    void Cleanup() override;

private:
    friend class TDataContext;
    void recycle(TDataContext* context) noexcept;

    TDataContext* freeList_ = nullptr;
    TDataContext* created_ = nullptr;
};

// Fetches the current array of its owner; cheap to copy, allocates nothing.
struct TDataGetter {
    TData* (*Fetch)(const void* owner) = nullptr;
    const void* Owner = nullptr;

    TData* operator()() const { return Fetch(Owner); }
};

// A view that fetches its array on every access, so it follows an owner that replaces its array.
class TRelativeDataContext final : public RefCounted, public TDataContextBase<TRelativeDataContext> {
public:
    TRelativeDataContext(TDataGetter getter, int64_t base) noexcept : getter_(getter), base_(base) {}

    void _AddRef() noexcept override { Retain(); }
    void _Release() noexcept override { Release(); }
    RefCounted* GetSelf() noexcept override { return this; }
    UnicodeString ScriptTypeName() const override;
    UnicodeString ToString() const override;

    int64_t BaseOffset() const noexcept override { return base_; }
    TData* RawCells() const override { return getter_(); }
    Ref<IDataContext> ViewAt(int64_t offset) const override;

private:
    TDataGetter getter_;
    int64_t base_;
};

extern template class TDataContextBase<TDataContext>;
extern template class TDataContextBase<TRelativeDataContext>;

} // namespace cws
