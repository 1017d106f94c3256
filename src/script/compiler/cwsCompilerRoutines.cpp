#include "cwsAssignExprs.h"
#include "cwsBaseTypes.h"
#include "cwsCompiler.h"
#include "cwsCompilerState.h"
#include "cwsDataContext.h"
#include "cwsFlowExprs.h"
#include "cwsFuncExprs.h"
#include "cwsSymbolTable.h"
#include "cwsUnicode.h"
#include "cwsVariant.h"

namespace cws {

// procedure Name(params); function Name(params): Type; with an optional forward declaration and
// a body of local declarations and begin ... end.
void TcwsCompiler::compileRoutineDeclaration(TTokenType kindToken) {
    State& s = *s_;
    TRoutineKind kind = kindToken == ttFUNCTION ? TRoutineKind::rkFunction : TRoutineKind::rkProcedure;
    if (!tok().PeekIdentifier()) msgs().ReportAbort(tok().LastPos(), u"Name expected");
    UnicodeString name = tok().GetToken()->Str;
    TScriptPos namePos = tok().GetToken()->Pos;
    tok().Advance();

    // A body for a routine declared forward in this scope completes it.
    auto* existing = dynamic_cast<TSourceFuncSymbol*>(s.Table->LookupOwn(name.view()));
    bool completesForward = existing && existing->AwaitsDefinition();
    if (existing && !completesForward)
        msgs().ReportErrorFmt(namePos, u"Name \"%s\" already exists", {Variant(name)});

    int16_t level = int16_t(s.Level + 1);
    auto routine = makeRef<TSourceFuncSymbol>(name, kind, level);
    routine->SetDeclaredAt(namePos);
    if (tok().Take(ttBLEFT)) {
        if (!tok().Take(ttBRIGHT)) {
            do {
                TParamPassing passing = TParamPassing::ppByValue;
                if (tok().Take(ttVAR)) passing = TParamPassing::ppVar;
                else if (tok().Take(ttCONST)) passing = TParamPassing::ppConst;
                else if (tok().Take(ttLAZY)) passing = TParamPassing::ppLazy;
                std::vector<std::pair<UnicodeString, TScriptPos>> names;
                do {
                    if (!tok().PeekIdentifier()) msgs().ReportAbort(tok().LastPos(), u"Name expected");
                    names.emplace_back(tok().GetToken()->Str, tok().GetToken()->Pos);
                    tok().Advance();
                } while (tok().Take(ttCOMMA));
                if (!tok().Take(ttCOLON)) msgs().ReportAbort(tok().LastPos(), u"Colon \":\" expected");
                TTypeSymbol* type = readTypeName();
                Ref<IDataContext> defaultValue;
                if (tok().Take(ttEQ)) {
                    TScriptPos defaultPos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
                    TTypedExpr* value = simplifyTyped(convertChecked(defaultPos, type, compileExpression(type), u"Incompatible types: Cannot assign \"%s\" to \"%s\""));
                    auto* constant = dynamic_cast<TConstExpr*>(value);
                    if (!constant) msgs().ReportAbort(defaultPos, u"Constant expression expected");
                    defaultValue = constant->LocateData(s.Context->CompileTimeExecution());
                }
                for (auto& [paramName, paramPos] : names) {
                    Ref<TParamSymbol> param;
                    if (passing == TParamPassing::ppVar) param = makeRef<TVarParamSymbol>(paramName, type);
                    else if (passing == TParamPassing::ppConst) param = MakeConstParam(paramName, type);
                    else if (passing == TParamPassing::ppLazy) param = makeRef<TLazyParamSymbol>(paramName, type);
                    else if (defaultValue) param = makeRef<TParamSymbolWithDefaultValue>(paramName, type, defaultValue.get());
                    else param = makeRef<TParamSymbol>(paramName, type);
                    routine->AppendParam(param);
                }
            } while (tok().Take(ttSEMI));
            if (!tok().Take(ttBRIGHT)) msgs().ReportAbort(tok().LastPos(), u"\")\" expected");
        }
    }
    if (kind == TRoutineKind::rkFunction) {
        if (!tok().Take(ttCOLON)) msgs().ReportAbort(tok().LastPos(), u"Colon \":\" expected");
        routine->AssignResultType(readTypeName());
    }
    if (!tok().Take(ttSEMI)) msgs().ReportWarning(tok().LastPos(), u"\";\" expected");
    bool isForward = false;
    if (tok().PeekIdentifier() && sameNames(tok().GetToken()->Str.view(), u"forward")) {
        tok().Advance();
        isForward = true;
        if (!tok().Take(ttSEMI)) msgs().ReportError(tok().LastPos(), u"\";\" expected");
    }
    TSourceFuncSymbol* target = routine.get();
    if (completesForward) {
        if (!existing->SameSignatureAs(*routine))
            msgs().ReportErrorFmt(namePos, u"Declaration of \"%s\" differs from previous declaration", {Variant(name)});
        existing->ClearForwardPosition();
        target = existing;
    } else {
        s.Table->Adopt(routine.get());
        if (isForward) routine->SetForwardPosition(namePos);
    }
    if (isForward) return;
    compileRoutineBody(target);
}

void TcwsCompiler::compileRoutineBody(TSourceFuncSymbol* routine) {
    State& s = *s_;
    TcwsProcedure* procedure = s.Program->NewProcedure(s.CurrentProgram, routine);
    procedure->InitCode = s.Program->Arena().New<TBlockInitExpr>(NullPos);
    routine->ParamList->AttachParent(s.Table);
    auto locals = makeRef<TSymbolTable>(routine->ParamList.get(), &procedure->Locals);
    procedure->Table = locals;

    TcwsProgram* outerProgram = s.CurrentProgram;
    TSourceFuncSymbol* outerRoutine = s.CurrentRoutine;
    int outerLevel = s.Level;
    auto savedLoops = std::move(s.Loops);
    auto savedExits = std::move(s.LoopExits);
    s.Loops.clear();
    s.LoopExits.clear();
    s.CurrentProgram = procedure;
    s.CurrentRoutine = routine;
    s.Level = routine->FrameLevel();
    enterScope(locals.get());
    try {
        while (tok().Peek(ttVAR) || tok().Peek(ttCONST) || tok().Peek(ttPROCEDURE) || tok().Peek(ttFUNCTION)) {
            if (tok().Peek(ttPROCEDURE) || tok().Peek(ttFUNCTION)) {
                TTokenType kindToken = tok().GetToken()->TokenType;
                tok().Advance();
                compileRoutineDeclaration(kindToken);
                continue;
            }
            bool isConst = tok().Peek(ttCONST);
            tok().Advance();
            do {
                if (isConst) {
                    compileConstDeclaration();
                } else if (TExprBase* init = compileVarDeclaration()) {
                    static_cast<TBlockExprBase*>(procedure->InitCode)->AddStatement(init);
                    if (!tok().Take(ttSEMI)) msgs().ReportError(tok().LastPos(), u"\";\" expected");
                } else if (!tok().Take(ttSEMI)) {
                    msgs().ReportError(tok().LastPos(), u"\";\" expected");
                }
            } while (tok().PeekIdentifier() && !tok().Peek(ttBEGIN));
        }
        if (!tok().Take(ttBEGIN)) msgs().ReportAbort(tok().LastPos(), u"BEGIN expected");
        procedure->MainCode = compileStatementList(ttEND);
        locals->VerifyEntries(msgs());
        if (!tok().Take(ttSEMI)) msgs().ReportError(tok().LastPos(), u"\";\" expected");
    } catch (...) {
        leaveScope();
        s.CurrentProgram = outerProgram;
        s.CurrentRoutine = outerRoutine;
        s.Level = outerLevel;
        throw;
    }
    leaveScope();
    s.CurrentProgram = outerProgram;
    s.CurrentRoutine = outerRoutine;
    s.Level = outerLevel;
    s.Loops = std::move(savedLoops);
    s.LoopExits = std::move(savedExits);
    routine->SetImplementedAt(routine->DeclaredAt());
}

TTypeSymbol* TcwsCompiler::readTypeName() {
    TScriptPos pos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
    if (!tok().PeekIdentifier()) msgs().ReportAbort(pos, u"Type expected");
    UnicodeString name = tok().GetToken()->Str;
    tok().Advance();
    TTypeSymbol* type = s_->Table->LookupType(name.view(), TcwsVisibility::cvMagic);
    if (!type) msgs().ReportAbortFmt(pos, u"Unknown name \"%s\"", {Variant(name)});
    return type;
}

// A call of a script routine: arguments checked as for built-ins, then the push list is built.
TTypedExpr* TcwsCompiler::compileScriptCall(TFuncSymbol* routine, const TScriptPos& pos) {
    auto* node = s_->Program->Arena().New<TFuncExpr>(pos, routine);
    readArguments(routine, pos, node->Args);
    node->PrepareCall();
    return node;
}

} // namespace cws
