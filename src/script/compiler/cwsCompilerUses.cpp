// How a unit name becomes a unit: uses clauses, the units the configuration offers, units read
// from files in the script paths, and the units every program sees without uses.
#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsCompilerState.h"
#include "script/lib/cwsFunctions.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/util/cwsExceptions.h"
#include "script/util/cwsStream.h"
#include "script/util/cwsUnicode.h"
#include "script/util/cwsVariant.h"

namespace cws {

namespace {

const TcwsHostUnit* findOffered(const std::vector<TcwsHostUnit>& units, std::u16string_view name) {
    for (const TcwsHostUnit& unit : units)
        if (sameNames(unit.Name.view(), name)) return &unit;
    return nullptr;
}

bool contains(const std::vector<UnicodeString>& names, std::u16string_view name) {
    for (const UnicodeString& other : names)
        if (sameNames(other.view(), name)) return true;
    return false;
}

// Only identifiers joined by dots are looked up as files, so a unit name cannot reach outside
// the script paths.
bool isPlainUnitName(std::u16string_view name) {
    bool partStarted = false;
    for (char16_t c : name) {
        if (c == u'.') {
            if (!partStarted) return false;
            partStarted = false;
            continue;
        }
        if (c < 0x20 || c == u'/' || c == u'\\' || c == u':') return false;
        partStarted = true;
    }
    return partStarted;
}

void removeName(std::vector<UnicodeString>& names, std::u16string_view name) {
    std::erase_if(names, [&](const UnicodeString& n) { return sameNames(n.view(), name); });
}

} // namespace

const std::vector<TcwsHostUnit>& TcwsCompiler::offeredUnits() {
    State& s = *s_;
    if (!s.OfferedUnits.empty()) return s.OfferedUnits;
    TSystemSymbols& system = s.Config->SystemSymbols();
    RegisterBuiltinLibraries();
    s.OfferedUnits.push_back({UnicodeString(u"System"), Ref<TStaticSymbolTable>(&system.Table()), {}, {}, true});
    s.OfferedUnits.push_back(
        {UnicodeString(u"Internal"), TInternalUnit::Instance().BuildUnitTable(system), {}, {}, true});
    for (const TcwsHostUnit& unit : s.Config->Units) {
        s.OfferedUnits.push_back(unit);
        if (!unit.Table && unit.Build) s.OfferedUnits.back().Table = unit.Build(system);
    }
    return s.OfferedUnits;
}

// A host unit joins the program through its own view of the shared table, after the units it
// depends on.
TUnitMainSymbol* TcwsCompiler::hostUnitMain(const TScriptPos& pos, const TcwsHostUnit& host) {
    State& s = *s_;
    TcwsMainProgram& program = *s.Program;
    if (TUnitMainSymbol* unit = program.Units.UnitNamed(host.Name.view())) return unit;
    s.ResolvingUnits.push_back(host.Name);
    std::vector<TUnitMainSymbol*> used;
    for (const UnicodeString& dependency : host.Dependencies)
        if (TUnitMainSymbol* dependencyUnit = resolveUnit(pos, dependency, host.Name)) used.push_back(dependencyUnit);
    s.ResolvingUnits.pop_back();
    auto* unit = new TUnitMainSymbol(host.Name, new TLinkedSymbolTable(host.Table.get()), &program.Units);
    unit->DeprecationNote = host.DeprecationNote;
    for (TUnitMainSymbol* dependencyUnit : used) unit->AppendDependency(dependencyUnit);
    return unit;
}

// A unit read from source sees the system, the built-in routines and the output routines
// without uses; everything else it names itself.
TUnitMainSymbol* TcwsCompiler::newSourceUnit(const UnicodeString& name) {
    State& s = *s_;
    TcwsMainProgram& program = *s.Program;
    auto* unit = new TUnitMainSymbol(name, new TUnitSymbolTable(nullptr, &program.Locals), &program.Units);
    TSymbolTable* imports = unit->CreateImportScope();
    for (const char16_t* implicit : {u"System", u"Internal", u"Default"}) {
        const TcwsHostUnit* host = findOffered(offeredUnits(), implicit);
        if (!host) continue;
        hostUnitMain(NullPos, *host)->RegisterIn(*imports);
    }
    return unit;
}

TUnitMainSymbol* TcwsCompiler::resolveUnit(const TScriptPos& pos, const UnicodeString& name,
                                           const UnicodeString& requestedBy) {
    State& s = *s_;
    TcwsMainProgram& program = *s.Program;
    if (contains(s.ResolvingUnits, name.view())) msgs().ReportAbort(pos, u"Circular referencing units detected");
    // A source unit in the list has been read (or is the main text); a host unit may only have
    // been made for a unit's imports so far.
    if (TUnitMainSymbol* known = program.Units.UnitNamed(name.view());
        known && program.RootTable->IndexOfParent(known->PublicScope.get()) >= 0)
        return known;
    if (const TcwsHostUnit* host = findOffered(offeredUnits(), name.view())) {
        TUnitMainSymbol* unit = hostUnitMain(pos, *host);
        unit->RegisterIn(*program.RootTable);
        return unit;
    }
    if (TUnitMainSymbol* known = program.Units.UnitNamed(name.view())) return known;

    UnicodeString unitName = name, location, text;
    bool found = false;
    try {
        if (s.Config->OnNeedUnit) {
            text = s.Config->OnNeedUnit(name, location);
            found = !text.isEmpty();
            std::u16string_view stem = location.view().substr(location.view().find_last_of(u"/\\") + 1);
            stem = stem.substr(0, stem.rfind(u'.'));
            if (found && sameNames(stem, name.view()) && stem != name.view()) {
                unitName = UnicodeString(stem);
                msgs().ReportHint(pos, u"Unit name case does not match file name", TcwsHintsLevel::hlNormal);
            }
        }
        if (!found && isPlainUnitName(name.view())) {
            for (const UnicodeString& folder : s.FileSystem->SearchPaths()) {
                if (folder.isEmpty()) continue;
                UnicodeString candidate = folder;
                if (candidate[candidate.length() - 1] != u'/') candidate += u'/';
                candidate += name + u".pas";
                if (!s.FileSystem->FileExists(candidate)) continue;
                text = s.FileSystem->ReadTextFile(candidate);
                // An empty text is also what a file that cannot be opened reads as.
                if (text.isEmpty() && !s.FileSystem->OpenFile(candidate, fomSequentialRead)) {
                    msgs().ReportErrorFmt(pos, u"Cannot open file \"%s\"", {Variant(candidate)});
                    return nullptr;
                }
                location = candidate;
                found = true;
                break;
            }
        }
    } catch (const Exception& e) {
        // A unit file that cannot be read is reported where it was asked for.
        msgs().ReportError(pos, e.Message());
        return nullptr;
    }
    if (!found) {
        if (requestedBy.isEmpty())
            msgs().ReportErrorFmt(pos, u"Unknown unit \"%s\"", {Variant(name)});
        else
            msgs().ReportErrorFmt(pos, u"Unit \"%s\" referenced in unit \"%s\" not found",
                                  {Variant(name), Variant(requestedBy)});
        return nullptr;
    }

    TSourceFile* file = program.Sources.AddSource(unitName, text, TSourceKind::skUnit, location);
    TUnitMainSymbol* unit = newSourceUnit(unitName);
    s.ResolvingUnits.push_back(unitName);
    // A unit's interface is read while the uses that names it waits, so a chain of units nests.
    TNestingGuard nesting(s.Nesting, msgs(), pos);
    compileUnitSource(file, unit);
    removeName(s.ResolvingUnits, unitName.view());
    unit->RegisterIn(*program.RootTable);
    return unit;
}

// uses Name[.Name...], ...;
// Name[.Name...], as unit names are written.
UnicodeString TcwsCompiler::readDottedName(TScriptPos& pos) {
    if (!tok().PeekIdentifier()) msgs().ReportAbort(tok().LastPos(), u"Name expected");
    pos = tok().GetToken()->Pos;
    UnicodeString name = tok().GetToken()->Str;
    tok().Advance();
    while (tok().Take(ttDOT)) {
        if (!tok().PeekAnyWord()) msgs().ReportAbort(tok().LastPos(), u"Name expected");
        name = name + u"." + tok().GetToken()->Str;
        tok().Advance();
    }
    return name;
}

void TcwsCompiler::readUses() {
    State& s = *s_;
    TUnitMainSymbol* current = s.CurrentUnit;
    // A unit's interface imports for its users too; its implementation only for itself.
    const bool inInterface = current && s.Table == current->PublicScope.get();
    TSymbolTable* target = inInterface ? current->ImportScope.get() : s.Table;
    std::vector<UnicodeString> clause;
    do {
        TScriptPos pos;
        UnicodeString name = readDottedName(pos);
        if (s.Section == TCompilerSection::secImplementation && contains(s.InterfaceUses, name.view()))
            msgs().ReportHintFmt(pos, u"Unit \"%s\" already declared in interface section", {Variant(name)},
                                 TcwsHintsLevel::hlNormal);
        if (contains(clause, name.view()))
            msgs().ReportHintFmt(pos, u"Unit \"%s\" redeclared", {Variant(name)}, TcwsHintsLevel::hlNormal);
        clause.push_back(name);
        if (inInterface) s.InterfaceUses.push_back(name);

        TUnitMainSymbol* unit = s.Program->Units.UnitNamed(name.view());
        int index = unit ? target->IndexOfParent(unit->PublicScope.get()) : -1;
        if (index >= 0) {
            target->MoveParent(index, 0);
        } else {
            unit = resolveUnit(pos, name);
            if (!unit) continue;
            if (unit->DeprecationNote == u"!")
                msgs().ReportWarningFmt(pos, u"\"%s\" has been deprecated", {Variant(unit->Name)});
            else if (!unit->DeprecationNote.isEmpty())
                msgs().ReportWarningFmt(pos, u"\"%s\" has been deprecated: %s",
                                        {Variant(unit->Name), Variant(unit->DeprecationNote)});
            unit->RegisterIn(*target);
        }
        if (current && unit != current) current->AppendDependency(unit);
    } while (tok().Take(ttCOMMA));
    if (!tok().Take(ttSEMI)) msgs().ReportError(tok().LastPos(), u"\";\" expected");
}

TSymbol* TcwsCompiler::resolveUnitMember(TSymbol* symbol, UnicodeString& name, TScriptPos& pos) {
    auto* prefix = dynamic_cast<TUnitSymbol*>(symbol);
    if (!prefix) return symbol;
    // Dotted unit names are registered with the symbol of their first part.
    TUnitSymbol* unit = prefix;
    UnicodeString qualified = name;
    for (;;) {
        if (!tok().Take(ttDOT)) msgs().ReportAbort(tok().LastPos(), u"Dot \".\" expected");
        if (!tok().PeekAnyWord()) msgs().ReportAbort(tok().LastPos(), u"Name expected");
        UnicodeString member = tok().GetToken()->Str;
        TScriptPos memberPos = tok().GetToken()->Pos;
        tok().Advance();
        if (TUnitSymbol* deeper = prefix->NamespaceLookup((qualified + u"." + member).view())) {
            unit = deeper;
            qualified = qualified + u"." + member;
            continue;
        }
        TSymbol* found = unit->Main ? unit->Main->PublicScope->LookupOwn(member.view()) : nullptr;
        if (!found) msgs().ReportAbortFmt(memberPos, u"Unknown name \"%s.%s\"", {Variant(qualified), Variant(member)});
        name = member;
        pos = memberPos;
        return found;
    }
}

// Every offered unit (or, with explicit uses, those that are always visible), each after the
// units it depends on.
void TcwsCompiler::referenceImplicitUnits() {
    State& s = *s_;
    const std::vector<TcwsHostUnit>& units = offeredUnits();
    for (size_t i = 0; i < units.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (sameNames(units[i].Name.view(), units[j].Name.view()))
                msgs().ReportAbortFmt(NullPos, u"Unit \"%s\" redeclared", {Variant(units[i].Name)});
    for (const TcwsHostUnit& unit : units)
        for (const UnicodeString& dependency : unit.Dependencies)
            if (!findOffered(units, dependency.view()))
                msgs().ReportAbortFmt(NullPos, u"Unit \"%s\" referenced in unit \"%s\" not found",
                                      {Variant(dependency), Variant(unit.Name)});

    const bool explicitUses = (s.Config->CompilerOptions & coExplicitUnitUses) != 0;
    std::vector<const TcwsHostUnit*> waiting, placed;
    for (const TcwsHostUnit& unit : units)
        if (!explicitUses || unit.AlwaysVisible) waiting.push_back(&unit);
    auto isVisible = [&](std::u16string_view name) { return !explicitUses || findOffered(units, name)->AlwaysVisible; };
    auto isPlaced = [&](std::u16string_view name) {
        for (const TcwsHostUnit* unit : placed)
            if (sameNames(unit->Name.view(), name)) return true;
        return false;
    };
    for (bool progress = true; progress;) {
        progress = false;
        for (auto it = waiting.begin(); it != waiting.end();) {
            bool ready = true;
            // A dependency that is not visible itself is still read first, as the unit's own.
            for (const UnicodeString& dependency : (*it)->Dependencies)
                ready = ready && (isPlaced(dependency.view()) || !isVisible(dependency.view()));
            if (!ready) {
                ++it;
                continue;
            }
            placed.push_back(*it);
            it = waiting.erase(it);
            progress = true;
        }
    }
    if (!waiting.empty()) msgs().ReportAbort(NullPos, u"Circular referencing units detected");
    for (const TcwsHostUnit* unit : placed) resolveUnit(NullPos, unit->Name);
}

} // namespace cws
