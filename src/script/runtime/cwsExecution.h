// An execution: one run of a program, with its stack, flow status, call stack and run state.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "script/runtime/cwsScriptErrors.h"
#include "script/runtime/cwsStack.h"
#include "script/util/cwsFormatSettings.h"
#include "script/util/cwsRefCounted.h"

namespace cws {

class TExprBase;
class TcwsProgram;
class TcwsResult;
class TcwsMainProgram;
class TScriptObj;
class TScriptObjInstance;
class TMethodSymbol;
class IcwsFileSystem;

// Set by break, continue and exit; the enclosing statements look at it after each statement.
// esRaise: a script raise travelling up through statements (the exception waits on the execution);
// the first node that is no statement turns it into a C++ exception.
enum class TFlowStatus : uint8_t { esNone = 0, esExit = 1, esBreak = 2, esContinue = 3, esRaise = 4 };

enum class TProgramState : uint8_t {
    psCompiledWithErrors = 0,
    psReadyToRun = 1,
    psRunning = 2,
    psStopRequested = 3,
    psEnding = 4,
};

class TcwsExecution {
public:
    TcwsExecution(const TStackLimits& limits, const TcwsProgram* mainProgram);
    virtual ~TcwsExecution();
    TcwsExecution(const TcwsExecution&) = delete;
    TcwsExecution& operator=(const TcwsExecution&) = delete;

    TExecutionStack& Stack() noexcept { return stack_; }
    TFlowStatus Status = TFlowStatus::esNone;

    TProgramState ProgramState() const noexcept { return state_.load(std::memory_order_relaxed); }
    void SetProgramState(TProgramState state) noexcept { state_.store(state, std::memory_order_relaxed); }

    // Before each statement: raises "Script was stopped" once a stop was requested.
    void Step(const TExprBase& expr) {
        if (ProgramState() == TProgramState::psStopRequested) raiseStopped(expr);
    }

    // Call stack: it starts with one entry for the main program.
    void EnterCall(const TExprBase* call);
    void LeaveCall() noexcept;
    size_t CallDepth() const noexcept { return callStack_.size() - 1; }
    // Innermost call first, without the main program's own entry.
    TcwsCallStack CallStackList() const;
    const TExprBase* LastCallExpr() const noexcept { return callStack_.back().Expr; }
    const TcwsProgram* ActiveProgram() const noexcept { return activeProgram_; }
    const TcwsProgram* MainProgram() const noexcept { return mainProgram_; }
    // The main program the running code belongs to; nil for compile-time evaluation.
    const TcwsMainProgram* RootProgram() const noexcept;
    void SetActiveProgram(const TcwsProgram* program) noexcept { activeProgram_ = program; }

    // Only the first expression recorded during a run is kept, with the call stack at that moment.
    void RecordErrorExpr(const TExprBase* expr) noexcept;
    void ClearErrorExpr() noexcept;
    const TExprBase* ErrorExpr() const noexcept { return errorExpr_; }
    const TcwsCallStack& ErrorCallStack() const noexcept { return errorCallStack_; }
    // The record belongs to the exception being handled: taken (and cleared) when a handler
    // takes it, put back when the same exception leaves again.
    struct TErrorRecord {
        const TExprBase* Expr = nullptr;
        TcwsCallStack CallStack;
    };
    TErrorRecord TakeErrorRecord() noexcept;
    void RestoreErrorRecord(TErrorRecord&& record) noexcept;

    // The exceptions being handled, innermost last: the script object a handler sees and the
    // exception itself, which a bare raise; throws again. Raises the depth error past the limit.
    void PushHandledException(Ref<IInterface> exceptObj, std::exception_ptr raised);
    void PopHandledException() noexcept;
    IInterface* CurrentException() const noexcept;
    std::exception_ptr CurrentRaisedException() const noexcept;

    // A raise that travels as the flow status: the exception and the script object it carries.
    void RaiseAsStatus(std::exception_ptr raised, Ref<IInterface> object) noexcept {
        pendingRaise_ = std::move(raised);
        pendingObject_ = std::move(object);
        Status = TFlowStatus::esRaise;
    }
    // Takes the travelling raise back (the status becomes esNone).
    std::exception_ptr TakePendingRaise(Ref<IInterface>& object) noexcept {
        Status = TFlowStatus::esNone;
        object = std::move(pendingObject_);
        return std::move(pendingRaise_);
    }
    bool PendingRaiseIs(const std::exception_ptr& raised) const noexcept { return pendingRaise_ == raised; }
    // Where a value is wanted, a travelling raise goes on as a C++ exception.
    void ThrowIfRaising() {
        if (Status == TFlowStatus::esRaise) throwPendingRaise();
    }
    [[noreturn]] void throwPendingRaise();

    // Where printed text goes; compile-time evaluation has none.
    virtual TcwsResult* OutputResult() noexcept { return nullptr; }

    // The script objects made during runs and still referenced, oldest first.
    void AddLiveObject(TScriptObj& object) noexcept;
    void RemoveLiveObject(TScriptObj& object) noexcept;
    int64_t LiveObjectCount() const noexcept { return liveCount_; }
    // The end of a run: every live object is detached and its fields dropped, so objects that
    // only refer to each other go too; no script destructor runs.
    void DestroyLiveObjects();
    // The destructor override of an object whose last reference goes: an error it raises is
    // reported as a plain run-time message and goes no further.
    void RunImplicitDestructor(TMethodSymbol& destructor, TScriptObjInstance& object) noexcept;
    // Where that message goes; compile-time evaluation has nowhere.
    virtual void ReportPlainRuntimeError(const UnicodeString& message) { (void)message; }

    // A float in [0, 1) from the execution's xorshift generator.
    double RandomFloat() noexcept;
    uint64_t RandomState;
    // The generator's default constant: it stands in for a state of 0 and masks the seeds that
    // scripts see.
    static constexpr uint64_t RandomSeedMix = 0x0139408DCBBF7A44ull;

    // The date and time texts of this run: a copy of the locale's, made on first use, so that
    // what a macro changes ends with its run.
    TcwsFormatSettings& FormatSettings();

    // The script objects a host unit makes once per run for its instances (the page's Editor, say),
    // found by the key the unit chooses; empty until the unit stores one. Kept with the execution.
    Ref<IInterface>& HostInstance(const void* key);

    // The files scripts read and write: the operating system's, made on first use.
    IcwsFileSystem& FileSystem();

protected:
    void resetCallStack() noexcept;
    [[noreturn]] void raiseStopped(const TExprBase& expr);

    TExecutionStack stack_;
    std::atomic<TProgramState> state_{TProgramState::psReadyToRun};
    const TcwsProgram* mainProgram_;
    const TcwsProgram* activeProgram_;
    TcwsCallStack callStack_;
    // Calls stop with a recursion error before the native stack reaches this address (0: no
    // check), whatever the configured depth: deep expressions in deep recursion add up.
    uintptr_t nativeStackFloor_ = 0;
    std::vector<std::pair<const void*, Ref<IInterface>>> hostInstances_;
    const TExprBase* errorExpr_ = nullptr;
    TcwsCallStack errorCallStack_;
    struct THandledException {
        Ref<IInterface> Object;
        std::exception_ptr Raised;
    };
    std::vector<THandledException> exceptionObjects_;
    std::exception_ptr pendingRaise_;
    Ref<IInterface> pendingObject_;
    TScriptObj* firstLive_ = nullptr;
    TScriptObj* lastLive_ = nullptr;
    int64_t liveCount_ = 0;
    std::unique_ptr<TcwsFormatSettings> formatSettings_;
    Ref<IcwsFileSystem> fileSystem_;
};

} // namespace cws
