/*
 * Lets code work on one array element through the general data context interface, whatever way the
 * array stores it. Arrays of script cells are reached through a view of their own storage; for
 * others a scratch cell stands in, filled from the array before an access and written back after a
 * change. Reads and writes go through cells(), which tests the range and refreshes the scratch
 * cell, and writes end with commit(). A new writing method must keep that order.
 */
#include "script/runtime/cwsArrayElementContext.h"

#include "script/runtime/cwsDynArrays.h"
#include "script/runtime/cwsExprs.h"

namespace cws {

// The parameter is moved into array_, so the size is asked of the member. This works because
// array_ is declared before size_ in the class, and members are initialised in that order.
TArrayElementDataContext::TArrayElementDataContext(Ref<IScriptDynArray> array, int64_t index, int64_t offset,
                                                   const TExprBase* origin, TcwsExecution* exec)
    : array_(std::move(array)), index_(index), offset_(offset), size_(array_->ElementSize()), origin_(origin), exec_(exec) {
    auto* held = dynamic_cast<TScriptDynamicCellArray*>(array_.get());
    native_ = held == nullptr;
    // The view starts at the cell itself: with index 3, element size 4 and offset 1 it begins at
    // cell 13. The accessors therefore pass on addr without adding the offset again.
    cells_ = native_ ? Ref<IDataContext>(makeRef<TDataContext>(int64_t(1)).get()) : held->Data().ViewAt(index_ * size_ + offset_);
}

// Tests the index first, then the cells, and returns the context to work on. Addresses count from
// offset_, but the limit is the size of the whole element.
IDataContext& TArrayElementDataContext::cells(int64_t addr, int64_t count) const {
    if (!array_->BoundsCheckPassed(index_)) origin_->FailOutOfRange(*exec_, index_);
    const int64_t first = offset_ + addr;
    // Comparing with size_ - count avoids a sum that could overflow. With size 4, offset 1, addr 2
    // and count 2, first is 3, which exceeds 2, and the failure names cell 4, the last one asked
    // for. A negative start is reported as it is.
    if (first < 0 || count < 0 || first > size_ - count) origin_->FailOutOfRange(*exec_, first < 0 ? first : first + count - 1);
    // Copied anew at each access, so a change made to the array by other means is seen.
    if (native_) array_->CopyElementTo(index_, *cells_, 0);
    return *cells_;
}

// Does nothing for cell arrays, where the view has already written into the array's own storage.
void TArrayElementDataContext::commit() {
    if (native_) array_->SetFromData(index_, *cells_, 0);
}

// Count is the number of cells tested before the call is passed on. It must cover all that the
// operation touches.
#define CWS_ELEMENT_READ(Result, Name, Params, Args, Count) \
    Result TArrayElementDataContext::Name Params const { return cells(addr, Count).Name Args; }
// cells() loads the current value before the change, which operations that build on the old
// content, such as AppendToString, depend on.
#define CWS_ELEMENT_WRITE(Name, Params, Args, Count) \
    void TArrayElementDataContext::Name Params {         \
        cells(addr, Count).Name Args;                     \
        commit();                                         \
    }

// Single-cell operations test one cell; SameCellsAt and WriteCellsFrom test the count their caller
// gives.
CWS_ELEMENT_READ(Variant, ReadVariant, (int64_t addr), (addr), 1)
CWS_ELEMENT_READ(int64_t, ReadInteger, (int64_t addr), (addr), 1)
CWS_ELEMENT_READ(double, ReadFloat, (int64_t addr), (addr), 1)
CWS_ELEMENT_READ(bool, ReadBoolean, (int64_t addr), (addr), 1)
CWS_ELEMENT_READ(Ref<IInterface>, ReadInterface, (int64_t addr), (addr), 1)
CWS_ELEMENT_READ(UnicodeString, ReadString, (int64_t addr), (addr), 1)
CWS_ELEMENT_READ(void, CopyCellTo, (int64_t addr, Variant& target), (addr, target), 1)
CWS_ELEMENT_READ(void, ReadInterfaceTo, (int64_t addr, Ref<IInterface>& target), (addr, target), 1)
CWS_ELEMENT_READ(bool, IsNilOrEmpty, (int64_t addr), (addr), 1)
CWS_ELEMENT_READ(uint16_t, CellKind, (int64_t addr), (addr), 1)
CWS_ELEMENT_READ(bool, SameCellsAt, (int64_t addr, const IDataContext& other, int64_t otherAddr, int64_t count),
                 (addr, other, otherAddr, count), count)

CWS_ELEMENT_WRITE(WriteVariant, (int64_t addr, const Variant& value), (addr, value), 1)
CWS_ELEMENT_WRITE(WriteInteger, (int64_t addr, int64_t value), (addr, value), 1)
CWS_ELEMENT_WRITE(WriteFloat, (int64_t addr, double value), (addr, value), 1)
CWS_ELEMENT_WRITE(WriteBoolean, (int64_t addr, bool value), (addr, value), 1)
CWS_ELEMENT_WRITE(WriteString, (int64_t addr, const UnicodeString& value), (addr, value), 1)
CWS_ELEMENT_WRITE(WriteInterface, (int64_t addr, IInterface* value), (addr, value), 1)
CWS_ELEMENT_WRITE(ClearToInteger, (int64_t addr), (addr), 1)
CWS_ELEMENT_WRITE(ClearToFloat, (int64_t addr), (addr), 1)
CWS_ELEMENT_WRITE(ClearToString, (int64_t addr), (addr), 1)
CWS_ELEMENT_WRITE(ClearToUnassigned, (int64_t addr), (addr), 1)
CWS_ELEMENT_WRITE(ClearToNull, (int64_t addr), (addr), 1)
CWS_ELEMENT_WRITE(ClearToNil, (int64_t addr), (addr), 1)
CWS_ELEMENT_WRITE(ClearToFalse, (int64_t addr), (addr), 1)
CWS_ELEMENT_WRITE(WriteCellsFrom, (int64_t addr, const IDataContext& source, int64_t sourceAddr, int64_t count),
                  (addr, source, sourceAddr, count), count)
CWS_ELEMENT_WRITE(AppendToString, (int64_t addr, std::u16string_view text), (addr, text), 1)

#undef CWS_ELEMENT_READ
#undef CWS_ELEMENT_WRITE

int64_t TArrayElementDataContext::AddToInteger(int64_t addr, int64_t delta) {
    // Written out by hand because the sum has to be held while commit() runs, which the write
    // macro has no place for.
    const int64_t sum = cells(addr, 1).AddToInteger(addr, delta);
    commit();
    return sum;
}

// Goes through WriteCellsFrom, and so gets its range test and write-back.
void TArrayElementDataContext::WriteCells(const IDataContext& source, int64_t count) { WriteCellsFrom(0, source, 0, count); }

// The base and capacity are those of the cells worked on, so that code comparing raw cells
// (overlapping copies, equality) sees consistent ranges.
int64_t TArrayElementDataContext::BaseOffset() const { return cells_->BaseOffset(); }
// Capacity minus base is the number of cells left in the element: size 4 and offset 1 leave 3.
// SameCells relies on this difference.
int64_t TArrayElementDataContext::CellCapacity() const { return cells_->BaseOffset() + (size_ - offset_); }

// A count of 0 tests the index and the offset without asking for a cell. For natively stored
// elements the pointer leads to the scratch cell, a copy as of this call.
TData* TArrayElementDataContext::RawCells() const { return cells(0, 0).RawCells(); }

// Offsets add up: a view at 2 of a view at 1 starts at cell 3 of the same element. Its range is
// tested when it is used, and failures are still reported at the same origin.
Ref<IDataContext> TArrayElementDataContext::ViewAt(int64_t offset) const {
    return Ref<IDataContext>(makeRef<TArrayElementDataContext>(array_, index_, offset_ + offset, origin_, exec_).get());
}

void TArrayElementDataContext::CopyCellsInto(TData& target, int64_t targetIndex, int64_t count) const {
    cells(0, count).CopyCellsInto(target, targetIndex, count);
}

// The numbers of remaining cells must agree before any cell is compared, so a longer context with
// an equal beginning is not the same.
bool TArrayElementDataContext::SameCells(const IDataContext& other) const {
    const int64_t count = size_ - offset_;
    return other.CellCapacity() - other.BaseOffset() == count && SameCellsAt(0, other, 0, count);
}

uint32_t TArrayElementDataContext::CellsHash(int64_t count) const { return cells(0, count).CellsHash(count); }

} // namespace cws
