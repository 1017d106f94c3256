// The execution stack: the cell array holding globals, parameters and locals, with its frames,
// nesting levels and size limits. Cells are addressed by index: the array moves when it grows.
#pragma once

#include <cassert>
#include <cstdint>
#include <vector>

#include "script/runtime/cwsDataContext.h"
#include "script/util/cwsExceptions.h"
#include "script/util/cwsSimpleStack.h"
#include "script/util/cwsVariant.h"

namespace cws {

CWS_EXCEPTION_CLASS(EScriptStackException, Exception);
CWS_EXCEPTION_CLASS(EScriptStackOverflow, EScriptStackException);
CWS_EXCEPTION_CLASS(EScriptExceptionOverflow, EScriptStackException);

// "Maximal data size exceeded (%d Variants)"
[[noreturn]] void raiseDataSizeExceeded(int32_t cellCeiling);
// "Maximal recursion exceeded (%d calls)"
[[noreturn]] void raiseRecursionExceeded(int32_t callDepthLimit);
// "Maximal exception depth exceeded (%d nested exceptions)"
[[noreturn]] void raiseExceptionDepthExceeded(int32_t exceptionCount);

struct TStackLimits {
    int32_t LevelCount = 1;
    int32_t GrowthStep = 4096;
    // Below 1: 2147483647.
    int32_t ByteCeiling = 0;
    int32_t CallDepthLimit = 1024;
    int32_t NestedExceptionLimit = 10;
};

class TExecutionStack {
public:
    TExecutionStack() : stackCells_(makeRef<TData>()) {}
    TExecutionStack(const TExecutionStack&) = delete;
    TExecutionStack& operator=(const TExecutionStack&) = delete;

    void Prepare(const TStackLimits& limits);
    // Empties the cells and leaves every level holding one base, 0.
    void Reset();
    // Room for `n` cells; raises EScriptStackException past the ceiling.
    void EnsureCapacity(int64_t n);
    // Right after a run has begun (frame base 0, level 0 entered once): globals take cells 0..n-1.
    void ReserveGlobals(int32_t n);
    void Release();

    const TStackLimits& Limits() const noexcept { return limits_; }
    int32_t CellCeiling() const noexcept { return cellCeiling_; }
    int32_t Capacity() const noexcept { return capacity_; }
    int32_t TopIndex() const noexcept { return topIndex_; }
    int32_t BaseIndexOfFrame() const noexcept { return baseIndexOfFrame_; }
    // The cell at BaseIndexOfFrame; parameters lie at negative offsets from it.
    Variant* FramePointer() const noexcept { return framePointer_; }
    TData* StackCells() const noexcept { return stackCells_.get(); }
    TDataGetter CellsGetter() const noexcept;
    TDataContextPool* ContextPool() const noexcept { return contextPool_.get(); }

    // ---- frames ----
    // Raises TopIndex by `count`, growing when needed.
    void PushCells(int32_t count) {
        assert(count >= 0);
        const int64_t top = int64_t(topIndex_) + count;
        if (top > capacity_) EnsureCapacity(top);
        topIndex_ = int32_t(top);
    }
    // Clears the top `count` cells from the top down, then lowers TopIndex.
    void PopCells(int32_t count) {
        assert(count >= 0 && count <= topIndex_);
        // TopIndex stays up while the cells are cleared: code run by a released object then works
        // above them.
        const int32_t bottom = topIndex_ - count;
        for (int32_t index = topIndex_; index-- > bottom;) {
            Variant& cell = Cell(index);
            if (cell.holdsReference()) releaseCell(index);
            else cell.clear();
        }
        topIndex_ = bottom;
    }
    // Enters a frame at TopIndex and makes it `level`'s innermost frame (what LevelViewAt reaches);
    // answers the caller's base for PopFrame.
    int32_t PushFrame(int32_t level) {
        assert(level >= 0 && level < int32_t(levelBases_.size()));
        const int32_t callerBase = baseIndexOfFrame_;
        setFrameBase(topIndex_);
        levelBases_[size_t(level)].Push(topIndex_);
        return callerBase;
    }
    // The main program's frame: base 0 on level 0, entered once per run, below any call.
    void EnterGlobalFrame() {
        setFrameBase(0);
        levelBases_[0].Push(0);
    }
    void LeaveGlobalFrame() { levelBases_[0].Pop(); }
    // Leaves the frame: TopIndex drops to the frame's base and the caller's base comes back.
    void PopFrame(int32_t level, int32_t callerBase) {
        assert(level >= 0 && level < int32_t(levelBases_.size()));
        topIndex_ = baseIndexOfFrame_;
        setFrameBase(callerBase);
        levelBases_[size_t(level)].Pop();
    }
    // Evaluates in another frame (a lazy argument in its caller's); answers the base to restore.
    int32_t SwitchFrameBase(int32_t base) noexcept {
        const int32_t previous = baseIndexOfFrame_;
        setFrameBase(base);
        return previous;
    }
    // The base of the innermost frame entered at `level`.
    int32_t LevelBase(int32_t level) const {
        assert(level >= 0 && level < int32_t(levelBases_.size()));
        return levelBases_[size_t(level)].Peek();
    }
    int32_t LevelDepth(int32_t level) const {
        assert(level >= 0 && level < int32_t(levelBases_.size()));
        return levelBases_[size_t(level)].Count();
    }

    // ---- cells by absolute index ----
    Variant& Cell(int32_t index) noexcept {
        assert(index >= 0 && index < capacity_);
        return stackCells_->Cells()[index];
    }
    const Variant& Cell(int32_t index) const noexcept {
        assert(index >= 0 && index < capacity_);
        return stackCells_->Cells()[index];
    }

    Variant ReadVariant(int32_t index) const { return Cell(index); }
    void WriteVariant(int32_t index, const Variant& value) { Cell(index) = value; }
    int64_t ReadInteger(int32_t index) const {
        const Variant& c = Cell(index);
        return c.tag() == varInt64 ? c.int64Payload() : c.toInt64();
    }
    void WriteInteger(int32_t index, int64_t value) {
        Variant& c = Cell(index);
        if (c.tag() == varInt64) c.int64Ref() = value;
        else if (!c.holdsReference()) c.setInt64(value);  // nothing to release, so nothing can run
        else replaceCell(c, Variant(value));
    }
    double ReadFloat(int32_t index) const {
        const Variant& c = Cell(index);
        return c.tag() == varDouble ? c.doublePayload() : c.toFloat();
    }
    void WriteFloat(int32_t index, double value) {
        Variant& c = Cell(index);
        if (c.tag() == varDouble) c.doubleRef() = value;
        else if (!c.holdsReference()) c.setDouble(value);
        else replaceCell(c, Variant(value));
    }
    bool ReadBoolean(int32_t index) const {
        const Variant& c = Cell(index);
        return c.tag() == varBoolean ? c.boolPayload() : c.toBoolean();
    }
    void WriteBoolean(int32_t index, bool value) {
        Variant& c = Cell(index);
        if (!c.holdsReference()) c.setBoolean(value);
        else replaceCell(c, Variant(value));
    }
    UnicodeString ReadString(int32_t index) const {
        const Variant& c = Cell(index);
        return c.tag() == varUString ? c.stringPayload() : c.toText();
    }
    void WriteString(int32_t index, const UnicodeString& value) {
        Variant& c = Cell(index);
        if (c.tag() == varUString) c.stringPayload() = value;
        else replaceCell(c, Variant(value));
    }
    Ref<IInterface> ReadInterface(int32_t index) const {
        const Variant& c = Cell(index);
        return Ref<IInterface>(c.tag() == varUnknown ? c.interfacePayload() : c.toInterface());
    }
    void WriteInterface(int32_t index, IInterface* value) { Cell(index).setInterface(value); }

    // In place; the cell must already hold that kind.
    int64_t& IntegerAt(int32_t index) noexcept { return Cell(index).int64Ref(); }
    double& FloatAt(int32_t index) noexcept { return Cell(index).doubleRef(); }
    UnicodeString& StringAt(int32_t index) noexcept { return Cell(index).stringPayload(); }
    IInterface* InterfaceAt(int32_t index) const noexcept { return Cell(index).interfacePayload(); }

    // Copies `count` cells; overlapping ranges come out as if copied through a buffer.
    void MoveCells(int32_t sourceIndex, int32_t targetIndex, int32_t count);
    void CopyOut(int32_t index, IDataContext& target, int64_t targetAddr, int32_t count) const;
    // Replaces the character at the 1-based `position` of a string cell; False when the position
    // is outside the string. A cell of another kind is no array of characters: EVariantError.
    bool SetStringChar(int32_t index, int64_t position, char16_t c);

    // ---- views (pooled; they stay valid when the stack grows) ----
    Ref<IDataContext> NewContext(int64_t cellCount);
    Ref<IDataContext> VariantContext(const Variant& value);
    Ref<IDataContext> FrameViewAt(int32_t offset) {
        return pool().Take(stackCells_.get(), int64_t(baseIndexOfFrame_) + offset);
    }
    Ref<IDataContext> TopViewAt(int32_t offset) {
        return pool().Take(stackCells_.get(), int64_t(topIndex_) + offset);
    }
    Ref<IDataContext> LevelViewAt(int32_t level, int32_t offset) {
        return pool().Take(stackCells_.get(), int64_t(LevelBase(level)) + offset);
    }
    Ref<IDataContext> ViewOnto(const IDataContext& context, int64_t offset) {
        return pool().TakeOffset(offset, context);
    }
    Ref<IDataContext> EmptyContext() { return NewContext(0); }

private:
    TDataContextPool& pool() const noexcept {
        assert(contextPool_ && "Prepare comes first");
        return *contextPool_;
    }
    void releaseCell(int32_t index);
    void setFrameBase(int32_t base) noexcept {
        baseIndexOfFrame_ = base;
        framePointer_ = stackCells_->Cells() + base;
    }

    Variant* framePointer_ = nullptr;
    int32_t baseIndexOfFrame_ = 0;
    std::vector<TSimpleStack<int32_t>> levelBases_;
    TStackLimits limits_;
    int32_t cellCeiling_ = 0;
    int32_t capacity_ = 0;
    int32_t topIndex_ = 0;
    Ref<TDataContextPool> contextPool_;
    Ref<TData> stackCells_;
};

} // namespace cws
