/*
 * Checks how units become visible to each other, who owns their tables, and how the compiler
 * records where symbols and statements stand in the source. Units are built in a local list that
 * owns them, then registered in a program or import scope, which adds a unit symbol and makes the
 * unit's public table a parent to search. Labels tell symbols of the same name apart, and a shared
 * log shows when entries are verified or freed. Later tests drive the symbol dictionary and the
 * source context map by hand, and debug builds also check that wrong call orders stop the program.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "SymbolTestObjects.h"
#include "script/base/cwsErrors.h"
#include "script/symbols/cwsSymbolDictionary.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/symbols/cwsUnitSymbols.h"

using namespace cws;
using namespace cws::testing;

namespace {

using Strings = std::vector<std::string>;

constexpr TcwsVisibility cvPublic = TcwsVisibility::cvPublic;

// The new unit enters the list, which releases it together with its tables. The returned pointer
// is therefore only good while units lives, and callers must not delete it.
TUnitMainSymbol* newUnit(std::u16string_view name, TUnitMainSymbols& units) {
    return new TUnitMainSymbol(UnicodeString(name), new TUnitSymbolTable, &units);
}

// The table takes ownership of the symbol. The label tells which of several symbols with one name
// a lookup has found.
void declare(TSymbolTable& table, std::u16string_view name, std::string label) {
    table.Adopt(new TTestSymbol(name, cvPublic, std::move(label)));
}

// Lists the units behind a table's parents in search order. A parent that is not a unit table, or
// has no owner unit, shows up as "?" so that it still counts in the comparison.
Strings parentUnits(const TSymbolTable& table) {
    Strings names;
    for (int i = 0; i < table.ParentCount(); ++i) {
        const auto* unitTable = dynamic_cast<const TUnitSymbolTable*>(table.Parent(i));
        names.push_back(unitTable && unitTable->OwnerUnit ? nameOf(unitTable->OwnerUnit) : "?");
    }
    return names;
}

} // namespace

// ---- registering units in a scope

TEST(UnitMainSymbol, TheLastRegisteredUnitIsSearchedFirst) {
    TUnitMainSymbols units;
    TUnitMainSymbol* a = newUnit(u"A", units);
    TUnitMainSymbol* b = newUnit(u"B", units);
    // Shared exists in both units, to show which one wins, and OnlyA in just one, to show that the
    // search goes on to the next parent.
    declare(*a->PublicScope, u"Shared", "from A");
    declare(*b->PublicScope, u"Shared", "from B");
    declare(*a->PublicScope, u"OnlyA", "from A");
    Ref<TSymbolTable> program = makeRef<TSymbolTable>();

    // Registration puts the unit's table in front of the existing parents, so after A and then B
    // the order is B, A, and B's symbol hides A's.
    TUnitSymbol* symbolA = a->RegisterIn(*program);
    TUnitSymbol* symbolB = b->RegisterIn(*program);
    EXPECT_EQ(parentUnits(*program), (Strings{"B", "A"}));
    EXPECT_EQ(labelOf(program->LookupScoped(u"shared", cvPublic)), "from B");
    EXPECT_EQ(labelOf(program->LookupScoped(u"onlya", cvPublic)), "from A");

    // Besides the parent, registration leaves a unit symbol in the scope itself, found without
    // regard to case and leading back to the unit through Main. It takes no cells because it holds
    // no run-time value.
    EXPECT_EQ(program->LookupOwnOfClass<TUnitSymbol>(u"a"), symbolA);
    EXPECT_EQ(symbolA->Main, a);
    EXPECT_EQ(symbolB->Main, b);
    EXPECT_EQ(symbolA->CellCount, 0);
}

// For X.Y the scope gets an entry for the prefix X, and the full unit symbol is reached through
// it. A prefix symbol has no Main until a unit of exactly that name is registered.
TEST(UnitMainSymbol, DottedNamesRegisterANamespacePrefix) {
    TUnitMainSymbols units;
    TUnitMainSymbol* xy = newUnit(u"X.Y", units);
    TUnitMainSymbol* xz = newUnit(u"X.Z.W", units);
    TUnitMainSymbol* x = newUnit(u"X", units);
    Ref<TSymbolTable> program = makeRef<TSymbolTable>();

    TUnitSymbol* symbolXY = xy->RegisterIn(*program);
    EXPECT_EQ(nameOf(symbolXY), "X.Y");
    EXPECT_EQ(symbolXY->Main, xy);
    TUnitSymbol* prefix = program->LookupOwnOfClass<TUnitSymbol>(u"x");
    ASSERT_NE(prefix, nullptr);
    EXPECT_EQ(prefix->Main, nullptr);
    // NamespaceLookup takes the whole dotted name, prefix included, and ignores case.
    EXPECT_EQ(prefix->NamespaceLookup(u"x.y"), symbolXY);
    EXPECT_EQ(prefix->NamespaceLookup(u"x"), nullptr);  // a pure prefix is no unit

    // The second unit under X finds the prefix symbol already there and joins it. Its deeper name,
    // X.Z.W, is still held directly by X under the full name.
    TUnitSymbol* symbolXZ = xz->RegisterIn(*program);
    EXPECT_EQ(program->LookupOwnOfClass<TUnitSymbol>(u"X"), prefix);
    EXPECT_EQ(prefix->NamespaceLookup(u"X.z.w"), symbolXZ);

    // The unit named like the prefix becomes the prefix symbol's main unit.
    EXPECT_EQ(x->RegisterIn(*program), prefix);
    EXPECT_EQ(prefix->Main, x);
    EXPECT_EQ(prefix->NamespaceLookup(u"x"), prefix);
    EXPECT_EQ(prefix->NamespaceLookup(u"x.y"), symbolXY);
    // The newest unit comes first. While it was a mere prefix, X added no parent, so it appears
    // once, for its own registration.
    EXPECT_EQ(parentUnits(*program), (Strings{"X", "X.Z.W", "X.Y"}));

    struct Case {
        std::u16string_view prefix;
        bool starts;
    };
    // The text must be the beginning of some full unit name, whatever its case: "x.z." begins
    // X.Z.W, while "x.y." is longer than X.Y and begins nothing.
    const Case cases[] = {
        {u"x.", true},  {u"X.Y", true},  {u"x.z.", true}, {u"X.Z.W", true},
        {u"x.y.", false}, {u"Y", false}, {u"X.A", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(u8(c.prefix));
        EXPECT_EQ(prefix->StartsNamespace(c.prefix), c.starts);
    }
    EXPECT_FALSE(symbolXY->StartsNamespace(u"X"));  // holds no members
}

// Runs once with a plain name and once with a dotted one, since the dotted one also has to find
// its prefix entry again.
TEST(UnitMainSymbol, RegisteringAgainReusesTheSymbolAndParent) {
    for (std::u16string_view name : {u"Solo", u"Name.Space"}) {
        SCOPED_TRACE(u8(name));
        TUnitMainSymbols units;
        TUnitMainSymbol* unit = newUnit(name, units);
        TUnitMainSymbol* other = newUnit(u"Other", units);
        Ref<TSymbolTable> program = makeRef<TSymbolTable>();
        TUnitSymbol* first = unit->RegisterIn(*program);
        other->RegisterIn(*program);
        // Counted after both units are in, so any entry added by the repeated registration would
        // show.
        int entries = program->Count();

        EXPECT_EQ(unit->RegisterIn(*program), first);
        EXPECT_EQ(program->Count(), entries);
        // Registering Other had put it in front. Registering the first unit again moves its table
        // back to the front instead of adding it twice.
        EXPECT_EQ(parentUnits(*program), (Strings{u8(name), "Other"}));
    }
}

// ---- scopes of a unit

TEST(UnitMainSymbol, ImportScopeIsAParentOfTheInterface) {
    TUnitMainSymbols units;
    TUnitMainSymbol* unit = newUnit(u"U", units);
    TUnitMainSymbol* used = newUnit(u"Used", units);
    declare(*used->PublicScope, u"Tool", "used");
    // The used unit is registered in the import scope, not in the interface table. A lookup from
    // the interface thus passes through the import scope to the used unit's public table.
    TSymbolTable* imports = unit->CreateImportScope();
    used->RegisterIn(*imports);

    ASSERT_EQ(unit->PublicScope->ParentCount(), 1);
    EXPECT_EQ(unit->PublicScope->Parent(0), imports);
    EXPECT_EQ(labelOf(unit->PublicScope->LookupScoped(u"tool", cvPublic)), "used");
}

TEST(UnitMainSymbol, ParkedParentsComeBackInOrder) {
    TUnitMainSymbols units;
    TUnitMainSymbol* unit = newUnit(u"U", units);
    // Gives the interface its first parent; system is attached after it, so the order to be kept
    // is imports, system.
    TSymbolTable* imports = unit->CreateImportScope();
    Ref<TSymbolTable> system = makeRef<TSymbolTable>();
    unit->PublicScope->AttachParent(system.get());

    // Parking moves the parents into ParkedParents and leaves the interface with none, so lookups
    // there see only its own entries until RestoreParents. The order must survive, as it decides
    // which of two equal names is found.
    unit->ParkParents();
    EXPECT_EQ(unit->PublicScope->ParentCount(), 0);
    EXPECT_EQ(unit->ParkedParents, (std::vector<TSymbolTable*>{imports, system.get()}));
    unit->RestoreParents();
    ASSERT_EQ(unit->PublicScope->ParentCount(), 2);
    EXPECT_EQ(unit->PublicScope->Parent(0), imports);
    EXPECT_EQ(unit->PublicScope->Parent(1), system.get());
    EXPECT_TRUE(unit->ParkedParents.empty());
    unit->RestoreParents();  // nothing parked: nothing happens
    EXPECT_EQ(unit->PublicScope->ParentCount(), 2);
}

TEST(UnitMainSymbol, DependenciesKeepRegistrationOrderOnce) {
    TUnitMainSymbols units;
    TUnitMainSymbol* unit = newUnit(u"U", units);
    TUnitMainSymbol* a = newUnit(u"A", units);
    TUnitMainSymbol* b = newUnit(u"B", units);
    // B is named twice, and the second mention is dropped without moving it: the list follows
    // first mention, B then A.
    for (TUnitMainSymbol* dependency : {b, a, b}) unit->AppendDependency(dependency);
    EXPECT_EQ(unit->DependsOn, (std::vector<TUnitMainSymbol*>{b, a}));
}

TEST(UnitMainSymbol, DestroyingTheUnitReleasesItsTables) {
    // The log lives outside the block because the traced symbols write to it while the units are
    // being destroyed.
    Strings log;
    {
        TUnitMainSymbols units;
        TUnitMainSymbol* unit = newUnit(u"U", units);
        unit->CreateImportScope()->Adopt(new TTracedSymbol(u"imported", log));
        unit->PublicScope->Adopt(new TTracedSymbol(u"public", log));
        unit->CreatePrivateScope()->Adopt(new TTracedSymbol(u"private", log));
        EXPECT_EQ(units.Count(), 1);
        EXPECT_TRUE(log.empty());
    }
    // Sorted because only the fact that all three tables are released matters here, not the order
    // in which it happens.
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (Strings{"freed imported", "freed private", "freed public"}));
}

#if GTEST_HAS_DEATH_TEST && !defined(NDEBUG)
// These checks are tied to debug builds, hence the guard on NDEBUG. Each case gets a fresh unit
// list, and its message must appear in the output of the stopped process.
TEST(UnitMainSymbolDeathTest, MisuseStops) {
    struct Case {
        const char* title;
        std::function<void(TUnitMainSymbols&)> misuse;
        const char* message;
    };
    const Case cases[] = {
        {"second import scope",
         [](TUnitMainSymbols& units) {
             TUnitMainSymbol* unit = newUnit(u"U", units);
             unit->CreateImportScope();
             unit->CreateImportScope();
         },
         "exists already"},
        {"two units under one name",
         [](TUnitMainSymbols& units) {
             Ref<TSymbolTable> program = makeRef<TSymbolTable>();
             // The names differ only in case and so count as the same. Registering one unit twice
             // is allowed, but here the existing symbol already belongs to a different unit.
             newUnit(u"Same", units)->RegisterIn(*program);
             newUnit(u"same", units)->RegisterIn(*program);
         },
         "another unit"},
        {"parking twice",
         [](TUnitMainSymbols& units) {
             TUnitMainSymbol* unit = newUnit(u"U", units);
             unit->CreateImportScope();
             unit->ParkParents();
             unit->PublicScope->AttachParent(makeRef<TSymbolTable>().get());
             unit->ParkParents();
         },
         "parked already"},
        {"parking without parents", [](TUnitMainSymbols& units) { newUnit(u"U", units)->ParkParents(); },
         "no parents"},
        {"restoring over new parents",
         [](TUnitMainSymbols& units) {
             TUnitMainSymbol* unit = newUnit(u"U", units);
             Ref<TSymbolTable> other = makeRef<TSymbolTable>();
             unit->CreateImportScope();
             unit->ParkParents();
             // With a new parent in place, putting the parked ones back would mix two sets in an
             // unclear order, so RestoreParents stops. It needs an interface without parents
             // whenever something is parked.
             unit->PublicScope->AttachParent(other.get());
             unit->RestoreParents();
         },
         "while others were parked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The block runs in a child process, so the stop does not end the test run. The list is
        // created inside the block and belongs to that process alone.
        EXPECT_DEATH(
            {
                TUnitMainSymbols units;
                c.misuse(units);
            },
            c.message);
    }
}
#endif

// ---- the program's unit list

TEST(UnitMainSymbols, UnitNamedAnswersTheFirstMatch) {
    TUnitMainSymbols units;
    TUnitMainSymbol* first = newUnit(u"Shapes", units);
    TUnitMainSymbol* dotted = newUnit(u"Lib.Ärger", units);
    // The list itself accepts a second unit of the same name; lookup answers with the earlier one.
    newUnit(u"SHAPES", units);
    EXPECT_EQ(units.UnitNamed(u"shapes"), first);
    // Case folding must cover letters outside ASCII, here Ä and ä.
    EXPECT_EQ(units.UnitNamed(u"lib.äRGER"), dotted);
    // The whole dotted name has to match; a namespace prefix on its own names no unit in this
    // list.
    EXPECT_EQ(units.UnitNamed(u"Lib"), nullptr);
    EXPECT_EQ(units.Count(), 3);
    EXPECT_EQ(units[1], dotted);
}

TEST(UnitMainSymbols, CompletionPassChecksUnitsInListOrder) {
    Strings log;
    TcwsCompileMessageList messages;
    // This table is shared by two units, each through a linked table of its own. The test holds a
    // reference too, so it can decide when the last user goes.
    Ref<TStaticSymbolTable> host = makeRef<TStaticSymbolTable>();
    host->Adopt(new TTracedSymbol(u"host", log));
    {
        TUnitMainSymbols units;
        TUnitMainSymbol* first = newUnit(u"First", units);
        TUnitMainSymbol* linked1 = new TUnitMainSymbol(u"Host1", new TLinkedSymbolTable(host.get()), &units);
        TUnitMainSymbol* second = newUnit(u"Second", units);
        TUnitMainSymbol* linked2 = new TUnitMainSymbol(u"Host2", new TLinkedSymbolTable(host.get()), &units);
        first->PublicScope->Adopt(new TTracedSymbol(u"first public", log));
        first->CreatePrivateScope()->Adopt(new TTracedSymbol(u"first private", log));
        second->PublicScope->Adopt(new TTracedSymbol(u"second public", log));
        linked2->PublicScope->Adopt(new TTracedSymbol(u"host2 own", log));
        (void)linked1;

        // Verification follows list order, and within a unit the public table comes before the
        // private one. The shared table is verified at the turn of Host1, its first user, and not
        // again for Host2, which still has its own entry verified.
        units.VerifyComplete(messages);
        EXPECT_EQ(log, (Strings{"verified first public", "verified first private", "verified host",
                                "verified second public", "verified host2 own"}));
        // Cleared while the units still exist, so that what follows holds only the releases at the
        // end of the block.
        log.clear();
    }
    // The units release their own entries; the shared table lives on with its last user.
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (Strings{"freed first private", "freed first public", "freed host2 own", "freed second public"}));
    // The test held the last reference, so its entry is freed only now and forms the last line of
    // the log.
    host.reset();
    EXPECT_EQ(log.back(), "freed host");
}

TEST(IncludeSymbol, IsNamedAfterTheFile) {
    Ref<TIncludeSymbol> include = makeRef<TIncludeSymbol>(u"common.inc");
    EXPECT_EQ(nameOf(include.get()), "$i common.inc");
}

// ---- symbol dictionary

namespace {

// Reports its inner symbols to a visitor, which lets the dictionary find them without knowing the
// class. Inner only points at symbols owned by the test.
class TNestingSymbol : public TSymbol, public INestedSymbols {
public:
    explicit TNestingSymbol(std::u16string_view name) : TSymbol(UnicodeString(name), nullptr) {}
    void EachNestedSymbol(const std::function<void(TSymbol*)>& visit) const override {
        for (TSymbol* inner : Inner) visit(inner);
    }
    std::vector<TSymbol*> Inner;
};

} // namespace

// Usages are bit masks: flag n is stored as 1 << n. Recording the same symbol at the same position
// again joins the masks, 1 << 1 and 1 << 4, instead of adding a third position.
TEST(SymbolDictionary, RecordsPositionsWithUsages) {
    Ref<TSourceFile> main = makeRef<TSourceFile>(), other = makeRef<TSourceFile>();
    TTestSymbol routine(u"Run"), variable(u"v"), unrecorded(u"none");
    TcwsSymbolDictionary dictionary;
    dictionary.AddSymbol(&routine, TScriptPos(main.get(), 3, 1), 1 << 1);
    dictionary.AddSymbol(&routine, TScriptPos(main.get(), 9, 5), 1 << 3);
    dictionary.AddSymbol(&routine, TScriptPos(main.get(), 3, 1), 1 << 4);  // merged
    dictionary.AddSymbol(&variable, TScriptPos(main.get(), 4, 2), 1 << 1);
    dictionary.AddSymbol(&variable, TScriptPos(other.get(), 1, 1), 1 << 3);
    dictionary.AddSymbol(&unrecorded, TScriptPos(nullptr, 5, 5), 1);
    dictionary.AddSymbol(&unrecorded, TScriptPos(main.get(), 0, 5), 1);

    const TSymbolPositionList* positions = dictionary.FindSymbolPosList(&routine);
    ASSERT_NE(positions, nullptr);
    EXPECT_EQ(positions->Symbol, &routine);
    ASSERT_EQ(positions->Positions.size(), 2u);
    EXPECT_EQ(positions->Positions[0].SymbolUsages, (1 << 1) | (1 << 4));
    // SourceFile is set as long as all positions lie in one file, and turns null once a second
    // file appears, as for variable.
    EXPECT_EQ(positions->SourceFile, main.get());
    EXPECT_EQ(dictionary.FindSymbolPosList(&variable)->SourceFile, nullptr);  // two files
    EXPECT_EQ(dictionary.FindSymbolPosList(&unrecorded), nullptr);

    struct Case {
        const TSymbol* symbol;
        int flag;
        int line;  // 0: none
    };
    const Case cases[] = {{&routine, 1, 3}, {&routine, 3, 9}, {&routine, 4, 3}, {&routine, 0, 0},
                          {&variable, 3, 1}, {&unrecorded, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.symbol) + " flag " + std::to_string(c.flag));
        const TSymbolPosition* found = dictionary.FindSymbolUsage(c.symbol, c.flag);
        EXPECT_EQ(found ? found->ScriptPos.Line : 0, c.line);
    }
}

TEST(SymbolDictionary, ChangesUsagesAndMovesPositions) {
    Ref<TSourceFile> main = makeRef<TSourceFile>(), other = makeRef<TSourceFile>();
    TTestSymbol forward(u"F"), implementation(u"F"), reader(u"r");
    TcwsSymbolDictionary dictionary;
    const TScriptPos shared(main.get(), 7, 3);
    dictionary.AddSymbol(&forward, shared, 0b0011);
    dictionary.AddSymbol(&reader, shared, 0b0110);
    dictionary.AddSymbol(&forward, TScriptPos(other.get(), 2, 2), 0b1000);
    // Recorded without any usage, which still makes a position, so the count below becomes two
    // when another one moves in.
    dictionary.AddSymbol(&implementation, TScriptPos(main.get(), 1, 1), 0);

    // Sets the first mask and clears the second for every symbol recorded at the position. For
    // forward, 0011 with 1000 set is 1011, and without 0010 it is 1001; for reader, 0110 becomes
    // 1110 and then 1100.
    dictionary.ChangeUsageAt(shared, 0b1000, 0b0010);
    EXPECT_EQ(dictionary.FindSymbolPosList(&forward)->Positions[0].SymbolUsages, 0b1001);
    EXPECT_EQ(dictionary.FindSymbolPosList(&reader)->Positions[0].SymbolUsages, 0b1100);

    // Moves one position with its usages to the end of the other symbol's list. Only main's
    // position leaves forward, so both symbols are then in a single file again and their
    // SourceFile must be worked out anew.
    dictionary.ReplaceSymbolAt(&forward, &implementation, shared);
    const TSymbolPositionList* moved = dictionary.FindSymbolPosList(&implementation);
    ASSERT_EQ(moved->Positions.size(), 2u);
    EXPECT_EQ(moved->Positions[1].ScriptPos, shared);
    EXPECT_EQ(moved->Positions[1].SymbolUsages, 0b1001);
    EXPECT_EQ(moved->SourceFile, main.get());
    const TSymbolPositionList* left = dictionary.FindSymbolPosList(&forward);
    ASSERT_EQ(left->Positions.size(), 1u);
    EXPECT_EQ(left->SourceFile, other.get());  // one file again

    // This takes the last position from forward, whose list then disappears altogether, while
    // implementation now spans two files and loses its SourceFile.
    dictionary.ReplaceSymbolAt(&forward, &implementation, TScriptPos(other.get(), 2, 2));
    EXPECT_EQ(dictionary.FindSymbolPosList(&forward), nullptr);
    EXPECT_EQ(dictionary.FindSymbolPosList(&implementation)->SourceFile, nullptr);
}

TEST(SymbolDictionary, RemovesNestedSymbolsToo) {
    Ref<TSourceFile> main = makeRef<TSourceFile>();
    TNestingSymbol outer(u"TShape"), inner(u"Draw");
    TTestSymbol param(u"canvas"), unrelated(u"x");
    // Two levels deep, shape to method to parameter, so removal has to descend through each nested
    // symbol and not just the first layer.
    outer.Inner = {&inner};
    inner.Inner = {&param};
    TcwsSymbolDictionary dictionary;
    // All four share one position, so unrelated can only survive because removal goes by symbol
    // and not by place.
    for (TSymbol* symbol : std::initializer_list<TSymbol*>{&outer, &inner, &param, &unrelated})
        dictionary.AddSymbol(symbol, TScriptPos(main.get(), 1, 1), 1);
    dictionary.Remove(&outer);
    EXPECT_EQ(dictionary.Count(), 1);
    EXPECT_NE(dictionary.FindSymbolPosList(&unrelated), nullptr);
}

// ---- source context map

TEST(SourceContextMap, ContextsNestAndClose) {
    Ref<TSourceFile> main = makeRef<TSourceFile>();
    auto at = [&main](int line) { return TScriptPos(main.get(), line, 1); };
    TTestSymbol routine(u"Run");
    TcwsSourceContextMap map;

    // A new context becomes a child of the one currently open, and then the current one itself.
    TcwsSourceContext* program = map.OpenContext(at(1), nullptr, ttPROGRAM);
    TcwsSourceContext* body = map.OpenContext(at(2), &routine, ttBEGIN);
    EXPECT_EQ(body->Parent, program);
    EXPECT_EQ(body->ParentSym, &routine);
    map.CloseContext(at(3), ttEND);  // opened by another token: stays open
    EXPECT_EQ(map.Current(), body);
    // Closing with the token that opened the context records the end position and makes the parent
    // current again.
    map.CloseContext(at(4), ttBEGIN);
    EXPECT_EQ(body->EndPos, at(4));
    EXPECT_EQ(map.Current(), program);

    TcwsSourceContext* block = map.OpenContext(at(5), nullptr, ttBEGIN);
    map.OpenContext(at(6), nullptr, ttTRY);
    // Ends the whole chain, here try, block and program, at the same position and leaves nothing
    // open.
    map.CloseEvery(at(9));
    EXPECT_EQ(map.Current(), nullptr);
    EXPECT_EQ(block->EndPos, at(9));
    EXPECT_EQ(program->EndPos, at(9));
    // Closed contexts stay in the tree: program keeps both body and block as children.
    ASSERT_EQ(program->SubContexts.size(), 2u);
    EXPECT_EQ(block->SubContexts.size(), 1u);

    // With nothing open, the next context has no parent and becomes a second root.
    map.OpenContext(at(10), nullptr, ttUNIT);
    EXPECT_EQ(map.RootCount(), 2);
}

TEST(SourceContextMap, SetAsideContextComesBack) {
    Ref<TSourceFile> main = makeRef<TSourceFile>();
    TcwsSourceContextMap map;
    TcwsSourceContext* program = map.OpenContext(TScriptPos(main.get(), 1, 1), nullptr, ttPROGRAM);
    TcwsSourceContext* uses = map.OpenContext(TScriptPos(main.get(), 2, 1), nullptr, ttUSES);
    // Suspending hands the innermost open context to the caller and leaves none current, so the
    // unit opened next starts a tree of its own instead of nesting inside uses.
    EXPECT_EQ(map.SuspendContext(), uses);
    EXPECT_EQ(map.Current(), nullptr);
    TcwsSourceContext* unit = map.OpenContext(TScriptPos(main.get(), 1, 1), nullptr, ttUNIT);
    EXPECT_EQ(unit->Parent, nullptr);
    // The unit context is still open at this point, and resuming over it is accepted. Over an open
    // begin it is not, as the death test below shows.
    map.ResumeContext(uses);
    EXPECT_EQ(map.Current(), uses);
    // Without a token the current context is closed whatever opened it. Its parent, program,
    // becomes current, so the link survived the suspension.
    map.CloseContext(TScriptPos(main.get(), 3, 1));
    EXPECT_EQ(map.Current(), program);
}

#if GTEST_HAS_DEATH_TEST && !defined(NDEBUG)
TEST(SourceContextMapDeathTest, ResumingOverAnOpenStatementStops) {
    EXPECT_DEATH(
        {
            TcwsSourceContextMap map;
            TcwsSourceContext* aside = map.OpenContext(TScriptPos(), nullptr, ttUNIT);
            map.SuspendContext();
            map.OpenContext(TScriptPos(), nullptr, ttBEGIN);
            map.ResumeContext(aside);
        },
        "still open");
}

TEST(SymbolDictionaryDeathTest, ReplacingAnUnknownPositionStops) {
    // The body sits in a lambda because the comma between the two declared symbols would otherwise
    // be read as separating macro arguments.
    auto replaceUnknown = [] {
        Ref<TSourceFile> main = makeRef<TSourceFile>();
        TTestSymbol a(u"a"), b(u"b");
        TcwsSymbolDictionary dictionary;
        dictionary.AddSymbol(&a, TScriptPos(main.get(), 1, 1), 0);
        dictionary.ReplaceSymbolAt(&a, &b, TScriptPos(main.get(), 2, 1));
    };
    EXPECT_DEATH(replaceUnknown(), "no such symbol position");
}
#endif
