/*
 * Checks how symbol tables store, find, own and enumerate their entries, starting with a plain
 * table and going on to members, unit, static and linked tables. A table keeps insertion order
 * until the first search sorts it, and a scope-wide query starts with the table's own entries and
 * continues through its parents, whose order decides what is found first. The helpers at the top
 * turn each enumeration into a list of labels, so a test can compare content and order in one
 * step. Traced symbols write to a log when they are verified or freed, which makes ownership and
 * destruction order visible.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SymbolTestObjects.h"
#include "script/base/cwsErrors.h"
#include "script/symbols/cwsDataSymbols.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/symbols/cwsUnitSymbols.h"

using namespace cws;
using namespace cws::testing;

namespace {

using Strings = std::vector<std::string>;

constexpr TcwsVisibility cvPrivate = TcwsVisibility::cvPrivate;
constexpr TcwsVisibility cvProtected = TcwsVisibility::cvProtected;
constexpr TcwsVisibility cvPublic = TcwsVisibility::cvPublic;
constexpr TcwsVisibility cvPublished = TcwsVisibility::cvPublished;

// Adopt hands the new symbol over to the table, so the returned pointer is valid just as long as
// the table keeps the entry. The label tells apart symbols that share a name.
TTestSymbol* declare(TSymbolTable& table, std::u16string_view name, std::string label = {},
                     TcwsVisibility visibility = cvPublic) {
    auto* symbol = new TTestSymbol(name, visibility, std::move(label));
    table.Adopt(symbol);
    return symbol;
}

// The callback answers false each time, which keeps the enumeration going. The list therefore
// holds each match in the order visited.
Strings labelsNamed(const TSymbolTable& table, std::u16string_view name, bool wholeScope) {
    Strings labels;
    auto collect = [&labels](TSymbol* symbol) {
        labels.push_back(labelOf(symbol));
        return false;
    };
    if (wholeScope) table.EachNamedInScope(name, collect);
    else table.EachLocalNamed(name, collect);
    return labels;
}

// Here too the callback never stops the search. A null right operand asks for unary operators.
Strings operatorsFound(const TSymbolTable& table, TTokenType token, const TTypeSymbol* left, const TTypeSymbol* right,
                       bool wholeScope) {
    Strings labels;
    auto collect = [&labels](TSymbol* symbol) {
        labels.push_back(operatorLabel(symbol));
        return false;
    };
    if (wholeScope) table.EachOperator(token, left, right, collect);
    else table.EachLocalOperator(token, left, right, collect);
    return labels;
}

// Collects names in place of labels, again without stopping early, either from this table alone or
// from the whole scope.
Strings helpersFor(const TSymbolTable& table, const TTypeSymbol* type, bool wholeScope) {
    Strings names;
    auto collect = [&names](TSymbol* symbol) {
        names.push_back(nameOf(symbol));
        return false;
    };
    if (wholeScope) table.EachHelper(type, collect);
    else table.EachLocalHelper(type, collect);
    return names;
}

} // namespace

// ---- names and storage order

TEST(SymbolTable, NamesCompareWithoutCase) {
    struct Case {
        std::u16string_view declared;
        std::u16string_view sought;
        bool found;
    };
    const Case cases[] = {
        {u"a", u"A", true},
        {u"Counter", u"cOUNTER", true},
        {u"Ärger", u"äRGER", true},          // Latin-1 letter
        {u"Σοφία", u"σΟΦΊΑ", true},          // Greek, the accented capital too
        {u"Жук", u"жУК", true},              // Cyrillic
        {u"Straße", u"STRASSE", false},      // no expansion: one code unit stays one
        {u"abc", u"ab", false},
        {u"ab", u"abc", false},
    };
    // With several other entries around it, the sought name must be found by real comparisons, and
    // in a sorted table the ordering must agree with them.
    const std::u16string_view fillers[] = {u"zeta", u"Beta", u"_x", u"omega", u"Ypsilon"};
    for (bool sorted : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(u8(c.declared) + " / " + u8(c.sought) + (sorted ? " sorted" : " unsorted"));
            // The second branch is converted by hand, because the two branches of the conditional
            // would otherwise have unrelated reference types.
            Ref<TSymbolTable> table = sorted ? makeRef<TSymbolTable>() : Ref<TSymbolTable>(makeRef<TUnSortedSymbolTable>());
            for (auto filler : fillers) declare(*table, filler);
            TSymbol* declared = declare(*table, c.declared);
            EXPECT_EQ(table->LookupOwn(c.sought), c.found ? declared : nullptr);
            EXPECT_EQ(table->LookupScoped(c.sought, cvPublic), c.found ? declared : nullptr);
        }
    }
}

TEST(SymbolTable, EntriesKeepInsertionOrderUntilSearchedThenSortByName) {
    Ref<TSymbolTable> table = makeRef<TSymbolTable>();
    for (auto name : {u"delta", u"Alpha", u"charlie", u"alpha"}) declare(*table, name);
    EXPECT_EQ(namesOf(*table), (Strings{"delta", "Alpha", "charlie", "alpha"}));
    // Adopting entries does not sort them. The cost of sorting is put off until a search needs the
    // order.
    EXPECT_FALSE(table->TableFlags() & tfSorted);

    // A search that finds nothing sorts the table just as well.
    table->LookupOwn(u"nothing");
    EXPECT_TRUE(table->TableFlags() & tfSorted);
    // Equal names keep their insertion order.
    EXPECT_EQ(namesOf(*table), (Strings{"Alpha", "alpha", "charlie", "delta"}));

    // From now on new entries go to their sorted place, after the equal names.
    for (auto name : {u"echo", u"ALPHA", u"Bravo", u"_first"}) declare(*table, name);
    // The third spelling lands behind the two equal names already there, which keeps "first
    // declared" meaningful after sorting.
    EXPECT_EQ(namesOf(*table), (Strings{"_first", "Alpha", "alpha", "ALPHA", "Bravo", "charlie", "delta", "echo"}));
}

TEST(SymbolTable, AnswersTheFirstDeclaredOfEqualNames) {
    // Run and stop are declared in mixed order, so sorting does move entries. Both kinds of
    // storage must still give the same answers.
    for (bool sorted : {true, false}) {
        SCOPED_TRACE(sorted ? "sorted" : "unsorted");
        Ref<TSymbolTable> table = sorted ? makeRef<TSymbolTable>() : Ref<TSymbolTable>(makeRef<TUnSortedSymbolTable>());
        declare(*table, u"Run", "first");
        declare(*table, u"stop", "other");
        declare(*table, u"RUN", "second");
        declare(*table, u"run", "third");
        EXPECT_EQ(labelOf(table->LookupOwn(u"run")), "first");
        EXPECT_EQ(labelsNamed(*table, u"rUn", false), (Strings{"first", "second", "third"}));
        // A callback answering True stops the enumeration.
        int calls = 0;
        // Three entries match, so the count of 2 proves that the third was not offered. The True
        // result passes the stop on to the caller.
        EXPECT_TRUE(table->EachLocalNamed(u"run", [&calls](TSymbol*) { return ++calls == 2; }));
        EXPECT_EQ(calls, 2);
    }
}

TEST(SymbolTable, OneEntryTableAnswersWithoutSorting) {
    Ref<TSymbolTable> table = makeRef<TSymbolTable>();
    EXPECT_EQ(table->LookupOwn(u"x"), nullptr);
    // An empty table must not be marked as sorted by a search.
    EXPECT_FALSE(table->TableFlags() & tfSorted);  // nothing to search yet

    TSymbol* only = declare(*table, u"only");
    EXPECT_EQ(table->LookupOwn(u"ONLY"), only);
    // A single entry is in order by itself, so the search may set the flag at once. The next entry
    // then goes to its sorted place and not to the end.
    EXPECT_TRUE(table->TableFlags() & tfSorted);
    declare(*table, u"a");
    EXPECT_EQ(namesOf(*table), (Strings{"a", "only"}));
}

// The order of parameters is their position in a call, so a search must leave it alone, and so
// must an entry added after a search.
TEST(SymbolTable, UnsortedTablesKeepDeclarationOrder) {
    Ref<TParamsSymbolTable> params = makeRef<TParamsSymbolTable>();
    for (auto name : {u"z", u"b", u"a"}) declare(*params, name);
    EXPECT_NE(params->LookupOwn(u"a"), nullptr);
    params->LookupOwn(u"b");
    declare(*params, u"c");
    EXPECT_EQ(namesOf(*params), (Strings{"z", "b", "a", "c"}));
    EXPECT_FALSE(params->TableFlags() & tfSorted);
}

TEST(SymbolTable, StandardIterationRunsBackward) {
    Ref<TSymbolTable> table = makeRef<TSymbolTable>();
    for (auto name : {u"first", u"second", u"third"}) declare(*table, name);
    Strings seen;
    // The range loop starts at the newest entry and ends at the oldest. Code that needs
    // declaration order has to use the index instead.
    for (TSymbol* symbol : *table) seen.push_back(nameOf(symbol));
    EXPECT_EQ(seen, (Strings{"third", "second", "first"}));

    Ref<TSymbolTable> empty = makeRef<TSymbolTable>();
    EXPECT_TRUE(empty->begin() == empty->end());
}

// ---- adoption, ownership and frame addresses

TEST(SymbolTable, DataSymbolsGetFrameAddressesOnAdoption) {
    struct Case {
        const char* title;
        bool growsDownward;
        std::vector<int32_t> offsets;  // of a 1-cell, a 3-cell and a 1-cell variable
        int32_t allocated;
    };
    const Case cases[] = {
        {"locals grow upward", false, {5, 6, 9}, 10},
        {"parameters grow downward", true, {-6, -9, -10}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Starts at level 2 with 5 cells already taken. Upward, a variable gets the old count: 5,
        // then 5 + 1 = 6, then 6 + 3 = 9. Downward it gets the negated new count: -(5 + 1) = -6,
        // -(6 + 3) = -9, -(9 + 1) = -10. Both ways end with 10 cells.
        TCellAllocator cells{2, c.growsDownward, 5};
        Ref<TSymbolTable> types = makeRef<TSymbolTable>();
        auto* one = new TTestType(u"One", 1);
        auto* three = new TTestType(u"Three", 3);
        types->Adopt(one);
        types->Adopt(three);

        Ref<TSymbolTable> table = makeRef<TSymbolTable>(nullptr, &cells);
        std::vector<TDataSymbol*> data{new TScriptDataSymbol(u"a", one), new TScriptDataSymbol(u"b", three),
                                       new TScriptDataSymbol(u"c", one)};
        for (size_t i = 0; i < data.size(); ++i) {
            table->Adopt(data[i]);
            // Placed between the variables, so a symbol that wrongly took a cell would shift the
            // next offset.
            declare(*table, u"notData");  // takes no cells
            EXPECT_EQ(data[i]->FrameOffset, c.offsets[i]);
            EXPECT_EQ(data[i]->FrameLevel, 2);
        }
        EXPECT_EQ(cells.CellsAllocated, c.allocated);
    }
}

TEST(SymbolTable, AdoptionSetsTableFlagsFromTheSymbol) {
    TTestType integer(u"Integer");
    struct Case {
        const char* title;
        // A factory, because the table takes over the symbol it adopts and each case needs one of
        // its own.
        std::function<TSymbol*()> make;
        uint8_t flags;
    };
    const Case cases[] = {
        {"plain symbol", [] { return new TTestSymbol(u"x"); }, 0},
        {"operator", [&] { return new TTestOperator(ttPLUS, {&integer, &integer}, &integer); },
         tfHasOwnOperators | tfHasOperators},
        {"class", [] { return new TTestClass(u"TFoo", nullptr); }, tfHasClasses | tfHasStructured},
        {"helper", [&] { return new TTestHelper(u"THelp", &integer); }, tfHasHelpers | tfHasStructured},
        {"alias", [&] { return new TTestAlias(u"TInt", &integer); }, tfHasStructured},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Ref<TSymbolTable> table = makeRef<TSymbolTable>();
        table->Adopt(c.make());
        // Compares the whole flag set, so a flag raised without need fails the test as much as a
        // missing one. An alias counts as structured even when it names a simple type.
        EXPECT_EQ(table->TableFlags(), c.flags);
    }
}

TEST(SymbolTable, OwnsItsEntriesUntilUnlisted) {
    Strings log;
    auto* kept = new TTracedSymbol(u"kept", log);
    auto* handed = new TTracedSymbol(u"handed", log);
    // Declared outside the block, so the removed symbol outlives the table and the log can show
    // which of the two was freed with it.
    Ref<TSymbol> unlisted;
    {
        Ref<TSymbolTable> table = makeRef<TSymbolTable>();
        table->Adopt(kept);
        table->Adopt(handed);
        table->LookupOwn(u"sort");  // removal works on sorted storage too
        unlisted = table->Unlist(handed);
        EXPECT_EQ(unlisted.get(), handed);
        EXPECT_FALSE(table->Holds(handed));
        EXPECT_TRUE(table->Holds(kept));
        // A symbol the table no longer holds gives null and changes nothing.
        EXPECT_EQ(table->Unlist(handed), nullptr);
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(log, (Strings{"freed kept"}));
    // Unlist passed the ownership on to the caller, so the symbol dies when that reference is
    // dropped.
    unlisted.reset();
    EXPECT_EQ(log, (Strings{"freed kept", "freed handed"}));
}

TEST(SymbolTable, UnlistAllHandsEveryEntryOver) {
    Strings log;
    Ref<TSymbolTable> table = makeRef<TSymbolTable>();
    table->Adopt(new TTracedSymbol(u"a", log));
    table->Adopt(new TTracedSymbol(u"b", log));
    std::vector<Ref<TSymbol>> symbols = table->UnlistAll();
    EXPECT_EQ(table->Count(), 0);
    // Destroying the emptied table must free nothing, since the returned references own the
    // symbols now.
    table.reset();
    EXPECT_TRUE(log.empty());
    symbols.clear();
    EXPECT_EQ(log, (Strings{"freed a", "freed b"}));
}

TEST(SymbolTable, MoveEntriesToAdoptsWithTheTargetsRules) {
    Strings log;
    TTestType integer(u"Integer");
    TCellAllocator targetCells{1, false, 0};
    Ref<TSymbolTable> source = makeRef<TSymbolTable>();
    Ref<TSymbolTable> target = makeRef<TSymbolTable>(nullptr, &targetCells);
    declare(*target, u"m");
    // Puts the target into its sorted state, so the moved entries must be inserted by name and not
    // appended.
    target->LookupOwn(u"m");
    auto* variable = new TScriptDataSymbol(u"v", &integer);
    source->Adopt(variable);
    source->Adopt(new TTracedSymbol(u"z", log));
    source->Adopt(new TTestOperator(ttPLUS, {&integer, &integer}, &integer));

    // Moving amounts to adopting anew. The variable takes its frame address from the target's
    // allocator, and the operator raises the target's flags. The operator has an empty name and
    // therefore sorts before the others.
    source->MoveEntriesTo(*target);
    EXPECT_EQ(source->Count(), 0);
    EXPECT_EQ(namesOf(*target), (Strings{"", "m", "v", "z"}));  // the target is sorted
    EXPECT_EQ(variable->FrameOffset, 0);
    EXPECT_EQ(targetCells.CellsAllocated, 1);
    EXPECT_TRUE(target->TableFlags() & tfHasOwnOperators);

    // The source goes first and must free nothing. The traced symbol dies with the target, which
    // shows that ownership moved along with the entry.
    source.reset();
    EXPECT_TRUE(log.empty());
    target.reset();
    EXPECT_EQ(log, (Strings{"freed z"}));
}

// ---- scoped lookups

TEST(SymbolTable, ScopedLookupWalksParentsInOrder) {
    Ref<TSymbolTable> first = makeRef<TSymbolTable>();
    Ref<TSymbolTable> second = makeRef<TSymbolTable>();
    Ref<TSymbolTable> grand = makeRef<TSymbolTable>();
    // The scope has the parents first and second, and grand stands behind first. The search
    // follows first up to grand before it tries second, so "deep" is found in grand.
    first->AttachParent(grand.get());
    Ref<TSymbolTable> scope = makeRef<TSymbolTable>(first.get());
    scope->AttachParent(second.get());

    declare(*scope, u"own", "scope");
    declare(*first, u"own", "first");
    declare(*first, u"shared", "first");
    declare(*second, u"shared", "second");
    declare(*grand, u"deep", "grand");
    declare(*second, u"deep", "second");
    // The same name is private in the nearer table and public in the farther one, so the
    // visibility asked for decides which of the two is found.
    declare(*first, u"hidden", "first private", cvPrivate);
    declare(*second, u"hidden", "second public");

    struct Case {
        std::u16string_view name;
        TcwsVisibility visibility;
        std::string label;
    };
    const Case cases[] = {
        {u"own", cvPublic, "scope"},               // own entries first
        {u"SHARED", cvPublic, "first"},            // parents in order
        {u"deep", cvPublic, "grand"},              // depth first through the first parent
        {u"hidden", cvPublic, "second public"},    // an invisible symbol does not hide a visible one
        {u"hidden", cvPrivate, "first private"},
        {u"missing", cvPrivate, "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(u8(c.name));
        EXPECT_EQ(labelOf(scope->LookupScoped(c.name, c.visibility)), c.label);
    }
}

TEST(SymbolTable, ClassFiltersRestrictLookups) {
    Ref<TSymbolTable> parent = makeRef<TSymbolTable>();
    Ref<TSymbolTable> table = makeRef<TSymbolTable>(parent.get());
    // A variable and a type share a name at different levels, to show that a filter for types
    // passes over the nearer variable.
    declare(*table, u"Point", "variable");
    auto* parentType = new TTestType(u"Point");
    parent->Adopt(parentType);
    auto* ownType = new TTestType(u"Size");
    table->Adopt(ownType);

    // A null filter accepts symbols of each class, while the typed form answers null when the name
    // belongs to a symbol of another class.
    EXPECT_EQ(labelOf(table->LookupOwnOfClass(u"point", nullptr)), "variable");
    EXPECT_EQ(table->LookupOwnOfClass<TTypeSymbol>(u"point"), nullptr);
    EXPECT_EQ(table->LookupOwnOfClass<TTypeSymbol>(u"size"), ownType);
    EXPECT_EQ(table->LookupOwnType(u"Point"), nullptr);
    EXPECT_EQ(table->LookupOwnType(u"SIZE"), ownType);
    // A local symbol of another class does not hide a type in a parent.
    EXPECT_EQ(table->LookupType(u"point", cvPublic), parentType);
    EXPECT_EQ(labelOf(table->LookupScoped(u"point", cvPublic)), "variable");
}

// ---- parents

TEST(SymbolTable, ParentListOperations) {
    Ref<TSymbolTable> a = makeRef<TSymbolTable>(), b = makeRef<TSymbolTable>(), c = makeRef<TSymbolTable>();
    Ref<TSymbolTable> table = makeRef<TSymbolTable>();
    // Spells the parent order as letters. Whatever is neither the first nor the second table is
    // written as c.
    auto parents = [&] {
        std::string order;
        for (int i = 0; i < table->ParentCount(); ++i)
            order += table->Parent(i) == a.get() ? 'a' : table->Parent(i) == b.get() ? 'b' : 'c';
        return order;
    };
    table->AttachParent(a.get());
    table->AttachParent(b.get());
    // Inserting at 0 moves the others back, so "ab" becomes "cab".
    table->AttachParentAt(0, c.get());
    EXPECT_EQ(parents(), "cab");
    EXPECT_EQ(table->IndexOfParent(b.get()), 2);
    // The flag marks the table that serves as a parent, not the one that has parents.
    EXPECT_TRUE(a->TableFlags() & tfIsParent);
    EXPECT_FALSE(table->TableFlags() & tfIsParent);
    // Takes the last parent out and puts it in front, so "cab" becomes "bca".
    table->MoveParent(2, 0);
    EXPECT_EQ(parents(), "bca");
    table->DetachParent(c.get());
    EXPECT_EQ(parents(), "ba");
    // Detaching a table that is not a parent has no effect.
    table->DetachParent(c.get());
    EXPECT_EQ(parents(), "ba");
    table->DetachAllParents();
    EXPECT_EQ(parents(), "");
}

TEST(SymbolTable, OperatorReachabilityFlagsFollowParents) {
    TTestType integer(u"Integer");
    Ref<TSymbolTable> withOperators = makeRef<TSymbolTable>();
    withOperators->Adopt(new TTestOperator(ttPLUS, {&integer, &integer}, &integer));
    Ref<TSymbolTable> middle = makeRef<TSymbolTable>(withOperators.get());
    // The operator sits two levels up, so the flag must pass through a table that has none of its
    // own.
    Ref<TSymbolTable> leaf = makeRef<TSymbolTable>(middle.get());
    Ref<TSymbolTable> plain = makeRef<TSymbolTable>();
    Ref<TSymbolTable> unrelated = makeRef<TSymbolTable>(plain.get());

    // Own operators and operators in parents have separate flags. The combined flag is set when
    // either holds, so a search can skip a scope without operators.
    EXPECT_EQ(middle->TableFlags() & (tfHasOwnOperators | tfOperatorsInParents | tfHasOperators),
              tfOperatorsInParents | tfHasOperators);
    EXPECT_EQ(leaf->TableFlags() & (tfOperatorsInParents | tfHasOperators), tfOperatorsInParents | tfHasOperators);
    EXPECT_FALSE(unrelated->TableFlags() & tfHasOperators);
}

// ---- scope-wide enumeration

TEST(SymbolTable, EachNamedInScopeVisitsEveryTableOnceLastParentFirst) {
    // scope -> (left, right); left -> root; right -> root
    Ref<TSymbolTable> root = makeRef<TSymbolTable>();
    Ref<TSymbolTable> left = makeRef<TSymbolTable>(root.get());
    Ref<TSymbolTable> right = makeRef<TSymbolTable>(root.get());
    Ref<TSymbolTable> scope = makeRef<TSymbolTable>(left.get());
    scope->AttachParent(right.get());
    const std::pair<TSymbolTable*, const char*> labelled[] = {
        {scope.get(), "scope"}, {left.get(), "left"}, {right.get(), "right"}, {root.get(), "root"}};
    for (auto [table, label] : labelled) {
        declare(*table, u"x", label);
        declare(*table, u"other", label);
    }
    declare(*root, u"X", "root again");

    // The root can be reached through both parents but is visited once, right after the parent
    // that leads to it first. Parents are taken from last to first, so the left one comes at the
    // end.
    EXPECT_EQ(labelsNamed(*scope, u"x", true), (Strings{"scope", "right", "root", "root again", "left"}));
    EXPECT_EQ(labelsNamed(*left, u"x", true), (Strings{"left", "root", "root again"}));

    Strings seen;
    // Stopping at the first entry of the root must also cut off the second match in that same
    // table, not just the tables still to come.
    EXPECT_TRUE(scope->EachNamedInScope(u"x", [&seen](TSymbol* s) {
        seen.push_back(labelOf(s));
        return labelOf(s) == "root";
    }));
    EXPECT_EQ(seen, (Strings{"scope", "right", "root"}));
    // The callback would answer True if it were called. The False result therefore shows that it
    // was not.
    EXPECT_FALSE(scope->EachNamedInScope(u"nowhere", [](TSymbol*) { return true; }));
}

// ---- members tables

namespace {

// Unit 1: TBase (public Name, protected Guarded) <- TMiddle (private Name, private Secret,
// protected Guarded); unit 2: TDerived <- TMiddle; TOther unrelated, in unit 2; TNeighbour in unit 1.
struct ClassFamily {
    Ref<TUnitMainSymbol> unit1 = makeRef<TUnitMainSymbol>(u"One", new TUnitSymbolTable);
    Ref<TUnitMainSymbol> unit2 = makeRef<TUnitMainSymbol>(u"Two", new TUnitSymbolTable);
    // Stands before the classes because members are initialized in declaration order and adopt
    // already uses this table. The units come earlier still, since the classes are built with
    // them.
    Ref<TSymbolTable> types = makeRef<TSymbolTable>();
    TTestClass* base = adopt(new TTestClass(u"TBase", unit1.get()));
    TTestClass* middle = adopt(new TTestClass(u"TMiddle", unit1.get(), base));
    TTestClass* derived = adopt(new TTestClass(u"TDerived", unit2.get(), middle));
    TTestClass* other = adopt(new TTestClass(u"TOther", unit2.get()));
    TTestClass* neighbour = adopt(new TTestClass(u"TNeighbour", unit1.get()));
    TTestType* plain = adopt(new TTestType(u"Integer"));

    ClassFamily() {
        base->AddMember(u"Name", cvPublic, "TBase.Name");
        base->AddMember(u"Guarded", cvProtected, "TBase.Guarded");
        middle->AddMember(u"Name", cvPrivate, "TMiddle.Name");
        middle->AddMember(u"Secret", cvPrivate, "TMiddle.Secret");
    }

    // Returns the pointer it was given, so a member can be created and handed to the table in its
    // own initializer.
    template <class T>
    T* adopt(T* symbol) {
        types->Adopt(symbol);
        return symbol;
    }
};

} // namespace

TEST(MembersSymbolTable, VisibilityDependsOnWhereTheLookupStands) {
    ClassFamily f;
    struct Case {
        const char* title;
        const TTypeSymbol* scope;
        TcwsVisibility expected;
    };
    // The result is the lowest visibility that may still be seen. The owner's type and its unit
    // reach private members, a descendant in another unit reaches protected ones, and other places
    // reach public ones. A missing scope type and one that is no composite count as outside.
    const Case cases[] = {
        {"no scope type", nullptr, cvPublic},
        {"the owner itself", f.middle, cvPrivate},
        {"same unit, unrelated", f.neighbour, cvPrivate},
        {"descendant in another unit", f.derived, cvProtected},
        {"unrelated in another unit", f.other, cvPublic},
        {"not a composite type", f.plain, cvPublic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(f.middle->Members->VisibilitySeenFrom(c.scope), c.expected);
    }
}

TEST(MembersSymbolTable, AncestorsPrivateMembersStayHidden) {
    ClassFamily f;
    struct Case {
        const char* title;
        // The class searched and the type in which the code stands are separate. The second sets
        // the visibility, and the first sets where the search begins.
        TTestClass* looked;
        std::u16string_view name;
        const TTypeSymbol* from;
        std::string label;
    };
    // Visibility is judged at the class where the search starts. TNeighbour shares the unit of
    // TBase, but seen from TDerived it is an outsider and misses the protected member. TOther
    // shares the unit of TDerived, so it gets down to protected in the ancestors. Private members
    // of an ancestor are skipped in both directions.
    const Case cases[] = {
        {"private of an ancestor skipped, public of a further one found", f.derived, u"name", f.derived, "TBase.Name"},
        {"private of an ancestor never found", f.derived, u"Secret", f.derived, "(none)"},
        {"protected of an ancestor found by a descendant", f.derived, u"guarded", f.derived, "TBase.Guarded"},
        {"protected hidden from outside", f.derived, u"guarded", f.neighbour, "(none)"},
        {"same unit as the class looked into", f.derived, u"guarded", f.other, "TBase.Guarded"},
        {"the owner sees its private member", f.middle, u"name", f.middle, "TMiddle.Name"},
        {"the unit sees the private member", f.middle, u"secret", f.neighbour, "TMiddle.Secret"},
        {"outsiders get the visible ancestor's", f.middle, u"name", f.other, "TBase.Name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(labelOf(c.looked->Members->LookupFrom(c.name, c.from)), c.label);
    }
}

TEST(MembersSymbolTable, InvisibleMemberDoesNotHideAVisibleOverload) {
    // The members are searched once in insertion order and once after sorting, because the scan
    // for overloads has to work on both kinds of storage.
    for (bool searchedBefore : {false, true}) {
        SCOPED_TRACE(searchedBefore ? "sorted" : "insertion order");
        TTestClass owner(u"TOwner", nullptr);
        owner.AddMember(u"Run", cvPrivate, "private Run");
        owner.AddMember(u"Run", cvPublic, "public Run 1");
        owner.AddMember(u"other", cvPublic, "other");
        owner.AddMember(u"RUN", cvPublic, "public Run 2");
        owner.AddMember(u"Hide", cvPrivate, "private Hide");
        if (searchedBefore) owner.Members->LookupOwn(u"x");

        // The scan for a visible overload runs from the last entry to the first.
        EXPECT_EQ(labelOf(owner.Members->LookupScoped(u"run", cvPublic)), "public Run 2");
        // When the first declared entry is visible it is the answer, and no scan for another
        // overload takes place.
        EXPECT_EQ(labelOf(owner.Members->LookupScoped(u"run", cvPrivate)), "private Run");
        // There is one entry of this name and it is private, so the scan ends without a result.
        EXPECT_EQ(owner.Members->LookupScoped(u"hide", cvPublic), nullptr);
        // The class filter holds for the overload scan too.
        TSymbolClassFilter notLast = [](const TSymbol& s) { return labelOf(&s) != "public Run 2"; };
        // The filter rejects the entry the scan meets first, so the scan has to go on to the next
        // visible one.
        EXPECT_EQ(labelOf(owner.Members->LookupScoped(u"run", cvPublic, notLast)), "public Run 1");
    }
}

// ---- operators

TEST(SymbolTable, OperatorsMatchTokenAndOperandTypes) {
    TTestType integer(u"Integer"), text(u"String");
    TTestAlias count(u"TCount", &integer);
    Ref<TSymbolTable> table = makeRef<TSymbolTable>();
    table->Adopt(new TTestOperator(ttPLUS, {&integer, &integer}, &integer, "int+int"));
    table->Adopt(new TTestOperator(ttPLUS, {&text, &integer}, &text, "text+int"));
    // Declared with an alias as operand and looked up both by the alias and by its type. Both must
    // lead to the same entry.
    table->Adopt(new TTestOperator(ttPLUS, {&count, &text}, &text, "count+text"));
    // The two minus operators differ in their number of operands. A search without a right operand
    // must find just this one, and a search with two must skip it.
    table->Adopt(new TTestOperator(ttMINUS, {&integer}, &integer, "-int"));
    table->Adopt(new TTestOperator(ttMINUS, {&integer, &integer}, &integer, "int-int"));

    struct Case {
        TTokenType token;
        const TTypeSymbol* left;
        const TTypeSymbol* right;
        Strings found;
    };
    const Case cases[] = {
        {ttPLUS, &integer, &integer, {"int+int"}},
        {ttPLUS, &text, &integer, {"text+int"}},
        {ttPLUS, &integer, &text, {"count+text"}},  // declared on an alias, matched by its type
        {ttPLUS, &count, &text, {"count+text"}},
        {ttPLUS, &text, &text, {}},
        {ttMINUS, &integer, nullptr, {"-int"}},
        {ttMINUS, &integer, &integer, {"int-int"}},
        {ttTIMES, &integer, &integer, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.left) + " " + std::to_string(int(c.token)) + " " + nameOf(c.right));
        EXPECT_EQ(operatorsFound(*table, c.token, c.left, c.right, false), c.found);
    }
}

TEST(SymbolTable, EachOperatorSearchesOwnThenParents) {
    TTestType integer(u"Integer");
    Ref<TSymbolTable> root = makeRef<TSymbolTable>();
    Ref<TSymbolTable> middle = makeRef<TSymbolTable>(root.get());
    Ref<TSymbolTable> other = makeRef<TSymbolTable>(root.get());
    Ref<TSymbolTable> scope = makeRef<TSymbolTable>(middle.get());
    scope->AttachParent(other.get());
    // Both parents of the scope lead to this table, yet its operator must be reported once.
    root->Adopt(new TTestOperator(ttPLUS, {&integer, &integer}, &integer, "root"));
    scope->Adopt(new TTestOperator(ttPLUS, {&integer, &integer}, &integer, "scope"));
    // Declared after the tables below took this one as parent: still found.
    other->Adopt(new TTestOperator(ttPLUS, {&integer, &integer}, &integer, "late"));

    // Parents are taken from first to last here, the reverse of the order for names: root is
    // reached through middle, before the second parent is looked at.
    EXPECT_EQ(operatorsFound(*scope, ttPLUS, &integer, &integer, true), (Strings{"scope", "root", "late"}));
    EXPECT_EQ(operatorsFound(*middle, ttPLUS, &integer, &integer, true), (Strings{"root"}));
    EXPECT_EQ(operatorsFound(*middle, ttPLUS, &integer, &integer, false), Strings{});
}

TEST(SymbolTable, ImplicitConversionNeedsTokenTypesAndRoutine) {
    TTestType integer(u"Integer"), text(u"String"), real(u"Float");
    Ref<TSymbolTable> root = makeRef<TSymbolTable>();
    Ref<TSymbolTable> scope = makeRef<TSymbolTable>(root.get());
    // The last argument leaves the operator without a routine. Such an operator cannot convert
    // anything, so the search must go on to the parent.
    scope->Adopt(new TTestOperator(ttIMPLICIT, {&integer}, &text, "unbound", false));
    // Has the right operand for a conversion to Float but the wrong token, so that pair must stay
    // without a result.
    scope->Adopt(new TTestOperator(ttPLUS, {&integer}, &real, "not implicit"));
    root->Adopt(new TTestOperator(ttIMPLICIT, {&integer}, &text, "int to text"));
    root->Adopt(new TTestOperator(ttIMPLICIT, {&real}, &text, "real to text"));

    struct Case {
        const TTypeSymbol* from;
        const TTypeSymbol* to;
        std::string label;
    };
    // Source and target are not interchangeable: an operator from integer to text gives no
    // conversion from text to integer.
    const Case cases[] = {
        {&integer, &text, "int to text"},  // the own one names no routine
        {&real, &text, "real to text"},
        {&integer, &real, "(none)"},
        {&text, &integer, "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.from) + " -> " + nameOf(c.to));
        EXPECT_EQ(operatorLabel(scope->ImplicitConversionFor(c.from, c.to)), c.label);
    }
}

TEST(SymbolTable, DuplicateOperatorsCompareResolvedOperandTypes) {
    TTestType integer(u"Integer"), text(u"String");
    TTestAlias count(u"TCount", &integer);
    Ref<TSymbolTable> table = makeRef<TSymbolTable>();
    auto* declared = new TTestOperator(ttPLUS, {&integer, &text}, &text, "declared");
    table->Adopt(declared);
    table->Adopt(new TTestOperator(ttMINUS, {&integer}, &integer, "unary"));
    // An operator already in the table is not a duplicate of itself, so the check can also run
    // after adoption.
    EXPECT_FALSE(table->DuplicatesOwnOperator(*declared));

    struct Case {
        const char* title;
        TTestOperator candidate;
        bool duplicate;
    };
    // The first candidate returns another type than the declared operator and still counts as a
    // duplicate, because the result plays no part in the comparison. Operand order and operand
    // count do.
    Case cases[] = {
        {"same token and types", TTestOperator(ttPLUS, {&integer, &text}, &integer), true},
        {"same types through an alias", TTestOperator(ttPLUS, {&count, &text}, &text), true},
        {"other token", TTestOperator(ttTIMES, {&integer, &text}, &text), false},
        {"swapped operands", TTestOperator(ttPLUS, {&text, &integer}, &text), false},
        {"a unary operator is no binary duplicate", TTestOperator(ttMINUS, {&integer, &integer}, &integer), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(table->DuplicatesOwnOperator(c.candidate), c.duplicate);
    }
}

// ---- helpers

TEST(SymbolTable, EachLocalHelperOffersApplyingHelpersInEntryOrder) {
    TTestType integer(u"Integer"), text(u"String");
    Ref<TSymbolTable> table = makeRef<TSymbolTable>();
    table->Adopt(new TTestHelper(u"Zeta", &integer));
    table->Adopt(new TTestHelper(u"Text", &text));
    table->Adopt(new TTestHelper(u"Alpha", &integer));
    // Zeta comes before Alpha, so this enumeration does not sort the table by name first.
    EXPECT_EQ(helpersFor(*table, &integer, false), (Strings{"Zeta", "Alpha"}));
    EXPECT_EQ(helpersFor(*table, &text, false), (Strings{"Text"}));
}

TEST(SymbolTable, EachHelperOffersUnitTablesAmongParentsFirst) {
    // scope -> (block, unit); block -> outer; unit -> used; outer -> unit
    TTestType integer(u"Integer");
    // Unit and used are created as unit tables even though they are held as plain ones, because
    // the search treats unit tables among the parents differently.
    Ref<TSymbolTable> used = makeRef<TUnitSymbolTable>();
    Ref<TSymbolTable> unit = makeRef<TUnitSymbolTable>(used.get());
    Ref<TSymbolTable> outer = makeRef<TSymbolTable>(unit.get());
    Ref<TSymbolTable> block = makeRef<TSymbolTable>(outer.get());
    Ref<TSymbolTable> scope = makeRef<TSymbolTable>(block.get());
    scope->AttachParent(unit.get());
    const std::pair<TSymbolTable*, std::u16string_view> named[] = {
        {scope.get(), u"InScope"}, {block.get(), u"InBlock"}, {outer.get(), u"InOuter"},
        {unit.get(), u"InUnit"},   {used.get(), u"InUsed"}};
    for (auto [table, name] : named) table->Adopt(new TTestHelper(name, &integer));

    // After the scope's own helper, the unit table among its direct parents is offered ahead of
    // the block, though it was attached later. The walk then follows block and outer, does not
    // offer the unit a second time, and ends with the table the unit uses.
    EXPECT_EQ(helpersFor(*scope, &integer, true), (Strings{"InScope", "InUnit", "InBlock", "InOuter", "InUsed"}));
    int offered = 0;
    EXPECT_TRUE(scope->EachHelper(&integer, [&offered](TSymbol*) { return ++offered == 2; }));
    EXPECT_EQ(offered, 2);
}

// ---- published members and completion checks

TEST(SymbolTable, GatherPublishedMembersOfOwnClasses) {
    Ref<TSymbolTable> table = makeRef<TSymbolTable>();
    auto* first = new TTestClass(u"TFirst", nullptr);
    // Public members must be left out as well as private ones: the published level itself is asked
    // for, not a minimum.
    first->AddMember(u"Caption", cvPublished, "Caption");
    first->AddMember(u"Width", cvPublic, "Width");
    first->AddMember(u"Click", cvPublished, "Click");
    auto* second = new TTestClass(u"TSecond", nullptr);
    second->AddMember(u"Hidden", cvPrivate, "Hidden");
    second->AddMember(u"Color", cvPublished, "Color");
    table->Adopt(first);
    // Has the name of a published member but is no class, so it must add nothing to the result.
    declare(*table, u"Caption", "not a class");
    table->Adopt(second);

    std::vector<TSymbol*> members;
    table->GatherPublishedMembers(members);
    Strings labels;
    for (TSymbol* member : members) labels.push_back(labelOf(member));
    // The classes come in table order, and within each class its members come in declaration
    // order.
    EXPECT_EQ(labels, (Strings{"Caption", "Click", "Color"}));
}

TEST(SymbolTable, VerifyEntriesChecksEveryEntryInEntryOrder) {
    Strings log;
    TcwsCompileMessageList messages;
    {
        Ref<TSymbolTable> table = makeRef<TSymbolTable>();
        for (auto name : {u"b", u"c", u"a"}) table->Adopt(new TTracedSymbol(name, log));
        table->VerifyEntries(messages);
        // Searching sorts the table, so the second check runs as a, b, c where the first ran as b,
        // c, a.
        table->LookupOwn(u"a");
        table->VerifyEntries(messages);
        // Separates the checks from the destruction, which again follows the sorted order.
        log.push_back("--");
    }
    EXPECT_EQ(log, (Strings{"verified b", "verified c", "verified a", "verified a", "verified b", "verified c", "--",
                            "freed a", "freed b", "freed c"}));
}

TEST(SymbolTable, UnitQueryOfTableClasses) {
    Ref<TUnitMainSymbol> unit = makeRef<TUnitMainSymbol>(u"U", new TUnitSymbolTable);
    Ref<TStaticSymbolTable> shared = makeRef<TStaticSymbolTable>();
    struct Case {
        const char* title;
        Ref<TSymbolTable> table;
        bool belongs;
    };
    // A linked table and the private table of a unit count as part of a unit. The implementation
    // table does not, although it is built from one.
    const Case cases[] = {
        {"plain", makeRef<TSymbolTable>(), false},
        {"members", makeRef<TMembersSymbolTable>(nullptr), false},
        {"program", makeRef<TProgramSymbolTable>(), false},
        {"unit interface", makeRef<TUnitSymbolTable>(), true},
        {"static", shared, true},
        {"linked", makeRef<TLinkedSymbolTable>(shared.get()), true},
        {"unit private", makeRef<TUnitPrivateTable>(unit.get()), true},
        {"unit implementation", makeRef<TUnitImplementationTable>(*unit), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(c.table->BelongsToUnit(), c.belongs);
    }
}

TEST(ProgramSymbolTable, KeepsSymbolsAliveWithoutMakingThemFindable) {
    Strings log;
    {
        Ref<TProgramSymbolTable> program = makeRef<TProgramSymbolTable>();
        // The table takes over the symbol without listing it, so it affects neither lookups nor
        // the count and is freed together with the table.
        program->KeepAlive(new TTracedSymbol(u"anonymous", log));
        EXPECT_EQ(program->LookupOwn(u"anonymous"), nullptr);
        EXPECT_EQ(program->Count(), 0);
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(log, (Strings{"freed anonymous"}));
}

// ---- static and linked tables

TEST(StaticSymbolTable, TheLastUserDestroysIt) {
    Strings log;
    // Held by a plain pointer on purpose of the test: its users alone keep it alive, and the test
    // must not touch it after the last one lets go.
    auto* shared = new TStaticSymbolTable;
    shared->Adopt(new TTracedSymbol(u"system", log));
    Ref<TStaticSymbolTable> host1 = makeRef<TStaticSymbolTable>(shared);
    Ref<TStaticSymbolTable> host2 = makeRef<TStaticSymbolTable>();
    host2->AttachParent(shared);
    // Each user counts once, whether it got the table as parent in its constructor or through
    // AttachParent. The creating code holds no reference, so the count is 2 and not 3.
    EXPECT_EQ(shared->RefCount(), 2);
    Ref<TLinkedSymbolTable> view = makeRef<TLinkedSymbolTable>(shared);
    EXPECT_EQ(shared->RefCount(), 3);

    host1.reset();
    // Detaching gives a reference back just as destroying a user does, which leaves the view as
    // the last one.
    host2->DetachParent(shared);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(shared->RefCount(), 1);
    view.reset();
    EXPECT_EQ(log, (Strings{"freed system"}));
}

TEST(StaticSymbolTable, AcceptsLinkedTablesAsTheirStaticTable) {
    Ref<TStaticSymbolTable> shared = makeRef<TStaticSymbolTable>();
    Ref<TLinkedSymbolTable> view = makeRef<TLinkedSymbolTable>(shared.get());
    Ref<TStaticSymbolTable> host = makeRef<TStaticSymbolTable>();
    // The linked table is replaced by the static table behind it, so a static table never has a
    // program's view as its parent.
    host->AttachParent(view.get());
    ASSERT_EQ(host->ParentCount(), 1);
    EXPECT_EQ(host->Parent(0), shared.get());
    host->DetachAllParents();
    EXPECT_EQ(host->ParentCount(), 0);
    EXPECT_EQ(shared->RefCount(), 2);  // the test's reference and the view's
}

TEST(StaticSymbolTable, CompletionCheckRunsOnce) {
    Strings log;
    TcwsCompileMessageList messages;
    Ref<TStaticSymbolTable> shared = makeRef<TStaticSymbolTable>();
    shared->Adopt(new TTracedSymbol(u"host", log));
    // Two programs share one static table. Checking it again for each of them would repeat its
    // work and its messages.
    Ref<TLinkedSymbolTable> program1 = makeRef<TLinkedSymbolTable>(shared.get());
    Ref<TLinkedSymbolTable> program2 = makeRef<TLinkedSymbolTable>(shared.get());
    program2->Adopt(new TTracedSymbol(u"own", log));
    program1->VerifyEntries(messages);
    program2->VerifyEntries(messages);
    shared->VerifyEntries(messages);
    // The shared entry is verified by the first program and then skipped, also when the static
    // table is asked directly. The second program's own entry is still checked.
    EXPECT_EQ(log, (Strings{"verified host", "verified own"}));
    program2.reset();
}

#if GTEST_HAS_DEATH_TEST && !defined(NDEBUG)
TEST(StaticSymbolTableDeathTest, MisuseStops) {
    struct Case {
        const char* title;
        // Kept as a function, so the misuse happens inside EXPECT_DEATH, in the process that is
        // meant to die.
        std::function<void()> misuse;
        const char* message;
    };
    const Case cases[] = {
        {"non-static parent",
         [] {
             Ref<TStaticSymbolTable> shared = makeRef<TStaticSymbolTable>();
             Ref<TSymbolTable> plain = makeRef<TSymbolTable>();
             shared->AttachParent(plain.get());
         },
         "Invalid use of static symbols"},
        {"unit table parent",
         [] {
             Ref<TStaticSymbolTable> shared = makeRef<TStaticSymbolTable>();
             Ref<TUnitSymbolTable> unit = makeRef<TUnitSymbolTable>();
             shared->AttachParentAt(0, unit.get());
         },
         "Invalid use of static symbols"},
        {"destroyed while in use",
         [] {
             // A user still holds a reference when the table is deleted by hand, and the
             // destructor must stop the program at that point.
             auto* shared = new TStaticSymbolTable;
             Ref<TStaticSymbolTable> user = makeRef<TStaticSymbolTable>(shared);
             delete shared;
         },
         "in use"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_DEATH(c.misuse(), c.message);
    }
}
#endif

TEST(LinkedSymbolTable, AnswersFromTheStaticTableFirst) {
    Ref<TStaticSymbolTable> sharedParent = makeRef<TStaticSymbolTable>();
    Ref<TStaticSymbolTable> shared = makeRef<TStaticSymbolTable>(sharedParent.get());
    Ref<TSymbolTable> programParent = makeRef<TSymbolTable>();
    // The first argument is the static table the view shows, the second an ordinary parent of the
    // view. Each side thus has a parent of its own, to compare their order.
    Ref<TLinkedSymbolTable> view = makeRef<TLinkedSymbolTable>(shared.get(), programParent.get());
    declare(*shared, u"Both", "static");
    declare(*view, u"both", "own");
    declare(*view, u"OwnOnly", "own");
    declare(*sharedParent, u"Deep", "static parent");
    declare(*programParent, u"deep", "program parent");
    declare(*shared, u"Guarded", "static private", cvPrivate);
    declare(*view, u"guarded", "own public");

    struct Case {
        std::u16string_view name;
        std::string own;
        std::string scoped;
    };
    // LookupOwn does not look at visibility and returns the static private entry. The scoped
    // search asks for public, so it passes over that entry and finds the view's own. Parents of
    // the static table come before those of the view.
    const Case cases[] = {
        {u"both", "static", "static"},
        {u"ownonly", "own", "own"},
        {u"deep", "(none)", "static parent"},
        {u"guarded", "static private", "own public"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(u8(c.name));
        EXPECT_EQ(labelOf(view->LookupOwn(c.name)), c.own);
        EXPECT_EQ(labelOf(view->LookupScoped(c.name, cvPublic)), c.scoped);
    }
    // An enumeration does not stop at the static entry, so the view's own entry of the same name
    // is still offered after it.
    EXPECT_EQ(labelsNamed(*view, u"both", false), (Strings{"static", "own"}));
    EXPECT_EQ(labelsNamed(*view, u"deep", true), (Strings{"static parent", "program parent"}));
}

TEST(LinkedSymbolTable, EnumerationsCoverTheStaticTableAndOwnEntries) {
    TTestType integer(u"Integer"), text(u"String");
    Ref<TStaticSymbolTable> shared = makeRef<TStaticSymbolTable>();
    shared->Adopt(new TTestOperator(ttPLUS, {&integer, &integer}, &integer, "static +"));
    shared->Adopt(new TTestOperator(ttIMPLICIT, {&integer}, &text, "static implicit"));
    shared->Adopt(new TTestHelper(u"StaticHelper", &integer));
    auto* hostClass = new TTestClass(u"THost", nullptr);
    hostClass->AddMember(u"Published", cvPublished, "host published");
    shared->Adopt(hostClass);

    Ref<TLinkedSymbolTable> view = makeRef<TLinkedSymbolTable>(shared.get());
    view->Adopt(new TTestOperator(ttPLUS, {&integer, &integer}, &integer, "own +"));
    view->Adopt(new TTestHelper(u"OwnHelper", &integer));
    // An ordinary table above the view, to check that a search from further down also reaches the
    // static entries behind it.
    Ref<TSymbolTable> scope = makeRef<TSymbolTable>(view.get());

    EXPECT_TRUE(view->TableFlags() & tfHasOperators);
    EXPECT_EQ(operatorsFound(*view, ttPLUS, &integer, &integer, false), (Strings{"static +", "own +"}));
    EXPECT_EQ(operatorsFound(*scope, ttPLUS, &integer, &integer, true), (Strings{"static +", "own +"}));
    EXPECT_EQ(helpersFor(*view, &integer, false), (Strings{"StaticHelper", "OwnHelper"}));
    EXPECT_EQ(helpersFor(*scope, &integer, true), (Strings{"StaticHelper", "OwnHelper"}));
    // This operator exists in the static table alone, so the search has to pass through the view
    // to find it.
    EXPECT_EQ(operatorLabel(scope->ImplicitConversionFor(&integer, &text)), "static implicit");
    EXPECT_TRUE(view->DuplicatesOwnOperator(TTestOperator(ttPLUS, {&integer, &integer}, &integer)));

    std::vector<TSymbol*> members;
    view->GatherPublishedMembers(members);
    // The view has no classes of its own, so the one member found must come from the static table.
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(labelOf(members[0]), "host published");
}

// ---- implementation tables

TEST(UnitImplementationTable, FormsOneLocalScopeWithTheInterface) {
    TCellAllocator globals;
    TTestType integer(u"Integer");
    auto* unitTable = new TUnitSymbolTable(nullptr, &globals);
    Ref<TUnitMainSymbol> unit = makeRef<TUnitMainSymbol>(u"Shapes", unitTable);
    // Created before the implementation table, which takes it as its second parent after the
    // interface table.
    TSymbolTable* imports = unit->CreateImportScope();
    TUnitImplementationTable* implementation = unit->CreatePrivateScope();

    ASSERT_EQ(implementation->ParentCount(), 2);
    EXPECT_EQ(implementation->Parent(0), unitTable);
    EXPECT_EQ(implementation->Parent(1), imports);
    // Interface and implementation draw on one allocator, so their global variables cannot be
    // given the same cells.
    EXPECT_EQ(implementation->CellSource, &globals);
    EXPECT_EQ(implementation->OwnerUnit, unit.get());
    EXPECT_EQ(unitTable->OwnerUnit, unit.get());

    declare(*unitTable, u"Area", "interface");
    declare(*implementation, u"Helper", "implementation");
    declare(*unitTable, u"Twice", "interface");
    declare(*implementation, u"Twice", "implementation");
    declare(*imports, u"Used", "import");
    // LookupOwn on the implementation also covers the interface, because both count as one local
    // scope. If both declare a name, the implementation's entry wins.
    EXPECT_EQ(labelOf(implementation->LookupOwn(u"area")), "interface");
    EXPECT_EQ(labelOf(implementation->LookupOwn(u"helper")), "implementation");
    EXPECT_EQ(labelOf(implementation->LookupOwn(u"twice")), "implementation");
    // Imports lie outside that local scope and are reached by the scoped search alone.
    EXPECT_EQ(implementation->LookupOwn(u"used"), nullptr);
    EXPECT_EQ(labelOf(implementation->LookupScoped(u"used", cvPublic)), "import");

    // Adopted in an order unlike the expected one, so the result must come from the search. For
    // helpers the interface goes before the implementation, the opposite of what a lookup by name
    // prefers, and the imports come last.
    imports->Adopt(new TTestHelper(u"ImportHelper", &integer));
    implementation->Adopt(new TTestHelper(u"ImplementationHelper", &integer));
    unitTable->Adopt(new TTestHelper(u"InterfaceHelper", &integer));
    EXPECT_EQ(helpersFor(*implementation, &integer, true),
              (Strings{"InterfaceHelper", "ImplementationHelper", "ImportHelper"}));
}
