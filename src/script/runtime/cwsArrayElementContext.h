// One element of a dynamic array, as a data context: what a var parameter receives for a[i] and
// what an element node locates. The array may change length while the reference lives (the callee
// of a var parameter may shrink it), so every access tests the index against the current length
// and the cell against the element's size before it touches any cell.
#pragma once

#include "script/runtime/cwsDataContext.h"
#include "script/runtime/cwsDynArrayInterface.h"

namespace cws {

class TExprBase;
class TcwsExecution;

class TArrayElementDataContext final : public TInterfacedSelfObject, public IDataContext {
public:
    // `offset` is a cell inside the element (a field of a record element). A failed access is
    // reported at `origin`, the node that located the element, within `exec`'s run.
    TArrayElementDataContext(Ref<IScriptDynArray> array, int64_t index, int64_t offset, const TExprBase* origin,
                             TcwsExecution* exec);
    std::u16string_view ClassName() const noexcept override { return u"TArrayElementDataContext"; }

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
    int64_t BaseOffset() const override;
    int64_t CellCapacity() const override;
    TData* RawCells() const override;
    Ref<IDataContext> ViewAt(int64_t offset) const override;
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
    // The cells to work on, with `addr` .. `addr + count - 1` of this view tested: a view of the
    // array's own cells, or, for natively stored elements, a scratch cell refreshed from the array.
    IDataContext& cells(int64_t addr, int64_t count) const;
    // Natively stored elements: the scratch cell written back after a change.
    void commit();

    Ref<IScriptDynArray> array_;
    int64_t index_;
    int64_t offset_;
    int32_t size_;
    bool native_;
    Ref<IDataContext> cells_;
    const TExprBase* origin_;
    TcwsExecution* exec_;
};

} // namespace cws
