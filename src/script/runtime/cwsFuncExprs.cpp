/*
 * Runs calls of script routines and reads the parameters that need more than a plain cell access.
 * PrepareCall settles offsets, push kinds and the result default once the arguments are complete,
 * and the Compute methods, Perform and ComputeInto rely on it having run. They share call, which
 * has the arguments pushed into the callee's frame, the body run and the result cell read. Inside
 * the callee, by-reference nodes work through the data context in their cell, while lazy nodes
 * switch back to the caller's frame base to evaluate the argument.
 */
#include "script/runtime/cwsFuncExprs.h"

#include "script/runtime/cwsCallSequence.h"

#include "script/runtime/cwsDataContext.h"
#include "script/runtime/cwsProgram.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsDataSymbols.h"
#include "script/symbols/cwsFuncSymbols.h"

namespace cws {

TFuncExpr::TFuncExpr(const TScriptPos& pos, TFuncSymbol* routine) : TTypedExpr(routine->ResultType()), Pos(pos), Routine(routine) {}

UnicodeString TFuncExpr::RoutineTitle() const { return Routine->FullName(); }

// The order of the tests matters: how a parameter is passed outranks its type, so a lazy or var
// integer never becomes pkInteger. A by-value parameter of three cells given a data expression
// becomes pkDataCopy, while one of a single cell goes on to the base type tests. A parameter
// without a type ends as pkVariant.
TPushKind PushKindFor(const TParamSymbol& param, const TTypedExpr* arg) {
    TTypeSymbol* type = param.TypeRef ? param.TypeRef->ResolvedType() : nullptr;
    if (param.PassingMode() == TParamPassing::ppLazy) return TPushKind::pkLazy;
    // A reference needs storage to point at, which a data expression has; the value of any other
    // argument is put in a temporary first.
    if (param.PassingMode() == TParamPassing::ppVar || dynamic_cast<const TByRefParamSymbol*>(&param))
        return dynamic_cast<const TDataExpr*>(arg) ? TPushKind::pkReference : TPushKind::pkTemporaryReference;
    if (type && type->CellCount != 1 && dynamic_cast<const TDataExpr*>(arg)) return TPushKind::pkDataCopy;
    if (dynamic_cast<TBaseIntegerSymbol*>(type)) return TPushKind::pkInteger;
    if (dynamic_cast<TBaseFloatSymbol*>(type)) return TPushKind::pkFloat;
    if (dynamic_cast<TBaseBooleanSymbol*>(type)) return TPushKind::pkBoolean;
    if (dynamic_cast<TBaseStringSymbol*>(type)) return TPushKind::pkString;
    return TPushKind::pkVariant;
}

void TFuncExpr::PrepareCall() {
    pushList_.clear();
    frameSize_ = Routine->ParamAllocator.CellsAllocated;
    // Stops at the shorter list, so surplus arguments get no entry; the size test below then keeps
    // such a call off the scalar path.
    for (size_t i = 0; i < Args.size() && i < Routine->ParamCount(); ++i) {
        TParamSymbol* param = Routine->Param(i);
        const int32_t cells = param->TypeRef ? param->TypeRef->CellCount : 1;
        pushList_.push_back({param->FrameOffset, PushKindFor(*param, Args[i]), cells});
    }
    hasResult_ = Routine->ResultSymbol != nullptr;
    if (hasResult_) {
        resultOffset_ = Routine->ResultSymbol->FrameOffset;
        TTypeSymbol* type = Routine->ResultType();
        // A single cell's default fits one Variant and is reused by each call; a wider type is
        // remembered instead and writes its own defaults.
        if (type && type->CellCount == 1) type->DefaultAsVariant(resultDefault_);
        else multiCellResult_ = type;
    }
    // A call without arguments whose result is not multi-cell stays true here, while a single
    // string argument is enough to make it false.
    scalarArguments_ = !multiCellResult_ && Args.size() == pushList_.size();
    for (const TPushEntry& entry : pushList_)
        scalarArguments_ = scalarArguments_ && (entry.Kind == TPushKind::pkInteger || entry.Kind == TPushKind::pkFloat ||
                                                entry.Kind == TPushKind::pkBoolean);
}

void TFuncExpr::pushArguments(TcwsExecution& exec, int32_t calleeBase) const {
    if (scalarArguments_) {
        // The callee's cells were cleared when they were last popped: each takes its value as it is.
        TExecutionStack& stack = exec.Stack();
        TTypedExpr* const* args = Args.data();
        const TPushEntry* entry = pushList_.data();
        for (size_t i = 0, n = pushList_.size(); i < n; ++i, ++entry) {
            TTypedExpr* arg = args[i];
            switch (entry->Kind) {
            case TPushKind::pkInteger: {
                // The value is computed before its cell is fetched, because the argument may
                // itself contain a call that uses the same stack. With calleeBase 40 and Offset -2
                // it lands in cell 38.
                const int64_t value = arg->ComputeInt(exec);
                stack.Cell(calleeBase + entry->Offset).setInt64(value);
                break;
            }
            case TPushKind::pkFloat: {
                const double value = arg->ComputeFloat(exec);
                stack.Cell(calleeBase + entry->Offset).setDouble(value);
                break;
            }
            // Only pkBoolean can arrive here, as PrepareCall turns scalarArguments_ off for kinds
            // other than the three scalar ones.
            default: {
                const bool value = arg->ComputeBool(exec);
                stack.Cell(calleeBase + entry->Offset).setBoolean(value);
                break;
            }
            }
        }
        // A body that never assigns its result thus returns the default of the result type.
        if (hasResult_) WriteResultDefault(stack, calleeBase + resultOffset_, resultDefault_);
        return;
    }
    PushArguments(exec, calleeBase, Args.data(), pushList_.size(), [this](size_t i) { return pushList_[i]; });
    if (multiCellResult_) multiCellResult_->WriteDefaults(*exec.Stack().TopViewAt(resultOffset_), 0);
    else if (hasResult_) WriteResultDefault(exec.Stack(), calleeBase + resultOffset_, resultDefault_);
}

// The copy is made inside the read callback because the result cells are valid only until the
// callee's frame is popped. The target is located there too, and a single-cell result is copied as
// one cell.
void TFuncExpr::ComputeInto(TcwsExecution& exec, TDataExpr& target) {
    const int32_t cells = multiCellResult_ ? multiCellResult_->CellCount : 1;
    call(exec, [&](TcwsExecution& e, int32_t cell) {
        Ref<IDataContext> data = target.LocateData(e);
        e.Stack().CopyOut(cell, *data, 0, cells);
    });
}

TCallResultDataExpr::TCallResultDataExpr(const TScriptPos& pos, TFuncExpr* call, TDataExpr* temporary)
    : TDataExpr(pos, call->Typ), Call(call), Temporary(temporary) {}

// Each use runs the routine again, side effects included, so code that needs several cells must
// keep the returned context instead of locating it twice.
Ref<IDataContext> TCallResultDataExpr::LocateData(TcwsExecution& exec) {
    Call->ComputeInto(exec, *Temporary);
    return Temporary->LocateData(exec);
}

Variant TCallResultDataExpr::ComputeVariant(TcwsExecution& exec) { return LocateData(exec)->ReadVariant(0); }

// The cast is unchecked, so this node must be built only for routines whose Body is a script
// procedure or null. A null Body is reported when the call runs, not when it is prepared.
template <class ReadResult>
auto TFuncExpr::call(TcwsExecution& exec, ReadResult read) -> decltype(read(exec, 0)) {
    auto* body = static_cast<TcwsProcedure*>(Routine->Body);
    if (!body) FailWith(exec, u"Function \"" + Routine->Name + u"\" has no implementation");
    return RunScriptCall(exec, this, body, frameSize_, resultOffset_,
                         [&](int32_t calleeBase) { pushArguments(exec, calleeBase); }, read);
}

int64_t TFuncExpr::ComputeInt(TcwsExecution& exec) {
    return call(exec, [](TcwsExecution& e, int32_t cell) { return e.Stack().ReadInteger(cell); });
}

double TFuncExpr::ComputeFloat(TcwsExecution& exec) {
    return call(exec, [](TcwsExecution& e, int32_t cell) { return e.Stack().ReadFloat(cell); });
}

UnicodeString TFuncExpr::ComputeText(TcwsExecution& exec) {
    return call(exec, [](TcwsExecution& e, int32_t cell) { return e.Stack().ReadString(cell); });
}

bool TFuncExpr::ComputeBool(TcwsExecution& exec) {
    return call(exec, [](TcwsExecution& e, int32_t cell) { return e.Stack().ReadBoolean(cell); });
}

Variant TFuncExpr::ComputeVariant(TcwsExecution& exec) {
    // Without a result symbol resultOffset_ stays 0 and names no result cell, so nothing may be
    // read. The check after Perform keeps a pending script exception from passing as an empty
    // value.
    if (!hasResult_) {
        Perform(exec);
        exec.ThrowIfRaising();
        return {};
    }
    return call(exec, [](TcwsExecution& e, int32_t cell) { return e.Stack().ReadVariant(cell); });
}

void TFuncExpr::Perform(TcwsExecution& exec) { call(exec, TStatementCallRead{}); }

TByRefParamExpr::TByRefParamExpr(const TScriptPos& pos, TDataSymbol* symbol)
    : TDataExpr(pos, symbol->TypeRef), StackAddr(symbol->FrameOffset), Symbol(symbol) {}

// The offset is added to the current frame base, so the node must be evaluated in the frame that
// owns the parameter: with base 50 and StackAddr -3 it reads cell 47. The base is fetched anew
// each time, which gives every recursive call its own reference.
Ref<IDataContext> TByRefParamExpr::LocateData(TcwsExecution& exec) {
    Ref<IInterface> ref = exec.Stack().ReadInterface(exec.Stack().BaseIndexOfFrame() + StackAddr);
    return Ref<IDataContext>(dynamic_cast<IDataContext*>(ref.get()));
}

Variant TByRefParamExpr::ComputeVariant(TcwsExecution& exec) { return LocateData(exec)->ReadVariant(0); }
// Stores go through the context at once, so the caller's data changes during the call and not on
// return.
void TByRefParamExpr::StoreVariant(TcwsExecution& exec, const Variant& value) { LocateData(exec)->WriteVariant(0, value); }
int64_t TByRefParamExpr::ComputeInt(TcwsExecution& exec) { return LocateData(exec)->ReadInteger(0); }
void TByRefParamExpr::StoreInt(TcwsExecution& exec, int64_t value) { LocateData(exec)->WriteInteger(0, value); }
UnicodeString TByRefParamExpr::ComputeText(TcwsExecution& exec) { return LocateData(exec)->ReadString(0); }
void TByRefParamExpr::StoreText(TcwsExecution& exec, const UnicodeString& value) { LocateData(exec)->WriteString(0, value); }

TLazyParamExpr::TLazyParamExpr(const TScriptPos& pos, TDataSymbol* symbol)
    : TTypedExpr(symbol->TypeRef), Pos(pos), Symbol(symbol), StackAddr(symbol->FrameOffset), Level(symbol->FrameLevel) {}

template <class Compute>
auto TLazyParamExpr::evaluate(TcwsExecution& exec, Compute compute) -> decltype(compute(static_cast<TTypedExpr*>(nullptr))) {
    TExecutionStack& stack = exec.Stack();
    // The cell must be read before the base is switched. LevelBase finds the frame by nesting
    // level, so a routine nested in the owner can read the parameter too, and `held` keeps the
    // lazy argument alive while it is evaluated.
    Ref<IInterface> held = stack.ReadInterface(stack.LevelBase(Level) + StackAddr);
    auto* lazy = static_cast<TLazyArgument*>(held.get());
    // SwitchFrameBase returns the previous base, which the destructor puts back even when the
    // argument throws. With the callee at 60 and CallerBase 20, the argument sees 20 and the
    // callee continues at 60; without the restore its locals would be looked up in the caller's
    // frame.
    struct TFrameBaseRestorer {
        TExecutionStack& Stack;
        int32_t Base;
        ~TFrameBaseRestorer() { Stack.SwitchFrameBase(Base); }
    } restorer{stack, stack.SwitchFrameBase(lazy->CallerBase)};
    return compute(lazy->Argument);
}

Variant TLazyParamExpr::ComputeVariant(TcwsExecution& exec) {
    return evaluate(exec, [&](TTypedExpr* arg) { return arg->ComputeVariant(exec); });
}
int64_t TLazyParamExpr::ComputeInt(TcwsExecution& exec) {
    return evaluate(exec, [&](TTypedExpr* arg) { return arg->ComputeInt(exec); });
}
double TLazyParamExpr::ComputeFloat(TcwsExecution& exec) {
    return evaluate(exec, [&](TTypedExpr* arg) { return arg->ComputeFloat(exec); });
}
bool TLazyParamExpr::ComputeBool(TcwsExecution& exec) {
    return evaluate(exec, [&](TTypedExpr* arg) { return arg->ComputeBool(exec); });
}
UnicodeString TLazyParamExpr::ComputeText(TcwsExecution& exec) {
    return evaluate(exec, [&](TTypedExpr* arg) { return arg->ComputeText(exec); });
}

} // namespace cws
