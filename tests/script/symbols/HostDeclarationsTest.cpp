/*
 * Exercises the step that turns plain declaration records, in which types are given by name, into
 * parameter, routine and method symbols. Each test fills a fresh host table, passes records to the
 * builders and compares the resulting classes, declaration texts, frame offsets or error messages.
 * Type names are resolved through that table, so what it holds decides which declarations succeed.
 * Method declarations are also checked against the members of the owner and its base.
 */
#include <gtest/gtest.h>

#include "RoutineTestObjects.h"
#include "script/runtime/cwsScriptErrors.h"
#include "script/symbols/cwsHostDeclarations.h"

using namespace cws;
using namespace cws::testing;

namespace {

using A = TMethodAttribute;

// A host unit's table: base types, a two-word set, a named static array and a variable.
struct HostTable {
    // Must stay the first member: the initializers of flags and triple read t.integer, and members
    // are initialized in declaration order.
    BaseTypes t;
    Ref<TSymbolTable> table = makeRef<TSymbolTable>();
    // Elements 0 to 69 need 70 bits, more than one 64-bit cell holds, so a default of this type
    // spans two cells.
    Ref<TSetOfSymbol> flags = makeRef<TSetOfSymbol>(u"TFlags", t.integer.get(), 0, 69);
    Ref<TStaticArraySymbol> triple = makeRef<TStaticArraySymbol>(u"TTriple", t.integer.get(), t.integer.get(), 1, 3);

    HostTable() {
        for (TSymbol* s : std::initializer_list<TSymbol*>{t.integer.get(), t.floating.get(), t.string.get(),
                                                          t.boolean.get(), t.variant.get(), t.any.get(), flags.get(),
                                                          triple.get()})
            table->Adopt(s);
        // A name that is found but is no type. The routine failure test uses it to show that a
        // variable can't serve as a result type.
        table->Adopt(new TVarDataSymbol(u"Answer", t.integer.get()));
    }
};

TParamRec param(const char16_t* name, const char16_t* type, bool isVar = false, bool isConst = false,
                uint8_t flags = 0) {
    TParamRec rec;
    rec.DeclName = name;
    rec.DeclType = type;
    rec.DeclIsVar = isVar;
    rec.DeclIsConst = isConst;
    rec.DeclFlags = flags;
    return rec;
}

// Works on its own copy of the record. The flag is set apart from the value because an empty
// Variant is itself a valid default, so the value alone couldn't tell whether one was given.
TParamRec withDefault(TParamRec rec, const Variant& value) {
    rec.DeclHasDefault = true;
    rec.DeclDefault = oneCell(value);
    return rec;
}

std::vector<Ref<TParamSymbol>> build(HostTable& host, const TParamArray& decls) {
    std::vector<Ref<TParamSymbol>> params;
    // BuildParams passes each finished parameter to the callback. No routine takes them here, so
    // the vector holds the references that keep them alive for the checks.
    BuildParams(*host.table, decls, [&](Ref<TParamSymbol> p) { params.push_back(std::move(p)); });
    return params;
}

// "Class: message" of what f raises.
template <class F>
std::string failure(F&& f) {
    try {
        f();
    } catch (const Exception& e) {
        // The class name comes from the caught object, so a row can tell a plain Exception from an
        // EScriptError even though both are caught here. Anything not derived from Exception
        // passes through to the test framework.
        return text(UnicodeString(e.ClassName())) + ": " + text(e.Message());
    }
    return "no failure";
}

} // namespace

TEST(HostDeclarations, ParameterKinds) {
    HostTable host;
    // Lower-case "integer" still resolves, and the text shows the name of the type symbol, not the
    // spelling in the record. A const parameter is passed by value for a String but by reference
    // for the static array, so the type takes part in choosing the class.
    const TParamArray decls = {
        param(u"a", u"integer"),
        param(u"b", u"Float", true),
        param(u"c", u"String", false, true),
        param(u"d", u"TTriple", false, true),
        param(u"e", u"Integer", false, false, kParamFlagTypeWord),
    };
    struct Expected {
        const char* paramClass;
        const char* longText;
    };
    const Expected expected[] = {
        {"TParamSymbol", "a: Integer"},
        {"TVarParamSymbol", "var b: Float"},
        {"TConstByValueParamSymbol", "const c: String"},
        {"TConstByRefParamSymbol", "const d: TTriple"},
        {"TParamSymbol", "e: type Integer"},
    };
    std::vector<Ref<TParamSymbol>> params = build(host, decls);
    // Stops the test on a count mismatch, since the loop below indexes both lists with the same i.
    ASSERT_EQ(params.size(), std::size(expected));
    for (size_t i = 0; i < params.size(); ++i) {
        EXPECT_EQ(text(UnicodeString(params[i]->ClassName())), expected[i].paramClass);
        EXPECT_EQ(text(params[i]->LongText()), expected[i].longText);
    }
}

TEST(HostDeclarations, DefaultsAreConvertedToTheParameterType) {
    HostTable host;
    struct Case {
        const char16_t* type;
        Variant given;
        const char* longText;
        Variant stored;
    };
    // The given value is converted to the parameter's type before it is stored, so the text "42"
    // becomes the number 42. The largest 64-bit integer must come through exactly, which a detour
    // through a double would spoil. Text that isn't a true value, such as "yes", gives False
    // without an error. For the set, 5.0 becomes 5, binary 101, so bits 0 and 2 are on and the
    // elements are 0 and 2.
    const Case cases[] = {
        {u"Integer", Variant(u"42"), "p: Integer = 42", Variant(42)},
        {u"Integer", Variant(9223372036854775807), "p: Integer = 9223372036854775807", Variant(9223372036854775807)},
        {u"Float", Variant(u"1.5"), "p: Float = 1.5", Variant(1.5)},
        {u"Boolean", Variant(u"true"), "p: Boolean = True", Variant(true)},
        {u"Boolean", Variant(u"TRUE"), "p: Boolean = True", Variant(true)},
        {u"Boolean", Variant(u"yes"), "p: Boolean = False", Variant(false)},
        {u"String", Variant(u"a'b"), "p: String = 'a'b'", Variant(u"a'b")},
        {u"Variant", Variant(), "p: Variant = ", Variant()},
        {u"TFlags", Variant(u"[]"), "p: TFlags = []", Variant(0)},
        {u"TFlags", Variant(u""), "p: TFlags = []", Variant(0)},
        {u"TFlags", Variant(5.0), "p: TFlags = [ Integer(0), Integer(2) ]", Variant(5)},
    };
    for (const Case& c : cases) {
        std::vector<Ref<TParamSymbol>> params = build(host, {withDefault(param(u"p", c.type), c.given)});
        ASSERT_EQ(params.size(), 1u);
        auto* p = dynamic_cast<TParamSymbolWithDefaultValue*>(params[0].get());
        ASSERT_NE(p, nullptr) << text(UnicodeString(c.type));
        EXPECT_EQ(text(p->LongText()), c.longText);
        Variant stored = p->DefaultData->ReadVariant(0);
        // Comparing text alone would let an unconverted string "42" pass for the number 42, so the
        // tag is checked as well.
        EXPECT_EQ(stored.tag(), c.stored.tag()) << c.longText;
        EXPECT_EQ(text(stored.toText()), text(c.stored.toText()));
        // For the two-cell set, the second cell must also hold an integer, not an empty Variant,
        // even when no element above 63 is in the default.
        if (p->CellCount == 2) {
            EXPECT_EQ(p->DefaultData->ReadVariant(1).tag(), varInt64);
        }
    }
}

TEST(HostDeclarations, ArrayOfAnyTypeIsMadeOnFirstUse) {
    HostTable host;
    int entries = host.table->Count();
    // The host table starts without this array type. The first build creates it and enters it in
    // the table; the second must find that entry by name and share it.
    std::vector<Ref<TParamSymbol>> first = build(host, {param(u"values", u"array of Any Type")});
    std::vector<Ref<TParamSymbol>> second = build(host, {param(u"more", u"array of Any Type")});
    auto* array = dynamic_cast<TDynamicArraySymbol*>(first[0]->TypeRef);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->TypeRef, host.t.any.get());
    EXPECT_EQ(array->IndexingType, host.t.integer.get());
    EXPECT_EQ(host.table->LookupType(u"array of Any Type", TcwsVisibility::cvPublic), array);
    EXPECT_EQ(second[0]->TypeRef, array);
    // One new entry after two builds proves that the type was neither duplicated nor left out of
    // the table.
    EXPECT_EQ(host.table->Count(), entries + 1);
}

TEST(HostDeclarations, RoutinesFromDeclarations) {
    HostTable host;
    auto twice = RoutineFromDeclaration(*host.table, u"Twice", {param(u"a", u"Integer")}, u"Integer");
    EXPECT_EQ(text(twice->LongText()), "function Twice(a: Integer): Integer");
    EXPECT_EQ(twice->FrameLevel(), 1);
    // The result is set before the parameters are built.
    EXPECT_EQ(twice->ResultSymbol->FrameOffset, -1);
    // Offsets run downwards from the frame base: the result takes the one cell at -1, which leaves
    // -2 for the first parameter. Building in the other order would swap them.
    EXPECT_EQ(twice->Param(0)->FrameOffset, -2);

    // The template argument picks the class of symbol to create, while parameters and text are
    // handled as for a plain function. With no result type named, the routine becomes a procedure.
    auto log = RoutineFromDeclaration<TMagicFuncSymbol>(*host.table, u"Log", {param(u"s", u"String", false, true)}, u"");
    EXPECT_EQ(text(log->LongText()), "procedure Log(const s: String)");
    EXPECT_EQ(log->Kind, TRoutineKind::rkProcedure);
    EXPECT_EQ(text(UnicodeString(log->ClassName())), "TMagicFuncSymbol");
}

TEST(HostDeclarations, FailuresOfRoutineDeclarations) {
    HostTable host;
    int entries = host.table->Count();
    struct Case {
        TParamArray params;
        const char16_t* result;
        const char* failure;
    };
    // The first row puts a valid parameter before the bad one, so the message has to name "x".
    // "Answer" is in the table but is a variable, and it is reported just like a name that isn't
    // there.
    const Case cases[] = {
        {{param(u"a", u"Integer"), param(u"x", u"TNope")}, u"", "Exception: Type \"TNope\" not found for parameter \"x\""},
        {{withDefault(param(u"a", u"Integer", true), Variant(1))}, u"", "Exception: var parameter cannot have a default value"},
        {{withDefault(param(u"a", u"Integer", false, true), Variant(1))}, u"",
         "Exception: const parameter cannot have a default value"},
        {{}, u"TNope", "Exception: Type \"TNope\" unknown"},
        {{}, u"Answer", "Exception: Type \"Answer\" unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failure([&] { RoutineFromDeclaration(*host.table, u"F", c.params, c.result); }), c.failure);
    // Declarations that fail must leave the table as it was.
    EXPECT_EQ(host.table->Count(), entries);
}

TEST(HostDeclarations, MethodKinds) {
    HostTable host;
    // The methods point back to this object through Owner, so it has to outlive them; each one is
    // released at the end of its loop round.
    TTestStruct owner(u"TFoo");
    struct Case {
        TMethodKind kind;
        const char16_t* result;
        const char* longText;
    };
    const Case cases[] = {
        {TMethodKind::mkProcedure, u"", "procedure Go()"},
        {TMethodKind::mkFunction, u"Integer", "function Go(): Integer"},
        {TMethodKind::mkConstructor, u"", "constructor Go()"},
        {TMethodKind::mkDestructor, u"", "destructor Go()"},
        {TMethodKind::mkMethod, u"String", "method Go(): String"},
        {TMethodKind::mkMethod, u"", "method Go()"},
        {TMethodKind::mkClassProcedure, u"", "class procedure Go()"},
        {TMethodKind::mkClassFunction, u"Integer", "class function Go(): Integer"},
        {TMethodKind::mkClassMethod, u"", "class method Go()"},
    };
    for (const Case& c : cases) {
        // The returned method isn't entered in the owner. That is why every round can declare "Go"
        // again without overloading and not clash with the round before.
        auto method = MethodFromDeclaration(*host.table, c.kind, {}, u"Go", {}, c.result, &owner,
                                            TcwsVisibility::cvPublic, false);
        EXPECT_EQ(text(method->LongText()), c.longText);
        EXPECT_EQ(method->FrameLevel(), 1);
        EXPECT_EQ(method->Owner, &owner);
    }
}

TEST(HostDeclarations, MethodsCheckMembersAndAttributes) {
    HostTable host;
    TTypeSymbol* integer = host.t.integer.get();
    TTestStruct base(u"TBase");
    TTestStruct derived(u"TDerived", &base);
    // Puts an existing method into a struct by hand, bypassing MethodFromDeclaration, so the
    // fixture doesn't depend on the checks under test. The result is the pointer that Add returns.
    auto declare = [](TTestStruct& owner, const char16_t* name, std::initializer_list<A> attributes,
                      std::initializer_list<std::pair<const char16_t*, TTypeSymbol*>> params = {}) {
        auto m = makeRef<TMethodSymbol>(name, TRoutineKind::rkProcedure, &owner, TcwsVisibility::cvPublic, false,
                                        int16_t(1));
        for (A a : attributes) m->SetAttribute(a);
        for (auto [paramName, type] : params) m->AppendParam(makeRef<TParamSymbol>(paramName, type));
        return owner.Add(m);
    };
    base.Add(makeRef<TTestField>(u"FCount", integer));
    base.Add(makeRef<TTestProperty>(u"Count", integer));
    TMethodSymbol* run = declare(base, u"Run", {A::maVirtual});
    // A recognisable slot number, set by hand, so that the override below can be seen to take it
    // over.
    run->VirtualSlot = 3;
    TMethodSymbol* stop = declare(base, u"Stop", {});
    declare(base, u"Halt", {A::maVirtual, A::maFinal});
    declare(base, u"Once", {}, {{u"a", integer}});
    declare(derived, u"Own", {});

    struct Case {
        TTestStruct* owner;
        TMethodKind kind;
        TMethodAttributes attributes;
        const char16_t* name;
        TParamArray params;
        bool overloaded;
        const char* failure;
    };
    const TMethodKind proc = TMethodKind::mkProcedure;
    // FCount and Count belong to the base, yet they block the same name in the derived struct.
    // "Once" fails despite its overload flag because the earlier method lacks one. An override
    // needs an inherited method that is virtual, not final and has the same parameters: "Run" with
    // an extra x counts as not found. The attributes must also fit together: override or final
    // without virtual is refused, and so is static on an ordinary procedure.
    const Case failures[] = {
        {&derived, proc, {}, u"FCount", {}, false, "Exception: There is already a field with name \"FCount\""},
        {&derived, proc, {}, u"Count", {}, false, "Exception: There is already a property with name \"Count\""},
        {&derived, proc, {}, u"Own", {}, false, "EScriptError: There is already a method with name \"Own\""},
        {&base, proc, {}, u"Once", {param(u"a", u"Integer")}, true,
         "EScriptError: Previous symbol \"Once\" not marked as overloaded"},
        {&derived, proc, {A::maVirtual, A::maOverride}, u"Stop", {}, false,
         "EScriptError: Inherited method \"Stop\" isn't virtual. \"override\" not applicable"},
        {&derived, proc, {A::maVirtual, A::maOverride}, u"Halt", {}, false,
         "EScriptError: Method \"Halt\" marked as final. \"override\" not applicable"},
        {&derived, proc, {A::maVirtual, A::maOverride}, u"Missing", {}, false,
         "EScriptError: Method Missing not found in parent class. Cannot override"},
        {&derived, proc, {A::maVirtual, A::maOverride}, u"Run", {param(u"x", u"Integer")}, false,
         "EScriptError: Method Run not found in parent class. Cannot override"},
        {&derived, proc, {A::maOverride}, u"Run", {}, false, "EScriptError: Invalid argument combination"},
        {&derived, proc, {A::maStatic}, u"Go", {}, false, "EScriptError: Invalid argument combination"},
        {&derived, proc, {A::maFinal}, u"Go", {}, false, "EScriptError: Invalid argument combination"},
        {&derived, proc, {}, u"Go", {param(u"a", u"TNope")}, false,
         "Exception: Type \"TNope\" not found for parameter \"a\""},
        {&derived, TMethodKind::mkConstructor, {}, u"Go", {}, false, "Exception: No result type required"},
        {&derived, TMethodKind::mkClassFunction, {}, u"Go", {}, false, "Exception: Result type expected"},
    };
    for (const Case& c : failures) {
        // Gives each of the last two rows the wrong thing on purpose: the constructor gets a
        // result type and the class function gets none.
        const char16_t* result = c.kind == TMethodKind::mkConstructor ? u"Integer" : u"";
        EXPECT_EQ(failure([&] {
                      MethodFromDeclaration(*host.table, c.kind, c.attributes, c.name, c.params, result, c.owner,
                                            TcwsVisibility::cvPublic, c.overloaded);
                  }),
                  c.failure);
    }

    // Hides the parameter helper of the same name for the rest of this test. It declares on the
    // derived struct and supplies the result type that a class function requires.
    auto build = [&](TMethodKind kind, TMethodAttributes attributes, const char16_t* name, TParamArray params,
                     bool overloaded) {
        std::u16string_view result = kind == TMethodKind::mkClassFunction ? u"Integer" : u"";
        return MethodFromDeclaration(*host.table, kind, attributes, name, params, result, &derived,
                                     TcwsVisibility::cvPublic, overloaded);
    };
    // Same name and parameters as the base method, so it links to that method and reuses its slot
    // 3.
    auto overriding = build(proc, {A::maVirtual, A::maOverride}, u"Run", {}, false);
    EXPECT_EQ(overriding->ParentMethod, run);
    EXPECT_EQ(overriding->VirtualSlot, 3);
    EXPECT_EQ(overriding->Attributes, (TMethodAttributes{A::maVirtual, A::maOverride}));

    // Redeclaring a non-virtual method without override is allowed. The parent is still linked,
    // and the overlap attribute is added although the caller didn't ask for it.
    auto hiding = build(proc, {}, u"Stop", {}, false);
    EXPECT_EQ(hiding->ParentMethod, stop);
    EXPECT_EQ(hiding->Attributes, TMethodAttributes{A::maOverlap});

    // The String parameter differs from the Integer one in the base, so this is a separate
    // overload with no parent method. Unlike the failing row, it is declared on the derived
    // struct, where no "Once" exists yet.
    auto overload = build(proc, {}, u"Once", {param(u"s", u"String")}, true);
    EXPECT_TRUE(overload->IsOverloaded());
    EXPECT_EQ(overload->ParentMethod, nullptr);

    EXPECT_EQ(build(proc, {A::maVirtual}, u"Go", {}, false)->Attributes, TMethodAttributes{A::maVirtual});
    EXPECT_EQ(build(proc, {A::maVirtual, A::maAbstract}, u"Go", {}, false)->Attributes,
              (TMethodAttributes{A::maVirtual, A::maAbstract}));
    // Reintroduce is accepted but not kept: the finished method has no attributes.
    EXPECT_EQ(build(proc, {A::maReintroduce}, u"Go", {}, false)->Attributes, TMethodAttributes{});
    // Static is valid on a class function, with or without the class method attribute. Either way
    // the method gets no Self symbol, so code that handles methods can't assume there is one.
    for (TMethodAttributes statics : {TMethodAttributes{A::maStatic}, TMethodAttributes{A::maStatic, A::maClassMethod}}) {
        auto make = build(TMethodKind::mkClassFunction, statics, u"Make", {}, false);
        EXPECT_TRUE(make->IsStatic());
        EXPECT_EQ(make->SelfSymbol, nullptr);
    }
}
