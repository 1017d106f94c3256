// Compiled programs and their executions: a program never changes while it runs; each run is one
// execution holding the stack, call stack, run state, run-time messages and printed output.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "script/base/cwsErrors.h"
#include "script/base/cwsScriptSource.h"
#include "script/runtime/cwsExecution.h"
#include "script/runtime/cwsNodeArena.h"
#include "script/symbols/cwsFuncSymbols.h"
#include "script/symbols/cwsSymbols.h"
#include "script/symbols/cwsUnitSymbols.h"
#include "script/util/cwsRefCounted.h"

namespace cws {

class TClassSymbol;
class TExprBase;
class TFuncSymbol;
class TWriteOnlyBlockStream;
class TcwsMainProgram;
class TcwsProgramExecution;
class TSymbol;
class TSymbolTable;

// Collects what the macro prints.
class TcwsResult {
public:
    virtual ~TcwsResult() = default;
    virtual void AppendText(std::u16string_view text) = 0;
    virtual void AppendInteger(int64_t value);
    virtual void AppendLineBreak() { AppendText(u"\r\n"); }
    virtual UnicodeString ToText() const = 0;
    // The text in pieces, none ending between CR and LF; a large output need not be copied whole.
    virtual void ForEachTextPiece(const std::function<void(std::u16string_view)>& visit) const {
        const UnicodeString text = ToText();
        if (!text.isEmpty()) visit(text.view());
    }
};

class TcwsDefaultResult final : public TcwsResult {
public:
    TcwsDefaultResult();
    ~TcwsDefaultResult() override;
    void AppendText(std::u16string_view text) override;
    void AppendInteger(int64_t value) override;
    void AppendLineBreak() override;
    UnicodeString ToText() const override;
    void ForEachTextPiece(const std::function<void(std::u16string_view)>& visit) const override;

private:
    std::unique_ptr<TWriteOnlyBlockStream> stream_;
};

class TcwsProgram {
public:
    TcwsProgram(TcwsMainProgram* root, TcwsProgram* parent);
    virtual ~TcwsProgram();
    TcwsProgram(const TcwsProgram&) = delete;
    TcwsProgram& operator=(const TcwsProgram&) = delete;

    // Empty for the main program; a routine's body answers the routine's qualified name.
    virtual UnicodeString QualifiedRoutineName() const { return {}; }

    TExprBase* MainCode = nullptr;
    TExprBase* InitCode = nullptr;
    TCellAllocator Locals;
    TcwsProgram* ParentProgram;
    TcwsMainProgram* RootProgram;
};

class TTypedExpr;

// One require or ensure clause: a condition and the text shown when it fails.
struct TContractClause {
    TScriptPos Pos;
    TTypedExpr* Test;     // arena node
    TTypedExpr* Message;  // arena node
};

// Raises the first failing clause's text made from the format, the routine's name, the clause's
// position and its message.
void CheckContract(TcwsExecution& exec, const std::vector<TContractClause>& clauses, const char16_t* format,
                   const UnicodeString& routineName);

// The body of one script routine.
// The body of one script routine. It is the routine's executable; the program owns it, so the
// reference count of the interface has nothing to do.
class TcwsProcedure final : public TcwsProgram, public IExecutable {
public:
    TcwsProcedure(TcwsProgram* parent, TFuncSymbol* routine);
    ~TcwsProcedure() override;
    UnicodeString QualifiedRoutineName() const override;
    void PrepareSymbol(TFuncSymbol&, TcwsCompileMessageList&) override {}

    // Runs the body in the frame the call has entered: locals above the frame base, cleared again
    // afterwards; an exit ends here.
    void Run(TcwsExecution& exec);

    TFuncSymbol* Routine;
    std::vector<TContractClause> PreConditions;
    std::vector<TContractClause> PostConditions;
    // The scope of the body's locals; nested routines are declared in it, so it lives as long as
    // the code that calls them.
    Ref<TSymbolTable> Table;
};

class IcwsProgramExecution;

// The dialogs ShowMessage and InputBox show: the window's modal boxes; without one a program
// prints the message (and the prompt) and takes the default answer.
class IcwsDialogs {
public:
    virtual ~IcwsDialogs() = default;
    virtual void ShowMessage(const UnicodeString& text) = 0;
    virtual UnicodeString InputBox(const UnicodeString& caption, const UnicodeString& prompt, const UnicodeString& answer) = 0;
};

class IcwsProgram : public virtual IInterface {
public:
    virtual TcwsCompileMessageList& CompileMessages() = 0;
    virtual int64_t TimeoutMilliseconds() const = 0;
    virtual void SetTimeoutMilliseconds(int64_t ms) = 0;
    virtual Ref<IcwsProgramExecution> NewExecution() = 0;
    virtual Ref<IcwsProgramExecution> RunNewExecution(int64_t timeoutMs = 0) = 0;
    virtual TcwsMainProgram& ProgramInstance() = 0;
};

class TcwsMainProgram final : public TcwsProgram, public RefCounted, public IcwsProgram {
public:
    TcwsMainProgram();
    ~TcwsMainProgram() override;

    void _AddRef() noexcept override { Retain(); }
    void _Release() noexcept override { Release(); }

    TcwsCompileMessageList& CompileMessages() override { return compileMessages_; }
    int64_t TimeoutMilliseconds() const override { return timeoutMs_; }
    void SetTimeoutMilliseconds(int64_t ms) override { timeoutMs_ = ms; }
    Ref<IcwsProgramExecution> NewExecution() override;
    Ref<IcwsProgramExecution> RunNewExecution(int64_t timeoutMs = 0) override;
    TcwsMainProgram& ProgramInstance() override { return *this; }

    // Nodes live as long as the program.
    TNodeArena& Arena() noexcept { return arena_; }
    TcwsProcedure* NewProcedure(TcwsProgram* parent, TFuncSymbol* routine);

    TStackLimits StackLimits;
    // From the configuration; not owned, outlives the program's runs. Nil: printed instead.
    IcwsDialogs* Dialogs = nullptr;
    TExprBase* FinalCode = nullptr;
    // The texts compiled: positions in messages and nodes point into them.
    TScriptSourceList Sources;
    // The program's root scope and what it stands on (kept alive with the program).
    Ref<TSymbolTable> RootTable;
    // The conditional symbols defined for the program (the configuration's and the engine's own).
    std::vector<UnicodeString> Conditionals;
    Ref<RefCounted> SystemSymbols;
    // Types the compiler made for values rather than declarations (the type of an array literal).
    std::vector<Ref<TSymbol>> AnonymousTypes;
    // The system's exception classes, which the run makes objects of for failures a handler takes.
    TClassSymbol* ExceptionClass = nullptr;
    TClassSymbol* CorvidClass = nullptr;
    TClassSymbol* AssertionClass = nullptr;
    // Scopes of blocks and loops: nodes keep the variables declared there.
    std::vector<Ref<TSymbolTable>> ScopeTables;
    // Every unit the program uses or is, in the order they were met.
    TUnitMainSymbols Units;
    // Runs finished and their total time, taken by RunStatistics.
    void AddRunStatistics(int64_t milliseconds);
    std::pair<int64_t, int64_t> RunStatistics();

private:
    friend class TcwsProgramExecution;
    void registerExecution(TcwsProgramExecution* execution);
    void unregisterExecution(TcwsProgramExecution* execution);

    TNodeArena arena_;
    TcwsCompileMessageList compileMessages_;
    int64_t timeoutMs_ = 0;
    std::vector<std::unique_ptr<TcwsProcedure>> procedures_;
    std::mutex executionsLock_;
    std::vector<TcwsProgramExecution*> executions_;
    int64_t runCount_ = 0;
    int64_t runMilliseconds_ = 0;
};

class IcwsProgramExecution : public virtual IInterface {
public:
    virtual TcwsRuntimeMessageList& RunMessages() = 0;
    virtual TcwsResult& Output() = 0;
    virtual TProgramState State() const = 0;
    virtual bool TimedOut() const = 0;
    virtual void RunToEnd(int64_t timeoutMs = 0) = 0;
    virtual bool BeginProgram() = 0;
    virtual void RunBody(int64_t timeoutMs = 0) = 0;
    virtual void FinishProgram() = 0;
    virtual void RequestStop() = 0;
    virtual void RequestStopForTimeout() = 0;
    virtual TcwsProgramExecution& ExecutionInstance() = 0;
};

class TcwsProgramExecution final : public TcwsExecution, public RefCounted, public IcwsProgramExecution {
public:
    explicit TcwsProgramExecution(TcwsMainProgram& program);
    ~TcwsProgramExecution() override;

    void _AddRef() noexcept override { Retain(); }
    void _Release() noexcept override { Release(); }

    TcwsRuntimeMessageList& RunMessages() override { return runMessages_; }
    void ReportPlainRuntimeError(const UnicodeString& message) override { runMessages_.ReportRuntimeError(NullPos, message); }
    TcwsResult& Output() override { return *output_; }
    TProgramState State() const override { return ProgramState(); }
    bool TimedOut() const override { return timedOut_.load(std::memory_order_relaxed); }
    void RunToEnd(int64_t timeoutMs = 0) override;
    bool BeginProgram() override;
    void RunBody(int64_t timeoutMs = 0) override;
    void FinishProgram() override;
    void RequestStop() override;
    void RequestStopForTimeout() override;
    TcwsProgramExecution& ExecutionInstance() override { return *this; }

    TcwsMainProgram& Program() const noexcept { return *program_; }
    // What Param, ParamStr and ParamCount answer: given by the host before the run.
    std::vector<Variant> Parameters;
    TcwsResult* OutputResult() noexcept override { return output_.get(); }
    // Runs a statement; whatever escapes it becomes one run-time error message.
    void RunCode(TExprBase* statement);

private:
    void reportRuntimeError(const TScriptPos& pos, const UnicodeString& text, const TcwsCallStack& callStack);
    void reportEscaped();

    Ref<TcwsMainProgram> program_;
    TcwsRuntimeMessageList runMessages_;
    std::unique_ptr<TcwsResult> output_;
    std::atomic<bool> timedOut_{false};
    int64_t startTick_ = 0;
    int64_t SleepMillis = 0;
};

} // namespace cws
