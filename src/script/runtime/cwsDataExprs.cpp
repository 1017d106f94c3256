/*
 * These nodes evaluate constants and plain variables. A constant copies its value into its own
 * block of cells at construction, and later reads come from that block. A variable node stores
 * only an offset and its symbol, and finds its stack cell again on each access, because the frame
 * base differs from call to call. The in-place updates share one pattern: fetch the cell, convert
 * it if it holds another kind, then change the payload.
 */
#include "script/runtime/cwsDataExprs.h"

#include <typeinfo>

#include "script/runtime/cwsDataContext.h"
#include "script/symbols/cwsDataSymbols.h"

namespace cws {

TConstExpr::TConstExpr(const TScriptPos& pos, TTypeSymbol* type, const IDataContext& value) : TDataExpr(pos, type) {
    // A constant without a type is taken to be one cell wide.
    int64_t size = type ? type->CellCount : 1;
    data_ = makeRef<TDataContext>(size);
    if (size > 0) data_->WriteCellsFrom(0, value, 0, size);
}

TConstExpr::TConstExpr(const TScriptPos& pos, TTypeSymbol* type, const Variant& value) : TDataExpr(pos, type) {
    data_ = makeRef<TDataContext>(1);
    data_->WriteVariant(0, value);
}

TConstExpr::~TConstExpr() = default;

bool TConstExpr::DenotesSame(const TDataExpr* other) const {
    // The exact class must match as well as the cells, so an integer 1 and a float 1.0 do not
    // denote the same constant.
    auto* constant = dynamic_cast<const TConstExpr*>(other);
    return constant && typeid(*constant) == typeid(*this) && data_->SameCells(*constant->data_);
}

// Hands out the node's own block, not a copy, so a write through it would change the constant for
// later evaluations.
Ref<IDataContext> TConstExpr::LocateData(TcwsExecution&) { return Ref<IDataContext>(data_.get()); }

Variant TConstExpr::ComputeVariant(TcwsExecution&) { return data_->ReadVariant(0); }

Variant TConstExpr::FirstCell() const { return data_->ReadVariant(0); }

TVarExpr::TVarExpr(const TScriptPos& pos, TDataSymbol* symbol)
    : TDataExpr(pos, symbol->TypeRef), StackAddr(symbol->FrameOffset), Symbol(symbol) {}

Ref<IDataContext> TVarExpr::LocateData(TcwsExecution& exec) { return exec.Stack().FrameViewAt(StackAddr); }

Ref<IDataContext> TVarExpr::LocateDataFollowing(TcwsExecution& exec) {
    // The stack's array grows in place, so a view of it follows the growth.
    return LocateData(exec);
}

bool TVarExpr::DenotesSame(const TDataExpr* other) const {
    auto* variable = dynamic_cast<const TVarExpr*>(other);
    return variable && typeid(*variable) == typeid(*this) && variable->Symbol == Symbol;
}

bool TVarExpr::CanStore() const { return Symbol->AcceptsWrites(); }

void TBaseTypeVarExpr::StoreFromNode(TcwsExecution& exec, TTypedExpr& source) {
    // The value is computed before the cell is looked up, so no cell reference is held while the
    // source runs.
    Variant value = source.ComputeVariant(exec);
    exec.Stack().Cell(CellIndex(exec)) = std::move(value);
}

int64_t TIntVarExpr::AddToInt(TcwsExecution& exec, int64_t delta) {
    Variant& cell = exec.Stack().Cell(CellIndex(exec));
    if (cell.tag() != varInt64) cell.setInt64(cell.toInt64());
    int64_t& value = cell.int64Ref();
    // Adding as unsigned makes overflow wrap instead of being undefined: the largest int64 plus 1
    // becomes the smallest.
    value = int64_t(uint64_t(value) + uint64_t(delta));
    return value;
}

void TStrVarExpr::AppendText(TcwsExecution& exec, std::u16string_view text) {
    Variant& cell = exec.Stack().Cell(CellIndex(exec));
    if (cell.tag() != varUString) cell.setString(cell.toText());
    cell.stringPayload().append(text);
}

bool TStrVarExpr::SetChar(TcwsExecution& exec, int64_t position, char16_t c) {
    Variant& cell = exec.Stack().Cell(CellIndex(exec));
    if (cell.tag() != varUString) cell.setString(cell.toText());
    UnicodeString& s = cell.stringPayload();
    // In "abc", position 3 writes index 2, while 0 and 4 return false. The conversion above has
    // already happened by then, even when nothing is written.
    if (position < 1 || uint64_t(position) > s.length()) return false;
    s.mutableData()[position - 1] = c;
    return true;
}

Ref<IDataContext> TVarParentExpr::LocateData(TcwsExecution& exec) { return exec.Stack().LevelViewAt(Level, StackAddr); }

} // namespace cws
