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

// push(calleeBase) fills the frame; read(exec, resultCell) takes the result before the frame
// goes. The call node is the call-stack entry and the node recorded when the call fails.
template <class Push, class ReadResult>
auto RunScriptCall(TcwsExecution& exec, const TExprBase* callNode, TcwsProcedure* body, int32_t frameSize,
                   int32_t resultOffset, Push push, ReadResult read) -> decltype(read(exec, 0)) {
    TExecutionStack& stack = exec.Stack();
    stack.PushCells(frameSize);
    const int32_t calleeBase = stack.TopIndex();
    const int32_t level = body->Locals.FrameLevel;
    try {
        push(calleeBase);
        const int32_t callerBase = stack.PushFrame(level);
        try {
            exec.EnterCall(callNode);
            exec.SetActiveProgram(body);
            try {
                body->Run(exec);
            } catch (...) {
                exec.LeaveCall();
                throw;
            }
            exec.LeaveCall();
        } catch (...) {
            stack.PopFrame(level, callerBase);
            throw;
        }
        stack.PopFrame(level, callerBase);
        if constexpr (std::is_void_v<decltype(read(exec, 0))>) {
            read(exec, calleeBase + resultOffset);
            stack.PopCells(frameSize);
        } else {
            auto result = read(exec, calleeBase + resultOffset);
            stack.PopCells(frameSize);
            return result;
        }
    } catch (...) {
        // TopIndex is the callee's base again whatever failed; the frame goes too.
        if (stack.TopIndex() > calleeBase - frameSize) stack.PopCells(stack.TopIndex() - (calleeBase - frameSize));
        exec.RecordErrorExpr(callNode);
        throw;
    }
}

} // namespace cws
