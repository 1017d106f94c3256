/*
 * Gives typed access to variant cells in shared arrays, where a cell's index is the view's base
 * plus a relative address. The accessors are written once over RawCells and BaseOffset and
 * instantiated for both context classes. Typed writes reuse a cell whose tag already matches;
 * otherwise they swap in a new variant, so the old value is released last. Pooled contexts pass
 * from Take to their users and back through recycle, until Cleanup unbinds them from the pool.
 */
#include "script/runtime/cwsDataContext.h"

#include <bit>
#include <iterator>
#include <utility>

#include "script/util/cwsHash.h"

namespace cws {

namespace {

// Subtracting count from the length avoids the overflow that first + count could cause. With
// length 10 and count 4, the highest valid first is 6. Only assertions call this, hence the
// attribute for builds without them.
[[maybe_unused]] bool rangeFits(const TData& data, int64_t first, int64_t count) noexcept {
    return count >= 0 && first >= 0 && first <= data.Length() - count;
}

// Copies like memmove: an overlapping range within one array is copied from the end when the
// target lies above the source, so no source cell is overwritten before it is read.
void copyCells(TData& from, int64_t fromIndex, TData& to, int64_t toIndex, int64_t count) {
    assert(rangeFits(from, fromIndex, count) && rangeFits(to, toIndex, count));
    if (&from == &to && fromIndex < toIndex) {
        // Moving 3 cells from index 0 to index 1 copies 2 to 3, then 1 to 2, then 0 to 1. Going
        // upwards would spread cell 0 over the whole target.
        for (int64_t i = count; i-- > 0;) to[toIndex + i] = from[fromIndex + i];
    } else {
        for (int64_t i = 0; i < count; ++i) to[toIndex + i] = from[fromIndex + i];
    }
}

// The shifts carry high bits down and the multiplications carry low bits up, before both halves
// are folded into 32 bits. Zero maps to 0.
uint32_t mix64(uint64_t x) noexcept {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    x ^= x >> 33;
    return uint32_t(x) ^ uint32_t(x >> 32);
}

// Must stay in step with sameCell: cells that are equal there need equal hashes here. The reverse
// does not hold, since the integer 1 and True hash alike and are told apart by their tags.
uint32_t cellHashOf(const Variant& cell) noexcept {
    switch (cell.tag()) {
    case varInt64: return mix64(uint64_t(cell.int64Payload()));
    case varDouble: {
        // 0.0 and -0.0 are equal cells, so they must hash alike.
        double d = cell.doublePayload();
        return mix64(std::bit_cast<uint64_t>(d == 0.0 ? 0.0 : d));
    }
    case varBoolean: return mix64(cell.boolPayload() ? 1 : 0);
    case varUnknown: return mix64(uint64_t(reinterpret_cast<uintptr_t>(cell.interfacePayload())));
    case varUString: {
        std::u16string_view s = cell.stringPayload().view();
        return s.empty() ? 0 : xxHash32(s.data(), s.size() * sizeof(char16_t), 0);
    }
    default: return mix64(cell.tag());
    }
}

} // namespace

// ---- TData ----

void TData::SetLength(int64_t length) {
    size_t n = checkedLength(length);
    if (n >= items_.size()) {
        items_.resize(n);
        return;
    }
    // The cells to drop are moved out first and destroyed when the function returns. Shrinking
    // from 5 to 3 moves cells 3 and 4 here, so code run by their release already sees a length of
    // 3.
    std::vector<Variant> cut(std::make_move_iterator(items_.begin() + ptrdiff_t(n)),
                             std::make_move_iterator(items_.end()));
    items_.resize(n);
}

// The swap leaves the array empty before the old cells are destroyed on return, and it gives up
// the buffer, which a plain clear() of the vector need not do.
void TData::Clear() noexcept {
    std::vector<Variant> old;
    old.swap(items_);
}

// ---- equality and hash ----

bool sameCell(const Variant& a, const Variant& b) noexcept {
    // No conversion takes place between types: the integer 1 and the float 1.0 are different
    // cells.
    if (a.tag() != b.tag()) return false;
    switch (a.tag()) {
    // A NaN cell differs even from itself, so a range holding one does not equal itself.
    case varDouble: return a.doublePayload() == b.doublePayload();
    case varBoolean: return a.boolPayload() == b.boolPayload();
    case varInt64: return a.int64Payload() == b.int64Payload();
    case varUnknown: return a.interfacePayload() == b.interfacePayload();
    case varUString: return a.stringPayload() == b.stringPayload();
    // Unassigned and Null carry no payload.
    default: return true;
    }
}

// The multiplication after each xor makes the result depend on the order of the cells. An empty
// span gives the start value, which also replaces a result of 0.
uint32_t hashCells(std::span<const Variant> cells) noexcept {
    uint32_t hash = kCellsHashStart;
    for (const Variant& cell : cells) hash = (hash ^ cellHashOf(cell)) * 16777619u;
    return hash ? hash : kCellsHashStart;
}

// ---- operations shared by every context ----

template <class Self>
Variant& TDataContextBase<Self>::cell(int64_t addr) const noexcept {
    // The array is fetched on each call, so a relative context reaches its owner's current one.
    // The reference is mutable even from a const view, and it must not be kept across a resize,
    // which may move the cells.
    return (*self().RawCells())[self().BaseOffset() + addr];
}

template <class Self>
Variant TDataContextBase<Self>::ReadVariant(int64_t addr) const {
    return cell(addr);
}

template <class Self>
void TDataContextBase<Self>::WriteVariant(int64_t addr, const Variant& value) {
    cell(addr) = value;
}

template <class Self>
int64_t TDataContextBase<Self>::ReadInteger(int64_t addr) const {
    const Variant& c = cell(addr);
    return c.tag() == varInt64 ? c.int64Payload() : c.toInt64();
}

// An integer cell is overwritten in place, having nothing to release. A cell of another type is
// replaced, so afterwards the cell holds an integer whatever it held before. The float, boolean
// and string writers follow the same pattern.
template <class Self>
void TDataContextBase<Self>::WriteInteger(int64_t addr, int64_t value) {
    Variant& c = cell(addr);
    if (c.tag() == varInt64) c.int64Ref() = value;
    else replaceCell(c, Variant(value));
}

template <class Self>
double TDataContextBase<Self>::ReadFloat(int64_t addr) const {
    const Variant& c = cell(addr);
    return c.tag() == varDouble ? c.doublePayload() : c.toFloat();
}

template <class Self>
void TDataContextBase<Self>::WriteFloat(int64_t addr, double value) {
    Variant& c = cell(addr);
    if (c.tag() == varDouble) c.doubleRef() = value;
    else replaceCell(c, Variant(value));
}

template <class Self>
bool TDataContextBase<Self>::ReadBoolean(int64_t addr) const {
    const Variant& c = cell(addr);
    return c.tag() == varBoolean ? c.boolPayload() : c.toBoolean();
}

template <class Self>
void TDataContextBase<Self>::WriteBoolean(int64_t addr, bool value) {
    Variant& c = cell(addr);
    if (c.tag() == varBoolean) c.setBoolean(value);
    else replaceCell(c, Variant(value));
}

template <class Self>
void TDataContextBase<Self>::WriteString(int64_t addr, const UnicodeString& value) {
    Variant& c = cell(addr);
    if (c.tag() == varUString) c.stringPayload() = value;
    else replaceCell(c, Variant(value));
}

template <class Self>
Ref<IInterface> TDataContextBase<Self>::ReadInterface(int64_t addr) const {
    const Variant& c = cell(addr);
    return Ref<IInterface>(c.tag() == varUnknown ? c.interfacePayload() : c.toInterface());
}

template <class Self>
void TDataContextBase<Self>::WriteInterface(int64_t addr, IInterface* value) {
    // Drops the old reference only after the cell holds the new one.
    cell(addr).setInterface(value);
}

template <class Self>
int64_t TDataContextBase<Self>::CellCapacity() const {
    return self().RawCells()->Length();
}

// Clearing sets the type as well as the value: a cell that held a string becomes the integer 0.
template <class Self>
void TDataContextBase<Self>::ClearToInteger(int64_t addr) {
    WriteInteger(addr, 0);
}

template <class Self>
void TDataContextBase<Self>::ClearToFloat(int64_t addr) {
    WriteFloat(addr, 0.0);
}

template <class Self>
void TDataContextBase<Self>::ClearToString(int64_t addr) {
    Variant& c = cell(addr);
    if (c.tag() == varUString) c.stringPayload().clear();
    else replaceCell(c, Variant(UnicodeString()));
}

template <class Self>
void TDataContextBase<Self>::ClearToUnassigned(int64_t addr) {
    replaceCell(cell(addr), Variant());
}

template <class Self>
void TDataContextBase<Self>::ClearToNull(int64_t addr) {
    replaceCell(cell(addr), Variant::Null());
}

template <class Self>
void TDataContextBase<Self>::ClearToNil(int64_t addr) {
    cell(addr).setInterface(nullptr);
}

template <class Self>
void TDataContextBase<Self>::ClearToFalse(int64_t addr) {
    WriteBoolean(addr, false);
}

template <class Self>
void TDataContextBase<Self>::CopyCellTo(int64_t addr, Variant& target) const {
    target = cell(addr);
}

template <class Self>
UnicodeString TDataContextBase<Self>::ReadString(int64_t addr) const {
    const Variant& c = cell(addr);
    return c.tag() == varUString ? c.stringPayload() : c.toText();
}

template <class Self>
void TDataContextBase<Self>::ReadInterfaceTo(int64_t addr, Ref<IInterface>& target) const {
    target = ReadInterface(addr);
}

template <class Self>
bool TDataContextBase<Self>::IsNilOrEmpty(int64_t addr) const {
    return cell(addr).isNilOrEmpty();
}

template <class Self>
uint16_t TDataContextBase<Self>::CellKind(int64_t addr) const {
    return cell(addr).tag();
}

// Reads from the view's base on. The target may be the view's own array, since copyCells picks the
// direction that suits the overlap.
template <class Self>
void TDataContextBase<Self>::CopyCellsInto(TData& target, int64_t targetIndex, int64_t count) const {
    copyCells(*self().RawCells(), self().BaseOffset(), target, targetIndex, count);
}

template <class Self>
void TDataContextBase<Self>::WriteCells(const IDataContext& source, int64_t count) {
    WriteCellsFrom(0, source, 0, count);
}

template <class Self>
void TDataContextBase<Self>::WriteCellsFrom(int64_t addr, const IDataContext& source, int64_t sourceAddr,
                                            int64_t count) {
    // Returning first means that an empty copy neither fetches an array nor checks its addresses.
    if (count == 0) return;
    const TData* data = self().RawCells();
    const int64_t first = self().BaseOffset() + addr;
    assert(rangeFits(*data, first, count));
    assert(rangeFits(*source.RawCells(), source.BaseOffset() + sourceAddr, count));
    // Compares absolute indices, because two views with different bases can reach the same cells.
    // Writing 3 cells from index 0 to index 2 of one array copies 2 to 4, 1 to 3, then 0 to 2, so
    // cell 2 is read before it is overwritten.
    if (source.RawCells() == data && source.BaseOffset() + sourceAddr < first) {
        for (int64_t i = count; i-- > 0;) source.CopyCellTo(sourceAddr + i, cell(addr + i));
    } else {
        for (int64_t i = 0; i < count; ++i) source.CopyCellTo(sourceAddr + i, cell(addr + i));
    }
}

template <class Self>
bool TDataContextBase<Self>::SameCellsAt(int64_t addr, const IDataContext& other, int64_t otherAddr,
                                         int64_t count) const {
    assert(count >= 0);
    if (count <= 0) return true;
    const TData& mine = *self().RawCells();
    const TData& theirs = *other.RawCells();
    const int64_t a = self().BaseOffset() + addr;
    const int64_t b = other.BaseOffset() + otherAddr;
    assert(rangeFits(mine, a, count) && rangeFits(theirs, b, count));
    for (int64_t i = 0; i < count; ++i) {
        if (!sameCell(mine[a + i], theirs[b + i])) return false;
    }
    return true;
}

template <class Self>
bool TDataContextBase<Self>::SameCells(const IDataContext& other) const {
    // Comparing from differing bases would compare ranges of different lengths, or run past the end.
    const int64_t length = self().RawCells()->Length();
    if (length != other.RawCells()->Length() || self().BaseOffset() != other.BaseOffset()) return false;
    // With length 10 and base 4, this compares the 6 cells from index 4 on.
    return SameCellsAt(0, other, 0, length - self().BaseOffset());
}

template <class Self>
int64_t TDataContextBase<Self>::AddToInteger(int64_t addr, int64_t delta) {
    int64_t& value = cell(addr).int64Ref();
    // The sum is formed in unsigned arithmetic because signed overflow is undefined; adding 1 to
    // the largest integer gives the smallest.
    value = int64_t(uint64_t(value) + uint64_t(delta));
    return value;
}

template <class Self>
void TDataContextBase<Self>::AppendToString(int64_t addr, std::u16string_view text) {
    cell(addr).stringPayload().append(text);
}

template <class Self>
uint32_t TDataContextBase<Self>::CellsHash(int64_t count) const {
    // The same value hashCells gives for an empty span, here without fetching the array.
    if (count == 0) return kCellsHashStart;
    const TData& data = *self().RawCells();
    const int64_t first = self().BaseOffset();
    assert(rangeFits(data, first, count));
    return hashCells({data.Cells() + first, size_t(count)});
}

// The member definitions live in this file and the header declares these instantiations extern, so
// a further context class needs a line in both places.
template class TDataContextBase<TDataContext>;
template class TDataContextBase<TRelativeDataContext>;

// ---- TDataContext ----

TDataContext::TDataContext(int64_t cellCount) : Cells(makeRef<TData>(cellCount)) {}

TDataContext::TDataContext(Ref<TData> cells, int64_t base) : BaseIndex(base), Cells(std::move(cells)) {
    assert(Cells);
}

// Links the new context at the head of the pool's list of contexts it has created, which holds
// idle and used ones alike. It has no array until Take assigns one.
TDataContext::TDataContext(TDataContextPool* pool) noexcept : OwnerPool(pool), NextCreated(pool->created_) {
    pool->created_ = this;
}

Ref<TDataContext> TDataContext::CopyOf(const IDataContext& source) {
    // From the base on: copying the whole array's length from a base above 0 would read past its end.
    const int64_t count = source.CellCapacity() - source.BaseOffset();
    // A source of 10 cells with base 4 gives a new array of 6 cells, seen from base 0.
    Ref<TDataContext> copy = makeRef<TDataContext>(count);
    copy->WriteCells(source, count);
    return copy;
}

// Runs when a context is really freed; recycling skips it.
TDataContext::~TDataContext() {
    assert(RefCount() == 0 && "a context freed while still referenced");
}

// A destroying delete receives the object before its destructor has run, so a pooled context can
// go back whole and be used again. In the other case this function must itself run the destructor
// and free the memory.
void TDataContext::operator delete(TDataContext* self, std::destroying_delete_t) noexcept {
    if (TDataContextPool* pool = self->OwnerPool) {
        pool->recycle(self);
        return;
    }
    self->~TDataContext();
    ::operator delete(self);
}

UnicodeString TDataContext::ScriptTypeName() const {
    return UnicodeString(u"TDataContext");
}

UnicodeString TDataContext::ToString() const {
    return ScriptTypeName();
}

// The view shares the array and adds to the base: offset 3 on base 4 gives base 7. A pooled
// context takes its views from the same pool.
Ref<IDataContext> TDataContext::ViewAt(int64_t offset) const {
    if (OwnerPool) return OwnerPool->TakeOffset(offset, *this);
    return makeRef<TDataContext>(Cells, BaseIndex + offset);
}

// ---- TDataContextPool ----

Ref<IDataContext> TDataContextPool::Take(TData* cells, int64_t base) {
    assert(cells);
    TDataContext* context = freeList_;
    if (context) {
        freeList_ = context->NextFree;
        context->NextFree = nullptr;
    } else {
        context = new TDataContext(this);
    }
    context->Cells = Ref<TData>(cells);
    context->BaseIndex = base;
    return Ref<IDataContext>(context);
}

// Takes the array the given context has now, so a view made from a relative context no longer
// follows its owner.
Ref<IDataContext> TDataContextPool::TakeOffset(int64_t offset, const IDataContext& context) {
    return Take(context.RawCells(), context.BaseOffset() + offset);
}

void TDataContextPool::recycle(TDataContext* context) noexcept {
    // The array goes last: releasing it may free objects whose code takes contexts from this pool.
    Ref<TData> cells = std::move(context->Cells);
    context->BaseIndex = 0;
    context->NextFree = freeList_;
    // The context is complete on the free list before `cells` is destroyed at the end of the
    // function, so a nested Take may already reuse it.
    freeList_ = context;
}

void TDataContextPool::Cleanup() {
    // Unbinding has to come before the deletes below, because deleting a context that is still
    // bound would put it back on the free list. The links can be followed because a bound context
    // is recycled rather than freed. Contexts still in use are freed by their own last release.
    for (TDataContext* context = created_; context;) {
        TDataContext* next = context->NextCreated;
        context->OwnerPool = nullptr;
        context->NextCreated = nullptr;
        context = next;
    }
    created_ = nullptr;
    TDataContext* context = std::exchange(freeList_, nullptr);
    while (context) {
        // Read before the delete, which frees the node holding the link.
        TDataContext* next = context->NextFree;
        delete context;
        context = next;
    }
}

// ---- TRelativeDataContext ----

UnicodeString TRelativeDataContext::ScriptTypeName() const {
    return UnicodeString(u"Relative DataContext");
}

UnicodeString TRelativeDataContext::ToString() const {
    return ScriptTypeName();
}

// Passes on the getter instead of the current array, so the new view also follows a replacement.
// The getter holds a plain pointer to its owner, which must outlive the views that use it.
Ref<IDataContext> TRelativeDataContext::ViewAt(int64_t offset) const {
    return makeRef<TRelativeDataContext>(getter_, base_ + offset);
}

} // namespace cws
