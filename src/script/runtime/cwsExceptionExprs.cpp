#include "script/runtime/cwsExceptionExprs.h"

#include "script/runtime/cwsDataExprs.h"
#include "script/runtime/cwsExecution.h"
#include "script/runtime/cwsObjectOpExprs.h"
#include "script/runtime/cwsProgram.h"
#include "script/runtime/cwsScriptObjects.h"
#include "script/runtime/cwsStack.h"
#include "script/symbols/cwsClassSymbols.h"

namespace cws {

namespace {

TScriptObjInstance* instanceOf(IInterface* value) { return value ? value->ScriptObject() : nullptr; }

// A new object of an exception class, as its Create would make it.
Ref<IInterface> newExceptionObject(TcwsExecution& exec, TClassSymbol* cls, const UnicodeString& message,
                                   TcwsCallStack callStack) {
    if (!cls) return nullptr;
    auto* object = new TScriptObjInstance(cls, &exec);
    Ref<IInterface> held(static_cast<IScriptObj*>(object));
    object->SetFieldText(u"FMessage", message);
    object->AdoptExternalObject(std::make_unique<TExceptionContext>(std::move(callStack)));
    return held;
}

// The failing node in its routine first, then the calls that led there.
TcwsCallStack callsFrom(const TExprBase* failing, const TcwsProgram* program, const TcwsCallStack& calls) {
    TcwsCallStack result;
    result.reserve(calls.size() + 1);
    if (failing) result.push_back({failing, program});
    result.insert(result.end(), calls.begin(), calls.end());
    return result;
}

Ref<IInterface> newCorvid(TcwsExecution& exec, const UnicodeString& className, const UnicodeString& message,
                          TcwsCallStack callStack) {
    const TcwsMainProgram* program = exec.RootProgram();
    Ref<IInterface> object = newExceptionObject(exec, program ? program->CorvidClass : nullptr, message, std::move(callStack));
    if (object) instanceOf(object.get())->SetFieldText(u"FExceptionClass", className);
    return object;
}

// "message in Routine [line: l, column: c]": the routine the main program called, and the place.
UnicodeString placedMessage(const Exception& error, const TScriptFailurePlace& place) {
    UnicodeString text = error.Message();
    if (!place.ScriptCallStack.empty() && place.ScriptCallStack.back().Expr)
        text = text + u" in " + place.ScriptCallStack.back().Expr->RoutineTitle();
    if (place.ScriptPos.IsSet()) text += place.ScriptPos.InfoText();
    return text;
}

// The script object a handler sees for `raised` (nil for a recursion overflow): a script
// exception's own object; an assertion's EAssertionFailed, made now; an ECorvid for any other
// failure, named after it, whose message says where it happened and whose calls are its own.
Ref<IInterface> objectFor(TcwsExecution& exec, const Exception& raised, const TcwsExecution::TErrorRecord& record) {
    if (auto* e = dynamic_cast<const EScriptException*>(&raised)) {
        if (e->ExceptObj) return e->ExceptObj;
        const TcwsMainProgram* program = exec.RootProgram();
        return newExceptionObject(exec, program ? program->AssertionClass : nullptr, e->Message(), e->ScriptCallStack);
    }
    if (auto* e = dynamic_cast<const EScriptError*>(&raised)) {
        UnicodeString name = e->RawClassName.isEmpty() ? UnicodeString(e->ClassName()) : e->RawClassName;
        return newCorvid(exec, name, placedMessage(*e, *e), callsFrom(e->ScriptExpr, e->ScriptProgram, e->ScriptCallStack));
    }
    if (dynamic_cast<const EScriptStackOverflow*>(&raised)) return nullptr;
    return newCorvid(exec, UnicodeString(raised.ClassName()), raised.Message(), callsFrom(record.Expr, nullptr, record.CallStack));
}

// Pops the handled exception whatever ends the handler.
class THandledExceptionPopper {
public:
    explicit THandledExceptionPopper(TcwsExecution& exec) : exec_(exec) {}
    THandledExceptionPopper(const THandledExceptionPopper&) = delete;
    THandledExceptionPopper& operator=(const THandledExceptionPopper&) = delete;
    ~THandledExceptionPopper() { exec_.PopHandledException(); }

private:
    TcwsExecution& exec_;
};

// What a failure left above the statement that takes it (cells of calls it left) goes.
void dropCellsAbove(TcwsExecution& exec, int32_t top) {
    TExecutionStack& stack = exec.Stack();
    if (stack.TopIndex() > top) stack.PopCells(stack.TopIndex() - top);
    exec.Status = TFlowStatus::esNone;
}

void runStatement(TcwsExecution& exec, TExprBase* statement) {
    exec.Step(*statement);
    statement->Perform(exec);
}

} // namespace

// What a protected part raised: an exception caught (Failure points into Raised), or a raise that
// came as the flow status with its object; nothing when Raised is empty.
struct TRaisedOutcome {
    std::exception_ptr Raised;
    const Exception* Failure = nullptr;
    Ref<IInterface> Object;
};

namespace {

// Runs a protected part; a stop request and exceptions that are not the script's go on. What a
// raise left above the statement goes.
TRaisedOutcome runProtected(TcwsExecution& exec, TExprBase* statement) {
    const int32_t top = exec.Stack().TopIndex();
    TRaisedOutcome outcome;
    try {
        runStatement(exec, statement);
        if (exec.Status != TFlowStatus::esRaise) return outcome;
        outcome.Raised = exec.TakePendingRaise(outcome.Object);
    } catch (const EScriptStopped&) {
        throw;
    } catch (const Exception& e) {
        // The exception object lives as long as `Raised` holds it.
        outcome.Raised = std::current_exception();
        outcome.Failure = &e;
    }
    dropCellsAbove(exec, top);
    return outcome;
}

// The raised exception becomes the one being handled: its object (made now for a caught failure)
// is pushed, and the failing-node record is taken, to be put back if the exception goes on.
TcwsExecution::TErrorRecord takeHandled(TcwsExecution& exec, TRaisedOutcome& outcome) {
    TcwsExecution::TErrorRecord record = exec.TakeErrorRecord();
    if (outcome.Failure) outcome.Object = objectFor(exec, *outcome.Failure, record);
    exec.PushHandledException(outcome.Object, outcome.Raised);
    return record;
}

} // namespace

// ---- the exception classes' methods

Variant ExceptionCreateMethod(TcwsExecution& exec, const TExprBase&, IScriptObj* self, Variant* args, size_t count) {
    TScriptObjInstance* object = instanceOf(self);
    if (!object) return {};
    object->SetFieldText(u"FMessage", count > 0 ? args[0].toText() : UnicodeString());
    object->AdoptExternalObject(std::make_unique<TExceptionContext>(exec.CallStackList()));
    return {};
}

Variant CorvidCreateMethod(TcwsExecution& exec, const TExprBase& call, IScriptObj* self, Variant* args, size_t count) {
    ExceptionCreateMethod(exec, call, self, count > 1 ? args + 1 : args, count > 1 ? 1 : 0);
    if (TScriptObjInstance* object = instanceOf(self))
        object->SetFieldText(u"FExceptionClass", count > 0 ? args[0].toText() : UnicodeString());
    return {};
}

Variant ExceptionStackTraceMethod(TcwsExecution&, const TExprBase&, IScriptObj* self, Variant*, size_t) {
    auto* context = self ? dynamic_cast<TExceptionContext*>(self->ExternalObject()) : nullptr;
    if (!context) return Variant(UnicodeString());
    UnicodeString text;
    for (const TcwsExprLocation& location : CallStackLocations(context->CallStack)) {
        if (!text.isEmpty()) text += u"\r\n";
        text += location.LocationText;
    }
    return Variant(std::move(text));
}

// ---- try ... except

void TExceptDoExpr::Perform(TcwsExecution& exec) { Statement->Perform(exec); }

TExprBase* TExceptExpr::ChildAt(size_t i) const {
    if (i < 2) return TExceptionExpr::ChildAt(i);
    if (i - 2 < DoExprs.size()) return DoExprs[i - 2];
    return i - 2 == DoExprs.size() ? ElseExpr : nullptr;
}

void TExceptExpr::Perform(TcwsExecution& exec) {
    TRaisedOutcome outcome = runProtected(exec, Protected);
    if (!outcome.Raised) {
        exec.ClearErrorExpr();
        return;
    }
    handle(exec, outcome);
}

void TExceptExpr::handle(TcwsExecution& exec, TRaisedOutcome& outcome) {
    const std::exception_ptr& raised = outcome.Raised;
    TcwsExecution::TErrorRecord record = takeHandled(exec, outcome);
    bool handled;
    {
        THandledExceptionPopper popper(exec);
        try {
            handled = runHandlers(exec, outcome.Object.get());
        } catch (...) {
            // raise; lets the handled exception go on; anything else replaces it.
            if (std::current_exception() == raised) exec.RestoreErrorRecord(std::move(record));
            throw;
        }
    }
    if (exec.Status == TFlowStatus::esRaise) {
        if (exec.PendingRaiseIs(raised)) exec.RestoreErrorRecord(std::move(record));
        return;
    }
    if (!handled) {
        exec.RestoreErrorRecord(std::move(record));
        exec.RaiseAsStatus(raised, std::move(outcome.Object));
        return;
    }
    exec.ClearErrorExpr();
}

bool TExceptExpr::runHandlers(TcwsExecution& exec, IInterface* object) {
    if (DoExprs.empty()) {
        runStatement(exec, Handler);
        return true;
    }
    TScriptObjInstance* instance = instanceOf(object);
    if (!instance) return false;
    TClassSymbol* cls = instance->ObjectClass();
    for (TExceptDoExpr* clause : DoExprs) {
        if (!ClassIsOrInherits(cls, clause->ExceptionClass)) continue;
        clause->Variable->StoreObject(exec, instance);
        runStatement(exec, clause);
        clause->Variable->StoreObject(exec, nullptr);
        return true;
    }
    if (!ElseExpr) return false;
    runStatement(exec, ElseExpr);
    return true;
}

// ---- try ... finally

void TFinallyExpr::Perform(TcwsExecution& exec) {
    const int32_t top = exec.Stack().TopIndex();
    TRaisedOutcome outcome;
    try {
        outcome = runProtected(exec, Protected);
    } catch (const EScriptStopped&) {
        throw;
    } catch (...) {
        // Not a failure of the script (memory, the thread's end): the finally part runs, outside
        // any exception block, and the exception goes on.
        dropCellsAbove(exec, top);
        runStatement(exec, Handler);
        exec.Status = TFlowStatus::esNone;
        throw;
    }
    if (outcome.Raised) {
        finishRaised(exec, outcome);
        return;
    }
    // An exit, break or continue of the protected part takes effect after the finally part.
    const TFlowStatus pending = exec.Status;
    exec.Status = TFlowStatus::esNone;
    runStatement(exec, Handler);
    if (exec.Status != TFlowStatus::esRaise) exec.Status = pending;
}

// The finally part with the exception as the one being handled; then the exception goes on,
// unless the finally part raised one of its own.
void TFinallyExpr::finishRaised(TcwsExecution& exec, TRaisedOutcome& outcome) {
    TcwsExecution::TErrorRecord record = takeHandled(exec, outcome);
    {
        THandledExceptionPopper popper(exec);
        runStatement(exec, Handler);
    }
    if (exec.Status == TFlowStatus::esRaise) return;
    exec.Status = TFlowStatus::esNone;
    exec.RestoreErrorRecord(std::move(record));
    if (outcome.Failure) std::rethrow_exception(outcome.Raised);
    exec.RaiseAsStatus(outcome.Raised, std::move(outcome.Object));
}

// ---- raise

void TRaiseExpr::Perform(TcwsExecution& exec) {
    Ref<IInterface> value = ExceptionExpr->ComputeIntf(exec);
    TScriptObjInstance* object = instanceOf(value.get());
    RequireObject(exec, object);
    UnicodeString message = object->FieldText(u"FMessage");
    if (object->ObjectClass() && object->ObjectClass()->Name.view() == u"ECorvid")
        message = message.isEmpty() ? UnicodeString(u"User defined exception")
                                    : u"User defined exception: " + message;
    EScriptException raised(std::move(message), value);
    PlaceFailure(raised, exec);
    exec.RecordErrorExpr(this);
    // It travels up as the flow status: statements end, and the first value that waits on it, or
    // the handler, takes it.
    exec.RaiseAsStatus(std::make_exception_ptr(std::move(raised)), std::move(value));
}

void TReraiseExpr::Perform(TcwsExecution& exec) {
    std::exception_ptr raised = exec.CurrentRaisedException();
    if (!raised) FailWith(exec, UnicodeString(u"No exception to raise again"));
    exec.RaiseAsStatus(std::move(raised), Ref<IInterface>(exec.CurrentException()));
}

} // namespace cws
