/*
 * Reads statements and the declarations among them, and builds the nodes the program runs.
 * Declarations are sorted out first, then the statement's first token picks a method, which calls
 * back into compileStatement for its body. The shared state carries the current scope table and
 * the stacks of enclosing loops, so scopes and loops must be left in the reverse order of
 * entering. Many type errors are reported and reading goes on with a usable node, whereas
 * ReportAbort ends the reading, and the code after it counts on that.
 */
#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsCompilerState.h"
#include "script/runtime/cwsArrayExprs.h"
#include "script/runtime/cwsOpenArrayExprs.h"
#include "script/runtime/cwsDynArrayExprs.h"
#include "script/runtime/cwsAssignExprs.h"
#include "script/runtime/cwsCaseExprs.h"
#include "script/runtime/cwsDataContext.h"
#include "script/runtime/cwsDataExprs.h"
#include "script/runtime/cwsFlowExprs.h"
#include "script/runtime/cwsOperatorExprs.h"
#include "script/runtime/cwsSetExprs.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/symbols/cwsTypeSymbols.h"
#include "script/util/cwsUnicode.h"
#include "script/util/cwsVariant.h"

namespace cws {

namespace {

// A nullptr is not a null statement here: the cast of it gives nullptr and the answer is false.
bool isNullStatement(const TExprBase* e) { return dynamic_cast<const TNullExpr*>(e) != nullptr; }

} // namespace

// The special functions' names cannot be declared.
bool isReservedName(std::u16string_view name) {
    // The var, const and resourcestring readers ask this before they declare a name. They report a
    // reserved name and go on, so the rest of the declaration is still checked.
    static const char16_t* const names[] = {u"Assert", u"Assigned", u"ConditionalDefined", u"DebugBreak", u"Dec",
                                            u"Declared", u"Default", u"Defined", u"Exclude", u"High", u"Inc",
                                            u"Include", u"Length", u"Low", u"Ord", u"Pred", u"SizeOf", u"Succ",
                                            u"Swap"};
    for (const char16_t* reserved : names)
        if (sameNames(name, reserved)) return true;
    return false;
}

// The result may be another node than the one passed in, so callers must go on with what is
// returned. While optimizing is not allowed, the node comes back as it was.
TExprBase* TcwsCompiler::simplify(TExprBase* node) {
    if (!node || !optimizeAllowed()) return node;
    return node->Simplify(*s_->Context);
}

// The same for expressions: the cast relies on a typed node simplifying to a typed node.
TTypedExpr* TcwsCompiler::simplifyTyped(TTypedExpr* node) {
    if (!node || !optimizeAllowed()) return node;
    return static_cast<TTypedExpr*>(node->Simplify(*s_->Context));
}

// Tells the caller through isDeclaration whether the terminating ";" has been dealt with:
// declarations read their own, a plain statement leaves it to the list. The result is the code to
// run at this place, which for a declaration is a variable's initial assignment or nullptr.
TExprBase* TcwsCompiler::compileStatementOrDeclaration(bool atRoot, bool& isDeclaration) {
    State& s = *s_;
    isDeclaration = false;
    if (tok().Take(ttVAR)) {
        isDeclaration = true;
        auto* block = s.Program->Arena().New<TBlockExprNoTable>(tok().LastPos());
        for (;;) {
            if (TExprBase* init = compileVarDeclaration()) block->AddStatement(init);
            if (!tok().Take(ttSEMI)) msgs().ReportError(tok().LastPos(), u"\";\" expected");
            // More declarations without repeating var: only at the root of a program with a
            // header, before its first statement.
            if (!(atRoot && s.ProgramHeader && !s.FirstRootStatementSeen && tok().PeekIdentifier())) break;
            // A name alone does not tell a further declaration from the first statement, so it is
            // taken, the token after it is looked at, and the name is put back. With "b: Integer"
            // the colon goes on with the section; with "b := 1" the loop ends and b is read again
            // as a statement. Position and text are copied first because InjectName needs them
            // after the tokenizer has moved on.
            TTokenRecord* name = tok().GetToken();
            TScriptPos pos = name->Pos;
            UnicodeString text = name->Str;
            tok().Advance();
            bool declaration = tok().Peek(ttCOLON) || tok().Peek(ttCOMMA);
            tok().InjectName(pos, text);
            if (!declaration) break;
        }
        // Variables without an initial value leave nothing to run here, since their defaults go to
        // the initialization code; a single assignment needs no block around it.
        if (block->Statements.empty()) return nullptr;
        if (block->Statements.size() == 1) return block->Statements[0];
        return block;
    }
    if (tok().Peek(ttASYNC)) {
        // Accepted for compatibility: the routine is compiled and called like any other.
        TScriptPos asyncPos = tok().GetToken()->Pos;
        tok().Advance();
        // An error rather than an abort: the routine behind the word is still compiled, by the
        // branch for routines further down.
        if (!(s.Config->CompilerOptions & coAllowAsyncAwait)) msgs().ReportError(asyncPos, u"ASYNC is not supported");
        if (!tok().Peek(ttPROCEDURE) && !tok().Peek(ttFUNCTION))
            msgs().ReportAbort(tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos(), u"PROCEDURE or FUNCTION expected");
    }
    if (tok().Peek(ttCLASS)) {
        // After "class" a constructor or destructor is refused. The kind is taken before
        // advancing, as compileRoutineDeclaration starts behind the keyword, and its second
        // argument carries the "class" prefix.
        tok().Advance();
        if (!tok().Peek(ttPROCEDURE) && !tok().Peek(ttFUNCTION) && !tok().Peek(ttMETHOD))
            msgs().ReportAbort(tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos(), u"PROCEDURE or FUNCTION expected");
        TTokenType kind = tok().GetToken()->TokenType;
        tok().Advance();
        isDeclaration = true;
        compileRoutineDeclaration(kind, true);
        return nullptr;
    }
    if (tok().Peek(ttPROCEDURE) || tok().Peek(ttFUNCTION) || tok().Peek(ttMETHOD) || tok().Peek(ttCONSTRUCTOR) ||
        tok().Peek(ttDESTRUCTOR)) {
        TTokenType kind = tok().GetToken()->TokenType;
        tok().Advance();
        isDeclaration = true;
        compileRoutineDeclaration(kind);
        return nullptr;
    }
    if (tok().Take(ttCONST)) {
        isDeclaration = true;
        compileConstDeclaration();
        return nullptr;
    }
    if (tok().Take(ttRESOURCESTRING)) {
        isDeclaration = true;
        compileResourceStringDeclaration();
        return nullptr;
    }
    if (tok().Take(ttTYPE)) {
        isDeclaration = true;
        compileTypeSection();
        return nullptr;
    }
    // From here on const, var and resourcestring sections at the root no longer go on without
    // their keyword. The flag is set before the statement is read, so what is nested in it sees it
    // too.
    if (atRoot) s.FirstRootStatementSeen = true;
    return compileStatement();
}

// Reads one name list with its type or value, without the closing ";", which is the caller's;
// compileWith uses that to separate bindings by commas. The names are declared after the value was
// read, so an initial value cannot refer to the variable it initializes. The result is the initial
// assignment, or nullptr when there is none.
TExprBase* TcwsCompiler::compileVarDeclaration() {
    State& s = *s_;
    std::vector<std::pair<UnicodeString, TScriptPos>> names;
    do {
        if (!tok().PeekIdentifier()) msgs().ReportAbort(tok().LastPos(), u"Name expected");
        TTokenRecord* t = tok().GetToken();
        if (isReservedName(t->Str.view())) msgs().ReportErrorFmt(t->Pos, u"Name \"%s\" is reserved", {Variant(t->Str)});
        names.emplace_back(t->Str, t->Pos);
        tok().Advance();
    } while (tok().Take(ttCOMMA));

    TTypeSymbol* type = nullptr;
    TTypedExpr* init = nullptr;
    TScriptPos initPos;
    if (tok().Take(ttCOLON)) {
        TScriptPos typePos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
        type = readTypeName();
        if (auto* cls = dynamic_cast<TClassSymbol*>(type ? type->ResolvedType() : nullptr); cls && cls->IsStatic())
            msgs().ReportErrorFmt(typePos, u"Class \"%s\" is static, no instances allowed", {Variant(cls->Name)});
        // An initial value belongs to a single name. In "a, b: Integer = 5" the "=" stays unread,
        // and the caller finds it where it expects something else.
        if (names.size() == 1 && (tok().Peek(ttEQ) || tok().Peek(ttASSIGN))) {
            initPos = tok().GetToken()->Pos;
            tok().Advance();
            init = compileExpression(type);
        }
    } else if (tok().Peek(ttEQ) || tok().Peek(ttASSIGN)) {
        // Several names need a written type, since a value to infer it from is accepted for one
        // name.
        if (names.size() > 1) msgs().ReportAbort(tok().LastPos(), u"Colon \":\" expected");
        initPos = tok().GetToken()->Pos;
        tok().Advance();
        TScriptPos valuePos = tok().LastPos();
        init = compileExpression();
        if (!init || !init->Typ) {
            msgs().ReportError(valuePos, u"Assignment's right-side-argument has no return type");
            return nullptr;
        }
        type = init->Typ;
        // Nil and the any type say nothing about what the variable is to hold, so no type can be
        // taken from them.
        if (dynamic_cast<TNilSymbol*>(type->ResolvedType()) || dynamic_cast<TAnyTypeSymbol*>(type->ResolvedType())) {
            msgs().ReportError(valuePos, u"Type could not be inferenced");
            return nullptr;
        }
        // A routine named or written as the value: the variable holds values of its signature.
        if (TFuncSymbol* routine = type->AsRoutine(); routine && !routine->IsType && !routine->WildcardForRoutines())
            type = routineTypeFor(*routine);
    } else {
        msgs().ReportAbort(tok().LastPos(), u"Colon \":\" expected");
    }

    TExprBase* assignment = nullptr;
    for (auto& [name, pos] : names) {
        // The look-up covers this scope alone, so a name of an outer scope may be hidden. Names
        // are adopted one by one, so in "var a, a: Integer" the second a finds the first and is
        // reported.
        if (s.Table->LookupOwn(name.view())) {
            msgs().ReportErrorFmt(pos, u"Name \"%s\" already exists", {Variant(name)});
            continue;
        }
        auto symbol = makeRef<TScriptDataSymbol>(name, type);
        s.Table->Adopt(symbol.get());
        // The default goes to the initialization code, while the written value is assigned where
        // the declaration stands. One assignment variable is enough, because a value comes with
        // exactly one name.
        addDefaultInitialization(symbol.get());
        if (init) {
            TDataExpr* target = makeVariableNode(pos, symbol.get());
            assignment = makeAssignment(initPos, ttASSIGN, target, init);
        }
    }
    return assignment;
}

// Picks the store that fits the variable's resolved type and adds it to the initialization code of
// the routine or program being compiled. The simple types have stores of their own; another type
// with cells is filled from a constant block, and a type without cells gets nothing.
void TcwsCompiler::addDefaultInitialization(TDataSymbol* symbol) {
    State& s = *s_;
    TTypeSymbol* type = symbol->TypeRef ? symbol->TypeRef->ResolvedType() : nullptr;
    const TBaseTypes& t = *s.Types;
    TNodeArena& arena = s.Program->Arena();
    TDataExpr* target = makeVariableNode(NullPos, symbol);
    TExprBase* init = nullptr;
    if (isBase(type, t.TypInteger) || dynamic_cast<TEnumerationSymbol*>(type)) {
        // The default is asked from the type instead of being taken as 0, because this branch
        // serves enumerations as well as integers.
        Variant def;
        type->DefaultAsVariant(def);
        init = arena.New<TAssignConstToIntegerVarExpr>(NullPos, target, nullptr, def.toInt64());
    } else if (isBase(type, t.TypFloat)) {
        init = arena.New<TAssignConstToFloatVarExpr>(NullPos, target, nullptr, 0.0);
    } else if (isBase(type, t.TypBoolean)) {
        init = arena.New<TAssignConstToBoolVarExpr>(NullPos, target, nullptr, false);
    } else if (isBase(type, t.TypString)) {
        init = arena.New<TAssignConstToStringVarExpr>(NullPos, target, nullptr, UnicodeString());
    } else if (isBase(type, t.TypVariant)) {
        init = arena.New<TAssignConstToVariantVarExpr>(NullPos, target, nullptr, Variant());
    } else if (type && type->CellCount > 0) {
        // Compound values get a block of the type's full cell count, filled by the type itself,
        // and one node copies it whole. With 4 cells, WriteDefaults fills the 4 from offset 0.
        Ref<TDataContext> defaults = makeRef<TDataContext>(type->CellCount);
        type->WriteDefaults(*defaults, 0);
        auto* value = arena.New<TConstExpr>(NullPos, type, *defaults);
        init = arena.New<TAssignConstDataToVarExpr>(NullPos, target, value);
    }
    if (init) static_cast<TBlockExprBase*>(s.CurrentProgram->InitCode)->AddStatement(init);
}

// Serves constant sections and constants among a type's members. With declare given, name, type
// and cells are handed to it, and checking for duplicates is its matter; without it, the constant
// is adopted into the current table. Either way the value must fold to a constant now, or the
// compilation aborts.
void TcwsCompiler::compileConstDeclaration(const TConstFactory& declare) {
    State& s = *s_;
    for (;;) {
        if (!tok().PeekIdentifier()) msgs().ReportAbort(tok().LastPos(), u"Name expected");
        TTokenRecord* t = tok().GetToken();
        UnicodeString name = t->Str;
        TScriptPos pos = t->Pos;
        if (isReservedName(name.view())) msgs().ReportErrorFmt(pos, u"Name \"%s\" is reserved", {Variant(name)});
        tok().Advance();
        TTypeSymbol* type = nullptr;
        if (tok().Take(ttCOLON)) type = readTypeName();
        if (!tok().Take(ttEQ)) msgs().ReportAbort(tok().LastPos(), u"\"=\" expected");
        TScriptPos valuePos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
        TTypedExpr* value = compileExpression(type);
        if (value && type) value = convertChecked(valuePos, type, value, u"Incompatible types: \"%s\" and \"%s\"");
        // A constant is evaluated even once errors keep the rest of the program from being simplified.
        if (value && value->IsFoldable()) value = static_cast<TTypedExpr*>(value->Simplify(*s.Context));
        // An array literal is no constant node in itself, so it is folded into one here. When an
        // element is not constant, constantArray answers nullptr, and the check below reports the
        // value like any other that is not constant.
        if (auto* literal = dynamic_cast<TArrayConstantExpr*>(value)) value = constantArray(*literal);
        auto* constant = dynamic_cast<TConstExpr*>(value);
        if (!constant) msgs().ReportAbort(valuePos, u"Constant expression expected");
        // A value the declared type refused (reported above) may have another size: the constant
        // takes the type's defaults, so that no read of it goes past its cells.
        if (type && constant->Typ && constant->Typ->CellCount != type->CellCount)
            constant = static_cast<TConstExpr*>(errorValue(valuePos, type));
        // Without a written type the constant takes that of its value. This stands after the size
        // check, which compares against a written type.
        if (!type) type = constant->Typ;
        if (declare) {
            declare(name, pos, type, constant->LocateData(s.Context->CompileTimeExecution()));
        } else if (s.Table->LookupOwn(name.view())) {
            // The earlier declaration stays in force; the new value was read and checked but is
            // dropped.
            msgs().ReportErrorFmt(pos, u"Name \"%s\" already exists", {Variant(name)});
        } else {
            auto symbol = makeRef<TConstSymbol>(name, type, constant->LocateData(s.Context->CompileTimeExecution()));
            s.Table->Adopt(symbol.get());
        }
        if (!tok().Take(ttSEMI)) msgs().ReportError(tok().LastPos(), u"\";\" expected");
        // Further constants without repeating const, as for var; members of a type go on until
        // another kind of member starts.
        if (!((declare || (s.ProgramHeader && !s.FirstRootStatementSeen)) && nameStartsDeclaration())) return;
    }
}

// A name followed by "=" or ":" goes on a constant section; anything else is a statement.
bool TcwsCompiler::nameStartsDeclaration() {
    if (!tok().PeekIdentifier()) return false;
    TTokenRecord* next = tok().GetToken();
    TScriptPos nextPos = next->Pos;
    // Name and position are copied before advancing, and the name is put back whatever the answer
    // is, so the caller finds the tokenizer where it was. "Max = 10" answers true, "Max := 10"
    // false.
    UnicodeString nextName = next->Str;
    tok().Advance();
    bool declaration = tok().Peek(ttEQ) || tok().Peek(ttCOLON);
    tok().InjectName(nextPos, nextName);
    return declaration;
}

// resourcestring Name = 'text'; a constant string whose text a run may translate.
void TcwsCompiler::compileResourceStringDeclaration() {
    // The text must be known at compile time and is stored in the symbol. As with constants, the
    // value is folded by a direct call to Simplify, which does not ask whether optimizing is
    // allowed.
    State& s = *s_;
    do {
        if (!tok().PeekIdentifier()) msgs().ReportAbort(tok().LastPos(), u"Name expected");
        UnicodeString name = tok().GetToken()->Str;
        TScriptPos pos = tok().GetToken()->Pos;
        if (isReservedName(name.view())) msgs().ReportErrorFmt(pos, u"Name \"%s\" is reserved", {Variant(name)});
        tok().Advance();
        if (!tok().Take(ttEQ)) msgs().ReportAbort(tok().LastPos(), u"\"=\" expected");
        TScriptPos valuePos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
        TTypedExpr* value = compileExpression(s.Types->TypString);
        if (value && value->IsFoldable()) value = static_cast<TTypedExpr*>(value->Simplify(*s.Context));
        auto* constant = dynamic_cast<TConstExpr*>(value);
        if (!constant) msgs().ReportAbort(valuePos, u"Constant expression expected");
        if (!isBase(constant->Typ, s.Types->TypString)) msgs().ReportError(valuePos, u"String expected");
        if (s.Table->LookupOwn(name.view())) {
            msgs().ReportErrorFmt(pos, u"Name \"%s\" already exists", {Variant(name)});
        } else {
            UnicodeString text = constant->ComputeText(s.Context->CompileTimeExecution());
            auto symbol = makeRef<TResourceStringSymbol>(name, s.Types->TypString, text);
            s.Table->Adopt(symbol.get());
        }
        if (!tok().Take(ttSEMI)) msgs().ReportError(tok().LastPos(), u"\";\" expected");
    } while (s.ProgramHeader && !s.FirstRootStatementSeen && nameStartsDeclaration());
}

// Reads up to one of the end tokens and takes it; the opening word must have been taken by the
// caller. The list has a scope of its own, which is left before returning, so what follows, such
// as the condition after until, cannot see its variables.
TExprBase* TcwsCompiler::compileStatementList(TTokenType endToken, TTokenType endToken2) {
    State& s = *s_;
    TTokenTypes endSet{endToken};
    if (endToken2 != ttNone) endSet.Include(endToken2);
    auto table = makeRef<TSymbolTable>(s.Table, &s.CurrentProgram->Locals);
    // The block and the scope stack hold plain pointers to the table, so the program keeps a
    // reference to it for after this method's own one is gone.
    s.Program->ScopeTables.push_back(table);
    auto* block = s.Program->Arena().New<TBlockExpr>(tok().LastPos(), table.get());
    enterScope(table.get());
    bool flowEnded = false, warned = false;
    for (;;) {
        if (!tok().MoreTokens()) msgs().ReportAbort(tok().ScanPos(), u"End of block expected");
        if (tok().PeekAny(endSet) != ttNone) break;
        // The warning waits until something really follows the statement that ended the flow, and
        // is given once for the list, however many statements are unreachable.
        if (flowEnded && !warned) {
            msgs().ReportWarning(tok().ScanPos(), u"Unreachable code");
            warned = true;
        }
        bool isDeclaration = false;
        TExprBase* statement = compileStatementOrDeclaration(false, isDeclaration);
        if (statement) {
            block->AddStatement(statement);
            if (statement->ExitKind() != TLoopExitable::leNotExitable) flowEnded = true;
        }
        // A declaration has read its own ";", so asking for one here would demand a second. For a
        // statement the ";" may be left out before the end token, which the loop's next round then
        // finds.
        if (isDeclaration) continue;
        if (tok().Take(ttSEMI)) continue;
        if (tok().PeekAny(endSet) != ttNone) continue;
        reportUnexpected(endSet);
    }
    // Noted before the token is taken, so that a caller who passed two end tokens can tell which
    // one closed the list.
    s.LastEndToken = tok().GetToken()->TokenType;
    tok().Advance();
    leaveScope();
    return simplifyBlock(block);
}

// A block without declarations of its own loses its table; short ones unroll.
TExprBase* TcwsCompiler::simplifyBlock(TBlockExpr* block) {
    // Declarations bind the block to its table, so such a block is kept as it is. Otherwise "begin
    // ; x := 1; end", read as an empty statement and an assignment, shrinks to the assignment
    // alone.
    if (!optimizeAllowed() || (block->Table && block->Table->Count() > 0)) return block;
    std::vector<TExprBase*> statements;
    for (TExprBase* st : block->Statements)
        if (!isNullStatement(st)) statements.push_back(st);
    if (statements.empty()) return s_->Program->Arena().New<TNullExpr>(block->Pos);
    if (statements.size() == 1) return statements[0];
    auto* list = s_->Program->Arena().New<TBlockExprNoTable>(block->Pos);
    list->Statements = std::move(statements);
    return list;
}

// Most methods chosen here expect their keyword to be the current token, as they take its position
// and advance themselves; for begin this is done here, since compileStatementList starts behind
// the opening word. The guard counts one nesting level until this call returns, nested statements
// included.
TExprBase* TcwsCompiler::compileStatement() {
    if (!tok().MoreTokens()) msgs().ReportAbort(tok().ScanPos(), u"End of block expected");
    TTokenRecord* token = tok().GetToken();
    TNestingGuard nesting(s_->Nesting, msgs(), token->Pos);
    switch (token->TokenType) {
    case ttBEGIN: tok().Advance(); return compileStatementList(ttEND);
    case ttIF: return compileIf();
    case ttCASE: return compileCase();
    case ttFOR: return compileFor();
    case ttWHILE: return compileWhile();
    case ttREPEAT: return compileRepeat();
    case ttBREAK:
    case ttCONTINUE: return compileBreakContinue(token->TokenType);
    case ttEXIT: return compileExit();
    case ttTRY: return compileTry();
    case ttRAISE: return compileRaise();
    case ttNAME:
    case ttBLEFT:
    case ttINHERITED: return compileAssignmentOrCall();
    default: break;
    }
    if (tok().Peek(ttWITH)) {
        // "with" is a word a macro may also name a variable by: a binding follows the statement's.
        UnicodeString word = token->Str;
        TScriptPos wordPos = token->Pos;
        tok().Advance();
        // In "with a := x do" a name follows and the binding form is read. In "with := 3" none
        // does, so the word is put back and the check below reads it as the target of an
        // assignment.
        if (tok().PeekIdentifier()) return compileWith(wordPos);
        tok().InjectName(wordPos, word);
    }
    if (tok().PeekIdentifier()) return compileAssignmentOrCall();
    // Any other token starts an empty statement; what encloses it reports the token.
    return s_->Program->Arena().New<TNullExpr>(token->Pos);
}

// with a := x, b: T = y do Statement: the bindings are variables of a scope of their own.
TExprBase* TcwsCompiler::compileWith(const TScriptPos& pos) {
    // The bindings are read one after another in the new scope, so a later one can use an earlier
    // one: "with a := 2, b := a + 1 do". The body is read before the scope is left and sees them
    // all.
    State& s = *s_;
    auto table = makeRef<TSymbolTable>(s.Table, &s.CurrentProgram->Locals);
    s.Program->ScopeTables.push_back(table);
    auto* block = s.Program->Arena().New<TBlockExpr>(pos, table.get());
    enterScope(table.get());
    do {
        if (TExprBase* binding = compileVarDeclaration()) block->AddStatement(binding);
    } while (tok().Take(ttCOMMA));
    if (!tok().Take(ttDO)) msgs().ReportError(tok().LastPos(), u"DO expected");
    block->AddStatement(compileStatement());
    leaveScope();
    return simplifyBlock(block);
}

// Gives if, while and repeat a condition that is not null. A Variant is converted to Boolean at
// run time; for another type the error is reported and the expression returned unchanged, so that
// the statement around it can be read on.
TTypedExpr* TcwsCompiler::compileCondition() {
    TScriptPos pos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
    TTypedExpr* condition = compileExpression(s_->Types->TypBoolean);
    if (!condition) msgs().ReportAbort(pos, u"Expression expected");
    TTypeSymbol* type = condition->Typ ? condition->Typ->ResolvedType() : nullptr;
    if (isBase(type, s_->Types->TypVariant)) return s_->Program->Arena().New<TConvVarToBoolExpr>(condition->SourcePos(), s_->Types->TypBoolean, condition);
    if (!isBase(type, s_->Types->TypBoolean)) {
        TScriptPos at = condition->SourcePos().IsSet() ? condition->SourcePos() : pos;
        msgs().ReportError(at, u"Boolean expected");
    }
    return condition;
}

TExprBase* TcwsCompiler::compileIf() {
    State& s = *s_;
    TScriptPos pos = tok().GetToken()->Pos;
    tok().Advance();
    TTypedExpr* condition = compileCondition();
    if (!tok().Take(ttTHEN)) msgs().ReportAbort(tok().LastPos(), u"THEN expected");
    TNodeArena& arena = s.Program->Arena();
    if (tok().Peek(ttSEMI)) msgs().ReportHint(tok().LastPos(), u"Empty THEN block");
    // With nothing between then and else, the condition is negated and the else part becomes the
    // only branch: "if c then else S" is built as "if not c then S".
    if (tok().Peek(ttELSE)) {
        msgs().ReportHint(tok().LastPos(), u"Empty THEN block");
        tok().Advance();
        TExprBase* elsePart = compileStatement();
        auto* negated = arena.New<TNotBoolExpr>(condition->SourcePos(), s.Types->TypBoolean, condition);
        return simplify(arena.New<TIfThenExpr>(pos, negated, elsePart));
    }
    TExprBase* thenPart = compileStatement();
    // An else goes to the innermost open if, because that call sees it first: in "if a then if b
    // then x else y" the y belongs to b.
    if (tok().Take(ttELSE)) {
        if (tok().Peek(ttSEMI)) msgs().ReportHint(tok().LastPos(), u"Empty ELSE block");
        TExprBase* elsePart = compileStatement();
        // An empty else part is dropped while optimizing; the hint above has already been given
        // for "else ;".
        if (isNullStatement(elsePart) && optimizeAllowed()) return simplify(arena.New<TIfThenExpr>(pos, condition, thenPart));
        return simplify(arena.New<TIfThenElseExpr>(pos, condition, thenPart, elsePart));
    }
    return simplify(arena.New<TIfThenExpr>(pos, condition, thenPart));
}

// Builds one case node whose conditions stand in source order. The value is read first, because
// its type is what the labels are read with and checked against.
TExprBase* TcwsCompiler::compileCase() {
    State& s = *s_;
    TScriptPos pos = tok().GetToken()->Pos;
    tok().Advance();
    TScriptPos valuePos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
    TTypedExpr* value = compileExpression();
    if (!value || !value->Typ) msgs().ReportAbort(valuePos, u"Expression expected");
    if (!tok().Take(ttOF)) msgs().ReportAbort(tok().LastPos(), u"OF expected");
    auto* node = s.Program->Arena().New<TCaseExpr>(pos, value);
    while (!tok().Take(ttEND)) {
        if (!tok().MoreTokens()) msgs().ReportAbort(tok().ScanPos(), u"END expected");
        if (tok().Take(ttELSE)) {
            if (tok().Peek(ttBEGIN))
                msgs().ReportHint(tok().LastPos(), u"Redundant \"begin\" in clause of a case..of", TcwsHintsLevel::hlPedantic);
            // The list after else reads up to end and takes it, so the loop is left by break
            // instead of waiting for another end.
            node->Else = compileStatementList(ttEND);
            break;
        }
        // The labels come before the statement, so the conditions are made with none and get it
        // afterwards. "1, 3..5: S" becomes two conditions, one value and one range, that share the
        // node S.
        std::vector<std::unique_ptr<TCaseCondition>> clause;
        do {
            clause.push_back(readCaseCondition(value->Typ));
        } while (tok().Take(ttCOMMA));
        if (!tok().Take(ttCOLON)) msgs().ReportAbort(tok().LastPos(), u"Colon \":\" expected");
        TExprBase* statement = compileStatement();
        for (auto& condition : clause) {
            condition->Statement = statement;
            node->Conditions.push_back(std::move(condition));
        }
        // The ";" may be left out before else or end; between two clauses it is required.
        if (!tok().Peek(ttELSE) && !tok().Peek(ttEND) && !tok().Take(ttSEMI))
            msgs().ReportAbort(tok().LastPos(), u"\";\" expected");
    }
    return simplify(node);
}

// One label of a case clause or of a membership test: a value, or a range "a..b", each bound
// fitting the value's type.
std::unique_ptr<TCaseCondition> TcwsCompiler::readCaseCondition(TTypeSymbol* valueType) {
    auto checkFits = [&](TTypedExpr* label) {
        // It is enough that one of the two types accepts the other, in whichever direction. A
        // label or value type that fits neither way is reported, and the condition is still built.
        if (label && label->Typ && !valueType->AcceptsValueOf(label->Typ) && !label->Typ->AcceptsValueOf(valueType))
            msgs().ReportErrorFmt(label->SourcePos(), u"Incompatible types: \"%s\" and \"%s\"",
                                  {Variant(typeName(valueType)), Variant(typeName(label->Typ))});
    };
    TScriptPos labelPos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
    TTypedExpr* low = simplifyTyped(compileExpression(valueType));
    if (!low) msgs().ReportAbort(labelPos, u"Expression expected");
    checkFits(low);
    if (!tok().Take(ttDOTDOT)) return std::make_unique<TCompareCaseCondition>(labelPos, nullptr, low);
    TTypedExpr* high = simplifyTyped(compileExpression(valueType));
    if (!high) msgs().ReportAbort(labelPos, u"Expression expected");
    checkFits(high);
    if (low->Typ && high->Typ && !low->Typ->AcceptsValueOf(high->Typ) && !high->Typ->AcceptsValueOf(low->Typ))
        msgs().ReportErrorFmt(high->SourcePos(), u"Range start and range stop are of incompatible types: \"%s\" and \"%s\"",
                              {Variant(typeName(low->Typ)), Variant(typeName(high->Typ))});
    // The bounds were simplified so that constant ones can be compared here. "5..2" gets a hint
    // and remains a range; bounds known only at run time are not compared.
    auto* lowConst = dynamic_cast<TConstIntExpr*>(low);
    auto* highConst = dynamic_cast<TConstIntExpr*>(high);
    if (lowConst && highConst && lowConst->Value > highConst->Value)
        msgs().ReportHint(labelPos, u"Case range condition lower bound is greater than higher bound");
    return std::make_unique<TRangeCaseCondition>(labelPos, nullptr, low, high);
}

// Must be paired with leaveLoop. FinallyLevels gets an entry just when it already holds some, and
// the 0 marks ground where a loop has begun: with [1] for a finally part, a loop inside makes it
// [1, 0], so break is allowed for that loop, while exit still finds the 1.
void TcwsCompiler::enterLoop(TExprBase* loop) {
    State& s = *s_;
    s.Loops.push_back(loop);
    s.LoopExits.push_back(0);
    if (!s.FinallyLevels.empty()) s.FinallyLevels.push_back(0);
}

void TcwsCompiler::markLoopExit(uint8_t kind) {
    State& s = *s_;
    if (s.LoopExits.empty()) return;
    // A break or an ending condition concerns the innermost loop alone: [0, 0] becomes [0, 1]. A
    // mark already set there is kept. Outside of loops there is nothing to mark, which lets break
    // be compiled after its error.
    if (kind == 1) {
        if (s.LoopExits.back() == 0) s.LoopExits.back() = 1;
        return;
    }
    for (uint8_t& mark : s.LoopExits) {
        if (mark == 2) break;
        mark = 2;
    }
}

void TcwsCompiler::leaveLoop() {
    State& s = *s_;
    // A mark still 0 means that the reading of condition and body met no way out, as in "while
    // True do" with an empty body.
    if (s.LoopExits.back() == 0) msgs().ReportWarning(s.Loops.back()->SourcePos(), u"Infinite loop");
    s.Loops.pop_back();
    s.LoopExits.pop_back();
    // Mirrors enterLoop: if the stack was empty on entry, the loop added nothing and it is empty
    // again here.
    if (!s.FinallyLevels.empty()) s.FinallyLevels.pop_back();
}

// Reads the loop variable, then splits into the "in" forms, chosen by what is walked over, and the
// counting form. With "for var" the scope is opened at once, but the variable is declared later,
// when the loop has shown which type it needs; until then loopData is null. The body is read
// through compileLoopBody in each form, so that marks, warnings and scope are handled alike.
TExprBase* TcwsCompiler::compileFor() {
    State& s = *s_;
    TScriptPos pos = tok().GetToken()->Pos;
    tok().Advance();
    TNodeArena& arena = s.Program->Arena();
    const TBaseTypes& t = *s.Types;
    TIntVarExpr* variable = nullptr;
    TDataExpr* loopData = nullptr;
    TDataSymbol* declared = nullptr;
    bool ownScope = false;
    UnicodeString declaredName;
    TScriptPos declaredPos;
    TScriptPos varPos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
    if (tok().Take(ttVAR)) {
        if (!tok().PeekIdentifier()) msgs().ReportAbort(tok().LastPos(), u"Name expected");
        declaredName = tok().GetToken()->Str;
        declaredPos = tok().GetToken()->Pos;
        tok().Advance();
        // Asked before the loop's own scope is opened: the same name in the surrounding scope is
        // an error, one further out earns a hint.
        if (s.Table->LookupOwn(declaredName.view()))
            msgs().ReportErrorFmt(declaredPos, u"Name \"%s\" already exists", {Variant(declaredName)});
        else if (s.Table->LookupScoped(declaredName.view(), TcwsVisibility::cvMagic))
            msgs().ReportHintFmt(declaredPos, u"Name \"%s\" could be ambiguous in its scope context", {Variant(declaredName)});
        auto table = makeRef<TSymbolTable>(s.Table, &s.CurrentProgram->Locals);
        s.Program->ScopeTables.push_back(table);
        enterScope(table.get());
        ownScope = true;
    } else {
        TExprBase* target = tok().PeekIdentifier() ? compileNameReference(true) : nullptr;
        loopData = dynamic_cast<TDataExpr*>(target);
        // A constant is also a data node, hence the second test.
        if (!loopData || dynamic_cast<TConstExpr*>(loopData)) msgs().ReportAbort(varPos, u"Variable expected");
        // The symbol may be null for a target that is no plain variable; a null entry in
        // LoopVariables then matches no assignment.
        declared = loopData->VariableSymbol();
        for (TDataSymbol* loopVariable : s.LoopVariables)
            if (declared && loopVariable == declared) msgs().ReportWarning(varPos, u"Assignment to FOR-Loop variable");
    }
    // Declares the loop variable of "for var" with the type the loop gives it.
    auto declare = [&](TTypeSymbol* type) {
        auto symbol = makeRef<TScriptDataSymbol>(declaredName, type);
        s.Table->Adopt(symbol.get());
        addDefaultInitialization(symbol.get());
        declared = symbol.get();
        loopData = makeVariableNode(declaredPos, symbol.get());
    };
    // "do" and the body, with the loop variable protected and the loop's scope closed afterwards.
    auto compileLoopBody = [&]() -> TExprBase* {
        // The loop's real node needs the finished body, so an empty node carries the position
        // meanwhile. A for loop ends by itself, so it is marked as left at once and gets no
        // warning about an infinite loop.
        enterLoop(arena.New<TNullExpr>(pos));
        markLoopExit(1);
        s.LoopVariables.push_back(declared);
        if (!tok().Take(ttDO)) msgs().ReportAbort(tok().LastPos(), u"DO expected");
        if (tok().Peek(ttSEMI)) msgs().ReportHint(tok().LastPos(), u"Empty FOR loop");
        TExprBase* body = compileStatement();
        // The protection and the loop end before the scope does, in the reverse order of their
        // beginning.
        s.LoopVariables.pop_back();
        leaveLoop();
        if (ownScope) leaveScope();
        return body;
    };
    if (tok().Take(ttIN)) {
        TScriptPos strPos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
        // A type name is tried before an expression, because "for x in TEnum do" names no value
        // that compileExpression could be asked for.
        if (TTypeSymbol* named = typeNameBeforeDo()) {
            auto* enumeration = dynamic_cast<TEnumerationSymbol*>(named->ResolvedType());
            if (!enumeration) msgs().ReportError(strPos, u"Enumeration expected");
            // When the name is no enumeration, Integer and the range 0 to 1 stand in after the
            // error, so the body is still read and checked.
            if (ownScope) declare(enumeration ? named : t.TypInteger);
            return compileForInRange(pos, loopData, enumeration ? enumeration->Lowest : 0,
                                     enumeration ? enumeration->Highest : 1, nullptr, nullptr, compileLoopBody);
        }
        TTypedExpr* str = compileExpression(nullptr);
        if (auto* setType = dynamic_cast<TSetOfSymbol*>(str && str->Typ ? str->Typ->ResolvedType() : nullptr)) {
            if (ownScope) declare(setType->TypeRef);
            // The last ordinal follows from the first and the count: with FirstOrdinal 2 and
            // OrdinalCount 3 the index runs from 2 to 4.
            return compileForInRange(pos, loopData, setType->FirstOrdinal, setType->FirstOrdinal + setType->OrdinalCount - 1,
                                     setType, str, compileLoopBody);
        }
        if (auto* literal = dynamic_cast<TArrayConstantExpr*>(str)) {
            // A literal is walked as a dynamic array of its elements.
            TTypeSymbol* elementType = static_cast<TStaticArraySymbol*>(literal->Typ)->TypeRef;
            auto type = makeRef<TDynamicArraySymbol>(UnicodeString(), elementType, t.TypInteger);
            // The type made for the literal belongs to no declaration, so the program's list keeps
            // it for the nodes that point to it.
            s.Program->AnonymousTypes.push_back(Ref<TSymbol>(type.get()));
            str = convertArrayLiteral(type.get(), literal);
        }
        if (TDynamicArraySymbol* arrayType = dynamicArrayOf(str)) {
            if (ownScope) declare(arrayType->TypeRef);
            return compileForInArray(pos, loopData, str, compileLoopBody);
        }
        if (TStaticArraySymbol* arrayType = staticArrayOf(str)) {
            if (ownScope) declare(arrayType->TypeRef);
            return compileForInArray(pos, loopData, str, compileLoopBody);
        }
        if (TOpenArraySymbol* arrayType = openArrayOf(str)) {
            if (ownScope) declare(arrayType->TypeRef);
            return compileForInArray(pos, loopData, str, compileLoopBody);
        }
        if (!str || !isBase(str->Typ, t.TypString)) msgs().ReportAbort(strPos, u"Array expected");
        if (ownScope) declare(t.TypString);
        // The loop variable's type chooses what it receives: a String variable gets characters, an
        // Integer one their codes. With "for var" the type is String, so codes need a variable
        // declared beforehand.
        bool asCode = isBase(loopData->Typ, t.TypInteger);
        if (!asCode && !isBase(loopData->Typ, t.TypString)) msgs().ReportAbort(strPos, u"Array expected");
        TExprBase* body = compileLoopBody();
        str = simplifyTyped(str);
        if (asCode) return arena.New<TForCharCodeInStrExpr>(pos, loopData, str, body);
        return arena.New<TForCharInStrExpr>(pos, loopData, str, body);
    }
    if (!tok().Take(ttASSIGN)) msgs().ReportAbort(tok().LastPos(), u"\":=\" expected");
    if (ownScope) declare(t.TypInteger);
    if (!isBase(loopData->Typ, t.TypInteger)) msgs().ReportAbort(varPos, u"Integer expected");
    // The counting nodes work on an integer variable node directly, so another place that can hold
    // an integer is refused, even though its type fits.
    variable = dynamic_cast<TIntVarExpr*>(loopData);
    if (!variable) msgs().ReportAbort(varPos, u"For loop control variable must be simple local variable");
    // A Variant bound is converted at run time. For another type the start value aborts, while the
    // end value and step report the error and let the loop be read to its end.
    auto integerOperand = [&](bool abort) -> TTypedExpr* {
        TScriptPos at = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
        TTypedExpr* e = compileExpression(t.TypInteger);
        TTypeSymbol* type = e && e->Typ ? e->Typ->ResolvedType() : nullptr;
        if (isBase(type, t.TypVariant)) return arena.New<TConvVarToIntegerExpr>(e->SourcePos(), t.TypInteger, e);
        if (!isBase(type, t.TypInteger)) {
            if (abort) msgs().ReportAbort(at, u"Integer expected");
            msgs().ReportError(at, u"Integer expected");
        }
        return e;
    };
    TTypedExpr* from = integerOperand(true);
    bool upward = true;
    // If neither word is there, the error is reported and the loop goes on as an upward one.
    if (tok().Take(ttDOWNTO)) upward = false;
    else if (!tok().Take(ttTO)) msgs().ReportError(tok().LastPos(), u"TO or DOWNTO expected");
    TTypedExpr* to = integerOperand(false);
    TTypedExpr* step = nullptr;
    // The word step is recognised by its text, as a name standing where the end value has already
    // finished.
    if (tok().PeekIdentifier() && sameNames(tok().GetToken()->Str.view(), u"step")) {
        tok().Advance();
        TScriptPos stepPos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
        step = integerOperand(false);
        // The direction comes from to or downto, so the step is a positive distance in both: 0 and
        // -2 are reported. A step that is not constant cannot be judged here.
        if (auto* c = dynamic_cast<TConstIntExpr*>(simplifyTyped(step)); c && c->Value < 1)
            msgs().ReportErrorFmt(stepPos, u"FOR loop STEP should be strictly positive: %d", {Variant(c->Value)});
    }
    TExprBase* body = compileLoopBody();
    from = simplifyTyped(from);
    to = simplifyTyped(to);
    if (step) {
        step = simplifyTyped(step);
        if (upward) return arena.New<TForUpwardStepExpr>(pos, variable, from, to, body, step);
        return arena.New<TForDownwardStepExpr>(pos, variable, from, to, body, step);
    }
    if (upward) return arena.New<TForUpwardExpr>(pos, variable, from, to, body);
    return arena.New<TForDownwardExpr>(pos, variable, from, to, body);
}

TExprBase* TcwsCompiler::compileWhile() {
    State& s = *s_;
    TScriptPos pos = tok().GetToken()->Pos;
    tok().Advance();
    // The node is made empty, because enterLoop needs it for the position before condition and
    // body exist.
    auto* node = s.Program->Arena().New<TWhileExpr>(pos, nullptr, nullptr);
    enterLoop(node);
    node->Condition = simplifyTyped(compileCondition());
    auto* constant = dynamic_cast<TConstBooleanExpr*>(node->Condition);
    // A condition that is not constantly True can end the loop. With "while True" the mark stays
    // 0, and a way out must be found in the body.
    if (!(constant && constant->Value)) markLoopExit(1);
    if (!tok().Take(ttDO)) msgs().ReportAbort(tok().LastPos(), u"DO expected");
    node->Body = compileStatement();
    leaveLoop();
    // The body was compiled in either case, so its errors are reported even when a False condition
    // then removes the loop. A True condition needs no test in each round, so the plain loop node
    // takes over.
    if (constant && optimizeAllowed()) {
        if (!constant->Value) return s.Program->Arena().New<TNullExpr>(pos);
        return s.Program->Arena().New<TLoopExpr>(pos, nullptr, node->Body);
    }
    return node;
}

TExprBase* TcwsCompiler::compileRepeat() {
    State& s = *s_;
    TScriptPos pos = tok().GetToken()->Pos;
    tok().Advance();
    auto* node = s.Program->Arena().New<TRepeatExpr>(pos, nullptr, nullptr);
    enterLoop(node);
    node->Body = compileStatementList(ttUNTIL);
    node->Condition = simplifyTyped(compileCondition());
    auto* constant = dynamic_cast<TConstBooleanExpr*>(node->Condition);
    // The mark is left out just for "until False" in a program without errors so far. After errors
    // the loop counts as left, which spares the reader a warning about an infinite loop.
    if (!(constant && !constant->Value && !msgs().HasErrors())) markLoopExit(1);
    leaveLoop();
    return node;
}

TExprBase* TcwsCompiler::compileBreakContinue(TTokenType token) {
    State& s = *s_;
    TScriptPos pos = tok().GetToken()->Pos;
    tok().Advance();
    if (s.Loops.empty()) {
        msgs().ReportError(pos, token == ttBREAK ? u"\"Break\" outside of loop" : u"\"Continue\" outside of loop");
    } else if (!s.FinallyLevels.empty() && s.FinallyLevels.back() == 1) {
        msgs().ReportError(pos, u"Direct \"Break\" or \"Continue\" not allowed in \"Finally\" block");
    }
    if (token == ttBREAK) {
        // Continue sets no mark, since it leads back into the loop: "while True do continue" still
        // counts as infinite.
        markLoopExit(1);
        return s.Program->Arena().New<TBreakExpr>(pos);
    }
    return s.Program->Arena().New<TContinueExpr>(pos);
}

TExprBase* TcwsCompiler::compileExit() {
    State& s = *s_;
    TScriptPos pos = tok().GetToken()->Pos;
    tok().Advance();
    // Unlike break, exit looks at the whole stack, because leaving the routine would also leave a
    // finally part further out, whatever loops lie between.
    for (uint8_t level : s.FinallyLevels)
        if (level == 1) {
            msgs().ReportError(pos, u"\"Exit\" not allowed in \"Finally\" block");
            break;
        }
    markLoopExit(2);
    // A plain exit may also stand right before the end of a try block or before postconditions.
    static const TTokenTypes plainExitEnds{ttEND, ttELSE, ttUNTIL, ttSEMI, ttEXCEPT, ttFINALLY, ttENSURE};
    if (!tok().MoreTokens() || tok().PeekAny(plainExitEnds) != ttNone) return s.Program->Arena().New<TExitExpr>(pos);
    // A value needs a routine with a result; the main program has none.
    TFuncSymbol* routine = s.CurrentRoutine;
    if (!routine || !routine->ResultSymbol) msgs().ReportAbort(tok().GetToken()->Pos, u"No result required");
    bool parenthesised = tok().Take(ttBLEFT);
    TScriptPos valuePos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
    TTypedExpr* value = compileExpression(routine->ResultType());
    if (parenthesised && !tok().Take(ttBRIGHT)) msgs().ReportAbort(tok().LastPos(), u"\")\" expected");
    // The value is stored by an ordinary assignment to the result variable, which brings the usual
    // conversions and type messages. If that gives an empty statement, there is nothing to store
    // and a plain exit remains.
    TExprBase* assignment = makeAssignment(valuePos, ttASSIGN, makeVariableNode(pos, routine->ResultSymbol), value);
    if (dynamic_cast<TNullExpr*>(assignment)) return s.Program->Arena().New<TExitExpr>(pos);
    return s.Program->Arena().New<TExitValueExpr>(pos, assignment);
}

// An array literal of constants as one constant of its static array type; nullptr when an
// element is not constant.
TTypedExpr* TcwsCompiler::constantArray(TArrayConstantExpr& literal) {
    State& s = *s_;
    for (TTypedExpr*& element : literal.Elements) {
        // The simplified node replaces the element inside the literal, so LocateData below works
        // on the constants. On nullptr the elements already visited stay simplified.
        element = simplifyTyped(element);
        if (!dynamic_cast<TConstExpr*>(element)) return nullptr;
    }
    Ref<IDataContext> cells = literal.LocateData(s.Context->CompileTimeExecution());
    // The block has at least one cell, even for an empty literal, from which 0 cells are then
    // copied.
    auto data = makeRef<TDataContext>(std::max<int64_t>(1, literal.Typ->CellCount));
    data->WriteCellsFrom(0, *cells, 0, literal.Typ->CellCount);
    return s.Program->Arena().New<TConstExpr>(literal.Pos, literal.Typ, *data);
}

// for x in array: a hidden index runs over the array, taken once (into a hidden variable when it is
// not a variable already), and x receives each element before the body.
TExprBase* TcwsCompiler::compileForInArray(const TScriptPos& pos, TDataExpr* loopVariable, TTypedExpr* array,
                                           const std::function<TExprBase*()>& compileBody) {
    State& s = *s_;
    TNodeArena& arena = s.Program->Arena();
    const TBaseTypes& t = *s.Types;
    auto* block = arena.New<TBlockExpr>(pos);
    auto* source = dynamic_cast<TDataExpr*>(array);
    // An open array's cells are not copied: the parameter refers to them for the whole call.
    if (!openArrayOf(array) && (!source || !source->VariableSymbol())) {
        TDataExpr* hidden = makeVariableNode(pos, newTemporary(array->Typ));
        block->AddStatement(makeAssignment(pos, ttASSIGN, hidden, array));
        source = hidden;
    }
    auto* index = dynamic_cast<TIntVarExpr*>(makeVariableNode(pos, newTemporary(t.TypInteger)));
    TTypedExpr* element;
    TTypedExpr* first;
    TTypedExpr* last;
    // A static array brings its own bounds: with FirstIndex 5 and LastIndex 7 the index takes 5, 6
    // and 7. The other two kinds start at 0 and find their end at run time.
    if (TStaticArraySymbol* fixed = staticArrayOf(source)) {
        TTypeSymbol* type = fixed->TypeRef;
        element = arena.New<TStaticArrayExpr>(pos, type, source, index, fixed->FirstIndex, fixed->SlotCount,
                                              type ? std::max<int32_t>(1, type->CellCount) : 1);
        first = arena.New<TConstIntExpr>(pos, t.TypInteger, fixed->FirstIndex);
        last = arena.New<TConstIntExpr>(pos, t.TypInteger, fixed->LastIndex);
    } else if (TOpenArraySymbol* open = openArrayOf(source)) {
        element = arena.New<TOpenArrayExpr>(pos, open->TypeRef, source, index);
        first = arena.New<TConstIntExpr>(pos, t.TypInteger, 0);
        last = openArrayLength(source, pos, -1);
    } else {
        element = makeDynamicArrayElement(pos, dynamicArrayOf(source)->TypeRef, source, index);
        first = arena.New<TConstIntExpr>(pos, t.TypInteger, 0);
        // The -1 turns the length into the last index: 3 elements give 2, and an empty array gives
        // -1, which lies below the first index, so the body is not run.
        last = arena.New<TArrayLengthExpr>(pos, t.TypInteger, source, -1);
    }
    // Built before the body is read, so a loop variable that cannot take the elements is reported
    // ahead of the body's own messages. At run time too it comes first in each round.
    TExprBase* take = makeAssignment(pos, ttASSIGN, loopVariable, element);
    TExprBase* body = compileBody();
    auto* loopBody = arena.New<TBlockExpr>(pos);
    loopBody->AddStatement(take);
    if (body) loopBody->AddStatement(body);
    block->AddStatement(arena.New<TForUpwardExpr>(pos, index, first, last, loopBody));
    return block;
}

// The name of a type right before "do" (for x in TEnum do); nullptr, with nothing read, otherwise.
TTypeSymbol* TcwsCompiler::typeNameBeforeDo() {
    if (!tok().PeekIdentifier()) return nullptr;
    TTokenRecord* token = tok().GetToken();
    auto* type = dynamic_cast<TTypeSymbol*>(s_->Table->LookupScoped(token->Str.view(), TcwsVisibility::cvMagic));
    // Routines are types to the symbol tables; a call of one is a value here.
    if (!type || type->AsRoutine()) return nullptr;
    // Copied before advancing for the put-back below: a type name may also begin an expression,
    // such as a cast, and then the expression must be read from its first token.
    UnicodeString name = token->Str;
    TScriptPos namePos = token->Pos;
    tok().Advance();
    if (tok().Peek(ttDO)) return type;
    tok().InjectName(namePos, name);
    return nullptr;
}

// for x in a range of ordinals (an enumeration type's, or a set's values, taking only those the
// set holds): a hidden index runs upward and x receives each value before the body.
TExprBase* TcwsCompiler::compileForInRange(const TScriptPos& pos, TDataExpr* loopVariable, int64_t first, int64_t last,
                                           TSetOfSymbol* setType, TTypedExpr* set,
                                           const std::function<TExprBase*()>& compileBody) {
    State& s = *s_;
    TNodeArena& arena = s.Program->Arena();
    const TBaseTypes& t = *s.Types;
    auto* block = arena.New<TBlockExpr>(pos);
    auto* source = dynamic_cast<TDataExpr*>(set);
    // Without a set this is an enumeration's range and source stays null. A set that is no
    // variable is stored once, because the membership test below reads it in each round.
    if (set && (!source || !source->VariableSymbol())) {
        TDataExpr* hidden = makeVariableNode(pos, newTemporary(set->Typ));
        block->AddStatement(makeAssignment(pos, ttASSIGN, hidden, set));
        source = hidden;
    }
    auto* index = static_cast<TIntVarExpr*>(makeVariableNode(pos, newTemporary(t.TypInteger)));
    // The hidden index is an integer; this node gives its value the loop variable's type, so that
    // the assignment sees equal types on both sides.
    auto* value = arena.New<TConvOrdToIntegerExpr>(pos, loopVariable->Typ, index);
    TExprBase* take = makeAssignment(pos, ttASSIGN, loopVariable, value);
    TExprBase* body = compileBody();
    auto* loopBody = arena.New<TBlockExpr>(pos);
    loopBody->AddStatement(take);
    if (body) loopBody->AddStatement(body);
    TExprBase* step = loopBody;
    // For a set the body is wrapped in a membership test: with ordinals 0 to 3 and a set holding 1
    // and 3, the index runs four times and the body twice.
    if (setType) step = arena.New<TIfThenExpr>(pos, arena.New<TSetOfInExpr>(pos, t.TypBoolean, index, source, setType), loopBody);
    block->AddStatement(arena.New<TForUpwardExpr>(pos, index, arena.New<TConstIntExpr>(pos, t.TypInteger, first),
                                                  arena.New<TConstIntExpr>(pos, t.TypInteger, last), step));
    return block;
}

// Reads the left side first and decides by what follows it: an assignment operator makes it a
// target, otherwise it stands as an instruction of its own. A bracket or inherited goes through
// compileOperand, a name through compileNameReference, which may also answer a node without a
// value.
TExprBase* TcwsCompiler::compileAssignmentOrCall() {
    State& s = *s_;
    TScriptPos startPos = tok().GetToken()->Pos;
    // Counted before the target is read, to tell later whether reading it produced messages.
    size_t messagesBefore = msgs().MessageCount();
    bool named = !tok().Peek(ttBLEFT) && !tok().Peek(ttINHERITED);
    TTypedExpr* target = nullptr;
    if (!named) {
        target = compileOperand(nullptr);
    } else {
        TExprBase* reference = compileNameReference(true);
        if (reference && !dynamic_cast<TTypedExpr*>(reference)) {
            // A procedure call (or a string element store, which took its value already).
            if (tok().PeekAny(kAssignOperators) == ttNone) return reference;
            TScriptPos opPos = tok().GetToken()->Pos;
            tok().Advance();
            msgs().ReportError(opPos, u"Cannot assign a value to the left-side argument");
            // The right side is read and thrown away, so that reading goes on after the whole
            // statement and errors in the value are still reported.
            compileExpression(nullptr);
            return s.Program->Arena().New<TNullExpr>(opPos);
        }
        target = static_cast<TTypedExpr*>(reference);
    }
    if (!target) msgs().ReportAbort(startPos, u"Invalid Instruction - function or assignment expected");
    TTokenType op = tok().PeekAny(kAssignOperators);
    if (op != ttNone) {
        TScriptPos opPos = tok().GetToken()->Pos;
        tok().Advance();
        auto* data = dynamic_cast<TDataExpr*>(target);
        if (!data || !data->CanStore()) {
            msgs().ReportError(opPos, u"Cannot assign a value to the left-side argument");
            compileExpression(target->Typ);
            return s.Program->Arena().New<TNullExpr>(opPos);
        }
        // An enclosing for loop sets its variable itself, so changing it in the body is warned
        // about but compiled.
        if (TDataSymbol* symbol = data->VariableSymbol())
            for (TDataSymbol* loopVariable : s.LoopVariables)
                if (loopVariable == symbol) msgs().ReportWarning(opPos, u"Assignment to FOR-Loop variable");
        // Asked before the value is read. The hint about self-assignment is left out after errors,
        // and for operators such as +=, where "x += x" does change x.
        bool hadErrors = msgs().HasErrors();
        TTypedExpr* value = compileExpression(data->Typ);
        if (op == ttASSIGN && !hadErrors) {
            auto* valueData = dynamic_cast<TDataExpr*>(value);
            if (valueData && data->DenotesSame(valueData) && data->VariableSymbol())
                msgs().ReportHintFmt(opPos, u"Assigning %s to itself", {Variant(data->VariableSymbol()->Name)});
        }
        return makeAssignment(opPos, op, data, value);
    }
    // A lone constant does nothing and becomes an empty statement, which simplifyBlock can drop.
    if (dynamic_cast<TConstExpr*>(target)) {
        // A call that failed to compile leaves a constant behind: its messages say enough.
        if (!(named && msgs().MessageCount() != messagesBefore))
            msgs().ReportHint(startPos, u"Constant Instruction - has no effect");
        return s.Program->Arena().New<TNullExpr>(startPos);
    }
    // A routine value standing alone is called.
    if (dynamic_cast<TDataExpr*>(target) && routineTypeOf(target->Typ)) target = compilePointerCall(target, startPos);
    // The value of a function called as a statement is not used, so the node is wrapped to stand
    // where a statement is expected.
    return s.Program->Arena().New<TNoResultWrapperExpr>(startPos, target);
}

} // namespace cws
