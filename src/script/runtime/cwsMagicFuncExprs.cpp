/*
 * Calls a built-in routine by handing its body a view of the argument nodes, which are evaluated
 * when the body asks for them. The Compute methods pick the body's evaluator for the wanted kind
 * of value, and the body's family decides the natural one. While compiling, Simplify can run the
 * call early and put a constant node in its place. A host exception is converted at run time, but
 * reported as a compile message during folding.
 */
#include "script/runtime/cwsMagicFuncExprs.h"

#include <cassert>

#include "script/base/cwsErrors.h"
#include "script/runtime/cwsCompilerContext.h"
#include "script/runtime/cwsDataExprs.h"
#include "script/runtime/cwsExecution.h"
#include "script/runtime/cwsNodeArena.h"
#include "script/symbols/cwsTypeSymbols.h"

namespace cws {

// The call's result type must resolve to an array. A view built without a result type, which the
// constructor permits, cannot answer this.
TTypeSymbol* TExprBaseListExec::ResultElementType() const {
    auto* array = dynamic_cast<TArraySymbol*>(resultType_ ? resultType_->ResolvedType() : nullptr);
    assert(array);
    return array->TypeRef;
}

// Serves bodies that override just DoEvalProc and gives an empty Variant. The default DoEvalProc
// calls back here, so a body must override at least one of the two or they recurse without end.
Variant TInternalMagicFunction::DoEvalAsVariant(const TExprBaseListExec& args) {
    DoEvalProc(args);
    return {};
}

TMagicFuncExpr::TMagicFuncExpr(const TScriptPos& pos, TMagicFuncSymbol* routine, TInternalMagicFunction* body)
    : TTypedExpr(routine->ResultType()), Pos(pos), Routine(routine), Body(body) {}

// A pure routine without arguments is foldable too, as the loop then finds nothing against it.
bool TMagicFuncExpr::IsFoldable() const {
    if (!Routine->IsPure()) return false;
    for (TTypedExpr* arg : Args)
        if (!arg->IsFoldable()) return false;
    return true;
}

UnicodeString TMagicFuncExpr::RoutineTitle() const { return Routine->FullName(); }

// A stateless call with constant arguments runs once now; when that fails the failure is a
// compile error and the call stays.
TExprBase* TMagicFuncExpr::Simplify(TcwsCompilerContext& context) {
    // A call without a result type has no value that a constant could hold.
    if (!Typ || !IsFoldable()) return this;
    TcwsExecution& exec = context.CompileTimeExecution();
    TNodeArena& arena = context.Arena;
    try {
        switch (Body->Family()) {
        // The family picks both the evaluator and the constant node, so an integer routine is
        // folded without a detour through Variant. Families not named here fold through
        // DoEvalAsVariant.
        case TMagicFamily::mfInteger: return arena.New<TConstIntExpr>(Pos, Typ, Body->DoEvalAsInteger(view(exec)));
        case TMagicFamily::mfFloat: return arena.New<TConstFloatExpr>(Pos, Typ, Body->DoEvalAsFloat(view(exec)));
        case TMagicFamily::mfString: return arena.New<TConstStringExpr>(Pos, Typ, Body->DoEvalAsString(view(exec)));
        case TMagicFamily::mfBoolean: return arena.New<TConstBooleanExpr>(Pos, Typ, Body->DoEvalAsBoolean(view(exec)));
        default: return arena.New<TConstExpr>(Pos, Typ, Body->DoEvalAsVariant(view(exec)));
        }
    } catch (const Exception& e) {
        context.Messages.ReportErrorFmt(Pos, u"Evaluation of \"%s\" failed: %s %s",
                                        {Variant(Routine->Name), Variant(UnicodeString(e.ClassName())), Variant(e.Message())});
        return this;
    }
}

// The names follow the family alone; one node class serves them all.
std::u16string_view TMagicFuncExpr::ClassName() const noexcept {
    switch (Body->Family()) {
    case TMagicFamily::mfInteger: return u"TMagicIntFuncExpr";
    case TMagicFamily::mfFloat: return u"TMagicFloatFuncExpr";
    case TMagicFamily::mfString: return u"TMagicStringFuncExpr";
    case TMagicFamily::mfBoolean: return u"TMagicBoolFuncExpr";
    case TMagicFamily::mfVariant: return u"TMagicVariantFuncExpr";
    case TMagicFamily::mfDynArray: return u"TMagicDynArrayFuncExpr";
    case TMagicFamily::mfData: return u"TMagicDataFuncExpr";
    case TMagicFamily::mfProcedure: return u"TMagicProcedureExpr";
    }
    return u"TMagicFuncExpr";
}

// Script errors pass unchanged; a host failure becomes a script error at this call.
#define CWS_MAGIC_CALL(expression)          \
    try {                                   \
        return expression;                  \
    } catch (const Exception&) {            \
        ConvertHostError(exec);             \
    }

// The arguments are evaluated inside the try as well, since the view computes them on demand.
// ConvertHostError has to leave by throwing, because nothing is returned after it.
int64_t TMagicFuncExpr::ComputeInt(TcwsExecution& exec) { CWS_MAGIC_CALL(Body->DoEvalAsInteger(view(exec))) }
double TMagicFuncExpr::ComputeFloat(TcwsExecution& exec) { CWS_MAGIC_CALL(Body->DoEvalAsFloat(view(exec))) }
UnicodeString TMagicFuncExpr::ComputeText(TcwsExecution& exec) { CWS_MAGIC_CALL(Body->DoEvalAsString(view(exec))) }
bool TMagicFuncExpr::ComputeBool(TcwsExecution& exec) { CWS_MAGIC_CALL(Body->DoEvalAsBoolean(view(exec))) }
Variant TMagicFuncExpr::ComputeVariant(TcwsExecution& exec) { CWS_MAGIC_CALL(Body->DoEvalAsVariant(view(exec))) }
void TMagicFuncExpr::Perform(TcwsExecution& exec) { CWS_MAGIC_CALL(Body->DoEvalProc(view(exec))) }

#undef CWS_MAGIC_CALL

} // namespace cws
