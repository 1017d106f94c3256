/*
 * Holds script variables and call frames in one growing cell array and turns exceeded limits into
 * exceptions. Prepare fixes the limits and creates the context pool, Reset then empties the cells
 * and seeds the level stacks for a run, and Release drops those stacks and cleans the pool.
 * EnsureCapacity enlarges the array; the cells may move then, so the frame pointer is derived
 * again from the frame's base index.
 */
#include "script/runtime/cwsStack.h"

#include <climits>

#include "script/util/cwsFormat.h"

namespace cws {

namespace {

// `MaxDataSize` is configured in bytes, counting 24 per cell.
constexpr int32_t kBytesPerCell = 24;

template <class E>
[[noreturn]] void raiseWithCount(std::u16string_view format, int32_t count) {
    const Variant arg(int64_t{count});
    throw E(Format(format, {&arg, 1}));
}

} // namespace

void raiseDataSizeExceeded(int32_t cellCeiling) {
    raiseWithCount<EScriptStackException>(u"Maximal data size exceeded (%d Variants)", cellCeiling);
}

void raiseRecursionExceeded(int32_t callDepthLimit) {
    raiseWithCount<EScriptStackOverflow>(u"Maximal recursion exceeded (%d calls)", callDepthLimit);
}

void raiseExceptionDepthExceeded(int32_t exceptionCount) {
    raiseWithCount<EScriptExceptionOverflow>(u"Maximal exception depth exceeded (%d nested exceptions)",
                                             exceptionCount);
}

TDataGetter TExecutionStack::CellsGetter() const noexcept {
    return {[](const void* owner) { return static_cast<const TExecutionStack*>(owner)->StackCells(); }, this};
}

void TExecutionStack::Prepare(const TStackLimits& limits) {
    assert(limits.GrowthStep >= 1 && limits.LevelCount >= 0);
    limits_ = limits;
    // Without a configured limit, INT32_MAX / 24 gives a ceiling of 89478485 cells, so an accepted
    // cell count fits in int32_t.
    const int32_t byteCeiling = limits.ByteCeiling < 1 ? INT32_MAX : limits.ByteCeiling;
    cellCeiling_ = byteCeiling / kBytesPerCell;
    contextPool_ = makeRef<TDataContextPool>();
}

void TExecutionStack::Reset() {
    assert(contextPool_ && "Prepare comes first");
    // The level stacks keep their buffers from run to run, so calls do not allocate once warm.
    levelBases_.resize(size_t(limits_.LevelCount) + 1);
    for (TSimpleStack<int32_t>& bases : levelBases_) {
        bases.Clear();
        // This 0 stays below the level's real frames, so LevelBase has a value to peek at before
        // the level is first entered.
        bases.Push(0);
    }
    // The bookkeeping is already that of an empty stack when released objects run code.
    capacity_ = 0;
    topIndex_ = 0;
    baseIndexOfFrame_ = 0;
    stackCells_->Clear();
    setFrameBase(0);
    contextPool_->Cleanup();
}

void TExecutionStack::EnsureCapacity(int64_t n) {
    if (n <= capacity_) return;
    if (n > cellCeiling_) raiseDataSizeExceeded(cellCeiling_);
    const uint64_t step = uint64_t(limits_.GrowthStep);
    // Rounds up to a multiple of the step strictly above n: with a step of 4096, 5000 gives 8192,
    // and so does 4096 itself. A result past the ceiling is cut back to it, which still covers n
    // because of the check above.
    uint64_t grown = step * (uint64_t(n) / step + 1);
    if (grown > uint64_t(cellCeiling_)) grown = uint64_t(cellCeiling_);
    stackCells_->SetLength(int64_t(grown));
    capacity_ = int32_t(grown);
    setFrameBase(baseIndexOfFrame_);
}

void TExecutionStack::ReserveGlobals(int32_t n) {
    // A depth of 2 is the 0 pushed by Reset plus the one pushed by EnterGlobalFrame.
    assert(baseIndexOfFrame_ == 0 && LevelDepth(0) == 2 && "a run has just begun");
    EnsureCapacity(n);
    topIndex_ = n;
}

void TExecutionStack::Release() {
    std::vector<TSimpleStack<int32_t>>().swap(levelBases_);
    if (contextPool_) contextPool_->Cleanup();
}

void TExecutionStack::releaseCell(int32_t index) { replaceCell(Cell(index), Variant()); }

void TExecutionStack::MoveCells(int32_t sourceIndex, int32_t targetIndex, int32_t count) {
    assert(count >= 0);
    // The direction protects overlapping ranges: moving 3 cells from 0 to 1 starts with cell 2
    // into 3, so each source cell is read before it is overwritten.
    if (sourceIndex < targetIndex) {
        for (int32_t i = count; i-- > 0;) Cell(targetIndex + i) = Cell(sourceIndex + i);
    } else {
        for (int32_t i = 0; i < count; ++i) Cell(targetIndex + i) = Cell(sourceIndex + i);
    }
}

void TExecutionStack::CopyOut(int32_t index, IDataContext& target, int64_t targetAddr, int32_t count) const {
    assert(count >= 0);
    for (int32_t i = 0; i < count; ++i) target.WriteVariant(targetAddr + i, Cell(index + i));
}

bool TExecutionStack::SetStringChar(int32_t index, int64_t position, char16_t c) {
    Variant& cell = Cell(index);
    if (cell.tag() != varUString) throw EVariantError(std::string_view("Variant is not an array"));
    UnicodeString& text = cell.stringPayload();
    // Position 0 would pass the length test and lead to index -1, hence the separate lower bound.
    if (position < 1 || uint64_t(position) > text.length()) return false;
    text.mutableData()[position - 1] = c;
    return true;
}

Ref<IDataContext> TExecutionStack::NewContext(int64_t cellCount) {
    return pool().Take(makeRef<TData>(cellCount).get(), 0);
}

// The view shows a one-cell copy, so writes through it do not reach `value`.
Ref<IDataContext> TExecutionStack::VariantContext(const Variant& value) {
    Ref<TData> cells = makeRef<TData>(1);
    (*cells)[0] = value;
    return pool().Take(cells.get(), 0);
}

} // namespace cws
