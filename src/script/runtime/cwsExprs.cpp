/*
 * Supplies the fallback behaviour of the tree's nodes: typed evaluation derived from a Variant,
 * failures that carry a place, and data access through a located context. A node's ComputeVariant
 * is the root of the typed getters, and Perform drops its result by default. Statements turn this
 * round, since their ComputeVariant calls Perform, so a statement class that fails to override
 * Perform would recurse without end. Data nodes reach their cells through LocateData, where cell 0
 * is the start of the node's own data.
 */
#include "script/runtime/cwsExprs.h"

#include "script/runtime/cwsScriptObjects.h"

#include <typeinfo>

#include "script/runtime/cwsDataContext.h"
#include "script/runtime/cwsProgram.h"
#include "script/symbols/cwsSymbols.h"
#include "script/util/cwsFormat.h"
#include "script/util/cwsNumberText.h"

namespace cws {

TExprBase::~TExprBase() = default;

int64_t TExprBase::ComputeInt(TcwsExecution& exec) { return ComputeVariant(exec).toInt64(); }
bool TExprBase::ComputeBool(TcwsExecution& exec) { return ComputeVariant(exec).toBoolean(); }
double TExprBase::ComputeFloat(TcwsExecution& exec) { return ComputeVariant(exec).toFloat(); }

// The Variant is a local, so its string can be moved out instead of copied.
UnicodeString TExprBase::ComputeText(TcwsExecution& exec) {
    Variant v = ComputeVariant(exec);
    if (v.isString()) return std::move(v.stringPayload());
    return v.toText();
}

Ref<IInterface> TExprBase::ComputeIntf(TcwsExecution& exec) {
    Variant v = ComputeVariant(exec);
    // With asserts compiled out, a wrong tag yields nil on the next line.
    assert(v.tag() == varUnknown && "an interface value was expected");
    return Ref<IInterface>(v.tag() == varUnknown ? v.interfacePayload() : nullptr);
}

Ref<IScriptObj> TExprBase::ComputeObject(TcwsExecution& exec) {
    Ref<IInterface> intf = ComputeIntf(exec);
    return Ref<IScriptObj>(intf ? intf->ScriptObject() : nullptr);
}

Ref<IScriptDynArray> TExprBase::ComputeDynArray(TcwsExecution& exec) {
    Ref<IInterface> intf = ComputeIntf(exec);
    return Ref<IScriptDynArray>(intf ? intf->DynArray() : nullptr);
}

void TExprBase::Perform(TcwsExecution& exec) { (void)ComputeVariant(exec); }

void TExprBase::StoreVariant(TcwsExecution&, const Variant&) {
    throw EScriptError(u"Cannot assign to " + UnicodeString(ClassName()));
}

UnicodeString TExprBase::LocationText(const TcwsProgram* program) const {
    UnicodeString text = SourcePos().InfoText();
    if (program) {
        UnicodeString routine = program->QualifiedRoutineName();
        if (!routine.isEmpty()) return routine + text;
    }
    return text;
}

// Looks only at the children, so a node that itself refers to a symbol has to override this. Child
// slots may be null.
bool TExprBase::UsesSymbol(const TDataSymbol* symbol) const {
    for (size_t i = 0, n = ChildCount(); i < n; ++i) {
        const TExprBase* child = ChildAt(i);
        if (child && child->UsesSymbol(symbol)) return true;
    }
    return false;
}

void TExprBase::PlaceFailure(TScriptFailurePlace& place, TcwsExecution& exec) const {
    place.ScriptPos = SourcePos();
    place.ScriptExpr = this;
    place.ScriptProgram = exec.ActiveProgram();
    // A copy, because the execution's own call stack shrinks as the error unwinds.
    place.ScriptCallStack = exec.CallStackList();
}

void TExprBase::FailWithFmt(TcwsExecution& exec, std::u16string_view format, std::initializer_list<Variant> args) const {
    FailWith(exec, Format(format, std::span<const Variant>(args.begin(), args.size())));
}

void TExprBase::FailAboveBound(TcwsExecution& exec, int64_t index) const {
    FailWith<EScriptOutOfBounds>(exec, u"Upper bound exceeded! Index " + intToText(index));
}

void TExprBase::FailBelowBound(TcwsExecution& exec, int64_t index) const {
    FailWith<EScriptOutOfBounds>(exec, u"Lower bound exceeded! Index " + intToText(index));
}

// The bare throw needs an exception in flight; without one the process terminates. An exception
// matching none of the clauses leaves unchanged.
void TExprBase::ConvertHostError(TcwsExecution& exec) const {
    try {
        throw;
    } catch (const EScriptError&) {
        throw;
    } catch (const EScriptException&) {
        throw;
    } catch (const Exception& e) {
        EScriptError error(e.Message());
        error.RawClassName = UnicodeString(e.ClassName());
        PlaceFailure(error, exec);
        throw error;
    }
}

Variant TNoResultExpr::ComputeVariant(TcwsExecution& exec) {
    Perform(exec);
    // Resets the status to esNone before throwing, so the assert below can only meet a leftover
    // break, continue or exit.
    exec.ThrowIfRaising();
    assert(exec.Status == TFlowStatus::esNone && "a value was asked of an interrupted statement");
    return {};
}

Variant TDataExpr::ComputeVariant(TcwsExecution& exec) { return LocateData(exec)->ReadVariant(0); }

void TDataExpr::StoreVariant(TcwsExecution& exec, const Variant& value) {
    assert(CanStore());
    LocateData(exec)->WriteVariant(0, value);
}

void TDataExpr::CopyFromContext(TcwsExecution& exec, const IDataContext& source) {
    assert(CanStore());
    // An untyped node counts as one cell; with a count of 0 the target is not even located.
    int64_t size = Typ ? Typ->CellCount : 1;
    if (size > 0) LocateData(exec)->WriteCellsFrom(0, source, 0, size);
}

void TDataExpr::CopyFromNode(TcwsExecution& exec, TDataExpr& source) {
    int64_t size = Typ ? Typ->CellCount : 1;
    Ref<IDataContext> from = source.LocateData(exec);
    LocateData(exec)->WriteCellsFrom(0, *from, 0, size);
}

void TDataExpr::StoreFromNode(TcwsExecution& exec, TTypedExpr& source) {
    // Evaluated before the target is located, since running the source may grow the stack and
    // invalidate a view taken earlier.
    Variant value = source.ComputeVariant(exec);
    LocateData(exec)->WriteVariant(0, value);
}

// Locates the data once for both the read and the write, so side effects of finding it happen
// once.
int64_t TDataExpr::AddToInt(TcwsExecution& exec, int64_t delta) {
    return LocateData(exec)->AddToInteger(0, delta);
}

} // namespace cws
