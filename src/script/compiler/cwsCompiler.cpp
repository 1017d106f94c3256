/*
 * Drives one compilation from configuration to finished program. Compile builds a fresh State,
 * fills the program's limits, symbols and tokenizer from the configuration, then reads the main
 * source, the postponed unit implementations and the unit order, in that sequence. The root
 * statement loop does the reading and hands single statements to the other compile methods, which
 * share the tokenizer, current table and section through the State. Problems go to the program's
 * message list, and an exception ends the reading but still leaves a program to return.
 */
#include "script/compiler/cwsCompiler.h"

#include "script/compiler/cwsCompilerState.h"
#include "script/compiler/cwsKeywords.h"
#include "script/lib/cwsFunctions.h"
#include "script/lib/cwsSystemUnit.h"
#include "script/runtime/cwsDataExprs.h"
#include "script/runtime/cwsFlowExprs.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/util/cwsFileSystem.h"
#include "script/util/cwsStringUnifier.h"
#include "script/util/cwsUnicode.h"
#include "script/util/cwsVariant.h"

namespace cws {

TcwsConfiguration::TcwsConfiguration() = default;
TcwsConfiguration::~TcwsConfiguration() = default;

TSystemSymbols& TcwsConfiguration::SystemSymbols() {
    if (!system_) system_ = makeRef<TSystemSymbols>();
    return *system_;
}

TcwsCompiler::TcwsCompiler() = default;
TcwsCompiler::~TcwsCompiler() = default;

TTokenizer& TcwsCompiler::tok() { return *s_->Tokenizer; }
TcwsCompileMessageList& TcwsCompiler::msgs() { return s_->Program->CompileMessages(); }

// Once an error is recorded the tree may be incomplete, so simplification stops for the rest of
// the compilation, whatever the option says.
bool TcwsCompiler::optimizeAllowed() const {
    return (s_->Config->CompilerOptions & coOptimize) && !s_->Program->CompileMessages().HasErrors();
}

UnicodeString TcwsCompiler::typeName(const TTypeSymbol* type) const { return ShortTextOf(type); }

// Saves the current table on a stack, so scopes nest. Each call needs its own leaveScope, in
// reverse order; leaving with an empty stack is undefined.
void TcwsCompiler::enterScope(TSymbolTable* table) {
    s_->TableStack.push_back(s_->Table);
    s_->Table = table;
}

void TcwsCompiler::leaveScope() {
    s_->Table = s_->TableStack.back();
    s_->TableStack.pop_back();
}

Ref<TcwsMainProgram> TcwsCompiler::Compile(const UnicodeString& text, TcwsConfiguration& configuration,
                                           const UnicodeString& mainFileName) {
    // State lasts for one call only. The tokenizer rules live in the compiler itself and carry
    // over to the next call.
    s_ = std::make_unique<State>();
    State& s = *s_;
    s.Config = &configuration;
    s.Program = makeRef<TcwsMainProgram>();
    TcwsMainProgram& program = *s.Program;
    TcwsCompileMessageList& messages = program.CompileMessages();
    uint32_t options = configuration.CompilerOptions;
    messages.HintsLevel = (options & coHintsDisabled) ? TcwsHintsLevel::hlDisabled : configuration.HintsLevel;
    messages.WarningsDisabled = (options & coWarningsDisabled) != 0;
    // The case hint needs both its option and a hints level above hlStrict, so the default level
    // gives no such hints even with the option set.
    TKeywordCase keywordCase = (options & coHintKeywordCaseMismatch) && messages.HintsLevel > TcwsHintsLevel::hlStrict
                                   ? TKeywordCase::kcIgnoreWithHint
                                   : TKeywordCase::kcIgnore;
    // The rules depend only on the keyword case, so they are rebuilt only when that differs from
    // the previous compilation.
    if (!rules_ || rules_->KeywordCase != keywordCase) rules_ = std::make_unique<TPascalTokenizerStateRules>(keywordCase);

    // Zero and negative sizes both become a ceiling of 0, while the growth step below is raised to
    // at least 1.
    program.StackLimits.ByteCeiling = configuration.MaxDataSize < 1 ? 0 : configuration.MaxDataSize;
    program.StackLimits.CallDepthLimit = configuration.MaxRecursionDepth;
    program.StackLimits.NestedExceptionLimit = configuration.MaxExceptionDepth;
    program.StackLimits.GrowthStep = configuration.StackChunkSize < 1 ? 1 : configuration.StackChunkSize;
    program.SetTimeoutMilliseconds(configuration.TimeoutMilliseconds);
    program.Dialogs = configuration.Dialogs;

    program.Conditionals = configuration.Conditionals;
    // Added to the program's own copy, so the configuration's list does not grow with each
    // compilation.
    program.Conditionals.push_back(UnicodeString(u"ORVALENE"));

    TSystemSymbols& system = configuration.SystemSymbols();
    // The program keeps a reference because its tables and class pointers lead into the system
    // symbols, which must outlive the configuration if the program does.
    program.SystemSymbols = Ref<RefCounted>(&system);
    s.Types = &system.Types();
    s.Operators = &system.Operators();
    // Each of these three pointers is null when the system table has no such name or the name is
    // not a class.
    program.ExceptionClass = dynamic_cast<TClassSymbol*>(system.Table().LookupOwn(u"Exception"));
    program.CorvidClass = dynamic_cast<TClassSymbol*>(system.Table().LookupOwn(u"ECorvid"));
    program.AssertionClass = dynamic_cast<TClassSymbol*>(system.Table().LookupOwn(u"EAssertionFailed"));
    auto root = makeRef<TProgramSymbolTable>(&system.Table(), &program.Locals);
    program.RootTable = root;
    s.Table = root.get();
    s.Context = std::make_unique<TcwsCompilerContext>(program, program.Arena(), messages);
    program.InitCode = program.Arena().New<TBlockInitExpr>(NullPos);
    s.CurrentProgram = &program;

    TSourceFile* file = program.Sources.AddSource(kMainModuleName, text, TSourceKind::skMain, mainFileName);
    // A local that the tokenizers point to: they have to be gone before this function returns,
    // which the clean-up at the end takes care of.
    TStringUnifier unifier;
    s.Unifier = &unifier;
    s.FileSystem = configuration.CompileFileSystem ? configuration.CompileFileSystem->AllocateFileSystem()
                                                   : Ref<IcwsFileSystem>(new TcwsOSFileSystem());
    s.FileSystem->SetSearchPaths(configuration.ScriptPaths);
    s.Tokenizer = rules_->CreateTokenizer(&messages, &unifier);
    // Directives in the main text define symbols for all that follows, units included.
    s.Tokenizer->Conditionals = &program.Conditionals;
    installDirectives(*s.Tokenizer);
    // An exception skips whatever steps remain in this block, but the clean-up after it still runs
    // and the caller gets the program with its messages.
    try {
        tok().EnterSource(file);
        compileMainSource();
        // Has to follow the main source, since enterImplementation may have put off the rest of a
        // unit until then. Only after this can units be checked for completeness.
        compilePendingImplementations();
        for (int i = 0; i < program.Units.Count(); ++i) {
            TUnitMainSymbol* unit = program.Units[i];
            if (!sameNames(unit->Name.view(), u"System") && !sameNames(unit->Name.view(), u"Internal"))
                unit->VerifyComplete(messages);
        }
        orderUnitInitialization();
    } catch (const ECompileError&) {
        // Recorded already.
    } catch (const ECompileException& e) {
        messages.ReportError(e.Pos, e.Message());
    } catch (const Exception& e) {
        messages.ReportError(NullPos, e.Message());
    }
    // An exception during the main source leaves MainCode unset; an empty block takes its place so
    // that the returned program has a main block in every case.
    if (!program.MainCode) program.MainCode = program.Arena().New<TBlockExpr>(NullPos);
    // Units waiting for their implementation keep tokenizers over this compilation's strings.
    s.PendingImplementations.clear();
    if (messages.Phase() == TMessagesPhase::mpCompiling) messages.SetPhase(TMessagesPhase::mpCompleted);
    messages.Revalidate();
    s.Tokenizer.reset();
    // A request that came after the last root statement must not stop the next compilation.
    abortRequested_ = false;
    // Takes its own reference first, because destroying the State releases the one it holds.
    Ref<TcwsMainProgram> result = s.Program;
    s_.reset();
    return result;
}

void TcwsCompiler::compileMainSource() {
    State& s = *s_;
    if (tok().Peek(ttUNIT)) {
        compileMainUnit();
    } else {
        if (tok().Take(ttPROGRAM) || tok().Take(ttLIBRARY)) {
            s.ProgramHeader = true;
            s.Section = TCompilerSection::secProgram;
            if (!tok().PeekIdentifier()) {
                msgs().ReportError(tok().LastPos(), u"Name expected");
            } else {
                tok().Advance();
            }
            if (!tok().Take(ttSEMI)) msgs().ReportError(tok().LastPos(), u"\";\" expected");
        }
        referenceImplicitUnits();
        // The empty end set marks this as the outermost level, where sections, uses and the
        // closing "end." are accepted.
        s.Program->MainCode = compileRootStatements(TTokenTypes{});
        s.Table->VerifyEntries(msgs());
    }
    // A conditional still open when the text ends is reported where it began; with several open,
    // only the innermost is named.
    if (!tok().ConditionalStack.empty())
        msgs().ReportError(tok().ConditionalStack.back().ScriptPos, u"Unbalanced conditional directive");
    if (optimizeAllowed()) s.Program->MainCode = simplify(s.Program->MainCode);
}

// The spellings of the end set in ordinal order joined by " or ", each quoted except the literal
// kinds; then what was found.
void TcwsCompiler::abortUnexpected(const TTokenTypes& endSet) {
    UnicodeString list;
    for (int t = 0; t < kTokenTypeCount; ++t) {
        if (!endSet.Contains(TTokenType(t))) continue;
        if (!list.isEmpty()) list += u" or ";
        UnicodeString spelling(TokenSpelling(TTokenType(t)));
        bool literal = t == ttStrVal || t == ttIntVal || t == ttFloatVal;
        list += literal ? spelling : u"\"" + spelling + u"\"";
    }
    TTokenRecord* token = tok().GetToken();
    // Reads the token without a null test, so it may be called only after token has been checked.
    auto found = [&]() -> UnicodeString {
        if (token->TokenType == ttNAME) return UnicodeString(u"identifier");
        return u"\"" + UnicodeString(TokenSpelling(token->TokenType)) + u"\"";
    };
    // At the end of the text there is no token, and the last position read stands in for it.
    TScriptPos pos = token ? token->Pos : tok().LastPos();
    // The report calls raise, so each line below is reached only if the conditions above it
    // failed. Two expected tokens and a name found give: "X" or "Y" expected but identifier found.
    if (!list.isEmpty() && token) msgs().ReportAbort(pos, list + u" expected but " + found() + u" found");
    if (!list.isEmpty()) msgs().ReportAbort(pos, list + u" expected");
    if (token)
        msgs().ReportAbortFmt(pos, u"Unexpected \"%s\"",
                              {Variant(UnicodeString(TokenSpelling(token->TokenType)))});
    msgs().ReportAbort(pos, u"\";\" expected");
}

void TcwsCompiler::reportUnexpected(const TTokenTypes& endSet) { abortUnexpected(endSet); }

// Reads one root item per pass. A token of endSet ends the loop and is consumed; running out of
// text ends it with finalToken still ttNone, which is how a caller tells the two apart.
TBlockExpr* TcwsCompiler::compileRootStatements(const TTokenTypes& endSet, TTokenType* finalToken) {
    State& s = *s_;
    if (finalToken) *finalToken = ttNone;
    auto* block = s.Program->Arena().New<TBlockExpr>(tok().ScanPos());
    // Sections, uses and the final "end." belong to the outermost level of a source only.
    const bool outermost = endSet.IsEmpty();
    bool flowEnded = false, warned = false;
    while (tok().MoreTokens()) {
        // Tested before the unreachable code warning, so a closing token right after a statement
        // that leaves the flow is not warned about.
        if (TTokenType found = tok().TakeAny(endSet); found != ttNone) {
            if (finalToken) *finalToken = found;
            return block;
        }
        if (flowEnded && !warned) {
            msgs().ReportWarning(tok().GetToken()->Pos, u"Unreachable code");
            warned = true;
        }
        // Reading and clearing the flag in one atomic step makes one request abort one compilation
        // and loses none set meanwhile by another thread.
        if (abortRequested_.exchange(false)) msgs().ReportAbort(tok().GetToken()->Pos, u"Compilation aborted");
        if (outermost) {
            TTokenRecord* token = tok().GetToken();
            switch (token->TokenType) {
            case ttEND:
                // Only a unit's implementation section closes with "end."; the source ends here all the same.
                if (s.Section != TCompilerSection::secImplementation) msgs().ReportError(token->Pos, u"Unexpected END");
                tok().Advance();
                if (!tok().Take(ttDOT)) msgs().ReportError(tok().LastPos(), u"Dot \".\" expected");
                s.Section = TCompilerSection::secEnded;
                return block;
            case ttIMPLEMENTATION:
                if (s.CurrentUnit && s.Section == TCompilerSection::secInterface) {
                    tok().Advance();
                    // True means the rest of this unit waits for later, so the loop must leave the
                    // remaining tokens unread.
                    if (enterImplementation()) return block;
                    continue;
                }
                msgs().ReportErrorFmt(token->Pos, u"Unexpected section declaration \"%s\"", {Variant(u"implementation")});
                tok().Advance();
                continue;
            case ttINITIALIZATION:
            case ttFINALIZATION:
                // Outside a unit the word gets no special treatment and goes on to the statement
                // compiler below.
                if (!s.CurrentUnit) break;
                compileUnitBlocks();
                return block;
            case ttUSES:
                tok().Advance();
                readUses();
                continue;
            case ttPROCEDURE:
            case ttFUNCTION: {
                // Only an interface section takes bare routine headings here. Elsewhere the
                // keyword is left unconsumed for compileStatementOrDeclaration.
                if (s.Section != TCompilerSection::secInterface) break;
                TTokenType kind = token->TokenType;
                tok().Advance();
                compileRoutineDeclaration(kind);
                continue;
            }
            default: break;
            }
        }
        // Position and leading token are noted now because compiling the statement consumes them,
        // and both are needed afterwards.
        TScriptPos statementPos = tok().GetToken()->Pos;
        bool beganWithBegin = tok().Peek(ttBEGIN);
        bool isDeclaration = false;
        TExprBase* statement = compileStatementOrDeclaration(true, isDeclaration);
        bool inUnitSection =
            s.Section == TCompilerSection::secInterface || s.Section == TCompilerSection::secImplementation;
        // Unit sections hold declarations only. The statement is still read in full, so reading
        // resumes after it, but it is dropped from the block.
        if (outermost && inUnitSection && !isDeclaration) {
            msgs().ReportError(statementPos, u"Unexpected statement");
            statement = nullptr;
        }
        if (statement) {
            block->AddStatement(statement);
            // Set by a statement that may leave the flow; the warning comes only if another item
            // follows, and once per block.
            if (statement->ExitKind() != TLoopExitable::leNotExitable) flowEnded = true;
        }
        if (outermost && !s.CurrentUnit && beganWithBegin && tok().Take(ttDOT)) {
            // begin ... end. closes the program: nothing after it is read.
            s.Section = TCompilerSection::secEnded;
            return block;
        }
        if (isDeclaration) continue;  // a declaration consumed its own separator
        if (tok().Take(ttSEMI)) continue;
        // In a nested list the last statement needs no semicolon before the end token, but
        // anything else there aborts with the expected tokens named.
        if (!outermost) {
            if (TTokenType found = tok().TakeAny(endSet); found != ttNone) {
                if (finalToken) *finalToken = found;
                return block;
            }
            reportUnexpected(endSet);
        }
        // At the outermost level the last semicolon may be missing: "x := 1" at the end of the
        // text passes, while "x := 1 y := 2" aborts at y.
        if (tok().MoreTokens()) reportUnexpected(TTokenTypes{});
    }
    return block;
}

} // namespace cws
