// try ... except ... on E: T do ... else ... end, try ... finally ... end, raise and raise;.
#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsCompilerState.h"
#include "script/runtime/cwsExceptionExprs.h"
#include "script/runtime/cwsFlowExprs.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsDataSymbols.h"

namespace cws {

namespace {

// Whether `type` is a class that descends from the root exception class.
bool isExceptionClass(TTypeSymbol* type, const TClassSymbol* root) {
    auto* cls = dynamic_cast<TClassSymbol*>(type ? type->ResolvedType() : nullptr);
    // The walk starts with the class itself, so the root exception class counts as an exception
    // class too. A null or non-class type enters with a null cls and yields false.
    for (; cls; cls = cls->Parent())
        if (cls == root) return true;
    return false;
}

} // namespace

// A try with both parts nests: try A except B finally C end becomes TFinallyExpr(TExceptExpr(A,
// B), C), so the finally part also covers the handlers. The steps communicate through
// s.LastEndToken, which must be read before the next statement list is compiled, since that list
// sets it anew.
TExprBase* TcwsCompiler::compileTry() {
    State& s = *s_;
    tok().Advance();
    TExprBase* result = compileStatementList(ttEXCEPT, ttFINALLY);
    if (s.LastEndToken == ttEXCEPT) {
        result = compileExceptPart(result);
        if (s.LastEndToken != ttFINALLY) return result;
    }
    s.FinallyLevels.push_back(1);
    TExprBase* finallyPart = compileStatementList(ttEND);
    s.FinallyLevels.pop_back();
    return s.Program->Arena().New<TFinallyExpr>(result, finallyPart);
}

// The handlers after "except", up to and including "finally" or "end" (s.LastEndToken says which).
TExprBase* TcwsCompiler::compileExceptPart(TExprBase* protectedPart) {
    State& s = *s_;
    // The old value is kept because a try statement may stand inside another handler; putting back
    // plain false would make a bare raise after the inner try fail in the outer handler. The flag
    // goes up after the protected part was compiled, so that part does not count as a handler of
    // this try.
    const bool wasInHandler = s.InExceptHandler;
    s.InExceptHandler = true;
    auto* node = s.Program->Arena().New<TExceptExpr>(protectedPart, nullptr);
    if (!tok().Peek(ttON)) {
        node->Handler = compileStatementList(ttFINALLY, ttEND);
        s.InExceptHandler = wasInHandler;
        return node;
    }
    while (tok().Peek(ttON)) {
        node->DoExprs.push_back(compileExceptionHandler());
        if (tok().Peek(ttEND) || tok().Peek(ttELSE)) break;
        if (!tok().Take(ttSEMI)) msgs().ReportError(tok().LastPos(), u"\";\" expected");
    }
    if (tok().Take(ttELSE)) {
        node->ElseExpr = compileStatementList(ttFINALLY, ttEND);
    } else {
        // With on clauses and no else, no statement list has read the closing word, so it is
        // recorded in s.LastEndToken and skipped by hand. Without this compileTry could not tell
        // finally from end.
        TTokenRecord* end = tok().GetToken();
        if (!end || (end->TokenType != ttFINALLY && end->TokenType != ttEND))
            msgs().ReportAbort(end ? end->Pos : tok().LastPos(), u"END expected");
        s.LastEndToken = end->TokenType;
        tok().Advance();
    }
    s.InExceptHandler = wasInHandler;
    return node;
}

// on Name: ClassType do Statement, the name a variable of its own scope.
TExceptDoExpr* TcwsCompiler::compileExceptionHandler() {
    State& s = *s_;
    TScriptPos pos = tok().GetToken()->Pos;
    tok().Advance();
    if (!tok().PeekIdentifier()) msgs().ReportAbort(tok().LastPos(), u"Name expected");
    UnicodeString name = tok().GetToken()->Str;
    TScriptPos namePos = tok().GetToken()->Pos;
    tok().Advance();
    if (!tok().Take(ttCOLON)) msgs().ReportAbort(tok().LastPos(), u"Colon \":\" expected");
    TScriptPos typePos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
    TTypeSymbol* type = readTypeName();
    auto* cls = dynamic_cast<TClassSymbol*>(type ? type->ResolvedType() : nullptr);
    // After the error the root exception class stands in, so the variable below has a type and the
    // handler's statement is still compiled.
    if (!cls) {
        msgs().ReportError(typePos, u"Class reference expected");
        cls = s.Program->ExceptionClass;
    }
    if (!tok().Take(ttDO)) msgs().ReportAbort(tok().LastPos(), u"DO expected");
    auto table = makeRef<TSymbolTable>(s.Table, &s.CurrentProgram->Locals);
    s.Program->ScopeTables.push_back(table);
    enterScope(table.get());
    auto variable = makeRef<TScriptDataSymbol>(name, cls);
    s.Table->Adopt(variable.get());
    addDefaultInitialization(variable.get());
    auto* clause = s.Program->Arena().New<TExceptDoExpr>(pos, makeVariableNode(namePos, variable.get()), cls);
    clause->Statement = compileStatement();
    leaveScope();
    return clause;
}

TExprBase* TcwsCompiler::compileRaise() {
    State& s = *s_;
    TScriptPos pos = tok().GetToken()->Pos;
    tok().Advance();
    // One of these tokens right after raise means that no object was given. Outside a handler the
    // bare form falls through to compileExpression, which needs an operand and aborts.
    static const TTokenTypes reraiseEnds{ttEXCEPT, ttFINALLY, ttEND, ttELSE, ttUNTIL, ttSEMI};
    if (s.InExceptHandler && (!tok().MoreTokens() || tok().PeekAny(reraiseEnds) != ttNone))
        return s.Program->Arena().New<TReraiseExpr>(pos);
    TScriptPos valuePos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
    TTypedExpr* exception = compileExpression(nullptr);
    if (!exception) msgs().ReportAbort(valuePos, u"Expression expected");
    if (!isExceptionClass(exception->Typ, s.Program->ExceptionClass))
        msgs().ReportError(valuePos, u"Exception object expected");
    return s.Program->Arena().New<TRaiseExpr>(pos, exception);
}

} // namespace cws
