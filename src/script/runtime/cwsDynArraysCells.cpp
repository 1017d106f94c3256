/*
 * Keeps dynamic arrays whose elements are runs of elementSize_ variant cells, element i starting
 * at cell i * elementSize_. Structural edits combine SetArrayLength with rotations, so cells are
 * moved rather than copied. Transfers to and from other contexts check the range on the foreign
 * side first, then copy whole elements. The two derived classes at the end differ in how they
 * create an empty array and whether a single variant can be searched for.
 */
#include <algorithm>

#include "script/runtime/cwsDynArrays.h"
#include "script/runtime/cwsExprs.h"
#include "script/runtime/cwsScriptErrors.h"
#include "script/symbols/cwsSymbols.h"

namespace cws {

namespace {

// `count` cells from `addr` on must lie inside the context, or the copy would leave its array.
void requireCells(const IDataContext& context, int64_t addr, int64_t count) {
    // Subtracting instead of computing addr + count keeps huge values from overflowing. With
    // capacity 10, base offset 4 and count 3, addr 3 passes, while addr 4 fails and reports index
    // 6.
    if (addr < 0 || count > context.CellCapacity() - context.BaseOffset() - addr)
        FailArrayIndex(int64_t(uint64_t(addr) + uint64_t(count) - 1));
}

} // namespace

TScriptDynamicCellArray::TScriptDynamicCellArray(TTypeSymbol* elementType, int32_t elementSize)
    : TScriptDynamicArray(elementType),
      elementSize_(elementSize),
      cells_(makeRef<TData>()),
      data_(makeRef<TDataContext>(cells_)) {}

void TScriptDynamicCellArray::SetArrayLength(int64_t length) {
    // The length is bounded before it is multiplied, so the product fits in 64 bits. The limit
    // holds for cells as well as for elements.
    if (length < 0 || length > kMaxDynArrayLength || length * elementSize_ > kMaxDynArrayLength)
        FailArrayLength(length);
    const int64_t old = length_;
    if (length < old) {
        // The length first: releasing the cells cut off may run code that reads this array.
        length_ = int32_t(length);
        cells_->SetLength(length * elementSize_);
        return;
    }
    // Growing goes the other way round: the cells exist before length_ counts them, and only the
    // new elements get defaults.
    cells_->SetLength(length * elementSize_);
    length_ = int32_t(length);
    writeDefaults(old, length);
}

void TScriptDynamicCellArray::writeDefaults(int64_t fromElement, int64_t toElement) {
    TTypeSymbol* type = ElementType();
    if (!type || elementSize_ == 0) return;
    for (int64_t i = fromElement; i < toElement; ++i) type->WriteDefaults(*data_, i * elementSize_);
}

void TScriptDynamicCellArray::Insert(int64_t index) {
    if (index < 0 || index > length_) FailArrayIndex(index);
    SetArrayLength(grownLength(1));
    // The new default element moves from the end to its place; rotating only moves cells.
    Variant* end = cellsAt(length_);
    // Inserting at 1 in [A, B, C] first gives [A, B, C, new], then [A, new, B, C]. An index equal
    // to the old length simply appends.
    std::rotate(cellsAt(index), cellsAt(length_ - 1), end);
}

void TScriptDynamicCellArray::Delete(int64_t index, int64_t count) {
    if (count < 0) FailArrayCount(count);
    if (index < 0 || index > length_) FailArrayIndex(index);
    if (count > length_ - index) FailArrayIndex(int64_t(uint64_t(index) + uint64_t(count) - 1));
    // Delete(1, 2) on [A, B, C, D] rotates to [A, D, B, C]; the shrink then cuts off B and C.
    std::rotate(cellsAt(index), cellsAt(index + count), cellsAt(length_));
    SetArrayLength(length_ - count);
}

void TScriptDynamicCellArray::MoveItem(int64_t from, int64_t to) {
    requireIndex(from);
    requireIndex(to);
    // Moving 0 to 2 turns [A, B, C, D] into [B, C, A, D]; the elements between shift by one place.
    if (from < to) std::rotate(cellsAt(from), cellsAt(from + 1), cellsAt(to + 1));
    else if (to < from) std::rotate(cellsAt(to), cellsAt(from), cellsAt(from + 1));
}

void TScriptDynamicCellArray::swapElements(int64_t i, int64_t j) {
    Variant* a = cellsAt(i);
    Variant* b = cellsAt(j);
    for (int32_t k = 0; k < elementSize_; ++k) a[k].swap(b[k]);
}

void TScriptDynamicCellArray::Swap(int64_t i, int64_t j) {
    requireIndex(i);
    requireIndex(j);
    if (i != j) swapElements(i, j);
}

void TScriptDynamicCellArray::Reverse() {
    for (int64_t i = 0, j = length_ - 1; i < j; ++i, --j) swapElements(i, j);
}

void TScriptDynamicCellArray::AppendRangeOf(const IScriptDynArray& source, int64_t from, int64_t count) {
    const int64_t n = clippedCount(source.ArrayLength(), from, count);
    if (n == 0) return;
    // An empty range has already returned, so differing element sizes matter only when something
    // is to be copied.
    if (source.ElementSize() != elementSize_)
        throw EScriptError(u"Cannot append elements of " + source.ToString() + u" to " + ToString());
    const int64_t start = length_;
    // The source may be this array: its range lies below `start`, so growing does not touch it.
    SetArrayLength(grownLength(n));
    if (auto* cells = dynamic_cast<const TScriptDynamicCellArray*>(&source))
        data_->WriteCellsFrom(start * elementSize_, cells->Data(), from * elementSize_, n * elementSize_);
    else
        for (int64_t k = 0; k < n; ++k) source.CopyElementTo(from + k, *data_, (start + k) * elementSize_);
}

int64_t TScriptDynamicCellArray::IndexOfData(const IDataContext& value, int64_t from) const {
    requireCells(value, 0, elementSize_);
    for (int64_t i = std::max<int64_t>(from, 0); i < length_; ++i)
        if (data_->SameCellsAt(i * elementSize_, value, 0, elementSize_)) return i;
    return -1;
}

// Only the first cell of an element is visible here; an element without cells reads as an empty
// variant.
Variant TScriptDynamicCellArray::AsVariant(int64_t index) const {
    requireIndex(index);
    return elementSize_ ? *cellsAt(index) : Variant();
}

void TScriptDynamicCellArray::SetAsVariant(int64_t index, const Variant& value) {
    requireIndex(index);
    if (elementSize_) replaceCell(*cellsAt(index), value);
}

void TScriptDynamicCellArray::SetFromData(int64_t index, const IDataContext& source, int64_t addr) {
    requireIndex(index);
    requireCells(source, addr, elementSize_);
    data_->WriteCellsFrom(index * elementSize_, source, addr, elementSize_);
}

void TScriptDynamicCellArray::CopyElementTo(int64_t index, IDataContext& target, int64_t addr) const {
    requireIndex(index);
    requireCells(target, addr, elementSize_);
    target.WriteCellsFrom(addr, *data_, index * elementSize_, elementSize_);
}

Ref<IDataContext> TScriptDynamicCellArray::computeCells(TcwsExecution& exec, TTypedExpr& expr) const {
    // One-cell elements are computed as a variant even when the expression denotes data; other
    // sizes use the located cells directly.
    if (auto* data = dynamic_cast<TDataExpr*>(&expr); data && elementSize_ != 1) return data->LocateData(exec);
    return exec.Stack().VariantContext(expr.ComputeVariant(exec));
}

bool TScriptDynamicCellArray::SetFromExpr(TcwsExecution& exec, int64_t index, TTypedExpr& expr) {
    if (!BoundsCheckPassed(index)) return false;
    Ref<IDataContext> value = computeCells(exec, expr);
    // Evaluating the node may have shortened this array.
    if (!BoundsCheckPassed(index)) return false;
    SetFromData(index, *value, 0);
    return true;
}

void TScriptDynamicCellArray::AddFromExpr(TcwsExecution& exec, TTypedExpr& expr) {
    Ref<IDataContext> value = computeCells(exec, expr);
    // Checked before growing, so a value with too few cells does not leave an extra default
    // element behind.
    requireCells(*value, 0, elementSize_);
    SetArrayLength(grownLength(1));
    SetFromData(length_ - 1, *value, 0);
}

// ---- one variant cell per element ----

Ref<IScriptDynArray> TScriptDynamicValueArray::NewEmpty() const {
    return makeRef<TScriptDynamicValueArray>(ElementType());
}

// With one cell per element, the element index is also the cell index.
int64_t TScriptDynamicValueArray::IndexOfValue(const Variant& value, int64_t from) const {
    for (int64_t i = std::max<int64_t>(from, 0); i < ArrayLength(); ++i)
        if (sameCell(Data().ReadVariant(i), value)) return i;
    return -1;
}

// ---- elements of several cells ----

Ref<IScriptDynArray> TScriptDynamicDataArray::NewEmpty() const {
    return makeRef<TScriptDynamicDataArray>(ElementType(), ElementSize());
}

// One variant cannot stand for several cells; IndexOfData compares whole elements instead.
int64_t TScriptDynamicDataArray::IndexOfValue(const Variant&, int64_t) const {
    throw EScriptError(ToString() + u" has elements of several cells: search it with a value of its element type");
}

} // namespace cws
