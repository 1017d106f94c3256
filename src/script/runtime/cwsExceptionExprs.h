// try ... except, try ... finally, raise and the bare raise; and the script objects a handler sees
// for what was raised. An exception is a C++ exception all the way; a try statement costs nothing
// until one is raised, and its handler runs outside the C++ catch block.
#pragma once

#include <exception>
#include <vector>

#include "script/runtime/cwsExprs.h"
#include "script/runtime/cwsScriptErrors.h"
#include "script/runtime/cwsScriptObjInterface.h"

namespace cws {

class TClassSymbol;
class TDataExpr;
struct TRaisedOutcome;

// The calls an exception object was made in (innermost first); its StackTrace reads them.
class TExceptionContext final : public THostObject {
public:
    explicit TExceptionContext(TcwsCallStack callStack) : CallStack(std::move(callStack)) {}
    TcwsCallStack CallStack;
};

// Bodies of the exception classes' built-in methods.
Variant ExceptionCreateMethod(TcwsExecution& exec, const TExprBase& call, IScriptObj* self, Variant* args, size_t count);
Variant CorvidCreateMethod(TcwsExecution& exec, const TExprBase& call, IScriptObj* self, Variant* args, size_t count);
Variant ExceptionStackTraceMethod(TcwsExecution& exec, const TExprBase& call, IScriptObj* self, Variant* args, size_t count);

// A protected statement and what runs when it fails (except) or in every case (finally).
class TExceptionExpr : public TNoResultExpr {
public:
    TExceptionExpr(TExprBase* protectedPart, TExprBase* handler)
        : TNoResultExpr(protectedPart->SourcePos()), Protected(protectedPart), Handler(handler) {}
    TExprBase* ChildAt(size_t i) const override {
        if (i == 0) return Protected;
        return i == 1 ? Handler : nullptr;
    }
    size_t ChildCount() const override { return 2; }

    TExprBase* Protected;
    TExprBase* Handler;
};

// on E: TClass do Statement: the clause's variable receives the object while the statement runs.
class TExceptDoExpr final : public TNoResultExpr {
public:
    TExceptDoExpr(const TScriptPos& pos, TDataExpr* variable, TClassSymbol* exceptionClass)
        : TNoResultExpr(pos), Variable(variable), ExceptionClass(exceptionClass) {}
    void Perform(TcwsExecution& exec) override;
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Statement : nullptr; }
    size_t ChildCount() const override { return 1; }
    std::u16string_view ClassName() const noexcept override { return u"TExceptDoExpr"; }

    TDataExpr* Variable;
    TClassSymbol* ExceptionClass;
    TExprBase* Statement = nullptr;
};

class TExceptExpr final : public TExceptionExpr {
public:
    using TExceptionExpr::TExceptionExpr;
    void Perform(TcwsExecution& exec) override;
    TExprBase* ChildAt(size_t i) const override;
    size_t ChildCount() const override { return 3 + DoExprs.size(); }
    std::u16string_view ClassName() const noexcept override { return u"TExceptExpr"; }

    std::vector<TExceptDoExpr*> DoExprs;
    TExprBase* ElseExpr = nullptr;

private:
    void handle(TcwsExecution& exec, TRaisedOutcome& outcome);
    // Whether the exception counts as handled.
    bool runHandlers(TcwsExecution& exec, IInterface* object);
};

class TFinallyExpr final : public TExceptionExpr {
public:
    using TExceptionExpr::TExceptionExpr;
    void Perform(TcwsExecution& exec) override;
    std::u16string_view ClassName() const noexcept override { return u"TFinallyExpr"; }

private:
    void finishRaised(TcwsExecution& exec, TRaisedOutcome& outcome);
};

// Raises travel up as the flow status (TFlowStatus::esRaise) until a handler or a value takes them.
class TRaiseBaseExpr : public TNoResultExpr {
public:
    using TNoResultExpr::TNoResultExpr;
    TLoopExitable ExitKind() const override { return TLoopExitable::leExit; }
};

class TRaiseExpr final : public TRaiseBaseExpr {
public:
    TRaiseExpr(const TScriptPos& pos, TTypedExpr* exception) : TRaiseBaseExpr(pos), ExceptionExpr(exception) {}
    void Perform(TcwsExecution& exec) override;
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? ExceptionExpr : nullptr; }
    size_t ChildCount() const override { return 1; }
    std::u16string_view ClassName() const noexcept override { return u"TRaiseExpr"; }

    TTypedExpr* ExceptionExpr;
};

// raise; inside a handler: the exception being handled leaves again, unchanged.
class TReraiseExpr final : public TRaiseBaseExpr {
public:
    using TRaiseBaseExpr::TRaiseBaseExpr;
    void Perform(TcwsExecution& exec) override;
    std::u16string_view ClassName() const noexcept override { return u"TReraiseExpr"; }
};

} // namespace cws
