// Sources that are units: the header, the interface and implementation sections, the
// initialization and finalization sections, implementations read after the main source, and the
// order in which the units' start and end code runs.
#include <algorithm>

#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsCompilerState.h"
#include "script/runtime/cwsFlowExprs.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/util/cwsUnicode.h"
#include "script/util/cwsVariant.h"

namespace cws {

namespace {

// The file part of a path, and that part without its extension.
std::u16string_view filePart(std::u16string_view path) {
    size_t slash = path.find_last_of(u"/\\");
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

std::u16string_view withoutExtension(std::u16string_view fileName) {
    size_t dot = fileName.rfind(u'.');
    return dot == std::u16string_view::npos ? fileName : fileName.substr(0, dot);
}

// Statements of one section are kept as one block, so that an empty section costs nothing.
void appendCode(TNodeArena& arena, TExprBase*& code, TExprBase* statement) {
    if (!statement) return;
    if (auto* block = dynamic_cast<TBlockExprBase*>(statement); block && block->Statements.empty()) return;
    if (dynamic_cast<TNullExpr*>(statement)) return;
    if (!code) code = arena.New<TBlockExprNoTable>(statement->SourcePos());
    static_cast<TBlockExprBase*>(code)->AddStatement(statement);
}

} // namespace

void TcwsCompiler::swapSourceReading(TSourceReading& other) {
    State& s = *s_;
    std::swap(s.Tokenizer, other.Tokenizer);
    std::swap(s.Table, other.Table);
    std::swap(s.TableStack, other.TableStack);
    std::swap(s.Section, other.Section);
    std::swap(s.ProgramHeader, other.ProgramHeader);
    std::swap(s.FirstRootStatementSeen, other.FirstRootStatementSeen);
    std::swap(s.CurrentUnit, other.CurrentUnit);
    std::swap(s.InterfaceUses, other.InterfaceUses);
    std::swap(s.InitializationSection, other.InitializationSection);
}

void TcwsCompiler::checkUnitName(const UnicodeString& name, const TScriptPos& pos, const UnicodeString& fileName) {
    if (fileName.isEmpty()) return;
    std::u16string_view file = filePart(fileName.view());
    std::u16string_view stem = withoutExtension(file);
    if (file == name.view() || stem == name.view()) return;
    if (sameNames(file, name.view()) || sameNames(stem, name.view()))
        msgs().ReportHint(pos, u"Unit name case does not match file name", TcwsHintsLevel::hlNormal);
    else
        msgs().ReportWarning(pos, u"Unit name does not match file name");
}

// unit [namespace] Name[.Name...] [deprecated ['note']]; [interface]
// The main text's unit is made here; a used unit exists before its text is read.
void TcwsCompiler::readUnitHeader(const UnicodeString& checkedName) {
    State& s = *s_;
    s.Section = TCompilerSection::secUnitHeader;
    if (!tok().Take(ttUNIT)) msgs().ReportAbort(tok().LastPos(), u"\"unit\" expected");
    // A namespace unit gathers other units through its uses clauses; it is read like any unit.
    tok().Take(ttNAMESPACE);
    TScriptPos namePos;
    UnicodeString name = readDottedName(namePos);
    checkUnitName(name, namePos, checkedName);

    if (!s.CurrentUnit) {
        s.CurrentUnit = s.MainUnit = newSourceUnit(name);
        s.MainUnit->RegisterIn(*s.Program->RootTable);
    }
    auto readDeprecation = [&] {
        if (!tok().Take(ttDEPRECATED)) return false;
        UnicodeString note(u"!");
        if (tok().Peek(ttStrVal)) {
            note = tok().GetToken()->Str;
            tok().Advance();
        }
        s.CurrentUnit->DeprecationNote = note;
        return true;
    };
    readDeprecation();
    if (!tok().Take(ttSEMI)) msgs().ReportError(tok().LastPos(), u"\";\" expected");
    if (readDeprecation()) tok().Take(ttSEMI);

    s.Table = s.CurrentUnit->PublicScope.get();
    // Declarations may follow one another without repeating var or const, as after a program header.
    s.ProgramHeader = true;
    s.FirstRootStatementSeen = false;
    s.Section = tok().Take(ttINTERFACE) ? TCompilerSection::secInterface : TCompilerSection::secNone;
}

void TcwsCompiler::compileMainUnit() {
    State& s = *s_;
    readUnitHeader(tok().CurrentFile()->SourceLocation);
    // Until its interface is complete, a unit that comes back to it is a circle.
    s.ResolvingUnits.push_back(s.MainUnit->Name);
    TBlockExpr* rootBlock = compileRootStatements(TTokenTypes{});
    std::erase_if(s.ResolvingUnits, [&](const UnicodeString& n) { return sameNames(n.view(), s.MainUnit->Name.view()); });
    finishUnitSource(rootBlock);
}

void TcwsCompiler::compileUnitSource(TSourceFile* file, TUnitMainSymbol* unit) {
    State& s = *s_;
    TSourceReading reading;
    reading.Tokenizer = rules_->CreateTokenizer(&msgs(), s.Unifier);
    // A unit reads with the symbols defined so far; what it defines stays its own.
    reading.Tokenizer->OwnConditionals = s.Program->Conditionals;
    installDirectives(*reading.Tokenizer);
    reading.CurrentUnit = unit;
    swapSourceReading(reading);
    tok().EnterSource(file);
    readUnitHeader(file->SourceName);
    TBlockExpr* rootBlock = compileRootStatements(TTokenTypes{});
    finishUnitSource(rootBlock);
    swapSourceReading(reading);
}

bool TcwsCompiler::enterImplementation() {
    State& s = *s_;
    TUnitMainSymbol* unit = s.CurrentUnit;
    if (unit != s.MainUnit) {
        // The interface is all its users need now; the rest waits so that units can use each
        // other from their implementations.
        TSourceReading pending;
        pending.Tokenizer = std::move(s.Tokenizer);
        pending.CurrentUnit = unit;
        pending.InterfaceUses = s.InterfaceUses;
        s.PendingImplementations.push_back(std::move(pending));
        return true;
    }
    std::erase_if(s.ResolvingUnits, [&](const UnicodeString& n) { return sameNames(n.view(), unit->Name.view()); });
    s.Table = unit->CreatePrivateScope();
    s.Section = TCompilerSection::secImplementation;
    return false;
}

void TcwsCompiler::compilePendingImplementations() {
    State& s = *s_;
    while (!s.PendingImplementations.empty()) {
        TSourceReading reading = std::move(s.PendingImplementations.back());
        s.PendingImplementations.pop_back();
        TUnitMainSymbol* unit = reading.CurrentUnit;
        reading.Table = unit->CreatePrivateScope();
        reading.Section = TCompilerSection::secImplementation;
        reading.ProgramHeader = true;
        swapSourceReading(reading);
        TBlockExpr* rootBlock = compileRootStatements(TTokenTypes{});
        finishUnitSource(rootBlock);
        swapSourceReading(reading);
    }
}

void TcwsCompiler::finishUnitSource(TBlockExpr* rootBlock) {
    State& s = *s_;
    TUnitMainSymbol* unit = s.CurrentUnit;
    TNodeArena& arena = s.Program->Arena();
    appendCode(arena, unit->StartupCode, simplify(rootBlock));
    appendCode(arena, unit->StartupCode, simplify(std::exchange(s.InitializationSection, nullptr)));
    // A postponed unit has handed its tokenizer on; the check waits for the rest of its text.
    // The main source is checked by the driver.
    if (s.Tokenizer && unit != s.MainUnit && !tok().ConditionalStack.empty())
        msgs().ReportError(tok().ConditionalStack.back().ScriptPos, u"Unbalanced conditional directive");
}

// initialization ... [finalization ...] end.  or  finalization ... end.
void TcwsCompiler::compileUnitBlocks() {
    State& s = *s_;
    TTokenRecord* token = tok().GetToken();
    if (s.Section == TCompilerSection::secInterface)
        msgs().ReportErrorFmt(token->Pos, u"Unexpected section declaration \"%s\"",
                              {Variant(UnicodeString(TokenSpelling(token->TokenType)))});
    TTokenType final = ttFINALIZATION;
    if (tok().Take(ttINITIALIZATION)) {
        s.InitializationSection = compileRootStatements(TTokenTypes{ttFINALIZATION, ttEND}, &final);
    } else {
        tok().Advance();
    }
    if (final == ttFINALIZATION) {
        TExprBase* finalization = simplify(compileRootStatements(TTokenTypes{ttEND}, &final));
        appendCode(s.Program->Arena(), s.CurrentUnit->ShutdownCode, finalization);
    }
    if (final == ttEND && !tok().Take(ttDOT)) msgs().ReportError(tok().LastPos(), u"Dot \".\" expected");
    s.Section = TCompilerSection::secEnded;
}

// A unit's rank is above the rank of every unit that uses it, so used units start first and end
// last; units of equal rank start in the order they were met and end in the reverse order.
void TcwsCompiler::orderUnitInitialization() {
    State& s = *s_;
    TUnitMainSymbols& units = s.Program->Units;
    const int count = units.Count();
    std::vector<int> rank(size_t(count), 0);
    auto indexOf = [&](const TUnitMainSymbol* unit) {
        for (int i = 0; i < count; ++i)
            if (units[i] == unit) return i;
        return -1;
    };
    // Units that use each other from their implementations form a circle; the passes are
    // bounded, so the ranks stay finite.
    for (int pass = 0; pass < count; ++pass) {
        bool changed = false;
        for (int i = 0; i < count; ++i)
            for (const TUnitMainSymbol* used : units[i]->DependsOn) {
                int j = indexOf(used);
                if (j >= 0 && rank[size_t(j)] < rank[size_t(i)] + 1) {
                    rank[size_t(j)] = rank[size_t(i)] + 1;
                    changed = true;
                }
            }
        if (!changed) break;
    }
    std::vector<int> order;
    for (int i = 0; i < count; ++i)
        if (units[i]->StartupCode || units[i]->ShutdownCode) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return rank[size_t(a)] > rank[size_t(b)]; });

    TcwsMainProgram& program = *s.Program;
    for (int i : order)
        if (TExprBase* code = units[i]->StartupCode) static_cast<TBlockExprBase*>(program.InitCode)->AddStatement(code);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        TExprBase* code = units[*it]->ShutdownCode;
        if (!code) continue;
        if (!program.FinalCode) program.FinalCode = program.Arena().New<TBlockFinalExpr>(NullPos);
        static_cast<TBlockExprBase*>(program.FinalCode)->AddStatement(code);
    }
}

} // namespace cws
