// Run-time errors of scripts: they carry the position of the failing node and the call stack.
#pragma once

#include <vector>

#include "script/base/cwsErrors.h"
#include "script/base/cwsScriptSource.h"
#include "script/util/cwsExceptions.h"
#include "script/util/cwsRefCounted.h"

namespace cws {

class TExprBase;
class TcwsProgram;

// One entry of a run-time call stack: the call and the program or routine in effect when it was made.
struct TcwsCallEntry {
    const TExprBase* Expr = nullptr;
    const TcwsProgram* Prog = nullptr;
};
using TcwsCallStack = std::vector<TcwsCallEntry>;

// The texts messages print for a call stack (innermost first).
TcwsExprLocationArray CallStackLocations(const TcwsCallStack& callStack);

// Where a script failure was raised: the node, the routine (or program) running it and the calls
// that led there, taken once when it is raised.
struct TScriptFailurePlace {
    TScriptPos ScriptPos;
    const TExprBase* ScriptExpr = nullptr;
    const TcwsProgram* ScriptProgram = nullptr;
    TcwsCallStack ScriptCallStack;
};

class EScriptError : public Exception, public TScriptFailurePlace {
public:
    using Exception::Exception;
    std::u16string_view ClassName() const noexcept override { return u"EScriptError"; }

    // The class name of the host exception this error stands for, when it stands for one.
    UnicodeString RawClassName;
};

CWS_EXCEPTION_CLASS(EScriptOutOfBounds, EScriptError);
CWS_EXCEPTION_CLASS(EClassCast, EScriptError);
CWS_EXCEPTION_CLASS(EScriptStopped, EScriptError);
CWS_EXCEPTION_CLASS(EcwsExternalFuncHandler, EScriptError);

// A script exception object that nobody handled; it carries the object itself.
// A script exception object raised (or an assertion, whose object is made when a handler asks).
class EScriptException : public Exception, public TScriptFailurePlace {
public:
    EScriptException(UnicodeString message, Ref<IInterface> exceptObj = nullptr)
        : Exception(std::move(message)), ExceptObj(std::move(exceptObj)) {}
    std::u16string_view ClassName() const noexcept override { return u"EScriptException"; }

    Ref<IInterface> ExceptObj;
};

class EScriptAssertionFailed : public EScriptException {
public:
    using EScriptException::EScriptException;
    std::u16string_view ClassName() const noexcept override { return u"EScriptAssertionFailed"; }
    // The position text the assertion put into its message; the run-time message shows the
    // position separately, so exactly this text is taken out again.
    UnicodeString AddedPositionText;
};

} // namespace cws
