/*
 * Checks the script language's type symbols directly, without compiling a script: which types
 * accept each other's values, how symbols print, how many cells they take and where frame
 * variables land. Each test builds its own set of base types and derives arrays, sets,
 * enumerations and aliases from them by raw pointer, while local Refs keep every part alive until
 * the test ends. Most rules are checked through tables of cases in one loop, with further checks
 * after it where a rule needs several steps in order.
 */
#include <gtest/gtest.h>

#include "script/base/cwsErrors.h"
#include "script/runtime/cwsDataContext.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsFuncSymbols.h"
#include "script/symbols/cwsTypeSymbols.h"

using namespace cws;

namespace {

// A class and an interface type as later stages will declare them.
class TTestClassSymbol : public TTypeSymbol {
public:
    explicit TTestClassSymbol(UnicodeString name) : TTypeSymbol(std::move(name), nullptr) { CellCount = 1; }
    bool DenotesClass() const override { return true; }
    // Comparing the resolved type lets an alias of this class pass as the class itself. Null is
    // tested first because ResolvedType is called on the argument.
    bool AcceptsValueOf(const TTypeSymbol* other) const override { return other && other->ResolvedType() == this; }
};

// Unlike the class above, this one keeps the inherited AcceptsValueOf, so it serves only as a
// value type in the tests below.
class TTestInterfaceSymbol : public TTypeSymbol {
public:
    explicit TTestInterfaceSymbol(UnicodeString name) : TTypeSymbol(std::move(name), nullptr) { CellCount = 1; }
    bool DenotesInterface() const override { return true; }
};

// One set of base types per test. The Refs own the symbols and base only points at them, so the
// struct must outlive whatever is built from it or given base.
struct Types {
    Ref<TBaseIntegerSymbol> integer = makeRef<TBaseIntegerSymbol>();
    Ref<TBaseFloatSymbol> floating = makeRef<TBaseFloatSymbol>();
    Ref<TBaseStringSymbol> string = makeRef<TBaseStringSymbol>();
    Ref<TBaseBooleanSymbol> boolean = makeRef<TBaseBooleanSymbol>();
    Ref<TBaseVariantSymbol> variant = makeRef<TBaseVariantSymbol>();
    Ref<TNilSymbol> nil = makeRef<TNilSymbol>();
    Ref<TAnyTypeSymbol> any = makeRef<TAnyTypeSymbol>();
    TBaseTypes base;

    Types() {
        base.TypInteger = integer.get();
        base.TypFloat = floating.get();
        base.TypString = string.get();
        base.TypBoolean = boolean.get();
        base.TypVariant = variant.get();
        base.TypNil = nil.get();
        base.TypAnyType = any.get();
    }

    // Appends the elements in the given order, each pointing back to the new enumeration. The
    // closing false marks a value as not spelled out, so LongText leaves it off; a test that wants
    // "= 5" printed appends its element by hand with true.
    Ref<TEnumerationSymbol> enumeration(const char16_t* name, std::initializer_list<std::pair<const char16_t*, int64_t>> elements,
                                        TEnumerationSymbolStyle style = TEnumerationSymbolStyle::enumClassic) {
        auto e = makeRef<TEnumerationSymbol>(name, integer.get(), style);
        for (auto [elementName, value] : elements) e->AppendElement(makeRef<TElementSymbol>(elementName, e.get(), value, false));
        return e;
    }
};

// UTF-8 text lets the expectations use plain literals and keeps failure messages readable.
std::string text(const UnicodeString& s) { return s.toUtf8(); }

} // namespace

// Read each case as target <- value. Acceptance has a direction: Integer takes an enumeration, but
// an enumeration does not take an Integer.
TEST(TypeSymbols, AssignmentCompatibility) {
    Types t;
    auto color = t.enumeration(u"TColor", {{u"Red", 0}, {u"Green", 1}});
    auto size = t.enumeration(u"TSize", {{u"Small", 0}});
    auto alias = makeRef<TAliasSymbol>(u"TInt", t.integer.get());
    auto cls = makeRef<TTestClassSymbol>(u"TFoo");
    auto intf = makeRef<TTestInterfaceSymbol>(u"IFoo");
    auto ints = makeRef<TDynamicArraySymbol>(u"", t.integer.get(), t.integer.get());
    auto ints2 = makeRef<TDynamicArraySymbol>(u"TInts", t.integer.get(), t.integer.get());
    // The nil element type stands for an empty literal whose element type is not known yet, so an
    // array of Integer can still take it.
    auto emptyLiteral = makeRef<TDynamicArraySymbol>(u"", t.nil.get(), t.integer.get());
    // Bounds 0..-1 give -1 - 0 + 1 = 0 elements. Only such an empty static array is accepted by a
    // dynamic one; the three-element array 0..2 is refused.
    auto emptyStatic = makeRef<TStaticArraySymbol>(u"", t.integer.get(), t.integer.get(), 0, -1);
    // The ranges 1..3 and 0..2 both hold three elements. That is enough for assignment, though not
    // for being identical.
    auto static1 = makeRef<TStaticArraySymbol>(u"", t.integer.get(), t.integer.get(), 1, 3);
    auto static0 = makeRef<TStaticArraySymbol>(u"", t.integer.get(), t.integer.get(), 0, 2);
    auto staticStr = makeRef<TStaticArraySymbol>(u"", t.string.get(), t.integer.get(), 0, 2);
    auto set = makeRef<TSetOfSymbol>(u"", color.get(), 0, 1);
    auto metaFoo = makeRef<TClassOfSymbol>(u"", cls.get());

    // The text in what names the failing pair, since the two pointers alone would say nothing in a
    // failure message. A null value stands for an expression without a type.
    struct Case { const TTypeSymbol* target; const TTypeSymbol* value; bool accepts; const char* what; };
    const Case cases[] = {
        {t.integer.get(), t.integer.get(), true, "Integer <- Integer"},
        {t.integer.get(), color.get(), true, "Integer <- enumeration"},
        {t.integer.get(), alias.get(), true, "Integer <- alias of Integer"},
        {t.integer.get(), t.floating.get(), false, "Integer <- Float"},
        {t.floating.get(), t.integer.get(), false, "Float <- Integer"},
        {t.string.get(), t.string.get(), true, "String <- String"},
        {t.boolean.get(), t.integer.get(), false, "Boolean <- Integer"},
        {color.get(), color.get(), true, "enumeration <- itself"},
        {color.get(), t.integer.get(), false, "enumeration <- Integer"},
        {color.get(), size.get(), false, "enumeration <- other enumeration"},
        {alias.get(), t.integer.get(), true, "alias <- target"},
        {t.variant.get(), t.floating.get(), true, "Variant <- Float"},
        {t.variant.get(), color.get(), true, "Variant <- enumeration"},
        {t.variant.get(), cls.get(), true, "Variant <- class"},
        {t.variant.get(), intf.get(), true, "Variant <- interface"},
        {t.variant.get(), t.nil.get(), true, "Variant <- nil"},
        {t.variant.get(), ints.get(), false, "Variant <- array"},
        {t.variant.get(), set.get(), false, "Variant <- set"},
        {t.nil.get(), cls.get(), true, "nil type <- class"},
        {t.nil.get(), t.integer.get(), false, "nil type <- Integer"},
        {ints.get(), ints2.get(), true, "array of Integer <- TInts"},
        {ints.get(), emptyLiteral.get(), true, "dynamic array <- empty literal"},
        {ints.get(), emptyStatic.get(), true, "dynamic array <- empty static literal"},
        {ints.get(), static0.get(), false, "dynamic array <- non-empty static"},
        {static1.get(), static0.get(), true, "static arrays of equal size, other bounds"},
        {static1.get(), staticStr.get(), false, "static arrays of other elements"},
        {set.get(), set.get(), true, "set <- same set"},
        {metaFoo.get(), t.nil.get(), true, "class of <- nil"},
        {t.any.get(), t.string.get(), true, "any type <- anything"},
        {t.any.get(), nullptr, false, "any type <- nothing"},
        {t.integer.get(), nullptr, false, "Integer <- nothing"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.target->AcceptsValueOf(c.value), c.accepts) << c.what;

    // Identity is stricter than acceptance: static arrays need the same bounds as well as the same
    // size and element type. Names play no part, as the unnamed array and TInts are identical.
    EXPECT_FALSE(static1->IdenticalTo(static0.get()));
    EXPECT_TRUE(static1->IdenticalTo(makeRef<TStaticArraySymbol>(u"", t.integer.get(), t.integer.get(), 1, 3).get()));
    EXPECT_TRUE(ints->IdenticalTo(ints2.get()));
    EXPECT_FALSE(ints->IdenticalTo(static0.get()));
    // This helper allows a null target, on which the method itself could not be called. Two
    // missing types agree, while a missing target refuses a real type.
    EXPECT_TRUE(AcceptsValueOfNilSafe(nullptr, nullptr));
    EXPECT_FALSE(AcceptsValueOfNilSafe(nullptr, t.integer.get()));
    // MatchesType looks in the other direction from AcceptsValueOf here: the enumeration matches
    // its Integer base type, although it refused an Integer value in the table above.
    EXPECT_TRUE(color->MatchesType(t.integer.get()));
}

// A lower rank is a closer match: 0 for the very same symbol, 1 for an alias of it, 2 for another
// type whose values it accepts, such as an enumeration, and 3 for an unrelated type.
TEST(TypeSymbols, ConversionRank) {
    Types t;
    auto alias = makeRef<TAliasSymbol>(u"TInt", t.integer.get());
    auto color = t.enumeration(u"TColor", {{u"Red", 0}});
    EXPECT_EQ(t.integer->ConversionRank(t.integer.get()), 0);
    EXPECT_EQ(t.integer->ConversionRank(alias.get()), 1);
    EXPECT_EQ(t.integer->ConversionRank(color.get()), 2);
    EXPECT_EQ(t.integer->ConversionRank(t.string.get()), 3);
}

TEST(TypeSymbols, Texts) {
    Types t;
    auto ints = makeRef<TDynamicArraySymbol>(u"", t.integer.get(), t.integer.get());
    auto strs = makeRef<TStaticArraySymbol>(u"", t.string.get(), t.integer.get(), 1, 3);
    auto assoc = makeRef<TAssociativeArraySymbol>(u"", t.integer.get(), t.string.get());
    // An open array with Variant elements prints as "array of const", not as "array of Variant".
    auto open = makeRef<TOpenArraySymbol>(u"", t.variant.get(), t.integer.get());
    auto alias = makeRef<TAliasSymbol>(u"TInt", t.integer.get());
    auto cls = makeRef<TTestClassSymbol>(u"TFoo");
    auto meta = makeRef<TClassOfSymbol>(u"", cls.get());
    // Starts empty because the helper marks every value as implicit. Red is added as implicit and
    // Blue as explicit, so only Blue shows its number in "(Red, Blue = 5)".
    auto color = t.enumeration(u"TColor", {});
    color->AppendElement(makeRef<TElementSymbol>(u"Red", color.get(), 0, false));
    color->AppendElement(makeRef<TElementSymbol>(u"Blue", color.get(), 5, true));
    auto pi = makeRef<TConstSymbol>(u"Pi", t.floating.get());
    // The constant brings its own value cells, sized for its type, so the value can be written
    // straight to cell 0.
    pi->ValueCells->WriteFloat(0, 3.5);
    auto none = makeRef<TStaticArraySymbol>(u"", t.integer.get(), t.integer.get(), 0, -1);
    auto empty = makeRef<TConstSymbol>(u"Nothing", none.get());
    auto var = makeRef<TScriptDataSymbol>(u"x", ints.get());
    auto untyped = makeRef<TScriptDataSymbol>(u"y", nullptr);

    struct Case { UnicodeString actual; const char* expected; };
    // Short texts name a type or symbol, long texts spell out its definition or value. An unnamed
    // type is described by its structure, and a quote inside a string is doubled, so it's prints
    // as 'it''s'.
    const Case cases[] = {
        {ints->ShortText(), "array of Integer"},
        {strs->ShortText(), "array [1..3] of String"},
        {assoc->ShortText(), "array [String] of Integer"},
        {open->ShortText(), "array of const"},
        {ShortTextOf(nullptr), "void"},
        {t.nil->ShortText(), "nil"},
        {t.nil->LongText(), "<nil>"},
        {alias->ShortText(), "TInt"},
        {alias->LongText(), "TInt = Integer"},
        {meta->ShortText(), "class of TFoo"},
        {color->LongText(), "(Red, Blue = 5)"},
        {color->Element(1)->FullName(), "TColor.Blue"},
        {pi->ShortText(), "const Pi: Float"},
        {pi->LongText(), "const Pi: Float = 3.5"},
        {empty->LongText(), "const Nothing: array [0..-1] of Integer = ???"},
        {var->LongText(), "x: array of Integer"},
        {untyped->LongText(), "y: ???"},
        {makeRef<TResourceStringSymbol>(u"S", t.string.get(), u"it's")->LongText(), "resourcestring S = 'it''s'"},
    };
    for (const Case& c : cases) EXPECT_EQ(text(c.actual), c.expected);
}

TEST(TypeSymbols, ParameterTexts) {
    Types t;
    // Default values are handed over in data contexts. One cell is enough here, because an Integer
    // and a String each take a single cell.
    Ref<TDataContext> three = makeRef<TDataContext>(1);
    three->WriteInteger(0, 3);
    Ref<TDataContext> word = makeRef<TDataContext>(1);
    word->WriteString(0, u"abc");
    struct Case { Ref<TParamSymbol> param; const char* expected; };
    // The passing mode appears as a word before the name, the type-word flag puts "type" before
    // the type, and a default follows the type, with strings in quotes.
    const Case cases[] = {
        {makeRef<TParamSymbol>(u"a", t.integer.get()), "a: Integer"},
        {makeRef<TConstByValueParamSymbol>(u"a", t.integer.get()), "const a: Integer"},
        {makeRef<TVarParamSymbol>(u"a", t.string.get()), "var a: String"},
        {makeRef<TLazyParamSymbol>(u"a", t.string.get()), "lazy a: String"},
        {makeRef<TParamSymbol>(u"a", t.integer.get(), kParamFlagTypeWord), "a: type Integer"},
        {makeRef<TParamSymbolWithDefaultValue>(u"n", t.integer.get(), three.get()), "n: Integer = 3"},
        {makeRef<TParamSymbolWithDefaultValue>(u"s", t.string.get(), word.get()), "s: String = 'abc'"},
    };
    for (const Case& c : cases) EXPECT_EQ(text(c.param->LongText()), c.expected);

    // Parameters match when name, passing mode and type agree. Letter case in the name and a
    // default value make no difference, so a declaration and its implementation may differ in
    // those two.
    auto a = makeRef<TParamSymbol>(u"Value", t.integer.get());
    EXPECT_TRUE(a->MatchesParameter(makeRef<TParamSymbol>(u"VALUE", t.integer.get()).get()));
    EXPECT_FALSE(a->MatchesParameter(makeRef<TVarParamSymbol>(u"Value", t.integer.get()).get()));
    EXPECT_FALSE(a->MatchesParameter(makeRef<TParamSymbol>(u"Value", t.string.get()).get()));
    EXPECT_TRUE(a->MatchesParameter(makeRef<TParamSymbolWithDefaultValue>(u"Value", t.integer.get(), three.get()).get()));
    // Bounds 1..9 make a nine-cell array, yet a var parameter of that type takes one cell, since
    // it passes a reference and not the elements.
    auto big = makeRef<TStaticArraySymbol>(u"", t.integer.get(), t.integer.get(), 1, 9);
    EXPECT_EQ(makeRef<TVarParamSymbol>(u"big", big.get())->CellCount, 1);
    // A duplicate keeps the passing mode of the symbol it came from; falling back to by-value
    // would change how the argument is passed.
    EXPECT_EQ(a->Duplicate()->PassingMode(), TParamPassing::ppByValue);
    EXPECT_EQ(makeRef<TConstByRefParamSymbol>(u"c", t.integer.get())->Duplicate()->PassingMode(), TParamPassing::ppConst);
}

TEST(TypeSymbols, Enumerations) {
    Types t;
    // The values 0, 1, 2 run without a gap, which makes the enumeration dense. Looking up 3 or -1,
    // just outside the run, must give null and not reach past the element list.
    auto dense = t.enumeration(u"E", {{u"A", 0}, {u"B", 1}, {u"C", 2}});
    EXPECT_TRUE(dense->Dense);
    EXPECT_EQ(text(dense->ElementWithValue(2)->Name), "C");
    EXPECT_EQ(dense->ElementWithValue(3), nullptr);
    EXPECT_EQ(dense->ElementWithValue(-1), nullptr);
    // Appending 5 after 2 breaks the run. Lookup can then no longer treat a value as a position: 5
    // is the fourth element, and 4 falls in the gap and finds nothing.
    dense->AppendElement(makeRef<TElementSymbol>(u"F", dense.get(), 5, true));
    EXPECT_FALSE(dense->Dense);
    EXPECT_EQ(text(dense->ElementWithValue(5)->Name), "F");
    EXPECT_EQ(dense->ElementWithValue(4), nullptr);
    EXPECT_EQ(dense->ElementNamed(u"b"), dense->Element(1));

    // Values beyond 32 bits keep exact bounds.
    auto wide = t.enumeration(u"W", {{u"Big", 3000000000}});
    EXPECT_EQ(wide->Lowest, 3000000000);
    EXPECT_EQ(wide->Highest, 3000000000);
    EXPECT_EQ(text(wide->ElementWithValue(3000000000)->Name), "Big");
    EXPECT_EQ(wide->ElementWithValue(0), nullptr);

    Variant def;
    // The default is the value of an existing element, so it is 3000000000 here and not 0, which
    // this enumeration does not contain.
    wide->DefaultAsVariant(def);
    EXPECT_EQ(def.toInt64(), 3000000000);
    auto byName = dense->PseudoMethod(TArrayMethodKind::amkByName, t.base);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(text(byName->Name), "ByName");
    // A kind that does not apply to the type is answered with null, so callers must test the
    // result before using it.
    EXPECT_EQ(dense->PseudoMethod(TArrayMethodKind::amkLength, t.base), nullptr);
}

TEST(TypeSymbols, SetsSizeAndText) {
    Types t;
    struct Size { int64_t values; int32_t cells; };
    // The cell count is the number of values divided by 64, rounded down, plus one: 63 gives 0 + 1
    // = 1, 65 gives 1 + 1 = 2, 128 gives 2 + 1 = 3. An exact multiple of 64 therefore gets one
    // cell more than its bits fill.
    for (Size s : {Size{63, 1}, Size{64, 2}, Size{65, 2}, Size{128, 3}})
        EXPECT_EQ(makeRef<TSetOfSymbol>(u"", t.integer.get(), 0, s.values - 1)->CellCount, s.cells) << s.values;

    auto color = t.enumeration(u"TColor", {{u"Red", 0}, {u"Green", 1}, {u"Blue", 2}});
    // The range 0..3 is one wider than the three colours, which leaves value 3 without an element
    // name.
    auto set = makeRef<TSetOfSymbol>(u"", color.get(), 0, 3);
    Ref<TDataContext> value = makeRef<TDataContext>(set->CellCount);
    set->WriteDefaults(*value, 0);
    EXPECT_EQ(text(SetText(*set, *value)), "[]");
    // Bits 0, 2 and 3 are set. The first two print as Red and Blue; 3 has no element and prints as
    // TColor(3). Green, bit 1, is clear and left out.
    value->WriteInteger(0, 0b1101);
    EXPECT_EQ(text(SetText(*set, *value)), "[ Red, Blue, TColor(3) ]");
    // Elements of a scoped enumeration print with their type name in front, as TDir.Up. The same
    // one-cell context serves again, since this set has one value and also needs one cell.
    auto scoped = t.enumeration(u"TDir", {{u"Up", 0}}, TEnumerationSymbolStyle::enumScoped);
    auto scopedSet = makeRef<TSetOfSymbol>(u"", scoped.get(), 0, 0);
    value->WriteInteger(0, 1);
    EXPECT_EQ(text(SetText(*scopedSet, *value)), "[ TDir.Up ]");

    EXPECT_NE(set->PseudoMethod(TArrayMethodKind::amkInclude, t.base), nullptr);
    EXPECT_EQ(set->PseudoMethod(TArrayMethodKind::amkAdd, t.base), nullptr);
}

TEST(TypeSymbols, OversizedTypesAreCompileErrors) {
    Types t;
    // This range covers 2 to the power of 64 values, a count that does not fit in int64_t. The
    // size check must notice that before computing high - low + 1, which would overflow.
    EXPECT_THROW(makeRef<TSetOfSymbol>(u"", t.integer.get(), INT64_MIN, INT64_MAX), ECompileException);
    // Bounds 0..100000000 make 100000001 cells, far above the limit of 16777216.
    EXPECT_THROW(makeRef<TStaticArraySymbol>(u"", t.integer.get(), t.integer.get(), 0, 100000000), ECompileException);
    EXPECT_THROW(makeRef<TStaticArraySymbol>(u"", t.integer.get(), t.integer.get(), INT64_MIN, INT64_MAX),
                 ECompileException);
    try {
        makeRef<TStaticArraySymbol>(u"", t.integer.get(), t.integer.get(), 1, 20000000);
    } catch (const ECompileException& e) {
        // The message reports cells: 20000000 elements of one cell each. The limit, 16777216, is 2
        // to the power of 24.
        EXPECT_EQ(text(e.Message()), "Static array type too large (20000000 cells, at most 16777216)");
    }
}

TEST(TypeSymbols, ArraysDefaultsAndPseudoMethods) {
    Types t;
    // The inner array holds two one-cell strings and the outer one three inner arrays, so the
    // outer type takes 3 * 2 = 6 cells.
    auto inner = makeRef<TStaticArraySymbol>(u"", t.string.get(), t.integer.get(), 0, 1);
    auto outer = makeRef<TStaticArraySymbol>(u"", inner.get(), t.integer.get(), 1, 3);
    EXPECT_EQ(outer->CellCount, 6);
    // Seven cells for a six-cell value written at offset 1: cell 0 must stay empty, which shows
    // that defaults respect the offset. Each of the other cells gets a string, so nested arrays
    // are filled down to their innermost elements.
    Ref<TDataContext> data = makeRef<TDataContext>(7);
    outer->WriteDefaults(*data, 1);
    EXPECT_EQ(data->CellKind(0), varEmpty);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(data->CellKind(i), varUString);
    // Growing by one element moves the upper bound from 3 to 4 and recomputes the size as 4 * 2 =
    // 8 cells.
    outer->AddElement();
    EXPECT_EQ(outer->LastIndex, 4);
    EXPECT_EQ(outer->CellCount, 8);

    auto ints = makeRef<TDynamicArraySymbol>(u"", t.integer.get(), t.integer.get());
    // The array type makes its pseudo methods on request, taking the base types it needs for
    // parameters and results from t.base. The array becomes the owner, and a second request must
    // return the same symbol.
    TPseudoMethodSymbol* del = ints->PseudoMethod(TArrayMethodKind::amkDelete, t.base);
    ASSERT_NE(del, nullptr);
    EXPECT_EQ(del->ParamCount(), 2u);
    EXPECT_EQ(text(del->Param(1)->LongText()), "count: Integer = 1");
    EXPECT_EQ(ints->PseudoMethod(TArrayMethodKind::amkDelete, t.base), del);  // cached
    EXPECT_EQ(del->Owner, ints.get());
    TPseudoMethodSymbol* sort = ints->PseudoMethod(TArrayMethodKind::amkSort, t.base);
    EXPECT_EQ(sort->ResultType(), ints.get());
    // Sort takes a comparison function, so the type of its parameter is itself a function symbol,
    // with two parameters and an Integer result.
    auto* comparer = static_cast<TFuncSymbol*>(sort->Param(0)->TypeRef);
    EXPECT_EQ(comparer->ParamCount(), 2u);
    EXPECT_EQ(comparer->ResultType(), t.integer.get());
    EXPECT_EQ(ints->PseudoMethod(TArrayMethodKind::amkKeys, t.base), nullptr);

    auto assoc = makeRef<TAssociativeArraySymbol>(u"", t.integer.get(), t.string.get());
    TPseudoMethodSymbol* keys = assoc->PseudoMethod(TArrayMethodKind::amkKeys, t.base);
    // Keys returns an array of the key type, String, and not of the element type, Integer.
    EXPECT_EQ(text(keys->ResultType()->ShortText()), "array of String");
    // The length of a static array is part of its type, so it offers no Add, while searching with
    // IndexOf is possible.
    EXPECT_EQ(outer->PseudoMethod(TArrayMethodKind::amkAdd, t.base), nullptr);
    EXPECT_NE(outer->PseudoMethod(TArrayMethodKind::amkIndexOf, t.base), nullptr);
}

TEST(TypeSymbols, FrameAddresses) {
    Types t;
    TCellAllocator locals;
    // Parameters are addressed downwards from the frame base at level 2, locals upwards from 0, so
    // the two cannot overlap.
    TCellAllocator params{2, true, 0};
    auto a = makeRef<TScriptDataSymbol>(u"a", t.integer.get());
    auto three = makeRef<TStaticArraySymbol>(u"", t.integer.get(), t.integer.get(), 1, 3);
    auto arr = makeRef<TScriptDataSymbol>(u"arr", three.get());
    auto b = makeRef<TScriptDataSymbol>(u"b", t.integer.get());
    // Each address follows from the cells handed out before: a takes cell 0, arr takes 1 to 3 for
    // its three elements, and b comes next at 4.
    AssignFrameAddress(*a, locals);
    AssignFrameAddress(*arr, locals);
    AssignFrameAddress(*b, locals);
    EXPECT_EQ(a->FrameOffset, 0);
    EXPECT_EQ(arr->FrameOffset, 1);
    EXPECT_EQ(b->FrameOffset, 4);
    auto p1 = makeRef<TParamSymbol>(u"p1", t.integer.get());
    auto p2 = makeRef<TVarParamSymbol>(u"p2", t.string.get());
    // Counting down, the first parameter lands at -1 and the second at -2. Addresses depend on the
    // order of these calls.
    AssignFrameAddress(*p1, params);
    AssignFrameAddress(*p2, params);
    EXPECT_EQ(p1->FrameOffset, -1);
    EXPECT_EQ(p2->FrameOffset, -2);
    EXPECT_EQ(p2->FrameLevel, 2);
}
