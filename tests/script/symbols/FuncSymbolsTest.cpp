/*
 * Exercises routine symbols: functions, methods, operators, built-in routines and routine types,
 * each built directly through the shared routine builder or its constructor. The tests follow a
 * routine from its declaration (texts, parameters, frame addresses) to its use (assignment,
 * overloads, overriding) and to the check for a body. The order of building matters in several of
 * them, because result, Self and parameters take frame cells as they are added. Small test structs
 * act as owners whose style decides how a method receives Self. Rules with many variants are kept
 * as tables of cases, with a text that names the failing row.
 */
#include <gtest/gtest.h>

#include "RoutineTestObjects.h"
#include "script/base/cwsErrors.h"
#include "script/symbols/cwsOperatorSymbols.h"

using namespace cws;
using namespace cws::testing;

namespace {

constexpr TRoutineKind kFunction = TRoutineKind::rkFunction;
constexpr TRoutineKind kProcedure = TRoutineKind::rkProcedure;

// A routine type: no frame of its own.
Ref<TFuncSymbol> routineType(TRoutineKind kind, TTypeSymbol* result,
                             std::initializer_list<std::pair<const char16_t*, TTypeSymbol*>> params) {
    auto type = routine(u"", kind, result, params, kNoFrameLevel);
    type->SetIsType();
    return type;
}

// Collects names through EachNestedSymbol and not by index, so it shows what the routine itself
// reports as nested. Result is not among them.
std::vector<std::string> namesOfParams(const TFuncSymbol& r) {
    std::vector<std::string> names;
    r.EachNestedSymbol([&](TSymbol* s) { names.push_back(text(s->Name)); });
    return names;
}

} // namespace

// The short form lists modifiers and types only and drops the parentheses when there are no
// parameters. The long form adds names, defaults and the type word, separates with semicolons and
// always keeps the parentheses.
TEST(FuncSymbols, ShortAndLongTexts) {
    BaseTypes t;
    auto f = routine(u"F", kFunction, t.boolean.get(), {{u"a", t.integer.get()}});
    f->AppendParam(MakeConstParam(u"b", t.string.get()));
    auto q = routine(u"Q", kProcedure, nullptr, {});
    q->AppendParam(makeRef<TVarParamSymbol>(u"x", t.floating.get()));
    q->AppendParam(makeRef<TLazyParamSymbol>(u"y", t.variant.get()));
    // The default appears only in the long text, as "z: Integer = 5"; the short text shows plain
    // Integer.
    q->AppendParam(makeRef<TParamSymbolWithDefaultValue>(u"z", t.integer.get(), oneCell(Variant(5)).get()));
    // The flag adds the word type in front of String in the long text and leaves the short text
    // unchanged.
    q->AppendParam(makeRef<TParamSymbol>(u"w", t.string.get(), kParamFlagTypeWord));
    auto ints = makeRef<TDynamicArraySymbol>(u"", t.integer.get(), t.integer.get());

    // Routines are held by reference here because many rows create theirs in place, and nothing
    // else would keep them alive during the loop.
    struct Case {
        Ref<TFuncSymbol> r;
        const char* shortText;
        const char* longText;
    };
    const Case cases[] = {
        {f, "function F(Integer, const String): Boolean", "function F(a: Integer; const b: String): Boolean"},
        {routine(u"P", kProcedure, nullptr, {}), "procedure P", "procedure P()"},
        {routine(u"F", kFunction, t.integer.get(), {}), "function F: Integer", "function F(): Integer"},
        {q, "procedure Q(var Float, lazy Variant, Integer, String)",
         "procedure Q(var x: Float; lazy y: Variant; z: Integer = 5; w: type String)"},
        {routine(u"List", kFunction, ints.get(), {}), "function List: array of Integer",
         "function List(): array of Integer"},
        {routine(u"Create", TRoutineKind::rkConstructor, nullptr, {{u"n", t.integer.get()}}),
         "constructor Create(Integer)", "constructor Create(n: Integer)"},
        {routine(u"Done", TRoutineKind::rkDestructor, nullptr, {}), "destructor Done", "destructor Done()"},
        {routine(u"M", TRoutineKind::rkMethod, nullptr, {}), "method M", "method M()"},
        {routineType(TRoutineKind::rkLambda, t.integer.get(), {{u"v", t.integer.get()}}), "lambda (Integer): Integer",
         "lambda (v: Integer): Integer"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(c.r->ShortText()), c.shortText);
        EXPECT_EQ(text(c.r->LongText()), c.longText);
    }
}

// Self is an implementation detail of the call and must not show up in declarations, whether it is
// kept in the internal scope, as for TFoo, or as the first parameter, as for the record and the
// helper.
TEST(FuncSymbols, MethodTextsLeaveOutImplicitParameters) {
    BaseTypes t;
    TTestStruct foo(u"TFoo");
    TTestStruct rec(u"TRec", nullptr, SelfStyle::RecordSelf);
    TTestStruct helper(u"TIntHelper", nullptr, SelfStyle::HelperSelf);
    // A helper's Self has the helped type, so this has to be set before any method is made for the
    // helper.
    helper.HelpedType = t.integer.get();

    auto make = makeRef<TMethodSymbol>(u"Make", kFunction, &foo, TcwsVisibility::cvPublic, true, int16_t(1));
    make->AssignResultType(&foo);
    auto move = makeRef<TMethodSymbol>(u"Move", kProcedure, &rec, TcwsVisibility::cvPublic, false, int16_t(1));
    move->AppendParam(makeRef<TParamSymbol>(u"dx", t.integer.get()));
    auto twice = makeRef<TMethodSymbol>(u"Twice", kFunction, &helper, TcwsVisibility::cvPublic, false, int16_t(1));
    twice->AssignResultType(t.integer.get());
    auto parse = makeRef<TMethodSymbol>(u"Parse", kFunction, &helper, TcwsVisibility::cvPublic, true, int16_t(1));
    // A static method has no Self, so s is a real first parameter and must be shown. Leaving out
    // the first parameter of every helper method would lose it.
    parse->MarkStatic();
    parse->AppendParam(makeRef<TParamSymbol>(u"s", t.string.get()));
    parse->AssignResultType(t.integer.get());
    // An alias method is the special case: it is static, yet its first parameter takes the value
    // it is called on. So x is left out of the text and only y is shown, giving "function Max(y:
    // Integer): Integer".
    auto max = makeRef<TAliasMethodSymbol>(u"Max", kFunction, &helper, TcwsVisibility::cvPublic, false, int16_t(1));
    max->MarkStatic();
    max->AppendParam(makeRef<TParamSymbol>(u"x", t.integer.get()));
    max->AppendParam(makeRef<TParamSymbol>(u"y", t.integer.get()));
    max->AssignResultType(t.integer.get());

    struct Case {
        Ref<TMethodSymbol> m;
        const char* longText;
    };
    const Case cases[] = {
        {make, "class function Make(): TFoo"},
        {move, "procedure Move(dx: Integer)"},
        {twice, "function Twice(): Integer"},
        {parse, "class function Parse(s: String): Integer"},
        {max, "function Max(y: Integer): Integer"},
    };
    for (const Case& c : cases) EXPECT_EQ(text(c.m->LongText()), c.longText);
    EXPECT_EQ(text(make->ShortText()), "class function Make: TFoo");
}

// Covers three uses of operators: free operators found by token and operand types, implicit
// conversions, and class operators that take their operand from the routine they use.
TEST(FuncSymbols, OperatorSymbols) {
    BaseTypes t;
    TTestStruct foo(u"TFoo");
    auto add = routine(u"AddIntStr", kFunction, t.string.get(), {{u"a", t.integer.get()}, {u"b", t.string.get()}});
    auto plus = makeRef<TOperatorSymbol>(ttPLUS);
    // Operands are added from left to right, and the search below passes Integer and String in
    // that same order.
    plus->AddOperandType(t.integer.get());
    plus->AddOperandType(t.string.get());
    plus->TypeRef = t.string.get();
    plus->UsesRoutine = add.get();
    EXPECT_EQ(text(plus->Name), "operator +");
    EXPECT_EQ(text(plus->LongText()), "operator + (Integer, String) : String uses AddIntStr");
    // An operator is only a declaration and takes up no data cells.
    EXPECT_EQ(plus->CellCount, 0);

    auto toStr = makeRef<TOperatorSymbol>(ttIMPLICIT);
    toStr->AddOperandType(t.integer.get());
    toStr->TypeRef = t.string.get();
    auto table = makeRef<TSymbolTable>();
    table->Adopt(plus.get());
    table->Adopt(toStr.get());
    TSymbol* found = nullptr;
    // Two operators are in the table; only the one with the same token and both operand types may
    // reach the callback.
    table->EachOperator(ttPLUS, t.integer.get(), t.string.get(), [&](TSymbol* s) {
        found = s;
        return true;
    });
    EXPECT_EQ(found, plus.get());
    // An implicit operator counts as a conversion only once it names its routine.
    EXPECT_EQ(table->ImplicitConversionFor(t.integer.get(), t.string.get()), nullptr);
    toStr->UsesRoutine = add.get();
    EXPECT_EQ(table->ImplicitConversionFor(t.integer.get(), t.string.get()), toStr.get());

    auto append = makeRef<TMethodSymbol>(u"Append", kProcedure, &foo, TcwsVisibility::cvPublic, false, int16_t(1));
    append->AppendParam(makeRef<TParamSymbol>(u"s", t.string.get()));
    auto classOp = makeRef<TClassOperatorSymbol>(ttPLUS_ASSIGN);
    classOp->Owner = &foo;
    // Before a routine is assigned, the text must still be available and marks both unknown parts
    // with question marks.
    EXPECT_EQ(text(classOp->ShortText()), "class operator += ??? uses ???");
    // No operand type was added to this operator. The String in its text comes from the parameter
    // s of Append, so the routine must have its parameters by the time the text is read.
    classOp->UsesRoutine = append.get();
    EXPECT_EQ(text(classOp->Name), "+=");
    EXPECT_EQ(text(classOp->ShortText()), "class operator += String uses Append");
    EXPECT_EQ(text(classOp->LongText()), "class operator += String uses Append");
    // The full name puts the owner in front, as for other members, which is why the owner is set
    // by hand above.
    EXPECT_EQ(text(classOp->FullName()), "TFoo.+=");
}

// Frame offsets run downward from -1, and each entry moves on by the cells it needs. Here that
// gives Result -1, a -2, byRef -3 and byValue -6.
TEST(FuncSymbols, ParametersAndResultGetFrameAddressesDownward) {
    BaseTypes t;
    // Bounds 1 to 3 make an array of three cells, which is what separates passing by reference
    // from passing by value in the offsets below.
    auto triple = makeRef<TStaticArraySymbol>(u"", t.integer.get(), t.integer.get(), 1, 3);
    auto f = makeRef<TFuncSymbol>(u"F", kFunction, int16_t(2));
    // The result comes before the parameters and so takes the first cell; appending parameters
    // first would not give the offsets expected here.
    f->AssignResultType(t.integer.get());
    f->AppendParam(makeRef<TParamSymbol>(u"a", t.integer.get()));
    f->AppendParam(makeRef<TVarParamSymbol>(u"byRef", triple.get()));
    f->AppendParam(makeRef<TParamSymbol>(u"byValue", triple.get()));

    ASSERT_NE(f->ResultSymbol, nullptr);
    EXPECT_EQ(text(f->ResultSymbol->Name), "Result");
    EXPECT_EQ(f->ResultSymbol->TypeRef, t.integer.get());
    struct Case {
        const TDataSymbol* data;
        int32_t offset;
    };
    // byRef needs one cell whatever it refers to, so it gets -3. byValue needs three, -4 to -6,
    // and its offset names the lowest of them.
    const Case cases[] = {{f->ResultSymbol, -1}, {f->Param(0), -2}, {f->Param(1), -3}, {f->Param(2), -6}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.data->FrameOffset, c.offset) << text(c.data->Name);
        EXPECT_EQ(c.data->FrameLevel, 2) << text(c.data->Name);
    }
    EXPECT_EQ(f->FrameLevel(), 2);
    // This is the size of the routine as a value, not of its frame, so parameters and result do
    // not add to it.
    EXPECT_EQ(f->CellCount, 1);
    EXPECT_EQ(f->TypeOfParam(2), triple.get());
    // An index past the last parameter gives null, so callers may probe for a parameter without
    // asking for the count first.
    EXPECT_EQ(f->TypeOfParam(3), nullptr);
    EXPECT_EQ(namesOfParams(*f), (std::vector<std::string>{"a", "byRef", "byValue"}));
    // Parameters go with their routine when it leaves the symbol dictionary.
    auto file = makeRef<TSourceFile>();
    TcwsSymbolDictionary dictionary;
    dictionary.AddSymbol(f.get(), TScriptPos(file.get(), 1, 10), 0);
    dictionary.AddSymbol(f->Param(0), TScriptPos(file.get(), 1, 12), 0);
    // Asserted so that the null after the removal proves something: the entry was there before.
    ASSERT_NE(dictionary.FindSymbolPosList(f->Param(0)), nullptr);
    dictionary.Remove(f.get());
    EXPECT_EQ(dictionary.FindSymbolPosList(f->Param(0)), nullptr);
    // Result is in scope wherever the parameters are.
    EXPECT_EQ(f->ParamList->LookupScoped(u"result", TcwsVisibility::cvMagic), f->ResultSymbol);

    // Copies are new symbols that match the originals but are placed in the frame of the new
    // routine.
    auto copy = makeRef<TFuncSymbol>(u"G", kProcedure, int16_t(1));
    copy->AppendParamCopies(*f->ParamList);
    ASSERT_EQ(copy->ParamCount(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NE(copy->Param(i), f->Param(i));
        EXPECT_TRUE(copy->Param(i)->MatchesParameter(f->Param(i)));
    }
    // G has no result, so its parameters begin at -1: a at -1, byRef at -2 and byValue at -3 to
    // -5. In F the same parameter had -6, so offsets are worked out anew and not copied.
    EXPECT_EQ(copy->Param(2)->FrameOffset, -5);
    EXPECT_FALSE(copy->IsVariadic());

    // One flagged parameter makes the routine variadic. Appending a second one ends that, even
    // though it carries the same flag.
    auto variadic = makeRef<TFuncSymbol>(u"Format", kProcedure, int16_t(1));
    variadic->AppendParam(makeRef<TParamSymbol>(u"...", t.variant.get(), kParamFlagVariadic));
    EXPECT_TRUE(variadic->IsVariadic());
    variadic->AppendParam(makeRef<TParamSymbol>(u"more", t.variant.get(), kParamFlagVariadic));
    EXPECT_FALSE(variadic->IsVariadic());
}

// Goes through the state that a routine symbol gathers while it is declared, one group after the
// other on the same symbol, so the order of the steps is part of the test.
TEST(FuncSymbols, FlagsForwardStateDeprecationAndDefaults) {
    auto r = makeRef<TFuncSymbol>(u"TProc", kProcedure);
    EXPECT_FALSE(r->DenotesType());
    r->SetIsType();
    r->SetOverloaded();
    EXPECT_TRUE(r->DenotesType());
    EXPECT_TRUE(r->AllowsOverloads());
    EXPECT_EQ(r->RoutineFlags(), rfIsType | rfOverloaded);
    // Clearing one flag must leave the others alone: overloaded was set before and is still there
    // in the combined value below.
    r->SetRoutineFlag(rfIsType, false);
    r->SetPure();
    r->SetExternal();
    EXPECT_FALSE(r->DenotesType());
    EXPECT_EQ(r->RoutineFlags(), rfPure | rfExternal | rfOverloaded);
    EXPECT_EQ(r->CallingConvention, ttREGISTER);

    EXPECT_FALSE(r->IsDeprecated());
    // A deprecation without a text is stored as "!", because an empty note could not be told from
    // no deprecation at all. A later call replaces the note.
    r->MarkDeprecated(UnicodeString());
    EXPECT_EQ(text(r->DeprecationNote), "!");
    r->MarkDeprecated(u"use TProc2");
    EXPECT_EQ(text(r->DeprecationNote), "use TProc2");

    EXPECT_FALSE(r->AwaitsDefinition());
    r->SetForwardPosition(TScriptPos(nullptr, 1, 2));
    // A second position replaces the first, and a single clear is then enough to end the waiting
    // for a definition.
    r->SetForwardPosition(TScriptPos(nullptr, 3, 4));
    EXPECT_TRUE(r->AwaitsDefinition());
    EXPECT_EQ(*r->ForwardPosition, TScriptPos(nullptr, 3, 4));
    r->ClearForwardPosition();
    EXPECT_FALSE(r->AwaitsDefinition());

    auto cells = makeRef<TDataContext>(2);
    // The cell is filled with 7 first, so that finding it empty afterwards shows that the default
    // was really written. The address 1 also shows that the given offset is used and not the start
    // of the context.
    cells->WriteInteger(1, 7);
    r->WriteDefaults(*cells, 1);
    EXPECT_TRUE(cells->IsNilOrEmpty(1));
    EXPECT_EQ(cells->CellKind(1), varUnknown);
}

// Plain routine symbols have no position and answer NullPos. The source variants store what they
// are given, and an alias answers for its target.
TEST(FuncSymbols, PositionsAreKeptBySourceRoutines) {
    BaseTypes t;
    TTestStruct helper(u"TIntHelper", nullptr, SelfStyle::HelperSelf);
    const TScriptPos declared(nullptr, 4, 10);
    const TScriptPos implemented(nullptr, 20, 1);

    auto plain = makeRef<TFuncSymbol>(u"F", kProcedure, int16_t(1));
    EXPECT_EQ(plain->DeclaredAt(), NullPos);
    EXPECT_EQ(plain->ImplementedAt(), NullPos);

    auto source = makeRef<TSourceFuncSymbol>(u"G", kProcedure, int16_t(1));
    source->SetDeclaredAt(declared);
    source->SetImplementedAt(implemented);
    EXPECT_EQ(source->DeclaredAt(), declared);
    EXPECT_EQ(source->ImplementedAt(), implemented);

    auto method = makeRef<TSourceMethodSymbol>(u"M", kProcedure, &helper, TcwsVisibility::cvPublic, false, int16_t(1));
    // Uses the other position on purpose, so a value carried over from the routine above would be
    // noticed.
    method->SetDeclaredAt(implemented);
    EXPECT_EQ(method->DeclaredAt(), implemented);

    auto alias = makeRef<TAliasMethodSymbol>(u"G", kProcedure, &helper, TcwsVisibility::cvPublic, false, int16_t(1));
    // The alias is given a position that differs from its target's. Once the target is set, the
    // answer is 4, 10 from the target and not 20, 1.
    alias->SetDeclaredAt(implemented);
    alias->AliasTarget = source.get();
    EXPECT_EQ(alias->DeclaredAt(), declared);
}

// Checks when a routine may be assigned to a variable of a routine type. Kind, number of
// parameters, passing mode, parameter types and result all count, while names do not.
TEST(FuncSymbols, RoutineTypesAcceptCompatibleRoutines) {
    BaseTypes t;
    TTestStruct base(u"TBase");
    TTestStruct derived(u"TDerived", &base);
    TTypeSymbol* integer = t.integer.get();

    auto fnType = routineType(kFunction, integer, {{u"a", integer}});
    auto procType = routineType(kProcedure, nullptr, {{u"a", integer}});
    auto methodType = routineType(TRoutineKind::rkMethod, nullptr, {{u"a", integer}});
    auto ctorType = routineType(TRoutineKind::rkConstructor, nullptr, {{u"a", integer}});
    auto dtorType = routineType(TRoutineKind::rkDestructor, nullptr, {});
    // A routine type returning the any type takes a function returning Integer, and the table also
    // checks the opposite direction.
    auto mapType = routineType(kFunction, t.any.get(), {{u"a", integer}});
    // These two types show that results go one way: where a TBase is wanted, a function giving
    // TDerived will do, but not the reverse.
    auto fnBaseType = routineType(kFunction, &base, {});
    auto fnDerivedType = routineType(kFunction, &derived, {});
    // Parameters are stricter than results. A routine taking TDerived is refused although TDerived
    // descends from TBase, because the types have to accept each other in both directions.
    auto takesBase = routineType(kProcedure, nullptr, {{u"x", &base}});
    // Assignment has to look through an alias to the routine type behind it.
    auto alias = makeRef<TAliasSymbol>(u"TIntFunc", fnType.get());

    auto method = routine(u"M", TRoutineKind::rkMethod, integer, {{u"a", integer}});
    auto proc = routine(u"P", kProcedure, nullptr, {{u"a", integer}});
    // Lambdas have one kind for both cases, so it is the presence of a result that decides:
    // without one they fit a procedure type, with one a function type.
    auto lambda = routine(u"", TRoutineKind::rkLambda, nullptr, {{u"a", integer}});
    auto lambdaInt = routine(u"", TRoutineKind::rkLambda, integer, {{u"a", integer}});
    auto ctor = routine(u"Create", TRoutineKind::rkConstructor, nullptr, {{u"a", integer}});
    auto dtor = routine(u"Destroy", TRoutineKind::rkDestructor, nullptr, {});
    auto fn = routine(u"F", kFunction, integer, {{u"a", integer}});
    auto fnOtherName = routine(u"F", kFunction, integer, {{u"b", integer}});
    auto fnVar = routine(u"F", kFunction, integer, {});
    // Same name and type as in the function type, but passed by reference; the caller would hand
    // over a value where an address is expected, so the types must not fit.
    fnVar->AppendParam(makeRef<TVarParamSymbol>(u"a", integer));
    auto fnTwo = routine(u"F", kFunction, integer, {{u"a", integer}, {u"c", integer}});
    auto fnString = routine(u"F", kFunction, integer, {{u"a", t.string.get()}});
    auto fnFloat = routine(u"F", kFunction, t.floating.get(), {{u"a", integer}});
    auto fnAny = routine(u"F", kFunction, t.any.get(), {{u"a", integer}});
    auto makesBase = routine(u"MakeBase", kFunction, &base, {});
    auto makesDerived = routine(u"MakeDerived", kFunction, &derived, {});
    auto takesDerived = routine(u"TakeDerived", kProcedure, nullptr, {{u"x", &derived}});

    struct Case {
        const TTypeSymbol* type;
        const TTypeSymbol* value;
        bool accepts;
        const char* what;
    };
    // The kind need not be equal. A method with a result fits a function type and a procedure fits
    // a method type, but constructors pair only with constructors in these rows. Nil and a value
    // of the any-routine type fit as well, whereas a null type, meaning no value at all, does not.
    const Case cases[] = {
        {fnType.get(), method.get(), true, "function type <- method of the same signature"},
        {fnType.get(), proc.get(), false, "function type <- procedure"},
        {fnType.get(), lambdaInt.get(), true, "function type <- lambda with result"},
        {procType.get(), lambda.get(), true, "procedure type <- lambda without result"},
        {procType.get(), lambdaInt.get(), false, "procedure type <- lambda with result"},
        {methodType.get(), proc.get(), true, "method type <- procedure"},
        {ctorType.get(), ctor.get(), true, "constructor type <- constructor"},
        {ctorType.get(), proc.get(), false, "constructor type <- procedure"},
        {procType.get(), ctor.get(), false, "procedure type <- constructor"},
        {dtorType.get(), dtor.get(), true, "destructor type <- destructor"},
        {fnType.get(), t.nil.get(), true, "nil"},
        {fnType.get(), t.anyRoutine.get(), true, "a value of the any-routine type"},
        {fnType.get(), nullptr, false, "nothing"},
        {fnType.get(), integer, false, "Integer"},
        {fnType.get(), alias.get(), true, "an alias of the same routine type"},
        {fnType.get(), fn.get(), true, "same signature"},
        {fnType.get(), fnOtherName.get(), true, "parameter named differently"},
        {fnOtherName.get(), fnType.get(), true, "parameter named differently, reversed"},
        {fnType.get(), fnVar.get(), false, "var parameter for a value parameter"},
        {fnType.get(), fnTwo.get(), false, "more parameters"},
        {fnType.get(), fnString.get(), false, "other parameter type"},
        {fnType.get(), fnFloat.get(), false, "other result type"},
        {fnType.get(), fnAny.get(), true, "a routine returning Any Type"},
        {mapType.get(), fn.get(), true, "a type returning Any Type <- function returning Integer"},
        {fnBaseType.get(), makesDerived.get(), true, "function: TBase <- function returning TDerived"},
        {fnDerivedType.get(), makesBase.get(), false, "function: TDerived <- function returning TBase"},
        {takesBase.get(), takesDerived.get(), false, "parameter types must accept each other"},
        {t.anyRoutine.get(), fn.get(), true, "any-routine type <- function"},
        {t.anyRoutine.get(), integer, false, "any-routine type <- Integer"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.type->AcceptsValueOf(c.value), c.accepts) << c.what;
}

// Sets two comparisons side by side that are easily confused. MatchesType needs the same kind and
// lets parameter names differ; IdenticalTo ignores the kind, but needs equal parameter names and
// the same symbol class.
TEST(FuncSymbols, MatchingAndIdentity) {
    BaseTypes t;
    TTestStruct base(u"TBase");
    TTestStruct derived(u"TDerived", &base);
    TTypeSymbol* integer = t.integer.get();
    auto fn = routine(u"F", kFunction, integer, {{u"a", integer}});
    auto same = routine(u"G", kFunction, integer, {{u"a", integer}});
    auto otherName = routine(u"F", kFunction, integer, {{u"b", integer}});
    auto method = routine(u"F", TRoutineKind::rkMethod, integer, {{u"a", integer}});
    auto floatResult = routine(u"F", kFunction, t.floating.get(), {{u"a", integer}});
    // Same declaration as fn but made as another symbol class, so that only the class can cause
    // the difference in identity.
    auto source = routine<TSourceFuncSymbol>(u"F", kFunction, integer, {{u"a", integer}});
    // The pair shows that matching of parameters has a direction. The routine taking TDerived
    // matches the one taking TBase, but not the other way round, so swapping the operands changes
    // the result.
    auto onBase = routine(u"F", kProcedure, nullptr, {{u"x", &base}});
    auto onDerived = routine(u"F", kProcedure, nullptr, {{u"x", &derived}});

    struct Case {
        const TFuncSymbol* a;
        const TTypeSymbol* b;
        bool matches;
        bool identical;
        const char* what;
    };
    // No single row can stand for both answers: the row with another kind is identical without
    // matching, and the row with another parameter name matches without being identical.
    const Case cases[] = {
        {fn.get(), same.get(), true, true, "same signature, other routine name"},
        {fn.get(), otherName.get(), true, false, "parameter named differently"},
        {fn.get(), method.get(), false, true, "other kind: identity looks at parameters and result only"},
        {fn.get(), floatResult.get(), false, false, "other result"},
        {fn.get(), source.get(), true, false, "other symbol class"},
        {fn.get(), nullptr, false, false, "nothing"},
        {onDerived.get(), onBase.get(), true, false, "parameter type matching its ancestor"},
        {onBase.get(), onDerived.get(), false, false, "parameter type matching a descendant"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a->MatchesType(c.b), c.matches) << c.what;
        EXPECT_EQ(c.a->IdenticalTo(c.b), c.identical) << c.what;
    }
}

// This is the strictest of the comparisons: kind, result, number, types and names of the
// parameters must agree. The name of the routine itself does not count, and parameter names are
// compared without regard to case.
TEST(FuncSymbols, SameSignature) {
    BaseTypes t;
    TTestStruct foo(u"TFoo");
    TTypeSymbol* integer = t.integer.get();
    auto fn = routine(u"F", kFunction, integer, {{u"a", integer}});
    // Makes methods that differ only in being class methods or in the parameter name, so a false
    // answer can have no other cause.
    auto method = [&](bool classMethod, const char16_t* paramName) {
        auto m = makeRef<TMethodSymbol>(u"F", kFunction, &foo, TcwsVisibility::cvPublic, classMethod, int16_t(1));
        m->AssignResultType(integer);
        m->AppendParam(makeRef<TParamSymbol>(paramName, integer));
        return m;
    };
    auto instance = method(false, u"a");

    struct Case {
        const TFuncSymbol* a;
        Ref<TFuncSymbol> b;
        bool same;
        const char* what;
    };
    // The last row has equal kind, result and parameters; belonging to a class is all that
    // separates the method from the function.
    const Case cases[] = {
        {fn.get(), routine(u"G", kFunction, integer, {{u"a", integer}}), true, "same signature"},
        {fn.get(), routine(u"F", kProcedure, nullptr, {{u"a", integer}}), false, "other kind"},
        {fn.get(), routine(u"F", kFunction, integer, {{u"A", integer}}), true, "parameter name in other case"},
        {fn.get(), routine(u"F", kFunction, integer, {{u"b", integer}}), false, "other parameter name"},
        {fn.get(), routine(u"F", kFunction, t.floating.get(), {{u"a", integer}}), false, "other result"},
        {fn.get(), routine(u"F", kFunction, integer, {}), false, "fewer parameters"},
        {instance.get(), method(false, u"a"), true, "instance methods"},
        {instance.get(), method(true, u"a"), false, "instance and class method"},
        {instance.get(), fn, false, "a method and a plain function"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.a->SameSignatureAs(*c.b), c.same) << c.what;
}

// Two overloads are distinct only if no call fits both. Defaults matter for this, because they
// allow calls with fewer arguments than there are parameters.
TEST(FuncSymbols, OverloadsAreDistinctWhenCallsCanTellThemApart) {
    BaseTypes t;
    TTypeSymbol* integer = t.integer.get();
    auto withDefault = [&](const char16_t* name, TTypeSymbol* type, Variant value) {
        return makeRef<TParamSymbolWithDefaultValue>(name, type, oneCell(value).get());
    };
    // With b optional, a call with a single Integer fits this routine and onInt alike, so the two
    // clash. The table asks in both directions, because the answer must not depend on which was
    // declared first.
    auto optionalSecond = routine(u"F", kProcedure, nullptr, {{u"a", integer}});
    optionalSecond->AppendParam(withDefault(u"b", integer, Variant(0)));
    auto defaultInt = routine(u"F", kProcedure, nullptr, {});
    defaultInt->AppendParam(withDefault(u"a", integer, Variant(1)));
    // Differs from defaultInt in the type of its parameter, yet a call without arguments fits
    // both, so the types cannot save the pair.
    auto defaultString = routine(u"F", kProcedure, nullptr, {});
    defaultString->AppendParam(withDefault(u"a", t.string.get(), Variant(u"x")));

    auto onInt = routine(u"F", kProcedure, nullptr, {{u"a", integer}});
    struct Case {
        Ref<TFuncSymbol> a;
        Ref<TFuncSymbol> b;
        bool distinct;
        const char* what;
    };
    // Names and results do not help a call to choose, so rows that differ only in these are not
    // distinct. A second parameter without a default does help, as one Integer can then only mean
    // onInt and two only the other.
    const Case cases[] = {
        {onInt, optionalSecond, false, "F(a: Integer) / F(a: Integer; b: Integer = 0)"},
        {optionalSecond, onInt, false, "F(a: Integer; b: Integer = 0) / F(a: Integer)"},
        {onInt, routine(u"F", kProcedure, nullptr, {{u"a", t.string.get()}}), true, "F(a: Integer) / F(a: String)"},
        {onInt, routine(u"F", kProcedure, nullptr, {{u"b", integer}}), false, "same types, other names"},
        {onInt, routine(u"F", kProcedure, nullptr, {{u"a", integer}, {u"b", integer}}), true,
         "one more parameter without default"},
        {routine(u"F", kProcedure, nullptr, {}), routine(u"F", kFunction, integer, {}), false, "no parameters"},
        {routine(u"F", kProcedure, nullptr, {}), defaultInt, false, "F() / F(a: Integer = 1)"},
        {defaultInt, defaultString, false, "defaults at the same position"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.a->DistinctFrom(*c.b), c.distinct) << c.what;
}

// Covers the two searches used when a routine is declared: one looks for an existing routine with
// the same signature, the other for one that calls could not tell apart. Both leave out routines
// of other levels and the probe itself.
TEST(FuncSymbols, EnumeratorsCompareRoutinesOfTheSameLevel) {
    BaseTypes t;
    TTypeSymbol* integer = t.integer.get();
    auto table = makeRef<TSymbolTable>();
    auto onInt = routine(u"F", kProcedure, nullptr, {{u"a", integer}}, 1);
    auto onString = routine(u"F", kProcedure, nullptr, {{u"a", t.string.get()}}, 1);
    auto nested = routine(u"F", kProcedure, nullptr, {{u"a", integer}}, 2);
    // The routine on Integer is adopted last, so a search that stops at the first F would return
    // the wrong one.
    for (TSymbol* s : {static_cast<TSymbol*>(onString.get()), static_cast<TSymbol*>(nested.get()),
                       static_cast<TSymbol*>(onInt.get())})
        table->Adopt(s);

    struct Case {
        Ref<TFuncSymbol> probe;
        const TFuncSymbol* perfectMatch;
        const TFuncSymbol* conflict;
        const char* what;
    };
    // Separates the two searches: the extra parameter rules out a perfect match with onInt, but
    // since it is optional, a call with one Integer fits both and they conflict.
    auto optional = routine(u"F", kProcedure, nullptr, {{u"a", integer}}, 1);
    optional->AppendParam(makeRef<TParamSymbolWithDefaultValue>(u"b", integer, oneCell(Variant(0)).get()));
    const Case cases[] = {
        {routine(u"F", kProcedure, nullptr, {{u"a", integer}}, 1), onInt.get(), onInt.get(), "same signature"},
        {routine(u"F", kProcedure, nullptr, {{u"a", integer}}, 2), nested.get(), nested.get(), "nested level"},
        {optional, nullptr, onInt.get(), "optional second parameter"},
        {routine(u"F", kProcedure, nullptr, {{u"a", t.floating.get()}}, 1), nullptr, nullptr, "distinct overload"},
        {routine(u"F", kProcedure, nullptr, {{u"a", integer}}, 3), nullptr, nullptr, "no routine of that level"},
        {onInt, nullptr, nullptr, "the routine itself"},
    };
    for (const Case& c : cases) {
        // The enumerators keep their finding as state and are read after the walk, so each case
        // needs new ones; a reused one would carry over an earlier hit.
        TPerfectMatchEnumerator match{c.probe.get()};
        TFuncConflictEnumerator conflict{c.probe.get()};
        table->EachLocalNamed(u"F", match);
        // The name is given in lower case here and in upper case above; both must reach the same
        // routines.
        table->EachLocalNamed(u"f", conflict);
        EXPECT_EQ(match.Match, c.perfectMatch) << c.what;
        EXPECT_EQ(conflict.Conflict, c.conflict) << c.what;
    }
}

// Of four entries only the forward function is reported. The others have a body, are external, or
// are a routine type, which has nothing to implement.
TEST(FuncSymbols, CompletenessCheckReportsRoutinesWithoutBody) {
    BaseTypes t;
    auto source = makeRef<TSourceFile>();
    source->SourceName = kMainModuleName;
    auto table = makeRef<TSymbolTable>();

    auto forward = routine<TSourceFuncSymbol>(u"Twice", kFunction, t.integer.get(), {{u"a", t.integer.get()}});
    // The position in the expected message comes from here, as no declaration position is set on
    // this routine.
    forward->SetForwardPosition(TScriptPos(source.get(), 3, 10));
    auto implemented = routine(u"Done", kProcedure, nullptr, {});
    auto body = makeRef<TTestBody>();
    implemented->Body = body.get();
    auto external = routine(u"Host", kProcedure, nullptr, {});
    external->SetExternal();
    auto type = routineType(kProcedure, nullptr, {});
    for (TSymbol* s : {static_cast<TSymbol*>(forward.get()), static_cast<TSymbol*>(implemented.get()),
                       static_cast<TSymbol*>(external.get()), static_cast<TSymbol*>(type.get())})
        table->Adopt(s);

    TcwsCompileMessageList messages;
    // The check is started on the table, which passes it on to its entries; no routine is asked
    // directly.
    table->VerifyEntries(messages);
    EXPECT_EQ(text(messages.InfoText()),
              "Syntax Error: The function \"Twice\" was forward declared but not implemented [line: 3, column: 10]\r\n");
    ASSERT_EQ(messages.MessageCount(), 1u);
    auto* message = dynamic_cast<TScriptMessage*>(messages.Item(0));
    // Both parts are needed before the lines below go through the pointers: the message must be a
    // script message and must carry an AutoFix.
    ASSERT_TRUE(message && message->AutoFix);
    EXPECT_EQ(text(message->AutoFix->Caption), "Add implementation");
    auto* fix = dynamic_cast<TcwsAFAAddImplementation*>(message->AutoFix.get());
    ASSERT_NE(fix, nullptr);
    // For a free routine the code starts with an empty line, ends its lines with \r\n and has no
    // owner prefix, unlike the code suggested for methods.
    EXPECT_EQ(text(fix->Code), "\r\nfunction Twice(a: Integer): Integer;\r\nbegin\r\n\t|\r\nend;\r\n");
    // The implemented routine is prepared during the check, and exactly once. The body receives
    // the routine it belongs to, which lets the test compare pointers.
    EXPECT_EQ(body->Prepared, std::vector<TFuncSymbol*>{implemented.get()});
}

// The constructor of a method takes Self, scope and the external state from the owner, so the
// owner must be fully set up before its methods are made.
TEST(FuncSymbols, MethodsGetSelfScopeAndOwnerFromTheirOwner) {
    BaseTypes t;
    TTestStruct foo(u"TFoo");
    TTestStruct rec(u"TRec", nullptr, SelfStyle::RecordSelf);
    TTestStruct host(u"THost");
    host.External = true;
    // The struct keeps the field; the raw pointer is used only to recognize it in the lookup.
    auto* field = foo.Add(makeRef<TTestField>(u"FCount", t.integer.get()));

    auto bar = makeRef<TMethodSymbol>(u"Bar", kProcedure, &foo, TcwsVisibility::cvProtected, false, int16_t(1));
    bar->AppendParam(makeRef<TParamSymbol>(u"x", t.integer.get()));
    auto* self = dynamic_cast<TSelfSymbol*>(bar->SelfSymbol);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->TypeRef, &foo);
    EXPECT_TRUE(bar->InternalScope->Holds(self));
    // Self takes a cell of the frame although it is not in the parameter list. It comes first, at
    // -1, and pushes x to -2.
    EXPECT_EQ(self->FrameOffset, -1);
    EXPECT_EQ(bar->Param(0)->FrameOffset, -2);
    // The search starts at the parameters and still reaches a field of the owner, which is what
    // lets a method name fields without writing Self.
    EXPECT_EQ(bar->ParamList->LookupScoped(u"FCount", TcwsVisibility::cvMagic), field);
    EXPECT_EQ(bar->Owner, &foo);
    // Stands for having no virtual slot, which is the state before a method is made virtual.
    EXPECT_EQ(bar->VirtualSlot, -1);
    EXPECT_EQ(text(bar->FullName()), "TFoo.Bar");
    EXPECT_TRUE(bar->VisibleAt(TcwsVisibility::cvProtected));
    EXPECT_FALSE(bar->VisibleAt(TcwsVisibility::cvPublic));
    EXPECT_FALSE(bar->IsExternal());
    // Nobody calls SetExternal here: the method is external because its owner is.
    EXPECT_TRUE(makeRef<TMethodSymbol>(u"Run", kProcedure, &host, TcwsVisibility::cvPublic, false, int16_t(1))
                    ->IsExternal());

    auto move = makeRef<TMethodSymbol>(u"Move", kProcedure, &rec, TcwsVisibility::cvPublic, false, int16_t(1));
    // The count is 1 before any parameter is declared, because Self of a record is a parameter.
    // Code that counts declared parameters has to allow for that.
    ASSERT_EQ(move->ParamCount(), 1u);
    EXPECT_EQ(move->Param(0), move->SelfSymbol);
    EXPECT_EQ(text(UnicodeString(move->Param(0)->ClassName())), "TVarParamSymbol");
    EXPECT_EQ(move->Param(0)->ParamFlags, kParamFlagImplicitSelf);
    auto make = makeRef<TMethodSymbol>(u"Make", kFunction, &rec, TcwsVisibility::cvPublic, true, int16_t(1));
    // A class method of a record has no value to work on, so it gets no Self, even though it has
    // not been marked static here.
    EXPECT_EQ(make->SelfSymbol, nullptr);

    struct Case {
        Ref<TMethodSymbol> method;
        const char* what;
    };
    const Case statics[] = {{bar, "Self in the internal scope"}, {move, "Self as a parameter"}};
    for (const Case& c : statics) {
        // Marking a method static takes its Self away again, from whichever table it was put in,
        // and lookup by name must no longer find it.
        c.method->MarkStatic();
        EXPECT_TRUE(c.method->IsStatic()) << c.what;
        EXPECT_EQ(c.method->SelfSymbol, nullptr) << c.what;
        EXPECT_EQ(c.method->ParamList->LookupScoped(u"Self", TcwsVisibility::cvMagic), nullptr) << c.what;
    }
    // The only parameter was Self, so the list is now empty; an entry left behind would make
    // callers pass one argument too many.
    EXPECT_EQ(move->ParamCount(), 0u);
}

// Compares a method that overrides with one that merely hides an ancestor's method of the same
// name. Only the first shares the virtual slot and the clauses.
TEST(FuncSymbols, OverridingHidingAndInheritedClauses) {
    BaseTypes t;
    TTestStruct base(u"TBase");
    TTestStruct derived(u"TDerived", &base);
    TTestStruct further(u"TFurther", &derived);
    auto method = [](TTestStruct& owner) {
        return makeRef<TMethodSymbol>(u"Run", kProcedure, &owner, TcwsVisibility::cvPublic, false, int16_t(1));
    };
    // The slot is set by hand to a value that no default would give, so finding 4 in the
    // descendant proves that it was taken from the parent.
    auto run = method(base);
    run->SetAttribute(TMethodAttribute::maVirtual);
    run->VirtualSlot = 4;
    // Adding the first clause gives the method its contract, and from then on it counts as having
    // conditions.
    run->AppendClause(makeRef<TPreConditionSymbol>(NullPos, nullptr, nullptr));
    ASSERT_TRUE(run->Contract);
    EXPECT_TRUE(run->HasConditions());

    auto overriding = method(derived);
    // Marked as an overlap first and as an override afterwards, so that the test also shows the
    // second mark removing the first. The two attributes exclude each other.
    overriding->MarkOverlap(*run);
    EXPECT_TRUE(overriding->HasAttribute(TMethodAttribute::maOverlap));
    EXPECT_FALSE(overriding->InheritsClauses());
    overriding->MarkOverride(*run);
    EXPECT_EQ(overriding->ParentMethod, run.get());
    EXPECT_EQ(overriding->VirtualSlot, 4);
    EXPECT_TRUE(overriding->HasAttribute(TMethodAttribute::maVirtual));
    EXPECT_TRUE(overriding->HasAttribute(TMethodAttribute::maOverride));
    EXPECT_FALSE(overriding->HasAttribute(TMethodAttribute::maOverlap));
    // Conditions of its own and inherited ones are separate questions: this method declares none,
    // but the parent's condition applies to it.
    EXPECT_FALSE(overriding->HasConditions());
    EXPECT_TRUE(overriding->InheritsClauses());

    auto overridingAgain = method(further);
    // The direct parent has no condition of its own, so a true answer here means that the search
    // goes on up the chain to the base method.
    overridingAgain->MarkOverride(*overriding);
    EXPECT_TRUE(overridingAgain->InheritsClauses());
    auto hiding = method(further);
    // A hiding method starts afresh. It gets no parent's slot and no clauses, even though the
    // method it hides would have passed both on.
    hiding->MarkOverlap(*overriding);
    EXPECT_FALSE(hiding->HasAttribute(TMethodAttribute::maOverride));
    EXPECT_EQ(hiding->VirtualSlot, -1);
    EXPECT_FALSE(hiding->InheritsClauses());
}

// MakeConstParam picks one of two classes by the type. By value go Integer, String, classes,
// interfaces and dynamic arrays; by reference go records, static arrays, the enumeration and a
// parameter without a type.
TEST(FuncSymbols, ConstParametersPassSmallValuesByValue) {
    BaseTypes t;
    TTestStruct cls(u"TFoo");
    TTestStruct rec(u"TRec", nullptr, SelfStyle::RecordSelf);
    rec.CellCount = 2;
    // A minimal type of one cell that only claims to be an interface, which shows that the choice
    // asks the type and does not depend on a particular symbol class.
    class TTestInterface : public TTypeSymbol {
    public:
        TTestInterface() : TTypeSymbol(UnicodeString(u"IFoo"), nullptr) { CellCount = 1; }
        bool DenotesInterface() const override { return true; }
    };
    auto intf = makeRef<TTestInterface>();
    // An alias has to be judged by the type behind it; it goes by value just as Integer does.
    auto alias = makeRef<TAliasSymbol>(u"TInt", t.integer.get());
    auto ints = makeRef<TDynamicArraySymbol>(u"", t.integer.get(), t.integer.get());
    // One element means one cell, and yet the array goes by reference. Size alone is therefore not
    // the rule, and the row with three elements gives the same answer.
    auto one = makeRef<TStaticArraySymbol>(u"", t.integer.get(), t.integer.get(), 1, 1);
    auto three = makeRef<TStaticArraySymbol>(u"", t.integer.get(), t.integer.get(), 1, 3);
    auto color = makeRef<TEnumerationSymbol>(u"TColor", t.integer.get());

    struct Case {
        TTypeSymbol* type;
        const char* paramClass;
    };
    const Case cases[] = {
        {t.integer.get(), "TConstByValueParamSymbol"}, {t.string.get(), "TConstByValueParamSymbol"},
        {alias.get(), "TConstByValueParamSymbol"},     {&cls, "TConstByValueParamSymbol"},
        {intf.get(), "TConstByValueParamSymbol"},      {ints.get(), "TConstByValueParamSymbol"},
        {one.get(), "TConstByRefParamSymbol"},         {three.get(), "TConstByRefParamSymbol"},
        {&rec, "TConstByRefParamSymbol"},              {color.get(), "TConstByRefParamSymbol"},
        {nullptr, "TConstByRefParamSymbol"},
    };
    for (const Case& c : cases) {
        Ref<TParamSymbol> param = MakeConstParam(u"p", c.type, kParamFlagTypeWord);
        EXPECT_EQ(text(UnicodeString(param->ClassName())), c.paramClass) << text(ShortTextOf(c.type));
        // Both classes report the same mode, so code that asks for it need not know which of the
        // two was chosen. The flags must get through to either class as well.
        EXPECT_EQ(param->PassingMode(), TParamPassing::ppConst);
        EXPECT_EQ(param->ParamFlags, kParamFlagTypeWord);
    }
}

// Covers how built-in routines are named when they are not ordinary declarations.
TEST(FuncSymbols, BuiltInRoutineSymbols) {
    BaseTypes t;
    auto twice = routine<TMagicFuncSymbol>(u"", kFunction, t.integer.get(), {{u"v", t.integer.get()}});
    // The helper method name is joined to Integer with a dollar sign and becomes the full name.
    // The routine after it sets no such name and answers with its own.
    twice->HelperMethodName = u"Twice";
    EXPECT_EQ(text(twice->FullName()), "Integer$Twice");
    auto named = routine<TMagicFuncSymbol>(u"Abs", kFunction, t.integer.get(), {{u"v", t.integer.get()}});
    EXPECT_EQ(text(named->FullName()), "Abs");

    auto ints = makeRef<TDynamicArraySymbol>(u"", t.integer.get(), t.integer.get());
    // Only the kind of array method is given. The name Add follows from it, and the array type
    // itself becomes the owner.
    auto add = makeRef<TPseudoMethodSymbol>(TArrayMethodKind::amkAdd, kFunction, ints.get());
    EXPECT_EQ(text(add->Name), "Add");
    EXPECT_EQ(add->Owner, ints.get());
    EXPECT_EQ(add->Method, TArrayMethodKind::amkAdd);
}
