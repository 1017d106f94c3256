// The call sequence shared by the call nodes of script routines: reserve the callee's frame,
// write the arguments into it, enter the frame, run the body, read the result, and leave
// nothing behind whatever fails. Everything a call changes lives on the execution, so calls
// through the same node may nest.
#pragma once

#include "script/runtime/cwsDataContext.h"
#include "script/runtime/cwsExecution.h"
#include "script/runtime/cwsFuncExprs.h"
#include "script/runtime/cwsProgram.h"

namespace cws {

// What a lazy parameter's cell holds for the length of the call.
class TLazyArgument final : public RefCounted, public IInterface {
public:
    TLazyArgument(TTypedExpr* argument, int32_t callerBase) : Argument(argument), CallerBase(callerBase) {}
    void _AddRef() noexcept override { Retain(); }
    void _Release() noexcept override { Release(); }
    TTypedExpr* Argument;
    int32_t CallerBase;
};

// A result cell starts as its type's default; the base kinds take the stack's typed fast paths.
inline void WriteResultDefault(TExecutionStack& stack, int32_t cell, const Variant& value) {
    switch (value.tag()) {
    case varInt64: stack.WriteInteger(cell, value.int64Payload()); break;
    case varDouble: stack.WriteFloat(cell, value.doublePayload()); break;
    case varBoolean: stack.WriteBoolean(cell, value.boolPayload()); break;
    default: stack.WriteVariant(cell, value); break;
    }
}

// Arguments are evaluated left to right in the caller's frame, before the callee starts.
// entryAt(i) answers the push entry of argument i.
template <class EntryAt>
void PushArguments(TcwsExecution& exec, int32_t calleeBase, TTypedExpr* const* args, size_t count, EntryAt entryAt) {
    TExecutionStack& stack = exec.Stack();
    for (size_t i = 0; i < count; ++i) {
        const TPushEntry e = entryAt(i);
        const int32_t cell = calleeBase + e.Offset;
        TTypedExpr* arg = args[i];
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
        case TPushKind::pkDataCopy: {
            Ref<IDataContext> source = static_cast<TDataExpr*>(arg)->LocateData(exec);
            stack.TopViewAt(e.Offset)->WriteCellsFrom(0, *source, 0, e.Cells);
            break;
        }
        case TPushKind::pkTemporaryReference: {
            Ref<IDataContext> temporary = stack.VariantContext(arg->ComputeVariant(exec));
            stack.WriteInterface(cell, temporary.get());
            break;
        }
        }
    }
}

// Undoes what a call has done so far when it is left by an exception: the call-stack entry, the
// frame, the callee's cells; the call is recorded as the failing node. Nothing is caught.
class TCallUnwindGuard {
public:
    TCallUnwindGuard(TcwsExecution& exec, const TExprBase* callNode, int32_t cellsBase)
        : exec_(exec), callNode_(callNode), cellsBase_(cellsBase) {}
    TCallUnwindGuard(const TCallUnwindGuard&) = delete;
    TCallUnwindGuard& operator=(const TCallUnwindGuard&) = delete;
    ~TCallUnwindGuard() {
        if (done_) return;
        TExecutionStack& stack = exec_.Stack();
        if (entered_) exec_.LeaveCall();
        if (framed_) stack.PopFrame(level_, callerBase_);
        if (stack.TopIndex() > cellsBase_) stack.PopCells(stack.TopIndex() - cellsBase_);
        exec_.RecordErrorExpr(callNode_);
    }
    void Framed(int32_t level, int32_t callerBase) noexcept {
        level_ = level;
        callerBase_ = callerBase;
        framed_ = true;
    }
    void Entered() noexcept { entered_ = true; }
    void Left() noexcept { entered_ = framed_ = false; }
    void Done() noexcept { done_ = true; }

private:
    TcwsExecution& exec_;
    const TExprBase* callNode_;
    int32_t cellsBase_;
    int32_t level_ = 0;
    int32_t callerBase_ = 0;
    bool framed_ = false;
    bool entered_ = false;
    bool done_ = false;
};

// The read of a call made as a statement: a raise in the callee may go on as the flow status.
struct TStatementCallRead {
    void operator()(TcwsExecution&, int32_t) const noexcept {}
};

// push(calleeBase) fills the frame; read(exec, resultCell) takes the result before the frame
// goes. A raise that travels as the flow status leaves the call as a C++ exception, unless the
// call is a statement. The call node is the call-stack entry and the node recorded when the call fails.
template <class Push, class ReadResult>
auto RunScriptCall(TcwsExecution& exec, const TExprBase* callNode, TcwsProcedure* body, int32_t frameSize,
                   int32_t resultOffset, Push push, ReadResult read) -> decltype(read(exec, 0)) {
    TExecutionStack& stack = exec.Stack();
    const int32_t cellsBase = stack.TopIndex();
    stack.PushCells(frameSize);
    const int32_t calleeBase = stack.TopIndex();
    const int32_t level = body->Locals.FrameLevel;
    TCallUnwindGuard guard(exec, callNode, cellsBase);
    push(calleeBase);
    const int32_t callerBase = stack.PushFrame(level);
    guard.Framed(level, callerBase);
    exec.EnterCall(callNode);
    guard.Entered();
    exec.SetActiveProgram(body);
    body->Run(exec);
    exec.LeaveCall();
    stack.PopFrame(level, callerBase);
    guard.Left();
    if constexpr (std::is_void_v<decltype(read(exec, 0))>) {
        read(exec, calleeBase + resultOffset);
        stack.PopCells(frameSize);
        guard.Done();
        if constexpr (!std::is_same_v<ReadResult, TStatementCallRead>) exec.ThrowIfRaising();
    } else {
        auto result = read(exec, calleeBase + resultOffset);
        stack.PopCells(frameSize);
        guard.Done();
        exec.ThrowIfRaising();
        return result;
    }
}

} // namespace cws
