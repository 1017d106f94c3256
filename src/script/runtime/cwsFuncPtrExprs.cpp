/*
 * Creates routine values and calls through them. TFuncRefExpr hands out one shared unbound value,
 * while TMethodRefExpr makes a new one bound to an object or class reference. TFuncPtrExpr
 * evaluates its Pointer to such a value, then either lets a built-in read the argument nodes or
 * builds a frame for a script body. PrepareCall must have run first: it fixes what depends on the
 * routine type, and the rest is taken from the routine found at each call.
 */
#include "script/runtime/cwsFuncPtrExprs.h"

#include "script/runtime/cwsCallSequence.h"
#include "script/runtime/cwsMagicFuncExprs.h"
#include "script/runtime/cwsScriptObjects.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsDataSymbols.h"
#include "script/symbols/cwsFuncSymbols.h"
#include "script/symbols/cwsMethodSymbols.h"

namespace cws {

TFuncPointer::TFuncPointer(TFuncSymbol* routine) : Routine(routine) { findBody(); }

// Either `object` or `classRef` supplies Self. A routine that is not a method leaves SelfSymbol
// null, and the call then writes no Self cell.
TFuncPointer::TFuncPointer(TFuncSymbol* routine, Ref<IInterface> object, int64_t classRef)
    : Routine(routine), Object(std::move(object)), ClassRef(classRef), BoundToSelf(true) {
    findBody();
    const auto* method = dynamic_cast<const TMethodSymbol*>(routine);
    SelfSymbol = method ? method->SelfSymbol : nullptr;
}

// A null Body leaves both fields null; this goes unnoticed until the value is called, where
// TFuncPtrExpr reports the missing implementation.
void TFuncPointer::findBody() {
    Builtin = dynamic_cast<TInternalMagicFunction*>(Routine->Body);
    Procedure = dynamic_cast<TcwsProcedure*>(Routine->Body);
}

// The result is borrowed from `value`, so the Variant must outlive its use. The tag is tested
// first because the payload is an interface only under varUnknown.
TFuncPointer* FuncPointerOf(const Variant& value) noexcept {
    if (value.tag() != varUnknown || !value.interfacePayload()) return nullptr;
    return value.interfacePayload()->FuncPointer();
}

TFuncRefExpr::TFuncRefExpr(const TScriptPos& pos, TFuncSymbol* routine)
    : TTypedExpr(routine), Pos(pos), Routine(routine), pointer_(makeRef<TFuncPointer>(routine)) {}

Variant TFuncRefExpr::ComputeVariant(TcwsExecution&) { return Variant(static_cast<IInterface*>(pointer_.get())); }
Ref<IInterface> TFuncRefExpr::ComputeIntf(TcwsExecution&) { return Ref<IInterface>(pointer_.get()); }

TFuncPtrExpr::TFuncPtrExpr(const TScriptPos& pos, TFuncSymbol* routineType, TTypedExpr* pointer)
    : TTypedExpr(routineType->ResultType()), Pos(pos), RoutineType(routineType), Pointer(pointer) {}

// The pointer takes slot 0 and shifts the arguments by one: with two arguments, index 2 gives
// Args[1] and index 3 gives null.
TExprBase* TFuncPtrExpr::ChildAt(size_t i) const {
    if (i == 0) return Pointer;
    return i <= Args.size() ? Args[i - 1] : nullptr;
}

UnicodeString TFuncPtrExpr::RoutineTitle() const { return RoutineType->FullName(); }

// Offsets and cell counts are left out on purpose, since the routine called is unknown until run
// time and may differ from one call to the next.
void TFuncPtrExpr::PrepareCall() {
    pushKinds_.clear();
    for (size_t i = 0; i < Args.size() && i < RoutineType->ParamCount(); ++i)
        pushKinds_.push_back(PushKindFor(*RoutineType->Param(i), Args[i]));
    hasResult_ = RoutineType->ResultType() != nullptr;
    // Only a single-cell result has its default prepared here, as one Variant cannot hold the
    // defaults of several cells.
    if (TTypeSymbol* type = RoutineType->ResultType(); type && type->CellCount == 1) type->DefaultAsVariant(resultDefault_);
}

// `holder` keeps the value alive for the length of the call; the answer points into it.
TFuncPointer* TFuncPtrExpr::target(TcwsExecution& exec, Variant& holder) {
    try {
        holder = Pointer->ComputeVariant(exec);
    } catch (...) {
        // Records this call as the place of the error before passing the exception on unchanged.
        exec.RecordErrorExpr(this);
        throw;
    }
    TFuncPointer* pointer = FuncPointerOf(holder);
    if (!pointer) FailWith(exec, UnicodeString(u"Function pointer is nil"));
    return pointer;
}

TMethodRefExpr::TMethodRefExpr(const TScriptPos& pos, TFuncSymbol* method, TTypedExpr* base, bool classSide)
    : TTypedExpr(method), Pos(pos), Method(method), Base(base), ClassSide(classSide) {}

Ref<IInterface> TMethodRefExpr::ComputeIntf(TcwsExecution& exec) {
    auto* method = static_cast<TMethodSymbol*>(Method);
    // On the class side Base yields an integer class reference instead of an object. If no class
    // is found for it, or the slot has no entry, the method stays as it was named.
    if (ClassSide) {
        const int64_t classRef = Base->ComputeInt(exec);
        TClassSymbol* cls = ClassFromReference(classRef);
        TFuncSymbol* routine = method;
        // The slot is looked up in the class referred to, so a descendant's override is chosen
        // although the source names the ancestor's method.
        if (cls && method->HasAttribute(TMethodAttribute::maVirtual))
            if (TMethodSymbol* entry = cls->VirtualMethodAt(method->VirtualSlot)) routine = entry;
        return Ref<IInterface>(new TFuncPointer(routine, nullptr, classRef));
    }
    Ref<IInterface> value = Base->ComputeIntf(exec);
    // A nil base gives a null object here, and RequireObject must stop it before ObjectClass is
    // called below.
    TScriptObjInstance* object = value ? value->ScriptObject() : nullptr;
    RequireObject(exec, object);
    TFuncSymbol* routine = method;
    if (method->HasAttribute(TMethodAttribute::maVirtual))
        if (TMethodSymbol* entry = object->ObjectClass()->VirtualMethodAt(method->VirtualSlot)) routine = entry;
    // The routine value holds its own reference to the object, so the object stays alive for as
    // long as the value can be called.
    return Ref<IInterface>(new TFuncPointer(routine, value, 0));
}

// A built-in routine reads its arguments straight from the nodes; a script routine gets a frame
// laid out as its own parameters say.
template <class ReadResult, class Magic>
auto TFuncPtrExpr::call(TcwsExecution& exec, ReadResult read, Magic magic) -> decltype(read(exec, 0)) {
    // Must be declared before the call and live through it: the body may assign nil to the
    // variable that held the value, and `pointer` would otherwise dangle.
    Variant holder;
    TFuncPointer* pointer = target(exec, holder);
    TFuncSymbol* routine = pointer->Routine;
    if (TInternalMagicFunction* builtin = pointer->Builtin) {
        // Script errors pass unchanged; a host failure becomes a script error at this call.
        try {
            // No frame is built on this path, and the built-in decides which argument nodes it
            // evaluates.
            return magic(*builtin, TExprBaseListExec(Args, exec));
        } catch (const Exception&) {
            ConvertHostError(exec);
        }
    }
    TcwsProcedure* body = pointer->Procedure;
    if (!body) FailWith(exec, u"Function \"" + routine->Name + u"\" has no implementation");
    // The 0 is only a filler for a routine without a result symbol; no default is written to it.
    const int32_t resultOffset = routine->ResultSymbol ? routine->ResultSymbol->FrameOffset : 0;
    // A bound method's Self is the hidden cell of its frame.
    const TDataSymbol* self = pointer->SelfSymbol;
    auto push = [&](int32_t calleeBase) {
        // An object method gets its instance in the Self cell and a class method the integer class
        // reference. For an unbound routine `self` is null and the frame holds parameters only.
        if (self) {
            if (pointer->Object) exec.Stack().WriteInterface(calleeBase + self->FrameOffset, pointer->Object.get());
            else exec.Stack().WriteInteger(calleeBase + self->FrameOffset, pointer->ClassRef);
        }
        // Read from the routine at each call: calls through this node may nest with other routines.
        PushArguments(exec, calleeBase, Args.data(), pushKinds_.size(), [&](size_t i) {
            const TParamSymbol* param = routine->Param(i);
            return TPushEntry{param->FrameOffset, pushKinds_[i], param->TypeRef ? param->TypeRef->CellCount : 1};
        });
        // Both tests are needed: the routine type must promise a result and the routine itself
        // must have a cell for it.
        if (hasResult_ && routine->ResultSymbol) WriteResultDefault(exec.Stack(), calleeBase + resultOffset, resultDefault_);
    };
    // The frame size comes from the routine called, not from the routine type, because a method's
    // frame also has room for Self.
    return RunScriptCall(exec, this, body, routine->ParamAllocator.CellsAllocated, resultOffset, push, read);
}

// The first lambda reads the result cell of a script body and the second asks a built-in for the
// same type; just one of them runs for a given call. The other typed evaluators follow this
// pattern.
int64_t TFuncPtrExpr::ComputeInt(TcwsExecution& exec) {
    return call(
        exec, [](TcwsExecution& e, int32_t cell) { return e.Stack().ReadInteger(cell); },
        [](TInternalMagicFunction& f, const TExprBaseListExec& args) { return f.DoEvalAsInteger(args); });
}

double TFuncPtrExpr::ComputeFloat(TcwsExecution& exec) {
    return call(
        exec, [](TcwsExecution& e, int32_t cell) { return e.Stack().ReadFloat(cell); },
        [](TInternalMagicFunction& f, const TExprBaseListExec& args) { return f.DoEvalAsFloat(args); });
}

UnicodeString TFuncPtrExpr::ComputeText(TcwsExecution& exec) {
    return call(
        exec, [](TcwsExecution& e, int32_t cell) { return e.Stack().ReadString(cell); },
        [](TInternalMagicFunction& f, const TExprBaseListExec& args) { return f.DoEvalAsString(args); });
}

bool TFuncPtrExpr::ComputeBool(TcwsExecution& exec) {
    return call(
        exec, [](TcwsExecution& e, int32_t cell) { return e.Stack().ReadBoolean(cell); },
        [](TInternalMagicFunction& f, const TExprBaseListExec& args) { return f.DoEvalAsBoolean(args); });
}

Variant TFuncPtrExpr::ComputeVariant(TcwsExecution& exec) {
    // A routine type without a result offers no cell to read, so the call runs as a statement and
    // yields an empty Variant once no exception is pending.
    if (!hasResult_) {
        Perform(exec);
        exec.ThrowIfRaising();
        return {};
    }
    return call(
        exec, [](TcwsExecution& e, int32_t cell) { return e.Stack().ReadVariant(cell); },
        [](TInternalMagicFunction& f, const TExprBaseListExec& args) { return f.DoEvalAsVariant(args); });
}

void TFuncPtrExpr::Perform(TcwsExecution& exec) {
    call(exec, TStatementCallRead{}, [](TInternalMagicFunction& f, const TExprBaseListExec& args) { f.DoEvalProc(args); });
}

// The operand is evaluated but the routine is not called, so testing a nil value gives False where
// calling it would fail.
bool TAssignedFuncPtrExpr::ComputeBool(TcwsExecution& exec) { return FuncPointerOf(Operand->ComputeVariant(exec)) != nullptr; }

} // namespace cws
