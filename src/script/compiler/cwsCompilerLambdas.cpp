// Routines written where a value is wanted: anonymous "function"/"procedure" and "lambda". Each is a
// routine of its own one level below the code that writes it, whose value names it.
#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsCompilerState.h"
#include "script/runtime/cwsFuncExprs.h"
#include "script/runtime/cwsFuncPtrExprs.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsDataSymbols.h"
#include "script/util/cwsUnicode.h"
#include "script/util/cwsVariant.h"

namespace cws {

namespace {

// Visits a node before its children and accepts null, both for the root and for empty child slots,
// so visitors get real nodes only.
void walkNodes(const TExprBase* node, const std::function<void(const TExprBase&)>& visit) {
    if (!node) return;
    visit(*node);
    for (size_t i = 0, n = node->ChildCount(); i < n; ++i) walkNodes(node->ChildAt(i), visit);
}

// The inverse of newParam. Both const parameter classes become ppConst, and newParam leaves the
// choice between them to MakeConstParam, which gets the type again.
TParamPassing passingOf(const TParamSymbol& param) {
    if (dynamic_cast<const TVarParamSymbol*>(&param)) return TParamPassing::ppVar;
    if (dynamic_cast<const TLazyParamSymbol*>(&param)) return TParamPassing::ppLazy;
    if (dynamic_cast<const TConstByRefParamSymbol*>(&param) || dynamic_cast<const TConstByValueParamSymbol*>(&param))
        return TParamPassing::ppConst;
    return TParamPassing::ppByValue;
}

Ref<TParamSymbol> newParam(TParamPassing passing, const UnicodeString& name, TTypeSymbol* type) {
    switch (passing) {
    case TParamPassing::ppVar: return makeRef<TVarParamSymbol>(name, type);
    case TParamPassing::ppConst: return MakeConstParam(name, type);
    case TParamPassing::ppLazy: return makeRef<TLazyParamSymbol>(name, type);
    default: return makeRef<TParamSymbol>(name, type);
    }
}

} // namespace

TTypedExpr* TcwsCompiler::compileAnonymousRoutine(TTypeSymbol*) {
    State& s = *s_;
    TScriptPos pos = tok().GetToken()->Pos;
    // The kind must be read before Advance drops the keyword. A keyword other than "function"
    // counts as a procedure.
    TRoutineKind kind = tok().Peek(ttFUNCTION) ? TRoutineKind::rkFunction : TRoutineKind::rkProcedure;
    tok().Advance();
    auto routine = makeRef<TSourceFuncSymbol>(UnicodeString(), kind, int16_t(s.Level + 1));
    routine->SetDeclaredAt(pos);
    // The program keeps a reference because the returned node holds just a raw pointer; without it
    // the symbol would die with the local Ref.
    s.Program->AnonymousTypes.push_back(Ref<TSymbol>(routine.get()));
    if (tok().Take(ttBLEFT) && !tok().Take(ttBRIGHT)) readParameterGroups(*routine);
    readResultType(*routine);
    compileRoutineBody(routine.get(), TRoutineBodyForm::rbAnonymous);
    // Runs after the body is compiled, since it walks the finished code trees. The cast relies on
    // compileRoutineBody having set Body to a TcwsProcedure.
    checkCaptures(*routine, *dynamic_cast<TcwsProcedure*>(routine->Body));
    return s.Program->Arena().New<TFuncRefExpr>(pos, routine.get());
}

// lambda [(params)] [: Type] (=> expression | begin ... end): what is left out comes from the
// routine type expected.
TTypedExpr* TcwsCompiler::compileLambda(TTypeSymbol* expected) {
    State& s = *s_;
    TScriptPos pos = tok().GetToken()->Pos;
    tok().Advance();
    TFuncSymbol* type = routineTypeOf(expected);
    // A wildcard routine type says nothing about parameters or result, so the lambda is compiled
    // as if no type were expected.
    if (type && type->WildcardForRoutines()) type = nullptr;
    auto lambda = makeRef<TSourceFuncSymbol>(UnicodeString(), TRoutineKind::rkLambda, int16_t(s.Level + 1));
    lambda->SetRoutineFlag(rfLambda);
    lambda->SetDeclaredAt(pos);
    s.Program->AnonymousTypes.push_back(Ref<TSymbol>(lambda.get()));
    readLambdaParameters(*lambda, type);
    bool typedResult = false;
    if (tok().Take(ttCOLON)) {
        lambda->AssignResultType(readTypeName());
        typedResult = true;
    } else if (type && type->ResultType() && !dynamic_cast<TAnyTypeSymbol*>(type->ResultType())) {
        lambda->AssignResultType(type->ResultType());
    }
    // A lambda counts as a procedure only when the expected type is known and has no result. With
    // no expected type it stays an ordinary lambda whose result may still be inferred.
    const bool isProcedure = !typedResult && type && !type->ResultType();
    compileRoutineBody(lambda.get(), isProcedure ? TRoutineBodyForm::rbProcedureLambda : TRoutineBodyForm::rbLambda);
    checkCaptures(*lambda, *dynamic_cast<TcwsProcedure*>(lambda->Body));
    return s.Program->Arena().New<TFuncRefExpr>(pos, lambda.get());
}

void TcwsCompiler::readLambdaParameters(TFuncSymbol& lambda, TFuncSymbol* expected) {
    const size_t expectedCount = expected ? expected->ParamCount() : 0;
    // No parentheses at all means all expected parameters are taken over, with their passing and
    // type, so the signature fits. An expected X becomes _implicit_X.
    if (!tok().Take(ttBLEFT)) {
        for (size_t i = 0; i < expectedCount; ++i) {
            const TParamSymbol& param = *expected->Param(i);
            lambda.AppendParam(newParam(passingOf(param), u"_implicit_" + param.Name, param.TypeRef));
        }
        return;
    }
    // Empty parentheses, in contrast, mean no parameters, even if the expected type has some.
    if (tok().Take(ttBRIGHT)) return;
    // Counts across groups, not within one: in "(a, b; c)" c has index 2 and is matched with the
    // third expected parameter.
    size_t index = 0;
    do {
        TParamPassing passing = TParamPassing::ppByValue;
        const bool passingWritten = readParameterPassing(passing);
        const std::vector<std::pair<UnicodeString, TScriptPos>> names = readParameterNames();
        TTypeSymbol* written = tok().Take(ttCOLON) ? readTypeName() : nullptr;
        for (auto& [name, namePos] : names) {
            TTypeSymbol* type = written;
            TParamPassing mode = passing;
            // An omitted type comes from the expected parameter at the same index, and so does the
            // passing unless one was written. With (const x: Integer; var y: String) expected,
            // "(a, b)" gives a const Integer and a var String. A written type takes neither.
            if (!type && index < expectedCount) {
                type = expected->Param(index)->TypeRef;
                if (!passingWritten) mode = passingOf(*expected->Param(index));
            } else if (!type) {
                msgs().ReportError(namePos, u"Colon \":\" expected");
                // Variant lets the parameter be declared in spite of the error, so uses of it in
                // the body don't produce more messages.
                type = s_->Types->TypVariant;
            }
            for (size_t i = 0; i < lambda.ParamCount(); ++i)
                if (sameNames(lambda.Param(i)->Name.view(), name.view()))
                    msgs().ReportErrorFmt(namePos, u"Name \"%s\" already exists", {Variant(name)});
            // A duplicate name is appended too, which keeps the parameter count and the index in
            // step with what was written.
            lambda.AppendParam(newParam(mode, name, type));
            ++index;
        }
    } while (tok().Take(ttSEMI));
    if (!tok().Take(ttBRIGHT)) msgs().ReportAbort(tok().LastPos(), u"\")\" expected");
}

void TcwsCompiler::compileLambdaBody(TFuncSymbol& lambda, TcwsProcedure& procedure, bool isProcedure) {
    // Without an arrow the body is a block up to "end". Its result type is whatever was set
    // before, as nothing is inferred from a block.
    if (!tok().Peek(ttEQ_GTR)) {
        if (!tok().Take(ttBEGIN)) msgs().ReportAbort(tok().LastPos(), u"BEGIN expected");
        procedure.MainCode = compileStatementList(ttEND);
        return;
    }
    TScriptPos arrowPos = tok().GetToken()->Pos;
    tok().Advance();
    TScriptPos valuePos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
    if (isProcedure) {
        msgs().ReportError(arrowPos, u"Unexpected \"=>\" for a lambda statement");
        // The code after the arrow is still compiled as a statement, so the tokens are consumed
        // and parsing resumes behind the lambda.
        procedure.MainCode = compileStatement();
        return;
    }
    TTypedExpr* value = compileExpression(lambda.ResultType());
    if (!value || !value->Typ) msgs().ReportAbort(valuePos, u"Expression expected");
    // With no result type known, the expression decides it. This must precede the assignment,
    // which needs ResultSymbol: "lambda (x: Integer) => x" gets an Integer result and a body that
    // assigns x to it.
    if (!lambda.ResultSymbol) lambda.AssignResultType(value->Typ);
    procedure.MainCode = makeAssignment(valuePos, ttASSIGN, makeVariableNode(valuePos, lambda.ResultSymbol), value);
}

// Without closures a routine written in place reaches no variable of the routines around it and
// calls none of their nested routines.
void TcwsCompiler::checkCaptures(const TFuncSymbol& routine, const TcwsProcedure& procedure) {
    if (s_->Config->CompilerOptions & coAllowClosures) return;
    const int level = routine.FrameLevel();
    auto visit = [&](const TExprBase& node) {
        if (auto* data = dynamic_cast<const TDataExpr*>(&node)) {
            const TDataSymbol* variable = data->VariableSymbol();
            // Level 0 and the routine's own level are allowed; what lies between belongs to an
            // enclosing routine. For a lambda at level 2, a variable at level 1 is reported, those
            // at 0 and 2 are not.
            if (variable && variable->FrameLevel >= 1 && variable->FrameLevel < level)
                msgs().ReportErrorFmt(node.SourcePos(), u"Symbol \"%s\" cannot be captured", {Variant(variable->Name)});
        } else if (auto* call = dynamic_cast<const TFuncExpr*>(&node)) {
            const int callee = call->Routine ? call->Routine->FrameLevel() : 0;
            // Levels up to 1 can be called from anywhere, and deeper levels than the routine's own
            // are nested inside it. At level 2, calling another level 2 routine is reported, while
            // a recursive call is exempt.
            if (callee > 1 && callee <= level && call->Routine != &routine)
                msgs().ReportError(node.SourcePos(), u"Local procedure/function cannot be used as delegate");
        }
    };
    // Initialization code is separate from the main code and can refer to outer variables just as
    // well. Either may be null.
    walkNodes(procedure.InitCode, visit);
    walkNodes(procedure.MainCode, visit);
}

// Gives the routine type that matches a routine's signature, or the routine itself if it already
// is a type. Each other call builds a new symbol, so two results can't be compared by pointer to
// see whether the signatures agree.
TFuncSymbol* TcwsCompiler::routineTypeFor(TFuncSymbol& routine) {
    if (routine.IsType) return &routine;
    TRoutineKind kind = routine.ResultType() ? TRoutineKind::rkFunction : TRoutineKind::rkProcedure;
    auto type = makeRef<TSourceFuncSymbol>(UnicodeString(), kind, kNoFrameLevel);
    type->SetIsType(true);
    // Parameters are duplicated so that the type and the routine don't share symbols.
    for (size_t i = 0; i < routine.ParamCount(); ++i) type->AppendParam(routine.Param(i)->Duplicate());
    type->AssignResultType(routine.ResultType());
    // Keeps the type alive after the local Ref is gone, which makes the raw pointer returned below
    // valid.
    s_->Program->AnonymousTypes.push_back(Ref<TSymbol>(type.get()));
    return type.get();
}

} // namespace cws
