/*
 * Evaluates and assigns record members, resets data to defaults and builds anonymous record
 * values. The general member node asks its base node for a data context on each access and works
 * at a fixed cell offset inside it, so nested members chain through their bases. The variant for
 * variables of the current frame skips the base and computes a stack index from the frame base
 * instead. Anonymous records are filled field by field in a frame temporary, and callers get a
 * view of that temporary.
 */
#include "script/runtime/cwsRecordExprs.h"

#include <cassert>
#include <typeinfo>

#include "script/symbols/cwsMemberSymbols.h"
#include "script/symbols/cwsRecordSymbols.h"

namespace cws {

namespace {

// Adds as unsigned because signed overflow is undefined in C++: the largest int64_t plus 1 wraps
// to the smallest.
int64_t wrappingSum(int64_t a, int64_t b) noexcept { return int64_t(uint64_t(a) + uint64_t(b)); }

} // namespace

// ---- TRecordExpr

TRecordExpr::TRecordExpr(const TScriptPos& pos, TDataExpr* base, TFieldSymbol* member, int32_t memberOffset)
    : TDataExpr(pos, member->TypeRef), Base(base), MemberOffset(memberOffset), Member(member) {
    assert(base);
    // A member without a type counts as one cell. A 2-cell member at offset 3 needs a base of at
    // least 5 cells; a base without a type skips this upper bound.
    [[maybe_unused]] const int64_t memberCells = member->TypeRef ? member->TypeRef->CellCount : 1;
    assert(memberOffset >= 0 && (!base->Typ || memberOffset + memberCells <= base->Typ->CellCount) &&
           "a record member lies within the record");
}

// For a member directly inside the base's type, where the field's own offset is already the whole
// distance.
TRecordExpr::TRecordExpr(const TScriptPos& pos, TDataExpr* base, TFieldSymbol* member)
    : TRecordExpr(pos, base, member, member->CellOffset) {}

// Each read locates the base again and keeps nothing between calls, so the base's side effects
// happen once per read.
Variant TRecordExpr::ComputeVariant(TcwsExecution& exec) { return Base->LocateData(exec)->ReadVariant(MemberOffset); }
int64_t TRecordExpr::ComputeInt(TcwsExecution& exec) { return Base->LocateData(exec)->ReadInteger(MemberOffset); }
bool TRecordExpr::ComputeBool(TcwsExecution& exec) { return Base->LocateData(exec)->ReadBoolean(MemberOffset); }
double TRecordExpr::ComputeFloat(TcwsExecution& exec) { return Base->LocateData(exec)->ReadFloat(MemberOffset); }
UnicodeString TRecordExpr::ComputeText(TcwsExecution& exec) { return Base->LocateData(exec)->ReadString(MemberOffset); }
Ref<IInterface> TRecordExpr::ComputeIntf(TcwsExecution& exec) {
    return Base->LocateData(exec)->ReadInterface(MemberOffset);
}

// Callers must have established CanStore() beforehand; the typed stores below share this
// precondition.
void TRecordExpr::StoreVariant(TcwsExecution& exec, const Variant& value) {
    assert(CanStore());
    Base->LocateData(exec)->WriteVariant(MemberOffset, value);
}
void TRecordExpr::StoreInt(TcwsExecution& exec, int64_t value) {
    assert(CanStore());
    Base->LocateData(exec)->WriteInteger(MemberOffset, value);
}
void TRecordExpr::StoreBool(TcwsExecution& exec, bool value) {
    assert(CanStore());
    Base->LocateData(exec)->WriteBoolean(MemberOffset, value);
}
void TRecordExpr::StoreFloat(TcwsExecution& exec, double value) {
    assert(CanStore());
    Base->LocateData(exec)->WriteFloat(MemberOffset, value);
}
void TRecordExpr::StoreText(TcwsExecution& exec, const UnicodeString& value) {
    assert(CanStore());
    Base->LocateData(exec)->WriteString(MemberOffset, value);
}
void TRecordExpr::StoreIntf(TcwsExecution& exec, IInterface* value) {
    assert(CanStore());
    Base->LocateData(exec)->WriteInterface(MemberOffset, value);
}

// The source runs to completion before the base is located, so the store sees whatever the source
// changed. A single Variant is carried over, which suits one-cell members only.
void TRecordExpr::StoreFromNode(TcwsExecution& exec, TTypedExpr& source) {
    Variant value = source.ComputeVariant(exec);
    StoreVariant(exec, value);
}

// The base is located once for both the read and the write, so its side effects are not repeated.
// Returns the new, possibly wrapped, value.
int64_t TRecordExpr::AddToInt(TcwsExecution& exec, int64_t delta) {
    Ref<IDataContext> data = Base->LocateData(exec);
    const int64_t sum = wrappingSum(data->ReadInteger(MemberOffset), delta);
    data->WriteInteger(MemberOffset, sum);
    return sum;
}

// With nested members this recurses through the bases, so a read-only field at an outer level also
// blocks writes to the inner ones.
bool TRecordExpr::CanStore() const { return Base->CanStore() && !Member->ReadOnly; }

Ref<IDataContext> TRecordExpr::LocateData(TcwsExecution& exec) {
    Ref<IDataContext> data = Base->LocateData(exec);
    return exec.Stack().ViewOnto(*data, MemberOffset);
}

// ---- TRecordVarExpr

TRecordVarExpr::TRecordVarExpr(const TScriptPos& pos, TVarExpr* base, TFieldSymbol* member, int32_t memberOffset)
    : TRecordExpr(pos, base, member, memberOffset), StackOffset(base->StackAddr + memberOffset) {
    // The frame base is the current one: a variable of an enclosing routine's frame needs the
    // general form.
    assert(typeid(*base) != typeid(TVarParentExpr));
}

// With the variable at address 10 and the field at offset 2, StackOffset is 12; in a frame based
// at 100 the member is cell 112.
TRecordVarExpr::TRecordVarExpr(const TScriptPos& pos, TVarExpr* base, TFieldSymbol* member)
    : TRecordVarExpr(pos, base, member, member->CellOffset) {}

void TRecordVarExpr::StoreVariant(TcwsExecution& exec, const Variant& value) {
    assert(CanStore());
    replaceCell(exec.Stack().Cell(cellIndex(exec)), value);
}
void TRecordVarExpr::StoreInt(TcwsExecution& exec, int64_t value) {
    assert(CanStore());
    exec.Stack().WriteInteger(cellIndex(exec), value);
}
void TRecordVarExpr::StoreBool(TcwsExecution& exec, bool value) {
    assert(CanStore());
    exec.Stack().WriteBoolean(cellIndex(exec), value);
}
void TRecordVarExpr::StoreFloat(TcwsExecution& exec, double value) {
    assert(CanStore());
    exec.Stack().WriteFloat(cellIndex(exec), value);
}
void TRecordVarExpr::StoreText(TcwsExecution& exec, const UnicodeString& value) {
    assert(CanStore());
    exec.Stack().WriteString(cellIndex(exec), value);
}
void TRecordVarExpr::StoreIntf(TcwsExecution& exec, IInterface* value) {
    assert(CanStore());
    exec.Stack().WriteInterface(cellIndex(exec), value);
}

void TRecordVarExpr::StoreFromNode(TcwsExecution& exec, TTypedExpr& source) {
    // The source may grow the stack: the cell is found after it ran.
    Variant value = source.ComputeVariant(exec);
    StoreVariant(exec, value);
}

int64_t TRecordVarExpr::AddToInt(TcwsExecution& exec, int64_t delta) {
    // One index serves both accesses, since nothing between them runs script code or changes the
    // frame.
    const int32_t index = cellIndex(exec);
    const int64_t sum = wrappingSum(exec.Stack().ReadInteger(index), delta);
    exec.Stack().WriteInteger(index, sum);
    return sum;
}

// ---- TInitDataExpr

void TInitDataExpr::Perform(TcwsExecution& exec) {
    Ref<IDataContext> data = Expr->LocateData(exec);
    // Starts at cell 0 because the located context already begins at the data to reset.
    Expr->Typ->WriteDefaults(*data, 0);
}

// ---- TDynamicRecordExpr

namespace {

// Visits fields in declaration order and skips other kinds of member. The visitor cannot stop the
// walk early.
template <class Visit>
void eachField(const TRecordSymbol& type, Visit visit) {
    for (TSymbol* member : type.DeclaredMembers())
        if (auto* field = dynamic_cast<TFieldSymbol*>(member)) visit(*field);
}

} // namespace

TDynamicRecordExpr::TDynamicRecordExpr(const TScriptPos& pos, TRecordSymbol* type, int32_t tempAddr)
    : TDataExpr(pos, type), TempAddr(tempAddr) {}

// Every call refills the whole temporary, so a view from an earlier call in the same frame shows
// the new contents. A field takes its initializer expression first, then its constant initial
// value, then its type's default.
Ref<IDataContext> TDynamicRecordExpr::LocateData(TcwsExecution& exec) {
    TExecutionStack& stack = exec.Stack();
    // An initializer may grow the stack: the view follows it, a cell reference would not.
    Ref<IDataContext> temp = stack.FrameViewAt(TempAddr);
    eachField(static_cast<const TRecordSymbol&>(*Typ), [&](const TFieldSymbol& field) {
        const int32_t cells = field.TypeRef->CellCount;
        if (auto* init = dynamic_cast<TTypedExpr*>(field.InitialExpr)) {
            // A multi-cell value (or an empty one, which has no cell to fill) is copied whole.
            auto* data = cells == 1 ? nullptr : dynamic_cast<TDataExpr*>(init);
            assert((cells == 1 || data) && "a structured initializer is a data node");
            if (data) {
                Ref<IDataContext> source = data->LocateData(exec);
                // A 3-cell field at offset 2 fills cells 2 to 4 of the temporary. With zero cells
                // nothing is copied, but the initializer has still been located.
                temp->WriteCellsFrom(field.CellOffset, *source, 0, cells);
            } else if (cells == 1) {
                Variant value = init->ComputeVariant(exec);
                temp->WriteVariant(field.CellOffset, value);
            }
        } else if (field.InitialValue) {
            temp->WriteCellsFrom(field.CellOffset, *field.InitialValue, 0, cells);
        } else {
            // Needed even without an initializer, as the temporary may still hold cells from an
            // earlier evaluation.
            field.TypeRef->WriteDefaults(*temp, field.CellOffset);
        }
    });
    return temp;
}

// The index counts only fields that have an initializer expression: for fields a, b := 1 and c :=
// 2, index 0 gives b's, 1 gives c's and 2 gives null.
TExprBase* TDynamicRecordExpr::ChildAt(size_t index) const {
    TExprBase* found = nullptr;
    size_t seen = 0;
    eachField(static_cast<const TRecordSymbol&>(*Typ), [&](const TFieldSymbol& field) {
        if (!field.InitialExpr) return;
        if (seen == index) found = field.InitialExpr;
        ++seen;
    });
    return found;
}

// Must count by the same test as ChildAt, or walking the children would miss some or meet nulls.
size_t TDynamicRecordExpr::ChildCount() const {
    size_t count = 0;
    eachField(static_cast<const TRecordSymbol&>(*Typ), [&](const TFieldSymbol& field) {
        if (field.InitialExpr) ++count;
    });
    return count;
}

} // namespace cws
