/*
 * Exercises composite type symbols (classes, records, interfaces and helpers) by building them in
 * memory and reading them back through member tables, texts, compile messages and the symbol
 * dictionary. Each test first creates the base types, then the owning types, then members that the
 * owner adopts, since owner, visibility and scope are looked at only after adoption. Most tests
 * then walk a table of cases, so a new rule is usually one more row. Builders that return raw
 * pointers leave ownership with the adopting type, so its reference must stay in scope. The base
 * types are declared first and therefore destroyed after the symbols that point to them.
 */
#include <gtest/gtest.h>

#include "CompositeTestObjects.h"
#include "script/symbols/cwsUnitSymbols.h"

using namespace cws;
using namespace cws::testing;

namespace {

// Short names keep the routine builders readable; the visibility constants used beside them come
// from the shared builder header.
constexpr TRoutineKind kFunction = TRoutineKind::rkFunction;
constexpr TRoutineKind kProcedure = TRoutineKind::rkProcedure;

using Strings = std::vector<std::string>;

} // namespace

// One member of each sort goes into the same class with differing visibilities, so a property,
// constant or variable that is adopted by the wrong path shows up as a wrong owner, name or table
// entry.
TEST(CompositeSymbols, MembersKnowTheirOwnerAndVisibility) {
    BaseTypes t;
    auto foo = classOf(u"TFoo");
    TFieldSymbol* field = addField(*foo, u"FCount", t.integer.get(), kPrivate);
    // Properties, class constants and class variables have no builder, so they are made and
    // adopted by hand. The local reference stays alive for the comparisons further down.
    auto property = makeRef<TPropertySymbol>(u"Count", t.integer.get(), kPublic);
    foo->AdoptProperty(property);
    auto constant = makeRef<TClassConstSymbol>(u"Max", t.integer.get(), kProtected);
    foo->AdoptClassConst(constant);
    auto variable = makeRef<TClassVarSymbol>(u"Instances", t.integer.get(), kPublished);
    foo->AdoptClassVar(variable);
    TMethodSymbol* method = addMethod(*foo, u"Bar", {.visibility = kProtected});

    struct Case {
        TSymbol* member;
        const char* fullName;
        TcwsVisibility visibility;
        TMemberClass memberClass;
    };
    // Constants, class variables and methods share mcOther; in this table just the field and the
    // property have a member class of their own.
    const Case cases[] = {
        {field, "TFoo.FCount", kPrivate, TMemberClass::mcField},
        {property.get(), "TFoo.Count", kPublic, TMemberClass::mcProperty},
        {constant.get(), "TFoo.Max", kProtected, TMemberClass::mcOther},
        {variable.get(), "TFoo.Instances", kPublished, TMemberClass::mcOther},
        {method, "TFoo.Bar", kProtected, TMemberClass::mcOther},
    };
    for (const Case& c : cases) {
        // Names the member in each failure of this pass, since the expectations below do not print
        // it themselves.
        SCOPED_TRACE(c.fullName);
        EXPECT_EQ(text(c.member->FullName()), c.fullName);
        EXPECT_EQ(foo->MemberClassOf(*c.member), c.memberClass);
        // A member is visible at a level when that level is not above its own visibility. The
        // protected Max answers true for private and protected, and false for public and
        // published; the private FCount answers true for private alone. The comparison relies on
        // the enumeration running from private up to published.
        for (auto level : {kPrivate, kProtected, kPublic, kPublished})
            EXPECT_EQ(c.member->VisibleAt(level), level <= c.visibility) << int(level);
        EXPECT_TRUE(foo->MemberTable->Holds(c.member));
    }
    EXPECT_EQ(field->Owner, foo.get());
    EXPECT_EQ(property->Owner, foo.get());
    EXPECT_EQ(constant->Owner, foo.get());
    EXPECT_EQ(variable->Owner, foo.get());
    EXPECT_EQ(method->Owner, foo.get());
    // Field, property, constant, variable and method make five, so a member registered twice or
    // left out changes the count.
    EXPECT_EQ(foo->DeclaredMembers().size(), 5u);
}

// Checks the declaration text built from a property's type, index parameters, index constant and
// accessors. Each property covers another combination: field and method accessors, one index,
// several indexes, a constant index, and expressions.
TEST(CompositeSymbols, PropertyTexts) {
    BaseTypes t;
    auto list = classOf(u"TList");
    TFieldSymbol* fCount = addField(*list, u"FCount", t.integer.get());
    TMethodSymbol* setCount = addMethod(*list, u"SetCount", {.params = {{u"v", t.integer.get()}}});
    TMethodSymbol* getItem = addMethod(*list, u"GetItem", {.kind = kFunction, .result = t.string.get()});
    TMethodSymbol* setItem = addMethod(*list, u"SetItem");
    // This symbol is never adopted by the list. It serves as both reader and writer of Area, whose
    // expected text shows the bare words read and write with nothing after them.
    auto expression = makeRef<TFieldSymbol>(u"", t.floating.get());  // an accessor written as an expression

    auto count = makeRef<TPropertySymbol>(u"Count", t.integer.get());
    count->Reader = fCount;
    count->Writer = setCount;
    auto items = makeRef<TPropertySymbol>(u"Items", t.string.get());
    items->AppendIndexParam(makeRef<TParamSymbol>(u"i", t.integer.get()));
    items->Reader = getItem;
    items->Writer = setItem;
    // Three index parameters show how neighbours are grouped: x and y have the same type and are
    // joined as "x, y: Integer", while name has another type and starts a group of its own. No
    // writer is set, so the text ends after the read clause.
    auto cells = makeRef<TPropertySymbol>(u"Cells", t.floating.get());
    cells->AppendIndexParam(makeRef<TParamSymbol>(u"x", t.integer.get()));
    cells->AppendIndexParam(makeRef<TParamSymbol>(u"y", t.integer.get()));
    cells->AppendIndexParam(makeRef<TParamSymbol>(u"name", t.string.get()));
    cells->Reader = getItem;
    auto left = makeRef<TPropertySymbol>(u"Left", t.integer.get());
    // The constant is handed over as a data cell together with its type. The text prints it as
    // "index 1", and the last expectations read the same value back from cell 0.
    left->SetIndexConstant(*oneCell(Variant(int64_t(1))), t.integer.get());
    left->Reader = getItem;
    auto area = makeRef<TPropertySymbol>(u"Area", t.floating.get());
    area->Reader = expression.get();
    area->Writer = expression.get();
    for (const Ref<TPropertySymbol>& p : {count, items, cells, left, area}) list->AdoptProperty(p);
    // The list, not the property, records which property is the default one. This makes items
    // print "; default;" and answer IsDefaultProperty, while cells, also indexed, stays an
    // ordinary property.
    list->DefaultIndexedProperty = items.get();

    struct Case {
        TPropertySymbol* property;
        const char* text;
    };
    const Case cases[] = {
        {count.get(), "property Count: Integer read FCount write SetCount"},
        {items.get(), "property Items[i: Integer]: String read GetItem write SetItem; default;"},
        {cells.get(), "property Cells[x, y: Integer, name: String]: Float read GetItem"},
        {left.get(), "property Left: Integer index 1 read GetItem"},
        {area.get(), "property Area: Float read write"},
    };
    // Short and long text are expected to be equal for properties, unlike routines, where the two
    // forms differ.
    for (const Case& c : cases) {
        EXPECT_EQ(text(c.property->LongText()), c.text);
        EXPECT_EQ(text(c.property->ShortText()), c.text);
    }
    EXPECT_TRUE(items->IsDefaultProperty());
    EXPECT_FALSE(cells->IsDefaultProperty());
    EXPECT_EQ(left->IndexConstType, t.integer.get());
    EXPECT_EQ(left->IndexConstValue->ReadInteger(0), 1);
}

// Lookup depends on who is asking as well as on the name. The base class lives in one unit and its
// descendant in another, because private members are open to the whole declaring unit and both
// classes in one unit would hide the difference.
TEST(CompositeSymbols, AncestorMembersAreInScopeAsFarAsVisible) {
    BaseTypes t;
    Ref<TUnitMainSymbol> shapes = makeRef<TUnitMainSymbol>(u"Shapes", new TUnitSymbolTable);
    Ref<TUnitMainSymbol> program = makeRef<TUnitMainSymbol>(u"Program", new TUnitSymbolTable);
    auto base = makeRef<TClassSymbol>(u"TBase", shapes.get());
    TFieldSymbol* secret = addField(*base, u"Secret", t.integer.get(), kPrivate);
    TMethodSymbol* guarded = addMethod(*base, u"Guarded", {.visibility = kProtected});
    TFieldSymbol* name = addField(*base, u"Name", t.string.get());
    auto derived = makeRef<TClassSymbol>(u"TDerived", program.get());
    derived->SetParent(*base);
    // An unrelated class in the other unit has neither descent nor a shared unit to give it
    // access, so the protected member stays hidden from it.
    auto neighbour = makeRef<TClassSymbol>(u"TNeighbour", program.get());
    // A record with no relation to the base class except its unit; that alone is enough to reach
    // the private field.
    auto sameUnit = makeRef<TRecordSymbol>(u"TSameUnit", shapes.get());

    struct Case {
        const char* title;
        TCompositeTypeSymbol* lookedIn;
        std::u16string_view name;
        // The type whose code does the asking. Null means the lookup comes from outside any type,
        // and the public Name is still found.
        const TTypeSymbol* from;
        TSymbol* expected;
    };
    // The names are partly in other letter case, so the rows also show that lookup ignores case:
    // "guarded" finds Guarded. "SECRET" gives null because of visibility, since the derived class
    // sits in another unit than the base class.
    const Case cases[] = {
        {"protected member of an ancestor", derived.get(), u"guarded", derived.get(), guarded},
        {"private member of an ancestor", derived.get(), u"SECRET", derived.get(), nullptr},
        {"public member of an ancestor from outside", derived.get(), u"name", nullptr, name},
        {"protected member from outside", base.get(), u"Guarded", neighbour.get(), nullptr},
        {"private member from the same unit", base.get(), u"Secret", sameUnit.get(), secret},
        {"private member from the owner", base.get(), u"Secret", base.get(), secret},
    };
    for (const Case& c : cases) EXPECT_EQ(c.lookedIn->MemberTable->LookupFrom(c.name, c.from), c.expected) << c.title;
    EXPECT_TRUE(derived->DescendsFrom(base.get()));
    EXPECT_FALSE(base->DescendsFrom(derived.get()));
    // Descent is strict: a type does not count as its own descendant, so callers that want to
    // accept equality have to test for it separately.
    EXPECT_FALSE(base->DescendsFrom(base.get()));
    EXPECT_EQ(derived->DeclaringUnit(), program.get());
}

// The chain links fields only. Adding C, then the method Run, then D must give D, C and go on with
// the ancestor's B, A, with the method leaving no gap.
TEST(CompositeSymbols, FieldChainListsOwnFieldsLastFirstThenTheAncestors) {
    BaseTypes t;
    auto base = classOf(u"TBase");
    addField(*base, u"A", t.integer.get());
    addField(*base, u"B", t.integer.get());
    auto derived = classOf(u"TDerived", base.get());
    addField(*derived, u"C", t.integer.get());
    addMethod(*derived, u"Run");
    addField(*derived, u"D", t.integer.get());

    Strings names;
    for (const TFieldSymbol* f = derived->FieldChainStart(); f; f = f->ChainNext) names.push_back(text(f->Name));
    EXPECT_EQ(names, (Strings{"D", "C", "B", "A"}));
    // The chain seen from the ancestor is B, then A, then null. A descendant that links to it must
    // leave its end and its start as they were.
    EXPECT_EQ(base->FieldChainStart()->ChainNext->ChainNext, nullptr);
}

// Eight methods are adopted and three are reported. The others pass for a reason each: a body, the
// abstract attribute, the attribute that ignores the lack of an implementation, external, and
// alias.
TEST(CompositeSymbols, MethodsWithoutBodiesAreReportedWithAFix) {
    BaseTypes t;
    auto source = mainSource();
    auto foo = classOf(u"TFoo");
    TMethodSymbol* later = addMethod(*foo, u"Later", {.kind = kFunction, .result = t.integer.get()});
    later->SetDeclaredAt(TScriptPos(source.get(), 9, 15));
    TMethodSymbol* earlier = addMethod(
        *foo, u"Earlier",
        {.kind = kFunction, .result = t.string.get(), .params = {{u"a", t.integer.get()}}, .isClassMethod = true});
    earlier->SetDeclaredAt(TScriptPos(source.get(), 4, 20));
    // A plain TMethodSymbol keeps no declaration position. It is still reported, ahead of the
    // positioned ones and without the bracketed line and column, and it carries no suggested code.
    foo->AdoptMethod(makeRef<TMethodSymbol>(u"Host", kProcedure, foo.get(), kPublic, false, int16_t(1)));
    auto body = makeRef<TTestBody>();
    addMethod(*foo, u"Done")->Body = body.get();
    addMethod(*foo, u"Shape", {.attributes = {TMethodAttribute::maVirtual, TMethodAttribute::maAbstract}});
    addMethod(*foo, u"Hidden", {.attributes = {TMethodAttribute::maIgnoreMissingImplementation}});
    addMethod(*foo, u"Outside")->SetExternal();
    foo->AdoptMethod(makeRef<TAliasMethodSymbol>(u"Alias", kProcedure, foo.get(), kPublic, false, int16_t(1)));

    TcwsCompileMessageList messages;
    foo->VerifyComplete(messages);
    EXPECT_EQ(text(messages.InfoText()),
              "Syntax Error: Method \"Host\" of class \"TFoo\" not implemented\r\n"
              "Syntax Error: Method \"Earlier\" of class \"TFoo\" not implemented [line: 4, column: 20]\r\n"
              "Syntax Error: Method \"Later\" of class \"TFoo\" not implemented [line: 9, column: 15]\r\n");
    // Asserted, not merely expected, because the following lines take messages by index.
    ASSERT_EQ(messages.MessageCount(), 3u);
    EXPECT_EQ(fixCode(messages, 0), "(no fix)");
    // The suggested code repeats the heading with the class name in front, and keeps the class
    // prefix and the parameters. Without parameters, as for Later, there are no parentheses and a
    // space stands before the colon.
    EXPECT_EQ(fixCode(messages, 1),
              "Add implementation: \nclass function TFoo.Earlier(a: Integer): String;\nbegin\n\t|\nend;\n");
    EXPECT_EQ(fixCode(messages, 2), "Add implementation: \nfunction TFoo.Later : Integer;\nbegin\n\t|\nend;\n");
    // Checking completeness also prepares bodies. The test body records each routine it is
    // prepared for, so exactly one entry shows that Done was handled once.
    ASSERT_EQ(body->Prepared.size(), 1u);
    EXPECT_EQ(text(body->Prepared[0]->Name), "Done");
}

// The check is shared by the composite types, and only the way they are named differs. The
// anonymous record is described in words in the message and puts no prefix before Go in the
// suggested code.
TEST(CompositeSymbols, RecordsAndHelpersReportMissingBodiesToo) {
    BaseTypes t;
    auto source = mainSource();
    auto anonymous = makeRef<TRecordSymbol>(u"");
    addField(*anonymous, u"X", t.integer.get());
    auto helper = makeRef<THelperSymbol>(u"TIntHelper", t.integer.get());

    struct Case {
        TCompositeTypeSymbol* owner;
        const char* message;
        const char* fix;
    };
    const Case cases[] = {
        {anonymous.get(), "Syntax Error: Method \"Go\" of class \"anonymous record\" not implemented [line: 2, column: 3]\r\n",
         "Add implementation: \nprocedure Go;\nbegin\n\t|\nend;\n"},
        {helper.get(), "Syntax Error: Method \"Go\" of class \"TIntHelper\" not implemented [line: 2, column: 3]\r\n",
         "Add implementation: \nprocedure TIntHelper.Go;\nbegin\n\t|\nend;\n"},
    };
    for (const Case& c : cases) {
        addMethod(*c.owner, u"Go")->SetDeclaredAt(TScriptPos(source.get(), 2, 3));
        // A new list for each case keeps index 0 pointing at the message of that case.
        TcwsCompileMessageList messages;
        c.owner->VerifyComplete(messages);
        EXPECT_EQ(text(messages.InfoText()), c.message);
        EXPECT_EQ(fixCode(messages, 0), c.fix);
    }
}

// Covers how the kind of owner decides the form of Self: a symbol in the method's internal scope
// for classes and interfaces, a parameter for records and helpers, or none at all for class
// methods of records and of helpers for records or Integer.
TEST(CompositeSymbols, OwnersGiveTheirMethodsASelf) {
    BaseTypes t;
    auto foo = classOf(u"TFoo");
    TFieldSymbol* fooField = addField(*foo, u"FValue", t.integer.get());
    auto rec = makeRef<TRecordSymbol>(u"TRec");
    TFieldSymbol* recField = addField(*rec, u"X", t.integer.get());
    auto intf = interfaceOf(u"IFoo");
    auto ints = makeRef<TDynamicArraySymbol>(u"", t.integer.get(), t.integer.get());
    auto intHelper = makeRef<THelperSymbol>(u"TIntHelper", t.integer.get());
    auto recHelper = makeRef<THelperSymbol>(u"TRecHelper", rec.get());
    auto classHelper = makeRef<THelperSymbol>(u"TFooHelper", foo.get());
    auto arrayHelper = makeRef<THelperSymbol>(u"TArrayHelper", ints.get());
    auto intfHelper = makeRef<THelperSymbol>(u"TIntfHelper", intf.get());

    struct Case {
        const char* title;
        TCompositeTypeSymbol* owner;
        bool isClassMethod;
        const char* selfClass;  // "" for none
        // For class methods of classes and class helpers this is the class reference type,
        // ClassOf, and not the class itself.
        TTypeSymbol* selfType;
        bool selfIsParam;
        bool isStatic;
        TSymbol* memberInScope;  // a member of the type Self stands for
    };
    // Among helpers the helped type picks the parameter class: Integer is passed as const by
    // value, a record as const by reference, and classes, arrays and interfaces as a plain
    // parameter.
    const Case cases[] = {
        {"class method", foo.get(), false, "TSelfSymbol", foo.get(), false, false, fooField},
        {"class class-method", foo.get(), true, "TSelfSymbol", foo->ClassOf(), false, false, fooField},
        {"record method", rec.get(), false, "TVarParamSymbol", rec.get(), true, false, recField},
        {"record class-method", rec.get(), true, "", nullptr, false, true, nullptr},
        {"interface method", intf.get(), false, "TSelfSymbol", intf.get(), false, false, nullptr},
        {"Integer helper", intHelper.get(), false, "TConstByValueParamSymbol", t.integer.get(), true, false, nullptr},
        {"record helper", recHelper.get(), false, "TConstByRefParamSymbol", rec.get(), true, false, recField},
        {"class helper", classHelper.get(), false, "TParamSymbol", foo.get(), true, false, fooField},
        {"array helper", arrayHelper.get(), false, "TParamSymbol", ints.get(), true, false, nullptr},
        {"interface helper", intfHelper.get(), false, "TParamSymbol", intf.get(), true, false, nullptr},
        {"class helper class-method", classHelper.get(), true, "TParamSymbol", foo->ClassOf(), true, false, fooField},
        {"record helper class-method", recHelper.get(), true, "", nullptr, false, true, nullptr},
        {"Integer helper class-method", intHelper.get(), true, "", nullptr, false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Some owners appear in two rows and so get two methods called M. The returned pointer is
        // used throughout, because a lookup by name could not tell them apart.
        TSourceMethodSymbol* method = addMethod(*c.owner, u"M", {.isClassMethod = c.isClassMethod});
        TDataSymbol* self = method->SelfSymbol;
        EXPECT_EQ(self ? text(UnicodeString(self->ClassName())) : std::string(), c.selfClass);
        EXPECT_EQ(method->IsStatic(), c.isStatic);
        // Without a Self there is nothing more to compare; such a method must already have proved
        // to be static.
        if (!self) continue;
        EXPECT_EQ(text(self->Name), "Self");
        EXPECT_EQ(self->TypeRef, c.selfType);
        // Self sits in exactly one of the two tables. The two expectations together catch a Self
        // that is entered in both or in neither.
        EXPECT_EQ(method->ParamList->Holds(self), c.selfIsParam);
        EXPECT_EQ(method->InternalScope->Holds(self), !c.selfIsParam);
        if (c.owner == rec.get()) {
            // The cast holds because a record method that has a Self has it as a parameter. The
            // flag marks it as implicit.
            EXPECT_EQ(static_cast<TParamSymbol*>(self)->ParamFlags, kParamFlagImplicitSelf);
        }
        if (c.memberInScope) {
            // Self opens the members of its type to the method. Even a search that starts at the
            // parameter list reaches the field, though the method belongs to the helper and not to
            // the type that declares it.
            EXPECT_EQ(method->ParamList->LookupScoped(c.memberInScope->Name.view(), kPrivate), c.memberInScope);
        }
        // Self never shows in the text, even where it is a real parameter.
        EXPECT_EQ(text(method->LongText()), c.isClassMethod ? "class procedure M()" : "procedure M()");
    }
}

// The flags tell what kinds of types a table holds. A class and a helper each count as structured
// as well, and an interface sets no flag.
TEST(CompositeSymbols, TablesKnowTheKindsTheyHoldAndTheirPublishedMembers) {
    BaseTypes t;
    auto foo = classOf(u"TFoo");
    TFieldSymbol* field = addField(*foo, u"FName", t.string.get(), kPublished);
    addField(*foo, u"FHidden", t.string.get(), kPublic);
    TMethodSymbol* method = addMethod(*foo, u"Run", {.visibility = kPublished});
    auto property = makeRef<TPropertySymbol>(u"Name", t.string.get(), kPublished);
    foo->AdoptProperty(property);
    foo->AdoptClassConst(makeRef<TClassConstSymbol>(u"Max", t.integer.get(), kPublished));
    auto rec = makeRef<TRecordSymbol>(u"TRec");
    auto intf = interfaceOf(u"IFoo");
    auto helper = makeRef<THelperSymbol>(u"TIntHelper", t.integer.get());

    struct Case {
        TTypeSymbol* type;
        uint8_t flags;
    };
    const Case cases[] = {
        {foo.get(), tfHasClasses | tfHasStructured},
        {rec.get(), tfHasStructured},
        {helper.get(), tfHasHelpers | tfHasStructured},
        {intf.get(), 0},
    };
    auto all = makeRef<TSymbolTable>();
    for (const Case& c : cases) {
        // Each type gets a table to itself so that flags of earlier types cannot mix in; the
        // shared table is used only for the published members.
        auto single = makeRef<TSymbolTable>();
        single->Adopt(c.type);
        EXPECT_EQ(single->TableFlags(), c.flags) << text(c.type->Name);
        all->Adopt(c.type);
    }
    std::vector<TSymbol*> published;
    all->GatherPublishedMembers(published);
    // The comparison is sensitive to order: field, method, property. FHidden is left out because
    // it is public, and the constant Max is left out although it is published.
    EXPECT_EQ(published, (std::vector<TSymbol*>{field, method, property.get()}));
}

// Removing a type must take its members along, and the index parameter of its property too, which
// lies one level deeper. Otherwise the dictionary would keep entries for symbols that go away with
// the type.
TEST(CompositeSymbols, TheSymbolDictionaryForgetsMembersWithTheirType) {
    BaseTypes t;
    auto source = mainSource();
    auto foo = classOf(u"TFoo");
    TFieldSymbol* field = addField(*foo, u"FCount", t.integer.get());
    auto items = makeRef<TPropertySymbol>(u"Items", t.string.get());
    auto index = makeRef<TParamSymbol>(u"i", t.integer.get());
    items->AppendIndexParam(index);
    foo->AdoptProperty(items);
    auto other = classOf(u"TOther");

    TcwsSymbolDictionary dictionary;
    int line = 1;
    // The casts give the list one element type. Each symbol gets a line of its own, 1 to 5, and
    // after the removal only TOther is left of the five.
    for (TSymbol* symbol : {static_cast<TSymbol*>(foo.get()), static_cast<TSymbol*>(field),
                            static_cast<TSymbol*>(items.get()), static_cast<TSymbol*>(index.get()),
                            static_cast<TSymbol*>(other.get())})
        dictionary.AddSymbol(symbol, TScriptPos(source.get(), line++, 1), 0);
    dictionary.Remove(foo.get());
    EXPECT_EQ(dictionary.Count(), 1);
    EXPECT_NE(dictionary.FindSymbolPosList(other.get()), nullptr);
}
