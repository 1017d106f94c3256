#include "cwsFuncExprs.h"

#include "cwsBaseTypes.h"
#include "cwsDataContext.h"
#include "cwsDataSymbols.h"
#include "cwsFuncSymbols.h"
#include "cwsProgram.h"

namespace cws {

namespace {

// What a lazy parameter's cell holds for the length of the call.
class TLazyArgument final : public RefCounted, public IInterface {
public:
    TLazyArgument(TTypedExpr* argument, int32_t callerBase) : Argument(argument), CallerBase(callerBase) {}
    void _AddRef() noexcept override { Retain(); }
    void _Release() noexcept override { Release(); }
    TTypedExpr* Argument;
    int32_t CallerBase;
};

} // namespace

TFuncExpr::TFuncExpr(const TScriptPos& pos, TFuncSymbol* routine) : TTypedExpr(routine->ResultType()), Pos(pos), Routine(routine) {}

UnicodeString TFuncExpr::RoutineTitle() const { return Routine->FullName(); }

void TFuncExpr::PrepareCall() {
    pushList_.clear();
    frameSize_ = Routine->ParamAllocator.CellsAllocated;
    for (size_t i = 0; i < Args.size() && i < Routine->ParamCount(); ++i) {
        TParamSymbol* param = Routine->Param(i);
        TTypeSymbol* type = param->TypeRef ? param->TypeRef->ResolvedType() : nullptr;
        TPushKind kind = TPushKind::pkVariant;
        if (param->PassingMode() == TParamPassing::ppLazy) {
            kind = TPushKind::pkLazy;
        } else if (param->PassingMode() == TParamPassing::ppVar || dynamic_cast<TByRefParamSymbol*>(param)) {
            kind = dynamic_cast<TDataExpr*>(Args[i]) ? TPushKind::pkReference : TPushKind::pkTemporaryReference;
        } else if (dynamic_cast<TBaseIntegerSymbol*>(type)) {
            kind = TPushKind::pkInteger;
        } else if (dynamic_cast<TBaseFloatSymbol*>(type)) {
            kind = TPushKind::pkFloat;
        } else if (dynamic_cast<TBaseBooleanSymbol*>(type)) {
            kind = TPushKind::pkBoolean;
        } else if (dynamic_cast<TBaseStringSymbol*>(type)) {
            kind = TPushKind::pkString;
        }
        pushList_.push_back({param->FrameOffset, kind});
    }
    hasResult_ = Routine->ResultSymbol != nullptr;
    if (hasResult_) {
        resultOffset_ = Routine->ResultSymbol->FrameOffset;
        TTypeSymbol* type = Routine->ResultType();
        if (type && type->CellCount == 1) type->DefaultAsVariant(resultDefault_);
    }
}

// Arguments are evaluated left to right in the caller's frame, before the callee starts.
void TFuncExpr::pushArguments(TcwsExecution& exec, int32_t calleeBase) const {
    TExecutionStack& stack = exec.Stack();
    for (size_t i = 0; i < pushList_.size(); ++i) {
        const TPushEntry& e = pushList_[i];
        int32_t cell = calleeBase + e.Offset;
        TTypedExpr* arg = Args[i];
        switch (e.Kind) {
        case TPushKind::pkInteger: stack.WriteInteger(cell, arg->ComputeInt(exec)); break;
        case TPushKind::pkFloat: stack.WriteFloat(cell, arg->ComputeFloat(exec)); break;
        case TPushKind::pkBoolean: stack.WriteBoolean(cell, arg->ComputeBool(exec)); break;
        case TPushKind::pkString: stack.WriteString(cell, arg->ComputeText(exec)); break;
        case TPushKind::pkVariant: stack.WriteVariant(cell, arg->ComputeVariant(exec)); break;
        case TPushKind::pkReference: {
            Ref<IDataContext> data = static_cast<TDataExpr*>(arg)->LocateDataFollowing(exec);
            stack.WriteInterface(cell, data.get());
            break;
        }
        case TPushKind::pkLazy: {
            Ref<IInterface> lazy(new TLazyArgument(arg, stack.BaseIndexOfFrame()));
            stack.WriteInterface(cell, lazy.get());
            break;
        }
        case TPushKind::pkTemporaryReference: {
            Ref<IDataContext> temporary = stack.VariantContext(arg->ComputeVariant(exec));
            stack.WriteInterface(cell, temporary.get());
            break;
        }
        }
    }
    if (hasResult_) stack.WriteVariant(calleeBase + resultOffset_, resultDefault_);
}

template <class ReadResult>
auto TFuncExpr::call(TcwsExecution& exec, ReadResult read) -> decltype(read(exec, 0)) {
    TExecutionStack& stack = exec.Stack();
    auto* body = static_cast<TcwsProcedure*>(Routine->Body.get());
    if (!body) FailWith(exec, u"Function \"" + Routine->Name + u"\" has no implementation");
    stack.PushCells(frameSize_);
    const int32_t calleeBase = stack.TopIndex();
    const int32_t level = body->Locals.FrameLevel;
    try {
        pushArguments(exec, calleeBase);
        const int32_t callerBase = stack.PushFrame(level);
        try {
            exec.EnterCall(this);
            const TcwsProgram* caller = exec.ActiveProgram();
            exec.SetActiveProgram(body);
            try {
                body->Run(exec);
            } catch (...) {
                exec.LeaveCall();
                (void)caller;
                throw;
            }
            exec.LeaveCall();
        } catch (...) {
            stack.PopFrame(level, callerBase);
            throw;
        }
        stack.PopFrame(level, callerBase);
        if constexpr (std::is_void_v<decltype(read(exec, 0))>) {
            read(exec, calleeBase + resultOffset_);
            stack.PopCells(frameSize_);
        } else {
            auto result = read(exec, calleeBase + resultOffset_);
            stack.PopCells(frameSize_);
            return result;
        }
    } catch (...) {
        // TopIndex is the callee's base again whatever failed; the frame goes too.
        if (stack.TopIndex() > calleeBase - frameSize_) stack.PopCells(stack.TopIndex() - (calleeBase - frameSize_));
        exec.RecordErrorExpr(this);
        throw;
    }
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
    if (!hasResult_) {
        Perform(exec);
        return {};
    }
    return call(exec, [](TcwsExecution& e, int32_t cell) { return e.Stack().ReadVariant(cell); });
}

void TFuncExpr::Perform(TcwsExecution& exec) {
    call(exec, [](TcwsExecution&, int32_t) {});
}

TByRefParamExpr::TByRefParamExpr(const TScriptPos& pos, TDataSymbol* symbol)
    : TDataExpr(pos, symbol->TypeRef), StackAddr(symbol->FrameOffset), Symbol(symbol) {}

Ref<IDataContext> TByRefParamExpr::LocateData(TcwsExecution& exec) {
    Ref<IInterface> ref = exec.Stack().ReadInterface(exec.Stack().BaseIndexOfFrame() + StackAddr);
    return Ref<IDataContext>(dynamic_cast<IDataContext*>(ref.get()));
}

Variant TByRefParamExpr::ComputeVariant(TcwsExecution& exec) { return LocateData(exec)->ReadVariant(0); }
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
    Ref<IInterface> held = stack.ReadInterface(stack.LevelBase(Level) + StackAddr);
    auto* lazy = static_cast<TLazyArgument*>(held.get());
    const int32_t ownBase = stack.SwitchFrameBase(lazy->CallerBase);
    try {
        auto result = compute(lazy->Argument);
        stack.SwitchFrameBase(ownBase);
        return result;
    } catch (...) {
        stack.SwitchFrameBase(ownBase);
        throw;
    }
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
