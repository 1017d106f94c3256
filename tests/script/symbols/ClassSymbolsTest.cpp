/*
 * Checks how class symbols of the script compiler lay out fields, number virtual methods, inherit
 * flags, compare as types, find constructors and operators, report errors and print themselves.
 * Each test builds its own small hierarchy with the helpers from CompositeTestObjects.h, ancestors
 * first, because a class is normally given its parent when it is created. Much of the state is
 * provisional until VerifyComplete runs on a class, which completes its ancestors as well and
 * settles offsets, virtual tables and abstractness. Several tests therefore look at the same
 * symbol before and after that call. Tests that care about errors pass their own message list,
 * while the others go through a helper that drops it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "CompositeTestObjects.h"
#include "script/runtime/cwsDataContext.h"

using namespace cws;
using namespace cws::testing;

namespace {

constexpr TRoutineKind kConstructor = TRoutineKind::rkConstructor;
constexpr TRoutineKind kFunction = TRoutineKind::rkFunction;

const TMethodAttributes kAbstractVirtual{TMethodAttribute::maVirtual, TMethodAttribute::maAbstract};

// The messages are discarded, so a test using this helper does not notice errors such as a method
// without a body. Tests that expect particular messages call VerifyComplete with a list of their
// own.
void complete(TClassSymbol& cls) {
    TcwsCompileMessageList messages;
    cls.VerifyComplete(messages);
}

// Gives a braced list the vector type that VirtualTable is compared with. The call's parentheses
// also keep the commas of the list from splitting the arguments of EXPECT_EQ.
std::vector<TMethodSymbol*> table(std::initializer_list<TMethodSymbol*> methods) { return methods; }

} // namespace

TEST(ClassSymbols, FieldsFollowTheCellsOfTheAncestors) {
    BaseTypes t;
    auto point = makeRef<TRecordSymbol>(u"TPoint");
    addField(*point, u"X", t.integer.get());
    addField(*point, u"Y", t.integer.get());
    auto base = classOf(u"TBase");
    addField(*base, u"F", t.integer.get());
    addField(*base, u"P", point.get());
    auto derived = classOf(u"TDerived", base.get());
    auto* a = addField(*derived, u"a", t.integer.get());
    auto* b = addField(*derived, u"b", t.string.get());

    // F takes cell 0 and the record P, with its two integers, takes cells 1 and 2, so the base
    // needs 3 cells. The derived class goes on from there: a at 3, b at 4, 5 cells in total.
    EXPECT_EQ(base->DataSize, 3);
    EXPECT_EQ(a->CellOffset, 3);
    EXPECT_EQ(b->CellOffset, 4);
    EXPECT_EQ(derived->DataSize, 5);
    // DataSize counts the cells of the object itself, inherited ones included. CellCount stays 1
    // however many fields the object has.
    EXPECT_EQ(derived->CellCount, 1);
    EXPECT_TRUE(derived->HasClassFlag(csfHasFields));

    // Only the derived class is completed here, yet the base must end up completed too. Nothing
    // was added since the offsets were first given, so they must come out unchanged.
    complete(*derived);
    EXPECT_TRUE(base->IsCompleted());
    EXPECT_EQ(a->CellOffset, 3);
    EXPECT_EQ(b->CellOffset, 4);
    EXPECT_EQ(derived->DataSize, 5);
    EXPECT_EQ(derived->FieldAtCell(4), b);
    // Cells below the derived class's own fields are answered with the ancestor's field symbols.
    EXPECT_EQ(derived->FieldAtCell(0), base->FieldAtCell(0));
    EXPECT_EQ(text(derived->FieldAtCell(1)->Name), "P");
    EXPECT_EQ(derived->FieldAtCell(2), nullptr);  // inside P, not the start of a field
    // Cell 5 is one past the last, since DataSize is 5.
    EXPECT_EQ(derived->FieldAtCell(5), nullptr);
}

TEST(ClassSymbols, CompletionPlacesFieldsAfterAnAncestorThatGrewLater) {
    BaseTypes t;
    auto base = classOf(u"TBase");
    base->SetClassFlag(csfPartial);
    addField(*base, u"F1", t.integer.get());
    auto derived = classOf(u"TDerived", base.get());
    auto* a = addField(*derived, u"a", t.integer.get());
    // The base has one cell at this point, so a provisionally gets cell 1. F2 is added to the base
    // afterwards and needs that same cell, which is why completion has to place the derived fields
    // again: F1 at 0, F2 at 1, a at 2.
    EXPECT_EQ(a->CellOffset, 1);
    // A later part of the partial class.
    auto* f2 = addField(*base, u"F2", t.string.get());

    complete(*derived);
    EXPECT_EQ(f2->CellOffset, 1);
    EXPECT_EQ(a->CellOffset, 2);
    EXPECT_EQ(derived->DataSize, 3);
}

TEST(ClassSymbols, VirtualMethodsTakeSlotsAndOverridesReuseThem) {
    auto base = classOf(u"TBase");
    auto* a = addVirtual(*base, u"A");
    auto* plain = addMethod(*base, u"Plain");
    auto* b = addVirtual(*base, u"B");
    auto derived = classOf(u"TDerived", base.get());
    auto* c = addVirtual(*derived, u"C");
    auto* bOverride = addOverride(*derived, u"B", *b);  // declared before the base knows B's slot

    complete(*derived);
    // Slots count virtual methods only: A gets 0 and B gets 1, while Plain between them keeps -1.
    // The override of B reuses slot 1, so C is the first new one and gets 2, the next after the
    // base's two.
    EXPECT_EQ(a->VirtualSlot, 0);
    EXPECT_EQ(b->VirtualSlot, 1);
    EXPECT_EQ(plain->VirtualSlot, -1);
    EXPECT_EQ(bOverride->VirtualSlot, 1);
    EXPECT_EQ(c->VirtualSlot, 2);
    EXPECT_EQ(base->VirtualTable, table({a, b}));
    EXPECT_EQ(derived->VirtualTable, table({a, bOverride, c}));
    EXPECT_EQ(derived->VirtualMethodAt(2), c);
    // An index outside the table, on either side, yields null, so callers can probe with a slot of
    // -1.
    EXPECT_EQ(derived->VirtualMethodAt(3), nullptr);
    EXPECT_EQ(derived->VirtualMethodAt(-1), nullptr);

    // A class that adds no virtual methods has the same table as its parent, entry for entry.
    auto leaf = classOf(u"TLeaf", derived.get());
    complete(*leaf);
    EXPECT_EQ(leaf->VirtualTable, derived->VirtualTable);
}

TEST(ClassSymbols, AbstractnessFollowsTheCompletedVirtualTable) {
    auto shape = classOf(u"TShape");
    auto* area = addMethod(*shape, u"Area", {.attributes = kAbstractVirtual});
    auto square = classOf(u"TSquare", shape.get());
    addOverride(*square, u"Area", *area);
    auto bigSquare = classOf(u"TBigSquare", square.get());
    auto blob = classOf(u"TBlob", shape.get());
    addVirtual(*blob, u"Wobble");
    auto declared = classOf(u"TDeclared");
    declared->SetClassFlag(csfAbstract);

    EXPECT_TRUE(shape->IsAbstract());
    EXPECT_TRUE(square->IsAbstract());  // inherited until completion shows the override
    // TSquare and TShape are not completed directly. TSquare is completed as the ancestor of
    // TBigSquare, and TShape as the ancestor of both other classes.
    for (TClassSymbol* cls : {bigSquare.get(), blob.get(), declared.get()}) complete(*cls);

    struct Case {
        TClassSymbol* cls;
        bool isAbstract;
    };
    // TSquare fills the slot of Area, which also makes TBigSquare concrete. TBlob only adds
    // Wobble, so Area stays abstract in its table. TDeclared has no abstract method at all and is
    // abstract through its flag alone.
    const Case cases[] = {
        {shape.get(), true}, {square.get(), false}, {bigSquare.get(), false}, {blob.get(), true}, {declared.get(), true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.cls->IsAbstract(), c.isAbstract) << text(c.cls->Name);
}

TEST(ClassSymbols, AbstractClassErrorCountsOnlyWhileTheClassStaysAbstract) {
    auto shape = classOf(u"TShape");
    auto* area = addMethod(*shape, u"Area", {.attributes = kAbstractVirtual});
    auto square = classOf(u"TSquare", shape.get());
    auto body = makeRef<TTestBody>();
    // The body keeps completion from reporting Area of TSquare as not implemented, which would add
    // to the error total checked below.
    addOverride(*square, u"Area", *area)->Body = body.get();

    TcwsCompileMessageList messages;
    for (TClassSymbol* cls : {shape.get(), square.get()}) {
        // The predicate captures this pointer by value because it is evaluated again after the
        // loop has ended.
        TClassSymbol* target = cls;
        messages.ReportAbstractClassConstruction(NullPos, u"Trying to create an instance of an abstract class", target,
                                                 [target] { return target->IsAbstract(); });
    }
    // Both classes must be completed before Revalidate. Until then TSquare counts as abstract by
    // inheritance, and its error would stay; afterwards only the error for TShape still holds,
    // which gives a total of 1.
    shape->VerifyComplete(messages);
    square->VerifyComplete(messages);
    messages.SetPhase(TMessagesPhase::mpCompleted);
    messages.Revalidate();
    EXPECT_EQ(messages.ErrorTotal(), 1);
}

TEST(ClassSymbols, SetParentPassesOnTheInheritedFlags) {
    struct Case {
        const char* title;
        uint16_t parentFlags;
        uint16_t ownFlags;
        // The child's whole flag set after SetParent, so a flag passed on by mistake fails the
        // case just as a missing one does.
        uint16_t expected;
        bool permitsOverloads;
        bool descendsFromHostType;
    };
    // csfExternal itself is not inherited but turns into other flags. A script class below an
    // external parent gets csfDescendsFromExternal and csfBelowExternalRoot, and loses overloads.
    // A child that is external itself gets only csfDescendsFromExternal and keeps them. The last
    // case shows that both derived flags travel further down the chain.
    const Case cases[] = {
        {"plain", 0, 0, 0, true, false},
        {"not inherited", csfAbstract | csfSealed | csfPartial | csfInternal | csfHasMethods | csfHasFields, 0, 0, true,
         false},
        {"static", csfStatic, 0, csfStatic, true, false},
        {"attribute", csfAttribute, 0, csfAttribute, true, false},
        {"abstract methods", csfHasAbstractMethods, 0, csfHasAbstractMethods, true, false},
        {"script class below an external one", csfExternal, 0, csfDescendsFromExternal | csfBelowExternalRoot, false,
         true},
        {"external class below an external one", csfExternal, csfExternal, csfExternal | csfDescendsFromExternal, true,
         true},
        {"below a script class below an external one", csfDescendsFromExternal | csfBelowExternalRoot, 0,
         csfDescendsFromExternal | csfBelowExternalRoot, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto parent = classOf(u"TParent");
        // The flags go in before SetParent, which reads those of the parent and of the child when
        // it is called.
        parent->ClassFlags = c.parentFlags;
        auto child = classOf(u"TChild");
        child->ClassFlags = c.ownFlags;
        child->SetParent(*parent);
        EXPECT_EQ(child->ClassFlags, c.expected);
        EXPECT_EQ(child->PermitsOverloads(), c.permitsOverloads);
        EXPECT_EQ(child->DescendsFromHostType(), c.descendsFromHostType);
    }
}

TEST(ClassSymbols, HostClassesHaveHostMethods) {
    auto host = classOf(u"THost");
    host->SetClassFlag(csfExternal);
    // Run has no body and no attribute of its own; it counts as external because its class does.
    // That is also why completion below reports nothing, where a script class would get a "not
    // implemented" error.
    auto* method = addMethod(*host, u"Run");
    EXPECT_TRUE(method->IsExternal());
    EXPECT_TRUE(host->DescribesHostType());
    EXPECT_FALSE(host->IsScriptSide());

    TcwsCompileMessageList messages;
    host->VerifyComplete(messages);
    EXPECT_EQ(messages.MessageCount(), 0u);
}

TEST(ClassSymbols, CompatibilityFollowsInheritance) {
    BaseTypes t;
    auto base = classOf(u"TBase");
    auto derived = classOf(u"TDerived", base.get());
    auto leaf = classOf(u"TLeaf", derived.get());
    auto other = classOf(u"TOther");
    auto derivedAlias = makeRef<TAliasSymbol>(u"TAlias", derived.get());
    TTypeSymbol* nil = t.nil.get();

    // The two relations run in opposite directions. A type matches its ancestors, whereas it
    // accepts values of its descendants: TDerived matches TBase, and TBase accepts a TDerived.
    struct Case {
        const TTypeSymbol* type;
        const TTypeSymbol* other;
        bool matches;
        bool accepts;
    };
    // An alias behaves like the class it names. Nil is accepted without matching, and a null type
    // gives false for both questions. Metaclasses follow the inheritance of their classes, but a
    // class and its own metaclass do not mix.
    const Case cases[] = {
        {base.get(), base.get(), true, true},
        {derived.get(), base.get(), true, false},
        {base.get(), derived.get(), false, true},
        {base.get(), leaf.get(), false, true},
        {leaf.get(), base.get(), true, false},
        {base.get(), derivedAlias.get(), false, true},
        {leaf.get(), derivedAlias.get(), true, false},
        {base.get(), other.get(), false, false},
        {base.get(), nil, false, true},
        {base.get(), t.integer.get(), false, false},
        {base.get(), base->ClassOf(), false, false},
        {base.get(), nullptr, false, false},
        {base->ClassOf(), derived->ClassOf(), false, true},
        {derived->ClassOf(), base->ClassOf(), true, false},
        {t.variant.get(), derived.get(), false, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(c.type->MatchesType(c.other), c.matches) << "case " << i;
        EXPECT_EQ(c.type->AcceptsValueOf(c.other), c.accepts) << "case " << i;
    }

    struct Rank {
        const TTypeSymbol* type;
        const TTypeSymbol* other;
        int32_t rank;
    };
    // The rank is the number of inheritance steps upwards: TLeaf to TDerived to TBase makes 2, and
    // an alias adds no step. INT_MAX stands for no conversion, which covers the downward
    // direction, unrelated types and null.
    const Rank ranks[] = {
        {derived.get(), derived.get(), 0}, {derived.get(), derivedAlias.get(), 0}, {derived.get(), base.get(), 1},
        {leaf.get(), base.get(), 2},       {base.get(), derived.get(), INT_MAX},  {base.get(), other.get(), INT_MAX},
        {base.get(), t.integer.get(), INT_MAX}, {base.get(), nullptr, INT_MAX},
    };
    for (size_t i = 0; i < std::size(ranks); ++i)
        EXPECT_EQ(ranks[i].type->ConversionRank(ranks[i].other), ranks[i].rank) << "rank " << i;

    auto data = makeRef<TDataContext>(1);
    // The cell first gets a value other than nil, so the check below can only succeed if
    // WriteDefaults really overwrites it.
    data->WriteInteger(0, 5);
    base->WriteDefaults(*data, 0);
    EXPECT_TRUE(data->IsNilOrEmpty(0));
    EXPECT_EQ(base->KindBits(), 24u);
    EXPECT_EQ(text(base->ClassOf()->Name), "class of TBase");
}

TEST(ClassSymbols, DefaultConstructorPrefersTheMarkedOneThenTheLastCreate) {
    BaseTypes t;
    auto base = classOf(u"TBase");
    auto* baseCreate = addMethod(*base, u"Create", {.kind = kConstructor});
    // Names are compared without regard to case, so this is a second Create, and the last one when
    // private members are visible.
    auto* hiddenCreate = addMethod(*base, u"CREATE", {.kind = kConstructor, .visibility = kPrivate});

    auto marked = classOf(u"TMarked", base.get());
    addMethod(*marked, u"Create", {.kind = kConstructor});
    // The attribute decides, not the name: Make wins although the class also has a Create.
    auto* make = addMethod(*marked, u"Make", {.kind = kConstructor, .attributes = {TMethodAttribute::maDefault}});

    auto twoCreates = classOf(u"TTwo", base.get());
    addMethod(*twoCreates, u"Create", {.kind = kConstructor});
    auto* lastCreate = addMethod(*twoCreates, u"create", {.kind = kConstructor, .params = {{u"n", t.integer.get()}}});
    // Declared last under the right name, but it is a function and not a constructor, so the
    // search must pass over it and settle on lastCreate.
    addMethod(*twoCreates, u"Create", {.kind = kFunction, .result = t.integer.get(), .isClassMethod = true});

    auto none = classOf(u"TNone", base.get());
    // A constructor that is neither marked nor named Create is no candidate, so the search moves
    // on to the ancestor.
    addMethod(*none, u"Build", {.kind = kConstructor});

    auto privateOnly = classOf(u"TPrivate", base.get());
    auto* privateCreate = addMethod(*privateOnly, u"Create", {.kind = kConstructor, .visibility = kPrivate});

    struct Case {
        TClassSymbol* cls;
        TcwsVisibility visibility;
        TMethodSymbol* expected;
    };
    // A constructor hidden at the given visibility does not end the search. For TPrivate at public
    // level the private Create is skipped and the one of TBase is found.
    const Case cases[] = {
        {marked.get(), kPublic, make},
        {twoCreates.get(), kPublic, lastCreate},
        {none.get(), kPublic, baseCreate},
        {privateOnly.get(), kPublic, baseCreate},
        {privateOnly.get(), kPrivate, privateCreate},
        {base.get(), kPrivate, hiddenCreate},
        {none.get(), kPrivate, baseCreate},  // the ancestor's private one is out of reach
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.cls->DefaultConstructorFor(c.visibility), c.expected)
            << text(c.cls->Name) << " at " << int(c.visibility);
}

TEST(ClassSymbols, ClassOperatorsAreFoundByOperandType) {
    BaseTypes t;
    auto item = classOf(u"TItem");
    auto special = classOf(u"TSpecial", item.get());
    auto list = classOf(u"TList");
    auto strings = classOf(u"TStrings", list.get());

    // The local reference goes away on return, so the returned pointer relies on the class keeping
    // the adopted operator alive.
    auto addOperator = [](TClassSymbol& owner, TTokenType token, TTypeSymbol* operand) {
        auto op = makeRef<TClassOperatorSymbol>(token);
        op->TypeRef = operand;
        owner.AdoptOperator(op);
        return op.get();
    };
    TClassOperatorSymbol* addItem = addOperator(*list, ttPLUS_ASSIGN, item.get());
    TClassOperatorSymbol* addVariant = addOperator(*list, ttPLUS_ASSIGN, t.variant.get());
    TClassOperatorSymbol* removeItem = addOperator(*list, ttMINUS_ASSIGN, item.get());
    TClassOperatorSymbol* addString = addOperator(*strings, ttPLUS_ASSIGN, t.string.get());
    TClassOperatorSymbol* hasString = addOperator(*strings, ttIN, t.string.get());

    // The list holds only the operators of the class itself, in the order they were added; those
    // of TList are reached by the lookups below.
    EXPECT_EQ(strings->OperatorList, (std::vector<TClassOperatorSymbol*>{addString, hasString}));
    EXPECT_EQ(addString->Owner, strings.get());
    EXPECT_EQ(text(addString->FullName()), "TStrings.+=");

    struct Case {
        const char* what;
        TTokenType token;
        TTypeSymbol* operand;
        TClassOperatorSymbol* expected;
    };
    // An exact operand wins, even one found in the ancestor. A TSpecial would also fit the Variant
    // operator, since a Variant accepts class values, but the operator for its ancestor TItem is
    // preferred. An Integer matches no operand and falls back to the Variant.
    const Case cases[] = {
        {"exact, own", ttPLUS_ASSIGN, t.string.get(), addString},
        {"exact, ancestor's", ttPLUS_ASSIGN, item.get(), addItem},
        {"matching a descendant", ttPLUS_ASSIGN, special.get(), addItem},
        {"accepted by a Variant operand", ttPLUS_ASSIGN, t.integer.get(), addVariant},
        {"other token", ttMINUS_ASSIGN, special.get(), removeItem},
        {"none", ttIN, item.get(), nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(strings->ClassOperatorFor(c.token, c.operand), c.expected) << c.what;

    // The last argument says whether ancestors are searched. Even with it set, the exact lookup
    // does not take a TSpecial for a TItem operand.
    EXPECT_EQ(strings->ClassOperatorExact(ttPLUS_ASSIGN, item.get(), false), nullptr);
    EXPECT_EQ(strings->ClassOperatorExact(ttPLUS_ASSIGN, item.get(), true), addItem);
    EXPECT_EQ(strings->ClassOperatorExact(ttPLUS_ASSIGN, special.get(), true), nullptr);
}

TEST(ClassSymbols, AnIncompleteClassIsReportedOnceAtItsForwardPosition) {
    auto source = mainSource();
    auto forward = classOf(u"TLater");
    forward->SetForwardPosition(TScriptPos(source.get(), 4, 3));
    // This method has no body either, yet the expected text has no line for it: for a class still
    // awaiting its definition, only the class is reported.
    addMethod(*forward, u"Never");
    EXPECT_TRUE(forward->AwaitsDefinition());

    TcwsCompileMessageList messages;
    forward->VerifyComplete(messages);
    forward->VerifyComplete(messages);
    EXPECT_EQ(text(messages.InfoText()),
              "Syntax Error: Class \"TLater\" isn't defined completely [line: 4, column: 3]\r\n");

    auto defined = classOf(u"TDefined");
    defined->SetForwardPosition(TScriptPos(source.get(), 5, 3));
    defined->ClearForwardPosition();
    EXPECT_FALSE(defined->AwaitsDefinition());
}

TEST(ClassSymbols, CompletionRunsOnce) {
    auto source = mainSource();
    auto cls = classOf(u"TFoo");
    addMethod(*cls, u"Bar")->SetDeclaredAt(TScriptPos(source.get(), 3, 15));
    TcwsCompileMessageList messages;
    cls->VerifyComplete(messages);
    // A second call must not repeat the error, because a class can be reached again through each
    // of its descendants.
    cls->VerifyComplete(messages);
    EXPECT_EQ(text(messages.InfoText()),
              "Syntax Error: Method \"Bar\" of class \"TFoo\" not implemented [line: 3, column: 15]\r\n");
}

TEST(ClassSymbols, TextsListTheMembers) {
    BaseTypes t;
    auto base = classOf(u"TBase");
    auto foo = classOf(u"TFoo", base.get());
    addField(*foo, u"FCount", t.integer.get());
    addMethod(*foo, u"GetCount", {.kind = kFunction, .result = t.integer.get()});
    auto count = makeRef<TPropertySymbol>(u"Count", t.integer.get());
    // The lookup needs GetCount to be in the member table already, so the method is added before
    // the property that reads it.
    count->Reader = foo->MemberTable->LookupOwn(u"GetCount");
    foo->AdoptProperty(count);

    EXPECT_EQ(text(foo->LongText()),
              "TFoo = class (TBase)\r\n"
              "   FCount: Integer;\r\n"
              "   function GetCount(): Integer;\r\n"
              "   property Count: Integer read GetCount;\r\n"
              "end");
    EXPECT_EQ(text(base->LongText()), "TBase = class\r\nend");
    EXPECT_EQ(text(foo->ShortText()), "TFoo");
}

#if GTEST_HAS_DEATH_TEST && !defined(NDEBUG)
// The guard above limits this test to builds without NDEBUG, where assertions are active. Each
// case builds its symbols inside the lambda, so they exist only in the process that is meant to
// die.
TEST(ClassSymbolsDeathTest, MisuseStops) {
    struct Case {
        const char* title;
        std::function<void()> misuse;
        // EXPECT_DEATH treats this as a pattern to be found in the error output, so a fragment of
        // the message is enough.
        const char* message;
    };
    const Case cases[] = {
        {"parent set twice",
         [] {
             auto base = classOf(u"TBase");
             auto derived = classOf(u"TDerived", base.get());
             // classOf has already set the parent, so even passing the same base again is a
             // misuse.
             derived->SetParent(*base);
         },
         "the ancestor is set once"},
        {"parent after members",
         [] {
             auto base = classOf(u"TBase");
             auto derived = classOf(u"TDerived");
             // A single method is enough to trip the check; no field is needed.
             addMethod(*derived, u"Run");
             derived->SetParent(*base);
         },
         "before any member"},
        {"field after the field chain",
         [] {
             BaseTypes t;
             auto rec = makeRef<TRecordSymbol>(u"TRec");
             addField(*rec, u"A", t.integer.get());
             // Asking for the start of the chain fixes the set of fields, so B comes too late.
             rec->FieldChainStart();
             addField(*rec, u"B", t.integer.get());
         },
         "field chain"},
        {"slot beyond the table",
         [] {
             auto base = classOf(u"TBase");
             auto* run = addVirtual(*base, u"Run");
             run->VirtualSlot = 7;  // as if the base had been completed elsewhere
             // With this flag completion leaves the base alone, and its table stays empty while
             // Run claims slot 7. The override takes over that 7, which the table of TDerived does
             // not reach.
             base->SetClassFlag(csfCompleted);
             auto derived = classOf(u"TDerived", base.get());
             addOverride(*derived, u"Run", *run);
             complete(*derived);
         },
         "beyond the table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_DEATH(c.misuse(), c.message);
    }
}
#endif
