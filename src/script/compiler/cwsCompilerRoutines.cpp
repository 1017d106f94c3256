/*
 * Compiles routine headers, parameter lists, bodies and the type names they use.
 * compileRoutineDeclaration reads a header, lets declareRoutine choose between the new symbol and
 * an earlier forward one, and passes the chosen symbol to compileRoutineBody, which builds the
 * scope and compiles the block. Nested routines come back in through compileRoutineBlock, so the
 * current program, routine, level and statement context in State are swapped for each body and put
 * back afterwards. Errors mostly let parsing go on with a usable symbol, while aborts leave by
 * exception.
 */
#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsCompilerState.h"
#include "script/runtime/cwsAssignExprs.h"
#include "script/runtime/cwsDataContext.h"
#include "script/runtime/cwsFlowExprs.h"
#include "script/runtime/cwsFuncExprs.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsCompositeSymbols.h"
#include "script/symbols/cwsGenericSymbols.h"
#include "script/symbols/cwsMethodSymbols.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/symbols/cwsTypeSymbols.h"
#include "script/util/cwsUnicode.h"
#include "script/util/cwsVariant.h"

#include <algorithm>

namespace cws {

// procedure Name(params); function Name(params): Type; with an optional forward declaration and
// a body of local declarations and begin ... end.
void TcwsCompiler::compileRoutineDeclaration(TTokenType kindToken, bool isClassMethod) {
    State& s = *s_;
    TRoutineKind kind = kindToken == ttFUNCTION ? TRoutineKind::rkFunction
                        : kindToken == ttMETHOD ? TRoutineKind::rkMethod
                                                 : TRoutineKind::rkProcedure;
    if (!tok().PeekIdentifier()) msgs().ReportAbort(tok().LastPos(), u"Name expected");
    UnicodeString name = tok().GetToken()->Str;
    TScriptPos namePos = tok().GetToken()->Pos;
    tok().Advance();
    if (tok().Peek(ttLESS) || tok().Peek(ttDOT)) {
        // A generic owner is looked for first, for both "<" and ".". If the name is no generic,
        // the "." case is tried again below with an ordinary composite type as owner.
        if (auto* generic = dynamic_cast<TGenericSymbol*>(s.Table->LookupScoped(name.view(), TcwsVisibility::cvMagic))) {
            compileGenericMethodImplementation(*generic, kindToken, isClassMethod);
            return;
        }
    }
    if (tok().Peek(ttDOT)) {
        if (auto* owner = dynamic_cast<TCompositeTypeSymbol*>(s.Table->LookupScoped(name.view(), TcwsVisibility::cvMagic))) {
            tok().Advance();
            compileMethodImplementation(*owner, kindToken, isClassMethod);
            return;
        }
    }
    // Reaching this point means no owning type was found, and constructors, destructors and class
    // methods cannot exist without one. A plain procedure or function goes on as a free routine.
    if (kindToken == ttCONSTRUCTOR || kindToken == ttDESTRUCTOR || isClassMethod) msgs().ReportAbort(namePos, u"Class name expected");
    if (isReservedName(name.view()) && !sameNames(name.view(), u"Default")) msgs().ReportErrorFmt(namePos, u"Name \"%s\" is reserved", {Variant(name)});

    // A routine lives one level deeper than the code that declares it: at level 0 it gets 1, and a
    // routine nested in that one gets 2. declareRoutine compares these levels and
    // compileRoutineBody makes them current.
    int16_t level = int16_t(s.Level + 1);
    auto routine = makeRef<TSourceFuncSymbol>(name, kind, level);
    routine->SetDeclaredAt(namePos);
    if (tok().Take(ttBLEFT) && !tok().Take(ttBRIGHT)) readParameterGroups(*routine);
    readResultType(*routine);
    if (!tok().Take(ttSEMI)) msgs().ReportWarning(tok().LastPos(), u"\";\" expected");
    bool isForward = false;
    bool isOverload = false;
    readRoutineDirectives(*routine, isForward, isOverload);
    // In a unit's interface every routine is declared ahead of its body in the implementation.
    const bool inInterface = s.Section == TCompilerSection::secInterface;
    // The answer may be the earlier forward symbol instead of the one just built, so the body has
    // to go to target; routine would then be a symbol that no scope knows.
    TSourceFuncSymbol* target = declareRoutine(routine.get(), namePos, isForward || inInterface, isOverload);
    if (inInterface) {
        // A body written in the interface is reported but still compiled, which moves the parser
        // past it instead of leaving its begin to be misread as a declaration.
        if (!tok().Peek(ttBEGIN)) return;
        msgs().ReportError(tok().GetToken()->Pos, u"Unexpected implementation in interface section");
    } else if (isForward) {
        return;
    }
    compileRoutineBody(target);
}

// ": Type" after the parameters: required for a function, refused for a procedure.
void TcwsCompiler::readResultType(TFuncSymbol& routine) {
    bool isFunction = routine.Kind == TRoutineKind::rkFunction;
    if (tok().Peek(ttCOLON)) {
        // The unwanted type is still read below, only to consume its tokens; it is assigned to
        // functions alone.
        if (!isFunction) msgs().ReportError(tok().GetToken()->Pos, u"No result type expected");
        tok().Advance();
        TTypeSymbol* resultType = readTypeName();
        if (isFunction) routine.AssignResultType(resultType);
    } else if (isFunction) {
        msgs().ReportError(tok().LastPos(), u"Function type expected");
        // Variant stands in for the missing type, so later code finds a result type on the
        // function even after the error.
        routine.AssignResultType(s_->Types->TypVariant);
    }
}

// var, const or lazy before a parameter group; false when none is written.
bool TcwsCompiler::readParameterPassing(TParamPassing& passing) {
    // When no keyword is found, passing keeps the value it came with, so the caller sets its
    // default beforehand.
    if (tok().Take(ttVAR)) passing = TParamPassing::ppVar;
    else if (tok().Take(ttCONST)) passing = TParamPassing::ppConst;
    else if (tok().Take(ttLAZY)) passing = TParamPassing::ppLazy;
    else return false;
    return true;
}

std::vector<std::pair<UnicodeString, TScriptPos>> TcwsCompiler::readParameterNames() {
    // Holds at least one name on return, since a missing name aborts, also after a trailing comma.
    // Each name keeps its own position so that a duplicate can be reported where it stands.
    std::vector<std::pair<UnicodeString, TScriptPos>> names;
    do {
        if (!tok().PeekIdentifier()) msgs().ReportAbort(tok().LastPos(), u"Name expected");
        names.emplace_back(tok().GetToken()->Str, tok().GetToken()->Pos);
        tok().Advance();
    } while (tok().Take(ttCOMMA));
    return names;
}

// Parameter groups up to ")": [var|const|lazy] names ":" type ["=" default].
void TcwsCompiler::readParameterGroups(TFuncSymbol& routine) {
    State& s = *s_;
    // Lives across groups: once one parameter has a default, later groups need one too. "a:
    // Integer = 1; b: Integer" is reported at b's group, because a call leaving out a could not
    // supply b.
    bool hadDefault = false;
    do {
        TParamPassing passing = TParamPassing::ppByValue;
        readParameterPassing(passing);
        const std::vector<std::pair<UnicodeString, TScriptPos>> names = readParameterNames();
        if (!tok().Take(ttCOLON)) msgs().ReportAbort(tok().LastPos(), u"Colon \":\" expected");
        bool strict = false;
        if (tok().Peek(ttTYPE)) {
            TScriptPos strictPos = tok().GetToken()->Pos;
            tok().Advance();
            // Indexed by the numeric value of TParamPassing, so the order here must follow that
            // enum. The empty first entry belongs to by-value passing, which takes the other
            // branch.
            static const char16_t* const words[] = {u"", u"const", u"var", u"lazy"};
            if (passing == TParamPassing::ppByValue) strict = true;
            else msgs().ReportErrorFmt(strictPos, u"Strict parameter typecheck is not support for \"%s\" parameters",
                                       {Variant(words[int(passing)])});
        }
        TScriptPos typePos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
        TTypeSymbol* type = nullptr;
        {
            // The flag is set by the guard's own initializer and cleared when the block is left,
            // also when readTypeName leaves by an exception. Otherwise type names read later would
            // still be treated as parameter types.
            struct TFlagGuard {
                bool& Flag;
                ~TFlagGuard() { Flag = false; }
            } guard{s.ReadingParameterType = true};
            type = readTypeName();
        }
        if (dynamic_cast<TOpenArraySymbol*>(type) && passing != TParamPassing::ppConst)
            msgs().ReportError(typePos, u"open array parameter must be const");
        if (passing == TParamPassing::ppLazy && routineTypeOf(type))
            msgs().ReportError(typePos, u"Lazy parameter cannot be a function pointer");
        Ref<IDataContext> defaultValue;
        if (tok().Peek(ttEQ)) {
            TScriptPos equalsPos = tok().GetToken()->Pos;
            tok().Advance();
            // A default on a const, var or lazy parameter is an error, yet its expression is still
            // parsed so that the following ";" or ")" is found. The value is then dropped, as only
            // by-value parameters store it.
            if (passing == TParamPassing::ppConst) msgs().ReportError(equalsPos, u"const parameter cannot have a default value");
            else if (passing == TParamPassing::ppVar) msgs().ReportError(equalsPos, u"var parameter cannot have a default value");
            else if (passing == TParamPassing::ppLazy) msgs().ReportError(equalsPos, u"lazy parameter cannot have a default value");
            TScriptPos defaultPos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
            // The expression is converted to the parameter's type before it is simplified, so what
            // must come out as a constant is the converted value. An expression that folds is
            // accepted; one that stays a computation aborts below.
            TTypedExpr* value = simplifyTyped(convertChecked(defaultPos, type, compileExpression(type), u"Incompatible types: \"%s\" and \"%s\""));
            auto* constant = dynamic_cast<TConstExpr*>(value);
            if (!constant) msgs().ReportAbort(defaultPos, u"Constant expression expected");
            if (passing == TParamPassing::ppByValue) defaultValue = constant->LocateData(s.Context->CompileTimeExecution());
            hadDefault = true;
        } else if (hadDefault) {
            msgs().ReportError(tok().LastPos(), u"Default value required");
        }
        for (auto& [paramName, paramPos] : names) {
            // Compares with parameters already appended, including those from the same group, so
            // "a, a: Integer" is reported at the second a. The duplicate is appended all the same,
            // which keeps the parameter count as written.
            for (size_t i = 0; i < routine.ParamCount(); ++i)
                if (sameNames(routine.Param(i)->Name.view(), paramName.view()))
                    msgs().ReportErrorFmt(paramPos, u"Name \"%s\" already exists", {Variant(paramName)});
            // Each name in a group gets its own symbol, while the type, the strict flag and the
            // default data are common to the group. The strict flag can only be set for by-value
            // parameters, so the other kinds do not carry it.
            Ref<TParamSymbol> param;
            if (passing == TParamPassing::ppVar) param = makeRef<TVarParamSymbol>(paramName, type);
            else if (passing == TParamPassing::ppConst) param = MakeConstParam(paramName, type);
            else if (passing == TParamPassing::ppLazy) param = makeRef<TLazyParamSymbol>(paramName, type);
            else if (defaultValue) param = makeRef<TParamSymbolWithDefaultValue>(paramName, type, defaultValue.get(), strict ? kParamFlagStrict : 0);
            else param = makeRef<TParamSymbol>(paramName, type, strict ? kParamFlagStrict : 0);
            routine.AppendParam(param);
        }
    } while (tok().Take(ttSEMI));
    if (!tok().Take(ttBRIGHT)) msgs().ReportAbort(tok().LastPos(), u"\")\" expected");
}

// The directives after a header, each closed by ";": forward, overload, deprecated, inline and
// the calling conventions.
void TcwsCompiler::readRoutineDirectives(TFuncSymbol& routine, bool& isForward, bool& isOverload) {
    // Directives may come in any order. The loop ends at the first token that is none of them,
    // leaving it unread for the caller; readCallingConvention is tried last because its answer
    // also serves as the end test.
    for (;;) {
        if (tok().Peek(ttFORWARD)) {
            if (s_->Section == TCompilerSection::secInterface)
                msgs().ReportHint(tok().GetToken()->Pos, u"\"forward\" is implicit here");
            tok().Advance();
            isForward = true;
        } else if (tok().Take(ttOVERLOAD)) {
            isOverload = true;
        } else if (tok().Take(ttINLINE)) {
            routine.SetRoutineFlag(rfInline, true);
        } else if (auto* method = dynamic_cast<TMethodSymbol*>(&routine); method && tok().Peek(ttSTATIC)) {
            // The token is consumed only after the check, so the error points at "static" itself.
            // For a routine that is no method the word is not taken as a directive, and the loop
            // ends there.
            if (!method->IsClassMethod()) msgs().ReportError(tok().GetToken()->Pos, u"Only non-virtual class methods can be marked as static");
            else method->MarkStatic();
            tok().Advance();
        } else if (tok().Take(ttDEPRECATED)) {
            // A bare "deprecated" is stored with the note "!"; a string literal right after the
            // word replaces it.
            UnicodeString note(u"!");
            if (tok().Peek(ttStrVal)) {
                note = tok().GetToken()->Str;
                tok().Advance();
            }
            routine.MarkDeprecated(note);
        } else if (!readCallingConvention()) {
            return;
        }
        if (!tok().Take(ttSEMI)) msgs().ReportError(tok().LastPos(), u"\";\" expected");
    }
}

// Enters a new header into the current scope, or completes the forward declaration it
// implements; answers the symbol that gets the body.
TSourceFuncSymbol* TcwsCompiler::declareRoutine(TSourceFuncSymbol* routine, const TScriptPos& namePos, bool isForward, bool isOverload) {
    State& s = *s_;
    const UnicodeString& name = routine->Name;
    std::vector<TSourceFuncSymbol*> sameName;
    bool otherSymbol = false;
    // Sorts what the current scope already holds under this name: source routines of the same
    // level are possible forwards or overloads, anything else is a clash. Answering false keeps
    // the walk going, since all of them must be seen.
    s.Table->EachLocalNamed(name.view(), [&](TSymbol* symbol) {
        if (auto* other = dynamic_cast<TSourceFuncSymbol*>(symbol); other && other->FrameLevel() == routine->FrameLevel())
            sameName.push_back(other);
        else
            otherSymbol = true;
        return false;
    });
    bool anyOverloaded = std::any_of(sameName.begin(), sameName.end(), [](TSourceFuncSymbol* f) { return f->IsOverloaded(); });

    // A header completes the forward declaration it repeats; without overloads the single waiting
    // one is completed and every difference is reported against it.
    TSourceFuncSymbol* completed = nullptr;
    // An exact signature is looked for first, which is what picks the right forward among several
    // overloads.
    for (TSourceFuncSymbol* other : sameName)
        if (other->AwaitsDefinition() && other->SameSignatureAs(*routine)) completed = other;
    // With one waiting routine and no overloads in play, a differing header can only be meant for
    // that one. Forward "P(a: Integer)" followed by "P(a: String)" is thus reported as a parameter
    // difference and not as a second P.
    if (!completed && !isOverload && !anyOverloaded && sameName.size() == 1 && sameName[0]->AwaitsDefinition())
        completed = sameName[0];
    if (completed) {
        checkMatchingParameters(*completed, *routine, namePos);
        // The forward declaration counts as fulfilled here even if differences were reported. The
        // new header's symbol is not entered in the table; the earlier one, which callers may
        // already refer to, gets the body.
        completed->ClearForwardPosition();
        return completed;
    }

    if (otherSymbol || (!sameName.empty() && !isOverload && !anyOverloaded)) {
        msgs().ReportErrorFmt(namePos, u"Name \"%s\" already exists", {Variant(name)});
    } else if (sameName.empty() && s.Section != TCompilerSection::secImplementation &&
               s.Table->LookupScoped(name.view(), TcwsVisibility::cvMagic)) {
        // Only a hint: the name is free in this scope but hides something visible from an outer
        // one. Implementation sections are exempt.
        msgs().ReportHintFmt(namePos, u"Name \"%s\" could be ambiguous in its scope context", {Variant(name)});
    } else if (!sameName.empty()) {
        // Reached when an earlier routine is overloaded or this one is marked. A missing directive
        // is an error, but the routine still joins the overloads below.
        if (!isOverload)
            msgs().ReportErrorFmt(namePos, u"Overloaded procedure \"%s\" must be marked with the \"overload\" directive", {Variant(name)});
        for (TSourceFuncSymbol* other : sameName)
            if (!routine->DistinctFrom(*other)) {
                msgs().ReportErrorFmt(namePos, u"Overload of \"%s\" will be ambiguous with a previously declared version", {Variant(name)});
                // One report is enough, however many earlier versions clash.
                break;
            }
    }
    // Joining overloads marks the new routine even if its own directive is missing, since
    // routineValueFor searches the other candidates only when the routine it starts from is
    // marked. None of the errors above prevents adoption, so later uses of the name can still be
    // resolved.
    if (isOverload || anyOverloaded) routine->SetOverloaded();
    s.Table->Adopt(routine);
    if (isForward) routine->SetForwardPosition(namePos);
    return routine;
}

void TcwsCompiler::compileRoutineBody(TFuncSymbol* routine, TRoutineBodyForm form) {
    State& s = *s_;
    // Compiles the body into a procedure of its own. The initialisation block is made up front
    // because local declarations append to it while the body is being read.
    TcwsProcedure* procedure = s.Program->NewProcedure(s.CurrentProgram, routine);
    procedure->InitCode = s.Program->Arena().New<TBlockInitExpr>(NullPos);
    // Links the scopes from inside out: locals, then parameters, then the table current at this
    // point. A local therefore hides a parameter, and a parameter hides an outer name.
    routine->ParamList->AttachParent(s.Table);
    auto locals = makeRef<TSymbolTable>(routine->ParamList.get(), &procedure->Locals);
    procedure->Table = locals;

    // A body starts outside any loop, finally part or handler, whatever encloses its declaration.
    TcwsProgram* outerProgram = s.CurrentProgram;
    TFuncSymbol* outerRoutine = s.CurrentRoutine;
    int outerLevel = s.Level;
    // Taken out of State here and moved back by restoreOuter, which may therefore run only once:
    // either in the handler or after the try block.
    TStatementContext outerStatements = s.TakeStatementContext();
    s.CurrentProgram = procedure;
    s.CurrentRoutine = routine;
    s.Level = routine->FrameLevel();
    enterScope(locals.get());
    // However the body ends (an abort ends only the unit being read), the enclosing context is back.
    auto restoreOuter = [&] {
        leaveScope();
        s.CurrentProgram = outerProgram;
        s.CurrentRoutine = outerRoutine;
        s.Level = outerLevel;
        s.RestoreStatementContext(std::move(outerStatements));
    };
    try {
        if (form == TRoutineBodyForm::rbLambda || form == TRoutineBodyForm::rbProcedureLambda)
            compileLambdaBody(*routine, *procedure, form == TRoutineBodyForm::rbProcedureLambda);
        else compileRoutineBlock(*routine, *procedure, form == TRoutineBodyForm::rbNamed);
        // Runs once the whole block is read, while the local scope is still the current one.
        locals->VerifyEntries(msgs());
        // An anonymous routine is a value: what follows it belongs to the expression.
        if (form == TRoutineBodyForm::rbNamed && !tok().Take(ttSEMI)) msgs().ReportError(tok().LastPos(), u"\";\" expected");
        // Most routines initialise nothing; their calls then skip the empty block.
        if (static_cast<TBlockExprBase*>(procedure->InitCode)->Statements.empty()) procedure->InitCode = nullptr;
    } catch (...) {
        // The state is put back before the exception travels on, so whoever catches it does not
        // find State pointing at this half-compiled procedure.
        restoreOuter();
        throw;
    }
    restoreOuter();
    // Reached only when the body compiled without an exception; after an abort the routine is not
    // marked as implemented.
    routine->SetImplementedAt(routine->DeclaredAt());
}

// [require ...] local declarations, begin ... [ensure ...] end.
void TcwsCompiler::compileRoutineBlock(TFuncSymbol& routine, TcwsProcedure& procedure, bool named) {
    State& s = *s_;
    // Preconditions come before the local declarations, so they are compiled while the scope holds
    // none of this routine's locals.
    if (tok().Take(ttREQUIRE)) compileContract(routine, procedure, false);
    // Routines nest only in a unit's implementation; elsewhere a routine ends the declarations.
    auto nestedRoutine = [&] {
        return named && s.Section == TCompilerSection::secImplementation && (tok().Peek(ttPROCEDURE) || tok().Peek(ttFUNCTION));
    };
    while (tok().Peek(ttVAR) || tok().Peek(ttCONST) || nestedRoutine()) {
        if (nestedRoutine()) {
            // The kind is read before Advance, which moves off the keyword. The nesting guard
            // lives until the end of this branch and so covers the whole nested declaration,
            // including its body.
            TTokenType kindToken = tok().GetToken()->TokenType;
            TNestingGuard nesting(s.Nesting, msgs(), tok().GetToken()->Pos);
            tok().Advance();
            compileRoutineDeclaration(kindToken);
            continue;
        }
        bool isConst = tok().Peek(ttCONST);
        tok().Advance();
        // One var or const keyword covers several declarations: the section goes on while an
        // identifier follows, so "var a: Integer; b: String;" runs the loop twice.
        do {
            if (isConst) {
                compileConstDeclaration();
            } else if (TExprBase* init = compileVarDeclaration()) {
                // Initialisers are gathered in declaration order in InitCode, apart from the
                // statements in MainCode. The cast relies on compileRoutineBody having put a block
                // there and on InitCode not being cleared until the body is done.
                static_cast<TBlockExprBase*>(procedure.InitCode)->AddStatement(init);
                if (!tok().Take(ttSEMI)) msgs().ReportError(tok().LastPos(), u"\";\" expected");
            } else if (!tok().Take(ttSEMI)) {
                msgs().ReportError(tok().LastPos(), u"\";\" expected");
            }
        } while (tok().PeekIdentifier() && !tok().Peek(ttBEGIN));
    }
    if (tok().Peek(ttFORWARD)) msgs().ReportAbort(tok().GetToken()->Pos, u"There is already a forward declaration of this function");
    if (!tok().Take(ttBEGIN)) msgs().ReportAbort(tok().LastPos(), u"BEGIN expected");
    procedure.MainCode = compileStatementList(ttEND, ttENSURE);
    // The statement list ends at either END or ENSURE, and LastEndToken tells which. After ENSURE
    // the closing END is still to come, so it is demanded once the postconditions are read.
    if (s.LastEndToken == ttENSURE) {
        s.OldCount = 0;
        compileContract(routine, procedure, true);
        if (!tok().Take(ttEND)) msgs().ReportAbort(tok().LastPos(), u"End of block expected");
    }
}

// A body's header against the forward declaration it completes: kind, result, then each
// parameter's name, type, passing and default, one difference per parameter.
// Parameters before `first` (a method's Self) are not written in the header and not compared.
void TcwsCompiler::checkMatchingParameters(const TFuncSymbol& declared, const TFuncSymbol& implemented, const TScriptPos& pos,
                                           size_t first) {
    // A different kind ends the comparison at once, as result and parameter messages would add
    // little to it.
    if (declared.Kind != implemented.Kind) {
        msgs().ReportErrorFmt(pos, u"Declaration should be \"%s\"", {Variant(UnicodeString(RoutineKindWord(declared.Kind)))});
        return;
    }
    TTypeSymbol* declaredResult = declared.ResultType();
    TTypeSymbol* implementedResult = implemented.ResultType();
    // Types need not be the same symbol; it is enough that the declared one accepts the
    // implemented one. If just one side has a result type, that is a difference.
    if (declaredResult != implementedResult && !(declaredResult && implementedResult && declaredResult->AcceptsValueOf(implementedResult)))
        msgs().ReportErrorFmt(pos, u"Result type should be \"%s\"", {Variant(typeName(declaredResult))});
    if (declared.ParamCount() != implemented.ParamCount()) {
        // Hidden leading parameters are left out of the numbers: a method with Self and two
        // written parameters has ParamCount 3 and first 1, so the message says 2.
        msgs().ReportErrorFmt(pos, u"Expected %d parameters (instead of %d)",
                              {Variant(int64_t(declared.ParamCount() - first)), Variant(int64_t(implemented.ParamCount() - first))});
        // The loop below indexes both lists by the declared count, so it must not run when the
        // counts differ.
        return;
    }
    for (size_t i = first; i < declared.ParamCount(); ++i) {
        const TParamSymbol* mine = declared.Param(i);
        const TParamSymbol* theirs = implemented.Param(i);
        // Counts from 0 over the written parameters: with first = 1, the parameter at i = 1 is
        // reported as 0.
        const Variant index{int64_t(i - first)};
        // The tests form one chain, so a parameter that differs in name is not also checked for
        // type, passing or default.
        if (!sameNames(mine->Name.view(), theirs->Name.view())) {
            msgs().ReportErrorFmt(pos, u"Parameter %d - Name \"%s\" expected", {index, Variant(mine->Name)});
        } else if (mine->TypeRef != theirs->TypeRef && !(mine->TypeRef && theirs->TypeRef && mine->TypeRef->AcceptsValueOf(theirs->TypeRef))) {
            msgs().ReportErrorFmt(pos, u"Parameter %d - Type \"%s\" expected (instead of \"%s\")",
                                  {index, Variant(typeName(mine->TypeRef)), Variant(typeName(theirs->TypeRef))});
        } else if (mine->PassingMode() == TParamPassing::ppVar && theirs->PassingMode() != TParamPassing::ppVar) {
            msgs().ReportErrorFmt(pos, u"Parameter %d (%s) - Var-parameter expected", {index, Variant(mine->Name)});
        } else if (theirs->PassingMode() == TParamPassing::ppVar && mine->PassingMode() != TParamPassing::ppVar) {
            msgs().ReportErrorFmt(pos, u"Parameter %d (%s) - Value-parameter expected", {index, Variant(mine->Name)});
        } else if (mine->PassingMode() == TParamPassing::ppConst && theirs->PassingMode() != TParamPassing::ppConst) {
            msgs().ReportErrorFmt(pos, u"Parameter %d (%s) - Const-parameter expected", {index, Variant(mine->Name)});
        } else if (auto* given = dynamic_cast<const TParamSymbolWithDefaultValue*>(theirs);
                   given && !given->MatchesParameter(mine)) {
            // A default need not be repeated in the body's header. Only one that is written there
            // is compared with the declaration.
            msgs().ReportErrorFmt(pos, u"Parameter %d (%s) - default value at implementation does not match declaration or forward",
                                  {index, Variant(mine->Name)});
        }
    }
}

TTypeSymbol* TcwsCompiler::readTypeName() {
    // Reads any type as written in a declaration and does not answer null, because an unknown name
    // aborts. Array, set, record and routine types without a name are built on the spot.
    TScriptPos pos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
    if (tok().Take(ttARRAY)) {
        Ref<TTypeSymbol> array = compileArrayType(UnicodeString());
        // The program's list keeps the type alive. The local Ref ends with this block, and the
        // caller receives only a plain pointer. The set, record and routine branches below rely on
        // the same thing.
        s_->Program->AnonymousTypes.push_back(Ref<TSymbol>(array.get()));
        return array.get();
    }
    if (tok().Take(ttSET)) {
        Ref<TTypeSymbol> set = compileSetType(UnicodeString());
        s_->Program->AnonymousTypes.push_back(Ref<TSymbol>(set.get()));
        return set.get();
    }
    if (tok().Take(ttRECORD)) {
        Ref<TTypeSymbol> record = compileRecordDeclaration(UnicodeString(), pos);
        s_->Program->AnonymousTypes.push_back(Ref<TSymbol>(record.get()));
        return record.get();
    }
    if (tok().Peek(ttPROCEDURE) || tok().Peek(ttFUNCTION) || tok().Peek(ttREFERENCE)) {
        Ref<TTypeSymbol> routine = compileRoutineType(UnicodeString());
        s_->Program->AnonymousTypes.push_back(Ref<TSymbol>(routine.get()));
        return routine.get();
    }
    if (!tok().PeekIdentifier()) msgs().ReportAbort(pos, u"Type expected");
    UnicodeString name = tok().GetToken()->Str;
    tok().Advance();
    TTypeSymbol* type = s_->Table->LookupType(name.view(), TcwsVisibility::cvMagic);
    // The scope is asked first; only if it has no such type are the members of the type being
    // declared searched. That lets a class name its own nested types before its declaration is
    // finished.
    if (!type && s_->DeclaringType) type = s_->DeclaringType->Members()->LookupType(name.view(), TcwsVisibility::cvMagic);
    if (tok().Peek(ttDOT)) {
        // Unit.Type
        TSymbol* symbol = resolveUnitMember(s_->Table->LookupScoped(name.view(), TcwsVisibility::cvMagic), name, pos);
        type = dynamic_cast<TTypeSymbol*>(symbol);
        if (type && !type->DenotesType()) type = nullptr;
    }
    if (!type) msgs().ReportAbortFmt(pos, u"Unknown name \"%s\"", {Variant(name)});
    // Type arguments are applied before the "." loop, so a nested type is looked up in the
    // concrete type and not in the generic.
    if (auto* generic = dynamic_cast<TGenericSymbol*>(type)) type = readTypeArguments(*generic, pos);
    // Outer.Inner: a type declared inside a class.
    while (tok().Peek(ttDOT)) {
        // Aliases are resolved so that an alias of a class can stand before the dot. If the type
        // has no members, the "." is left unread for the caller.
        auto* outer = dynamic_cast<TCompositeTypeSymbol*>(type->ResolvedType());
        if (!outer) break;
        tok().Advance();
        if (!tok().PeekIdentifier()) msgs().ReportAbort(tok().LastPos(), u"Name expected");
        const UnicodeString inner = tok().GetToken()->Str;
        auto* nested = dynamic_cast<TTypeSymbol*>(outer->Members()->LookupScoped(inner.view(), TcwsVisibility::cvMagic));
        if (!nested || !nested->DenotesType())
            msgs().ReportAbortFmt(tok().GetToken()->Pos, u"Unknown name \"%s.%s\"", {Variant(outer->Name), Variant(inner)});
        tok().Advance();
        // The nested type becomes the next outer one, so A.B.C is resolved one step at a time: B
        // in A, then C in B.
        type = nested;
    }
    return type;
}

} // namespace cws
