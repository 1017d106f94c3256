/*
 * Runs compiled scripts and collects their output, messages and run times. A main program owns its
 * procedures and hands out executions; an execution holds a reference to its program, registers
 * with it, and has its own stack, result and messages. A run goes through BeginProgram, RunBody
 * and FinishProgram in that order, steered by an atomic state that a stop request can change on
 * the way. RunCode turns exceptions that escape from script code into run-time messages. Break,
 * continue, exit and raise travel as a Status value that some level has to clear or pass on.
 */
#include "script/runtime/cwsProgram.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string>

#include "script/runtime/cwsExprs.h"
#include "script/runtime/cwsGuardian.h"
#include "script/symbols/cwsFuncSymbols.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/util/cwsBlockStream.h"
#include "script/util/cwsMemoryBudget.h"
#include "script/util/cwsNumberText.h"
#include "script/util/cwsXPlatform.h"

namespace cws {

// --- output ---

void TcwsResult::AppendInteger(int64_t value) { AppendText(intToText(value).view()); }

// The stream is borrowed here and handed back in the destructor, so a result holds one for its
// whole life.
TcwsDefaultResult::TcwsDefaultResult() : stream_(AllocateWriteOnlyBlockStream()) {}

TcwsDefaultResult::~TcwsDefaultResult() { ReturnWriteOnlyBlockStream(std::move(stream_)); }

void TcwsDefaultResult::AppendText(std::u16string_view text) { stream_->WriteString(text); }

// Writes the digits from the end of a local buffer, lowest first, without building a string: for
// 305 it puts 5, 0, 3, and the text starts at the 3.
void TcwsDefaultResult::AppendInteger(int64_t value) {
    // INT64_MIN is the longest value with 19 digits and a sign, so 24 units are enough.
    char16_t digits[24];
    char16_t* end = digits + 24;
    char16_t* p = end;
    // Negated as unsigned, because -INT64_MIN does not fit int64_t.
    uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
    // The test comes last so that 0 still writes one digit.
    do {
        *--p = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0) *--p = u'-';
    stream_->WriteString(std::u16string_view(p, size_t(end - p)));
}

void TcwsDefaultResult::AppendLineBreak() { stream_->WriteString(u"\r\n"); }

UnicodeString TcwsDefaultResult::ToText() const { return stream_->ToUnicodeString(); }

// Hands out the output in order, in pieces of at most 32768 code units. A piece is a view into a
// buffer that is used again, so visit must not keep it. Empty output causes no call.
void TcwsDefaultResult::ForEachTextPiece(const std::function<void(std::u16string_view)>& visit) const {
    // Blocks may split a code unit, so the bytes go through a buffer of whole code units.
    constexpr size_t kPieceUnits = 32768;
    std::u16string piece(kPieceUnits + 1, u'\0');
    size_t bytesHeld = 0;
    auto flush = [&](bool last) {
        size_t units = bytesHeld / sizeof(char16_t);
        // Holding back a trailing CR keeps a CRLF within one piece: a full buffer then passes on
        // 32767 units and keeps 2 bytes. The last flush passes the CR too, as nothing follows.
        if (!last && units > 0 && piece[units - 1] == u'\r') --units;  // its LF may come next
        if (units > 0) visit(std::u16string_view(piece.data(), units));
        const size_t kept = bytesHeld - units * sizeof(char16_t);
        auto* bytes = reinterpret_cast<char*>(piece.data());
        // memmove, because source and target lie in the same buffer and could overlap. The kept
        // bytes go to the front, and the next ones are appended after them.
        std::memmove(bytes, bytes + units * sizeof(char16_t), kept);
        bytesHeld = kept;
    };
    stream_->ForEachBlock([&](const char* bytes, size_t count) {
        while (count > 0) {
            // Never 0: a full buffer is flushed at once, and that flush keeps 2 bytes at most. So
            // each round takes at least one byte and the loop ends.
            const size_t room = kPieceUnits * sizeof(char16_t) - bytesHeld;
            const size_t take = count < room ? count : room;
            std::memcpy(reinterpret_cast<char*>(piece.data()) + bytesHeld, bytes, take);
            bytesHeld += take;
            bytes += take;
            count -= take;
            if (bytesHeld == kPieceUnits * sizeof(char16_t)) flush(false);
        }
    });
    flush(true);
}

// --- programs ---

TcwsProgram::TcwsProgram(TcwsMainProgram* root, TcwsProgram* parent) : ParentProgram(parent), RootProgram(root) {
    // A nested program sits one frame level below its parent; NewProcedure derives the number of
    // levels needed from this.
    if (parent) Locals.FrameLevel = uint16_t(parent->Locals.FrameLevel + 1);
}

TcwsProgram::~TcwsProgram() = default;

// parent must not be null, as its RootProgram is read.
TcwsProcedure::TcwsProcedure(TcwsProgram* parent, TFuncSymbol* routine)
    : TcwsProgram(parent->RootProgram, parent), Routine(routine) {}

namespace {

// The body's locals go whatever ends the body; an exception also drops a pending exit.
class TLocalsGuard {
public:
    // If PushCells throws, the destructor does not run, so no cells are popped that were not
    // pushed.
    TLocalsGuard(TcwsExecution& exec, int32_t locals) : exec_(exec), locals_(locals) { exec.Stack().PushCells(locals); }
    TLocalsGuard(const TLocalsGuard&) = delete;
    TLocalsGuard& operator=(const TLocalsGuard&) = delete;
    ~TLocalsGuard() {
        exec_.Stack().PopCells(locals_);
        // After Completed, a raise stays in Status for the caller. Without it an exception is on
        // its way and the status is dropped. An exit ends here in both cases.
        if (exec_.Status == TFlowStatus::esExit || !completed_) exec_.Status = TFlowStatus::esNone;
    }
    void Completed() noexcept { completed_ = true; }

private:
    TcwsExecution& exec_;
    int32_t locals_;
    bool completed_ = false;
};

} // namespace

// Contracts are checked while the locals exist: pre-conditions before the initialisation code,
// post-conditions after the body. An exit ends the body but not the check after it, while a raise
// skips the post-conditions.
void TcwsProcedure::Run(TcwsExecution& exec) {
    // Most small routines have no locals, contracts or initialisation: only the body runs.
    if (Locals.CellsAllocated == 0 && !InitCode && MainCode && PreConditions.empty() && PostConditions.empty()) {
        try {
            MainCode->Perform(exec);
        } catch (...) {
            // Does what TLocalsGuard does for the status on the longer path.
            exec.Status = TFlowStatus::esNone;
            throw;
        }
        if (exec.Status == TFlowStatus::esExit) exec.Status = TFlowStatus::esNone;
        return;
    }
    TLocalsGuard locals(exec, Locals.CellsAllocated);
    if (!PreConditions.empty()) CheckContract(exec, PreConditions, u"Pre-condition failed in %s%s, %s", QualifiedRoutineName());
    if (InitCode) InitCode->Perform(exec);
    if (MainCode) MainCode->Perform(exec);
    // Cleared before the post-conditions are evaluated, so that they do not run with an exit
    // pending.
    if (exec.Status == TFlowStatus::esExit) exec.Status = TFlowStatus::esNone;
    // A raise travelling up leaves the body as it is: the call decides how it goes on.
    if (exec.Status == TFlowStatus::esRaise) {
        locals.Completed();
        return;
    }
    if (!PostConditions.empty()) CheckContract(exec, PostConditions, u"Post-condition failed in %s%s, %s", QualifiedRoutineName());
    locals.Completed();
}

TcwsProcedure::~TcwsProcedure() = default;

UnicodeString TcwsProcedure::QualifiedRoutineName() const { return Routine ? Routine->FullName() : UnicodeString(); }

TcwsMainProgram::TcwsMainProgram() : TcwsProgram(this, nullptr) {}

TcwsMainProgram::~TcwsMainProgram() {
    // Executions hold the program; none can be left when it goes.
    assert(executions_.empty());
    // Routine symbols refer to their bodies, so the tables that hold them go before the bodies.
    RootTable = nullptr;
    Units.Clear();
    // The procedures are still alive here and let go of their tables first; procedures_ frees them
    // after this body.
    for (auto& procedure : procedures_) procedure->Table = nullptr;
}

// The program owns the new procedure; the returned pointer and routine->Body merely refer to it.
// routine may be null.
TcwsProcedure* TcwsMainProgram::NewProcedure(TcwsProgram* parent, TFuncSymbol* routine) {
    procedures_.push_back(std::make_unique<TcwsProcedure>(parent, routine));
    TcwsProcedure* procedure = procedures_.back().get();
    if (routine) routine->Body = procedure;
    // Levels are counted from 0, so a procedure at level 2 needs 3 of them.
    if (procedure->Locals.FrameLevel + 1 > StackLimits.LevelCount) StackLimits.LevelCount = procedure->Locals.FrameLevel + 1;
    return procedure;
}

Ref<IcwsProgramExecution> TcwsMainProgram::NewExecution() {
    if (compileMessages_.HasErrors())
        throw EScriptException(UnicodeString(u"Script compiled with errors. Cannot execute"));
    return Ref<IcwsProgramExecution>(new TcwsProgramExecution(*this));
}

// RunCode reports script errors as messages instead of throwing them, so the caller has to look at
// the returned execution to learn how the run went.
Ref<IcwsProgramExecution> TcwsMainProgram::RunNewExecution(int64_t timeoutMs) {
    Ref<IcwsProgramExecution> execution = NewExecution();
    execution->RunToEnd(timeoutMs);
    return execution;
}

// Several executions may finish at the same time, so the counters are guarded by the lock of the
// execution list.
void TcwsMainProgram::AddRunStatistics(int64_t milliseconds) {
    std::lock_guard<std::mutex> lock(executionsLock_);
    ++runCount_;
    runMilliseconds_ += milliseconds;
}

// Reading also resets, so a call returns the runs since the previous one. Both steps happen under
// one lock, so no run is lost or counted twice in between.
std::pair<int64_t, int64_t> TcwsMainProgram::RunStatistics() {
    std::lock_guard<std::mutex> lock(executionsLock_);
    auto result = std::make_pair(runCount_, runMilliseconds_);
    runCount_ = runMilliseconds_ = 0;
    return result;
}

// The list holds plain pointers and keeps no execution alive; an execution takes itself out in its
// destructor.
void TcwsMainProgram::registerExecution(TcwsProgramExecution* execution) {
    std::lock_guard<std::mutex> lock(executionsLock_);
    executions_.push_back(execution);
}

void TcwsMainProgram::unregisterExecution(TcwsProgramExecution* execution) {
    std::lock_guard<std::mutex> lock(executionsLock_);
    executions_.erase(std::remove(executions_.begin(), executions_.end(), execution), executions_.end());
}

// --- executions ---

TcwsProgramExecution::TcwsProgramExecution(TcwsMainProgram& program)
    : TcwsExecution(program.StackLimits, &program), program_(&program), output_(std::make_unique<TcwsDefaultResult>()) {
    SetProgramState(program.CompileMessages().HasErrors() ? TProgramState::psCompiledWithErrors
                                                          : TProgramState::psReadyToRun);
    // Comes last, when the state is already set, because the program can reach the execution from
    // here on.
    program.registerExecution(this);
}

TcwsProgramExecution::~TcwsProgramExecution() {
    // A run in progress holds a reference to its execution, so only a stopped one can get here.
    assert(ProgramState() != TProgramState::psRunning);
    // A run that was stopped but not finished still has its final code and live objects to deal
    // with. Exceptions are swallowed, since one that leaves a destructor ends the process.
    if (ProgramState() == TProgramState::psStopRequested) {
        try {
            FinishProgram();
        } catch (...) {
        }
    }
    stack_.Release();
    program_->unregisterExecution(this);
}

void TcwsProgramExecution::RunToEnd(int64_t timeoutMs) {
    // Keeps the execution from being deleted in the middle of its own run when the last outside
    // reference goes.
    Ref<IcwsProgramExecution> keepAlive(this);
    if (BeginProgram() && ProgramState() == TProgramState::psRunning) RunBody(timeoutMs);
    // Read again, because a stop may have come in meanwhile. A run that failed while starting is
    // finished here too, which puts the state back to psReadyToRun.
    TProgramState state = ProgramState();
    if (state == TProgramState::psRunning || state == TProgramState::psStopRequested) FinishProgram();
}

// Returns true when RunBody may follow. False means that the run was refused, or that it started
// and then failed; the reason is in the messages.
bool TcwsProgramExecution::BeginProgram() {
    switch (ProgramState()) {
    case TProgramState::psReadyToRun: break;
    case TProgramState::psCompiledWithErrors:
        runMessages_.ReportRuntimeError(NullPos, u"Script compiled with errors. Cannot execute");
        return false;
    case TProgramState::psRunning:
    case TProgramState::psStopRequested:
        runMessages_.ReportRuntimeError(NullPos, u"Script is already running");
        return false;
    default:
        runMessages_.ReportRuntimeError(NullPos, u"ProgramState \"psReadyToRun\" expected");
        return false;
    }
    // FinishProgram computes the run time from startTick_ and SleepMillis, so both are set anew
    // for each run.
    startTick_ = GetSystemMilliseconds();
    SleepMillis = 0;
    timedOut_.store(false, std::memory_order_relaxed);
    SetProgramState(TProgramState::psRunning);
    try {
        runMessages_.Reset();
        ClearErrorExpr();
        resetCallStack();
        SetActiveProgram(program_.get());
        stack_.Reset();
        // The globals get their cells on a freshly reset stack, before the global frame is entered
        // and before the initialisation code can use them.
        stack_.PushCells(program_->Locals.CellsAllocated);
        stack_.EnterGlobalFrame();
        output_ = std::make_unique<TcwsDefaultResult>();
        Status = TFlowStatus::esNone;
        // RunCode reports errors itself, so a failing initialisation normally shows up in the
        // HasErrors test below rather than in this catch.
        if (program_->InitCode) RunCode(program_->InitCode);
    } catch (const Exception& e) {
        // A run that could not begin still says why: the pane must not look as if it ran.
        SetProgramState(TProgramState::psStopRequested);
        runMessages_.ReportRuntimeError(NullPos, e.Message());
        ClearErrorExpr();
        return false;
    }
    if (runMessages_.HasErrors()) return false;
    if (program_->MainCode && program_->MainCode->IsStatementList()) {
        try {
            // Step is called outside RunCode, so its exceptions have to be turned into a message
            // here.
            Step(*program_->MainCode);
        } catch (...) {
            reportEscaped();
            ClearErrorExpr();
            return false;
        }
    }
    return true;
}

void TcwsProgramExecution::RunBody(int64_t timeoutMs) {
    if (ProgramState() != TProgramState::psRunning) {
        runMessages_.ReportRuntimeError(NullPos, u"Program state psRunning expected");
        return;
    }
    timedOut_.store(false, std::memory_order_relaxed);
    // A timeoutMs of 0 selects the program's own limit. If the result is 0 or less, the run is not
    // registered with the guardian and has no time limit.
    int64_t limit = timeoutMs ? timeoutMs : program_->TimeoutMilliseconds();
    if (limit > 0) GuardianRegister(this, limit);
    try {
        // Tops up the stack when the program needs more global cells than it holds: with 3 present
        // and 5 allocated, 2 are pushed.
        if (stack_.TopIndex() < program_->Locals.CellsAllocated) stack_.PushCells(program_->Locals.CellsAllocated - stack_.TopIndex());
        if (program_->MainCode) RunCode(program_->MainCode);
    } catch (...) {
        // The guardian was given a pointer to this execution, so it is unregistered on both ways
        // out.
        if (limit > 0) GuardianUnregister(this);
        throw;
    }
    if (limit > 0) GuardianUnregister(this);
}

void TcwsProgramExecution::reportRuntimeError(const TScriptPos& pos, const UnicodeString& text,
                                              const TcwsCallStack& callStack) {
    runMessages_.ReportRuntimeError(pos, text, CallStackLocations(callStack));
}

// Turns the exception being handled into one run-time message.
void TcwsProgramExecution::reportEscaped() {
    // Has to be called from a catch block, since the bare throw below rethrows the current
    // exception to sort it by type. Handlers are tried in order, so a derived type must stand
    // before its base. A type that is not listed goes on to the caller.
    const TExprBase* errorExpr = ErrorExpr();
    TScriptPos errorPos = errorExpr ? errorExpr->SourcePos() : NullPos;
    try {
        throw;
    } catch (const EScriptAssertionFailed& e) {
        UnicodeString text = e.Message();
        // Cuts out the last occurrence of the position text, because the position is reported
        // separately: "abc at p" with the added " at p" becomes "abc".
        if (!e.AddedPositionText.isEmpty()) {
            size_t at = text.view().rfind(e.AddedPositionText.view());
            if (at != std::u16string_view::npos)
                text = text.substr(0, at) + text.view().substr(at + e.AddedPositionText.length());
        }
        reportRuntimeError(e.ScriptPos, text, e.ScriptCallStack);
    } catch (const EScriptException& e) {
        reportRuntimeError(e.ScriptPos, e.Message(), e.ScriptCallStack);
    } catch (const EScriptError& e) {
        reportRuntimeError(e.ScriptPos, e.Message(), e.ScriptCallStack);
    } catch (const EScriptStackException& e) {
        // The script exceptions above bring their own position and call stack; from here on both
        // come from the error recorded in the execution.
        reportRuntimeError(errorPos, e.Message(), ErrorCallStack());
    } catch (const Exception& e) {
        UnicodeString text = e.Message();
        UnicodeString routine = errorExpr ? errorExpr->RoutineTitle() : UnicodeString();
        if (!routine.isEmpty()) text = text + u" in " + routine;
        reportRuntimeError(errorPos, text, ErrorCallStack());
    } catch (const EMemoryLimitExceeded& e) {
        // Shifting by 20 turns bytes into MB: 67108864 gives 64.
        reportRuntimeError(errorPos, u"Memory limit exceeded (" + intToText(e.LimitBytes >> 20) + u" MB)", ErrorCallStack());
    } catch (const std::bad_alloc&) {
        reportRuntimeError(errorPos, u"Out of memory", ErrorCallStack());
    }
}

// Runs a top-level piece of code: initialisation, main or final. No loop or call above it can take
// a pending status, so a leftover break or continue becomes an error message, while an exit simply
// ends the code.
void TcwsProgramExecution::RunCode(TExprBase* statement) {
    try {
        Status = TFlowStatus::esNone;
        statement->Perform(*this);
        // Has to come before Status is reset below, or a raise still pending there would be lost.
        ThrowIfRaising();
        if (Status == TFlowStatus::esBreak)
            runMessages_.ReportRuntimeError(NullPos, u"break without for/while/repeat or case");
        else if (Status == TFlowStatus::esContinue)
            runMessages_.ReportRuntimeError(NullPos, u"continue without for/while/repeat or case");
        Status = TFlowStatus::esNone;
    } catch (...) {
        Status = TFlowStatus::esNone;
        reportEscaped();
        // The error is spent: the next one must be placed by its own nodes.
        ClearErrorExpr();
    }
}

// Ends a running or stopped run and makes the execution ready to start again. Script errors and
// other Exceptions from the clean-up become messages, so the state change and the statistics still
// follow.
void TcwsProgramExecution::FinishProgram() {
    TProgramState state = ProgramState();
    if (state != TProgramState::psRunning && state != TProgramState::psStopRequested)
        throw Exception(u8s("Program was not started!"));
    // Runs first, while the globals and their frame still exist, and also after a stop request.
    if (program_->FinalCode) RunCode(program_->FinalCode);
    try {
        SetProgramState(TProgramState::psEnding);
        stack_.LeaveGlobalFrame();
        stack_.PopCells(stack_.TopIndex());
        DestroyLiveObjects();
    } catch (const EScriptError& e) {
        reportRuntimeError(e.ScriptPos, e.Message(), e.ScriptCallStack);
    } catch (const Exception& e) {
        runMessages_.ReportRuntimeError(NullPos, e.Message());
    }
    SetProgramState(TProgramState::psReadyToRun);
    // Time spent asleep does not count: 1000 ms elapsed with 300 ms of sleep adds 700.
    program_->AddRunStatistics(GetSystemMilliseconds() - startTick_ - SleepMillis);
}

void TcwsProgramExecution::RequestStop() {
    TProgramState running = TProgramState::psRunning;
    // One atomic step that takes effect just from psRunning, so a late request cannot overwrite
    // psEnding or psReadyToRun.
    state_.compare_exchange_strong(running, TProgramState::psStopRequested);
}

void TcwsProgramExecution::RequestStopForTimeout() {
    // Set before the state changes, so that code which sees the stop can tell a timeout from an
    // ordinary request. BeginProgram and RunBody clear it again.
    timedOut_.store(true, std::memory_order_relaxed);
    RequestStop();
}

} // namespace cws
