#include "cwsCompiler.h"

#include "cwsBaseTypes.h"
#include "cwsCompilerState.h"
#include "cwsDataExprs.h"
#include "cwsFlowExprs.h"
#include "cwsFunctions.h"
#include "cwsKeywords.h"
#include "cwsStringUnifier.h"
#include "cwsSymbolTable.h"
#include "cwsSystemUnit.h"
#include "cwsUnicode.h"
#include "cwsVariant.h"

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

bool TcwsCompiler::optimizeAllowed() const {
    return (s_->Config->CompilerOptions & coOptimize) && !s_->Program->CompileMessages().HasErrors();
}

UnicodeString TcwsCompiler::typeName(const TTypeSymbol* type) const { return ShortTextOf(type); }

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
    s_ = std::make_unique<State>();
    State& s = *s_;
    s.Config = &configuration;
    s.Program = makeRef<TcwsMainProgram>();
    TcwsMainProgram& program = *s.Program;
    TcwsCompileMessageList& messages = program.CompileMessages();
    uint32_t options = configuration.CompilerOptions;
    messages.HintsLevel = (options & coHintsDisabled) ? TcwsHintsLevel::hlDisabled : configuration.HintsLevel;
    messages.WarningsDisabled = (options & coWarningsDisabled) != 0;
    TKeywordCase keywordCase = (options & coHintKeywordCaseMismatch) && messages.HintsLevel > TcwsHintsLevel::hlStrict
                                   ? TKeywordCase::kcIgnoreWithHint
                                   : TKeywordCase::kcIgnore;
    if (!rules_ || rules_->KeywordCase != keywordCase) rules_ = std::make_unique<TPascalTokenizerStateRules>(keywordCase);

    program.StackLimits.ByteCeiling = configuration.MaxDataSize < 1 ? 0 : configuration.MaxDataSize;
    program.StackLimits.CallDepthLimit = configuration.MaxRecursionDepth;
    program.StackLimits.NestedExceptionLimit = configuration.MaxExceptionDepth;
    program.StackLimits.GrowthStep = configuration.StackChunkSize < 1 ? 1 : configuration.StackChunkSize;
    program.SetTimeoutMilliseconds(configuration.TimeoutMilliseconds);

    TSystemSymbols& system = configuration.SystemSymbols();
    program.SystemSymbols = Ref<RefCounted>(&system);
    s.Types = &system.Types();
    s.Operators = &system.Operators();
    auto root = makeRef<TProgramSymbolTable>(&system.Table(), &program.Locals);
    program.RootTable = root;
    s.Table = root.get();
    s.Context = std::make_unique<TcwsCompilerContext>(program, program.Arena(), messages);
    program.InitCode = program.Arena().New<TBlockInitExpr>(NullPos);
    s.CurrentProgram = &program;

    TSourceFile* file = program.Sources.AddSource(kMainModuleName, text, TSourceKind::skMain, mainFileName);
    TStringUnifier unifier;
    s.Tokenizer = rules_->CreateTokenizer(&messages, &unifier);
    try {
        tok().EnterSource(file);
        compileMainSource();
    } catch (const ECompileError&) {
        // Recorded already.
    } catch (const ECompileException& e) {
        messages.ReportError(e.Pos, e.Message());
    } catch (const Exception& e) {
        messages.ReportError(NullPos, e.Message());
    }
    if (!program.MainCode) program.MainCode = program.Arena().New<TBlockExpr>(NullPos);
    if (messages.Phase() == TMessagesPhase::mpCompiling) messages.SetPhase(TMessagesPhase::mpCompleted);
    messages.Revalidate();
    s.Tokenizer.reset();
    Ref<TcwsMainProgram> result = s.Program;
    s_.reset();
    return result;
}

void TcwsCompiler::compileMainSource() {
    State& s = *s_;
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
    referenceUnits();
    compileRootStatements();
    s.Table->VerifyEntries(msgs());
    if (!tok().ConditionalStack.empty())
        msgs().ReportError(tok().ConditionalStack.back().ScriptPos, u"Unbalanced conditional directive");
    if (optimizeAllowed()) s.Program->MainCode = simplify(s.Program->MainCode);
}

void TcwsCompiler::referenceUnits() {
    State& s = *s_;
    // The built-in routines come first; the host's units are searched before them.
    RegisterBuiltinLibraries();
    Ref<TStaticSymbolTable> internal = TInternalUnit::Instance().BuildUnitTable(s.Config->SystemSymbols());
    s.Table->AttachParentAt(0, internal.get());
    for (const TcwsHostUnit& unit : s.Config->Units) s.Table->AttachParentAt(0, unit.Table.get());
}

void TcwsCompiler::readUses() {
    State& s = *s_;
    std::vector<UnicodeString> seen;
    do {
        if (!tok().PeekIdentifier()) msgs().ReportAbort(tok().LastPos(), u"Name expected");
        TScriptPos pos = tok().GetToken()->Pos;
        UnicodeString name = tok().GetToken()->Str;
        tok().Advance();
        while (tok().Take(ttDOT)) {
            if (!tok().PeekAnyWord()) msgs().ReportAbort(tok().LastPos(), u"Name expected");
            name = name + u"." + tok().GetToken()->Str;
            tok().Advance();
        }
        for (const UnicodeString& other : seen)
            if (sameNames(other.view(), name.view()))
                msgs().ReportHintFmt(pos, u"Unit \"%s\" redeclared", {Variant(name)});
        seen.push_back(name);
        bool known = sameNames(name.view(), u"System") || sameNames(name.view(), u"Internal") ||
                     sameNames(name.view(), u"Default");
        for (const TcwsHostUnit& unit : s.Config->Units) known = known || sameNames(unit.Name.view(), name.view());
        if (!known) msgs().ReportErrorFmt(pos, u"Unknown unit \"%s\"", {Variant(name)});
    } while (tok().Take(ttCOMMA));
    if (!tok().Take(ttSEMI)) msgs().ReportError(tok().LastPos(), u"\";\" expected");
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
    auto found = [&]() -> UnicodeString {
        if (token->TokenType == ttNAME) return UnicodeString(u"identifier");
        return u"\"" + UnicodeString(TokenSpelling(token->TokenType)) + u"\"";
    };
    TScriptPos pos = token ? token->Pos : tok().LastPos();
    if (!list.isEmpty() && token) msgs().ReportAbort(pos, list + u" expected but " + found() + u" found");
    if (!list.isEmpty()) msgs().ReportAbort(pos, list + u" expected");
    if (token)
        msgs().ReportAbortFmt(pos, u"Unexpected \"%s\"",
                              {Variant(UnicodeString(TokenSpelling(token->TokenType)))});
    msgs().ReportAbort(pos, u"\";\" expected");
}

void TcwsCompiler::reportUnexpected(const TTokenTypes& endSet) { abortUnexpected(endSet); }

void TcwsCompiler::compileRootStatements() {
    State& s = *s_;
    auto* block = s.Program->Arena().New<TBlockExpr>(tok().ScanPos());
    s.Program->MainCode = block;
    bool flowEnded = false, warned = false;
    while (tok().MoreTokens()) {
        if (flowEnded && !warned) {
            msgs().ReportWarning(tok().GetToken()->Pos, u"Unreachable code");
            warned = true;
        }
        if (tok().Peek(ttEND)) {
            // Only a unit's implementation section closes with "end."; the source ends here all the same.
            msgs().ReportError(tok().GetToken()->Pos, u"Unexpected END");
            tok().Advance();
            if (!tok().Take(ttDOT)) msgs().ReportError(tok().LastPos(), u"Dot \".\" expected");
            s.Section = TCompilerSection::secEnded;
            return;
        }
        if (tok().Peek(ttIMPLEMENTATION)) {
            msgs().ReportErrorFmt(tok().GetToken()->Pos, u"Unexpected section declaration \"%s\"",
                                  {Variant(u"implementation")});
            tok().Advance();
            continue;
        }
        bool beganWithBegin = tok().Peek(ttBEGIN);
        bool isDeclaration = false;
        TExprBase* statement = compileStatementOrDeclaration(true, isDeclaration);
        if (statement) {
            block->AddStatement(statement);
            if (statement->ExitKind() != TLoopExitable::leNotExitable) flowEnded = true;
        }
        if (beganWithBegin && tok().Take(ttDOT)) {
            // begin ... end. closes the program: nothing after it is read.
            s.Section = TCompilerSection::secEnded;
            return;
        }
        if (isDeclaration) continue;  // a declaration consumed its own separator
        if (tok().Take(ttSEMI)) continue;
        if (tok().MoreTokens()) reportUnexpected(TTokenTypes{});
    }
}

} // namespace cws
