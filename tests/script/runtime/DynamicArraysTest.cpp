/*
 * Checks the script engine's dynamic arrays through one shared interface, whatever class stores
 * the elements. A table of element kinds supplies sample elements, and a small helper writes them
 * as letters, so one list of operations and expected letter strings can run against each kind.
 * Further tables cover conversion, searching, sorting and the growth of spare room. The last tests
 * build small programs out of expression nodes and run them, because storing from a node and
 * assigning a literal need an execution. Failures are compared as text of the form "Class:
 * message", in the same place as normal results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ProgramBuilder.h"
#include "RuntimeTestObjects.h"
#include "script/runtime/cwsArrayExprs.h"
#include "script/runtime/cwsDynArrays.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsTypeSymbols.h"
#include "script/util/cwsExceptions.h"

using namespace cws;
using namespace cws::testing;

namespace {

// Element types of every array class.
struct Types {
    // The builder has to stay the first member, since the initializers below read its type
    // symbols.
    ProgramBuilder b;
    Ref<TClassSymbol> Thing = makeRef<TClassSymbol>(u"TThing");
    Ref<TAliasSymbol> Count = makeRef<TAliasSymbol>(u"TCount", b.Integer.get());
    Ref<TDynamicArraySymbol> IntArray = makeRef<TDynamicArraySymbol>(u"", b.Integer.get(), b.Integer.get());
    // The bounds 0 to 1 give an element of two cells, the one element type here that does not fit
    // in a single cell.
    Ref<TStaticArraySymbol> Pair = makeRef<TStaticArraySymbol>(u"TPair", b.Integer.get(), b.Integer.get(), 0, 1);
    // The traced objects are handed the address of this list. It is declared before them because
    // members are destroyed in reverse order, so the list is still there when the last objects go.
    std::vector<std::string> deaths;
    std::vector<Ref<TTracedObject>> objects;

    // The object stays owned by the list, so the returned pointer is good for as long as this
    // Types lives, even if no array takes a reference to it.
    IInterface* newObject() {
        objects.push_back(makeRef<TTracedObject>(&deaths, "object"));
        return asInterface(objects.back().get());
    }
};

// Lays one element out as cells, one Variant per cell, starting at 0. Each call makes a new
// context, so a caller may change the result without touching the samples.
Ref<TDataContext> cellsOf(const std::vector<Variant>& cells) {
    Ref<TDataContext> context = makeRef<TDataContext>(int64_t(cells.size()));
    for (size_t i = 0; i < cells.size(); ++i) context->WriteVariant(int64_t(i), cells[i]);
    return context;
}

// Runs `op` and answers "Class: message" for a failure, "" otherwise.
std::string failureOf(const std::function<void()>& op) {
    // The catch is by base class, and ClassName supplies the actual class, so a test can tell
    // EScriptOutOfBounds from EScriptError. Exceptions outside this hierarchy are not turned into
    // text and fail the test.
    try {
        op();
    } catch (const Exception& e) {
        return UnicodeString(e.ClassName()).toUtf8() + ": " + e.Message().toUtf8();
    }
    return "";
}

// Separates with commas and quotes nothing, so an empty string in front shows as a leading comma:
// "", "B", "a" gives ",B,a". An empty array and an array of one empty string both give "".
std::string joined(const IScriptDynArray& a) {
    std::string text;
    for (int64_t i = 0; i < a.ArrayLength(); ++i) text += (i ? "," : "") + a.AsString(i).toUtf8();
    return text;
}

// Puts the stored kind in front of the text, because text alone cannot tell the integer 5 from the
// string "5": they become "int:5" and "str:5". Kinds outside the four listed give only their tag
// number.
std::string tagged(const Variant& v) {
    switch (v.tag()) {
    case varInt64: return "int:" + v.toText().toUtf8();
    case varDouble: return "float:" + v.toText().toUtf8();
    case varUString: return "str:" + v.toText().toUtf8();
    case varBoolean: return "bool:" + v.toText().toUtf8();
    default: return "tag " + std::to_string(v.tag());
    }
}

// An array class seen through four distinct sample elements (as cells) and its default element.
struct Kind {
    const char* name;
    std::u16string_view className;
    std::u16string_view text;
    // The symbol is fetched through a function because it belongs to a Types object, and the tests
    // create a new one for each run.
    std::function<TTypeSymbol*(Types&)> elementType;
    // The outer list holds the four samples and each inner list the cells of one sample, so the
    // inner length must equal the element size of the array.
    std::function<std::vector<std::vector<Variant>>(Types&)> samples;
    // Looks at one element that has been copied to the start of a context, so it reads from cell 0
    // on.
    std::function<bool(const IDataContext&)> isDefault;
};

// The list is built once and shared by the tests. Its functions capture nothing and get the Types
// as an argument, so no entry holds on to symbols or objects of a test that has ended. The integer
// kind goes through the alias TCount: the storage class follows the aliased Integer, while the
// text keeps the alias name.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {"integer", u"TScriptDynamicNativeIntegerArray", u"array of TCount", [](Types& t) { return t.Count.get(); },
         [](Types&) { return std::vector<std::vector<Variant>>{{Variant(7)}, {Variant(-1)}, {Variant(INT64_MIN)}, {Variant(42)}}; },
         [](const IDataContext& c) { return c.CellKind(0) == varInt64 && c.ReadInteger(0) == 0; }},
        {"float", u"TScriptDynamicNativeFloatArray", u"array of Float", [](Types& t) { return t.b.Float.get(); },
         [](Types&) { return std::vector<std::vector<Variant>>{{Variant(0.5)}, {Variant(-2.0)}, {Variant(1e300)}, {Variant(3.25)}}; },
         [](const IDataContext& c) { return c.CellKind(0) == varDouble && c.ReadFloat(0) == 0.0; }},
        {"string", u"TScriptDynamicNativeStringArray", u"array of String", [](Types& t) { return t.b.String.get(); },
         [](Types&) { return std::vector<std::vector<Variant>>{{Variant(u"a")}, {Variant(u"B")}, {Variant(u"\u00df")}, {Variant(u"long text")}}; },
         [](const IDataContext& c) { return c.CellKind(0) == varUString && c.ReadString(0).isEmpty(); }},
        {"object", u"TScriptDynamicNativeObjectArray", u"array of TThing", [](Types& t) { return t.Thing.get(); },
         [](Types& t) {
             // Four separate objects are needed, since object elements are told apart by which
             // object they refer to and not by content.
             std::vector<std::vector<Variant>> s;
             for (int i = 0; i < 4; ++i) s.push_back({Variant(t.newObject())});
             return s;
         },
         [](const IDataContext& c) { return c.CellKind(0) == varUnknown && c.IsNilOrEmpty(0); }},
        {"array of arrays", u"TScriptDynamicNativeDynArrayArray", u"array of array of Integer", [](Types& t) { return t.IntArray.get(); },
         [](Types& t) {
             // All four inner arrays are empty, so only their identity tells them apart. A default
             // element is an empty array as well, yet it must not compare equal to any of them.
             std::vector<std::vector<Variant>> s;
             for (int i = 0; i < 4; ++i) s.push_back({Variant(NewDynamicArray(t.b.Integer.get()).get())});
             return s;
         },
         // A new element is a new empty inner array of its own.
         [](const IDataContext& c) {
             auto inner = queryInterface<IScriptDynArray>(c.ReadInterface(0));
             return inner && inner->ArrayLength() == 0 && inner->ToString() == u"array of Integer";
         }},
        {"variant", u"TScriptDynamicValueArray", u"array of Variant", [](Types& t) { return t.b.VariantType.get(); },
         [](Types&) { return std::vector<std::vector<Variant>>{{Variant(1)}, {Variant(u"1")}, {Variant::Null()}, {Variant(1.0)}}; },
         [](const IDataContext& c) { return c.CellKind(0) == varEmpty; }},
        {"record-like", u"TScriptDynamicDataArray", u"array of TPair", [](Types& t) { return t.Pair.get(); },
         [](Types&) {
             // The first two samples share their first cell. A search that compared only that cell
             // would take (1, 2) for (1, 3) and answer with the wrong index.
             return std::vector<std::vector<Variant>>{{Variant(1), Variant(2)}, {Variant(1), Variant(3)},
                                                      {Variant(3), Variant(4)}, {Variant(5), Variant(6)}};
         },
         [](const IDataContext& c) { return c.ReadInteger(0) == 0 && c.ReadInteger(1) == 0; }},
    };
    return all;
}

// Elements as letters: a..d for the samples, _ for a default element, ? for anything else.
struct Sampled {
    // The order of the members matters: the samples are made from the two references above them,
    // and the array from the same Types. Both referenced objects must outlive this one.
    Types& types;
    const Kind& kind;
    std::vector<std::vector<Variant>> samples = kind.samples(types);
    Ref<IScriptDynArray> array = NewDynamicArray(kind.elementType(types));

    // Brings the array to the given pattern, such as "ab_". An underscore is skipped and keeps the
    // element that setting the length has made, so it means a default element only when the array
    // was empty before. Other characters must be a to d, as they index the samples without a
    // check.
    void fill(std::string_view pattern) {
        array->SetArrayLength(int64_t(pattern.size()));
        for (size_t i = 0; i < pattern.size(); ++i)
            if (pattern[i] != '_') array->SetFromData(int64_t(i), *cellsOf(samples[size_t(pattern[i] - 'a')]), 0);
    }
    Ref<TDataContext> sample(char letter) const { return cellsOf(samples[size_t(letter - 'a')]); }
    std::string render(const IScriptDynArray& a) const {
        std::string text;
        const int64_t size = a.ElementSize();
        for (int64_t i = 0; i < a.ArrayLength(); ++i) {
            // A new context for each element keeps cells of the previous one from showing through
            // if a copy leaves some unwritten.
            Ref<TDataContext> element = makeRef<TDataContext>(size);
            a.CopyElementTo(i, *element, 0);
            // The default test comes first and a matching sample overrides it. What matches
            // neither stays "?", so a damaged element appears in the compared string instead of
            // passing unnoticed.
            char letter = kind.isDefault(*element) ? '_' : '?';
            for (size_t k = 0; k < samples.size(); ++k)
                if (element->SameCellsAt(0, *cellsOf(samples[k]), 0, size)) letter = char('a' + k);
            text += letter;
        }
        return text;
    }
    std::string render() const { return render(*array); }
};

} // namespace

TEST(DynamicArrays, TheClassFollowsTheCoreElementType) {
    Types t;
    RegisterDynamicArrayFactory();
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        TTypeSymbol* elementType = kind.elementType(t);
        Ref<IScriptDynArray> array = NewDynamicArray(elementType);
        EXPECT_EQ(dynamic_cast<TInterfacedSelfObject&>(*array).ClassName(), kind.className);
        // The pair has two cells per element and the others one. Lengths and indexes still count
        // elements, not cells.
        EXPECT_EQ(array->ElementSize(), elementType == t.Pair.get() ? 2 : 1);
        EXPECT_EQ(array->ToString(), kind.text);
        EXPECT_EQ(Variant(array.get()).toText(), array->ToString());

        // The default value of the dynamic array type: a new empty array of that class, each time.
        auto arrayType = makeRef<TDynamicArraySymbol>(u"", elementType, t.b.Integer.get());
        // Two cells take two defaults of the same array type. They must be different arrays, or
        // two variables that were never assigned would share their elements.
        Ref<TDataContext> cells = makeRef<TDataContext>(2);
        arrayType->WriteDefaults(*cells, 0);
        arrayType->WriteDefaults(*cells, 1);
        auto first = queryInterface<IScriptDynArray>(cells->ReadInterface(0));
        ASSERT_TRUE(first);
        EXPECT_EQ(dynamic_cast<TInterfacedSelfObject&>(*first).ClassName(), kind.className);
        EXPECT_EQ(first->ArrayLength(), 0);
        EXPECT_NE(first.get(), queryInterface<IScriptDynArray>(cells->ReadInterface(1)).get());
    }
}

TEST(DynamicArrays, OperationsOnEveryClass) {
    // One table serves all kinds because the patterns speak of samples and not of values. An
    // expected text holds either letters or a failure; letter patterns contain no colon, so the
    // two cannot be confused.
    struct Case {
        const char* start;
        std::function<void(Sampled&)> op;
        const char* expected;  // the elements afterwards, or the failure
    };
    // One more than the largest length allowed, which makes it 2147483648 as the expected message
    // shows.
    constexpr int64_t tooLong = kMaxDynArrayLength + 1;
    // Delete checks the index of the last element to go. Delete(2, 3) reports 2 + 3 - 1 = 4; with
    // INT64_MAX as the count the same sum wraps to the smallest Int64, so the lower bound is
    // reported. AppendRangeOf cuts a count that is too long instead: from index 1 of "abc" a count
    // of 5 adds only "bc". It also has to cope with the source being the array it extends.
    const Case cases[] = {
        {"abc", [](Sampled& s) { s.array->SetArrayLength(5); }, "abc__"},
        {"abcd", [](Sampled& s) { s.array->SetArrayLength(1); }, "a"},
        {"ab", [](Sampled& s) { s.array->SetArrayLength(-1); }, "EScriptOutOfBounds: Array length is incorrect (-1)"},
        {"ab", [](Sampled& s) { s.array->SetArrayLength(tooLong); },
         "EScriptOutOfBounds: Array length is incorrect (2147483648)"},
        {"ab", [](Sampled& s) { s.array->Insert(0); }, "_ab"},
        {"ab", [](Sampled& s) { s.array->Insert(1); }, "a_b"},
        {"ab", [](Sampled& s) { s.array->Insert(2); }, "ab_"},
        {"ab", [](Sampled& s) { s.array->Insert(3); }, "EScriptOutOfBounds: Upper bound exceeded! Index 3"},
        {"ab", [](Sampled& s) { s.array->Insert(-1); }, "EScriptOutOfBounds: Lower bound exceeded! Index -1"},
        {"abcd", [](Sampled& s) { s.array->Delete(1, 2); }, "ad"},
        {"abcd", [](Sampled& s) { s.array->Delete(0, 4); }, ""},
        {"abcd", [](Sampled& s) { s.array->Delete(4, 0); }, "abcd"},
        {"abcd", [](Sampled& s) { s.array->Delete(2, 3); }, "EScriptOutOfBounds: Upper bound exceeded! Index 4"},
        {"abcd", [](Sampled& s) { s.array->Delete(2, INT64_MAX); },
         "EScriptOutOfBounds: Lower bound exceeded! Index -9223372036854775808"},
        {"abcd", [](Sampled& s) { s.array->Delete(1, -1); }, "EScriptError: Positive count expected (got -1)"},
        {"abcd", [](Sampled& s) { s.array->MoveItem(0, 3); }, "bcda"},
        {"abcd", [](Sampled& s) { s.array->MoveItem(3, 1); }, "adbc"},
        {"abcd", [](Sampled& s) { s.array->MoveItem(1, 4); }, "EScriptOutOfBounds: Upper bound exceeded! Index 4"},
        {"abcd", [](Sampled& s) { s.array->Swap(0, 3); }, "dbca"},
        {"abcd", [](Sampled& s) { s.array->Swap(-1, 0); }, "EScriptOutOfBounds: Lower bound exceeded! Index -1"},
        {"abcd", [](Sampled& s) { s.array->Reverse(); }, "dcba"},
        {"abc", [](Sampled& s) { s.array->Reverse(); }, "cba"},
        {"abc", [](Sampled& s) { s.array->AppendRangeOf(*s.array, 1, 5); }, "abcbc"},
        {"abc", [](Sampled& s) { s.array->AppendRangeOf(*s.array, 3, 1); }, "abc"},
        {"abc", [](Sampled& s) { s.array->AppendRangeOf(*s.array, -1, 1); },
         "EScriptOutOfBounds: Lower bound exceeded! Index -1"},
        {"abc", [](Sampled& s) { s.array->AppendRangeOf(*s.array, 0, -1); }, "EScriptError: Positive count expected (got -1)"},
        {"abcd",
         [](Sampled& s) {
             // The copy takes "cd", since the huge count is cut at the end of the source. The
             // source is then emptied, and appending one and then two elements gives "c" and
             // "ccd". The copied elements have to survive the removal of the originals.
             Ref<IScriptDynArray> copy = s.array->NewEmpty();
             copy->AppendRangeOf(*s.array, 2, INT64_MAX);
             s.array->Delete(0, 4);
             s.array->AppendRangeOf(*copy, 0, 1);
             s.array->AppendRangeOf(*copy, 0, 2);
         },
         "ccd"},
    };
    for (const Kind& kind : kinds()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + " " + c.start + " -> " + c.expected);
            // Each case gets its own symbols, objects and array, so an operation cannot affect the
            // next case.
            Types t;
            Sampled s{t, kind};
            s.fill(c.start);
            std::string failure = failureOf([&] { c.op(s); });
            // An operation that wrongly succeeds is caught as well, because the letters are then
            // compared with the failure text.
            if (failure.empty()) {
                EXPECT_EQ(s.render(), c.expected);
            } else {
                EXPECT_EQ(failure, c.expected);
                EXPECT_EQ(s.render(), c.start) << "a failed operation changes nothing";
            }
        }
    }
}

TEST(DynamicArrays, ElementsAreFoundByAllTheirCells) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        Types t;
        Sampled s{t, kind};
        // The pattern repeats a and b so that the start index matters: a is found at 0 from the
        // beginning and at 3 from index 1. A negative start counts as 0, and a start behind the
        // end finds nothing instead of failing.
        s.fill("abcab");
        EXPECT_EQ(s.array->IndexOfData(*s.sample('a'), 0), 0);
        EXPECT_EQ(s.array->IndexOfData(*s.sample('a'), 1), 3);
        EXPECT_EQ(s.array->IndexOfData(*s.sample('b'), -7), 1);
        EXPECT_EQ(s.array->IndexOfData(*s.sample('c'), 3), -1);
        EXPECT_EQ(s.array->IndexOfData(*s.sample('d'), 0), -1);
        EXPECT_EQ(s.array->IndexOfData(*s.sample('a'), INT64_MAX), -1);
    }
}

TEST(DynamicArrays, ReleasedElementsMayUseTheArray) {
    // An object's destructor may run script code; here it grows the very array that drops it.
    Types t;
    // The callbacks below refer to this variable, so it has to be alive and hold a valid array
    // whenever one of the objects dies.
    Ref<IScriptDynArray> array = NewDynamicArray(t.Thing.get());
    array->SetArrayLength(3);
    for (int64_t i = 0; i < 3; ++i) {
        // The local reference ends with each round of the loop, which leaves the array as the last
        // owner. Dropping the element is then what runs the callback.
        auto dying = makeRef<TTracedObject>(&t.deaths, "dying" + std::to_string(i), [&] { array->Insert(0); });
        array->SetAsInterface(i, asInterface(dying.get()));
    }
    // The length goes from 3 to 2, then the dying object inserts one, which makes 3 again and
    // moves dying0 to index 1. Overwriting that element drops it and gives 4. Cutting to 1 drops
    // dying2, whose insert gives 2. The array must be in a consistent state before it releases
    // anything, or these inserts would work on a half-changed array.
    array->Delete(1, 1);
    EXPECT_EQ(array->ArrayLength(), 3);
    array->SetAsInterface(1, nullptr);
    EXPECT_EQ(array->ArrayLength(), 4);
    array->SetArrayLength(1);
    EXPECT_EQ(array->ArrayLength(), 2);
    EXPECT_EQ(t.deaths, (std::vector<std::string>{"dying1", "dying0", "dying2"}));
}

TEST(DynamicArrays, SpareRoomGrowsAndIsTrimmed) {
    struct Spare {
        const char* name;
        std::function<TTypeSymbol*(Types&)> type;
        // The capacity is not read through the shared interface, so each row casts to its concrete
        // class. The cast is to a reference and throws if the factory picked another class.
        std::function<int32_t(IScriptDynArray&)> capacity;
    };
    const Spare spares[] = {
        {"integer", [](Types& t) { return t.b.Integer.get(); },
         [](IScriptDynArray& a) { return dynamic_cast<TScriptDynamicNativeIntegerArray&>(a).Capacity(); }},
        {"float", [](Types& t) { return t.b.Float.get(); },
         [](IScriptDynArray& a) { return dynamic_cast<TScriptDynamicNativeFloatArray&>(a).Capacity(); }},
        {"string", [](Types& t) { return t.b.String.get(); },
         [](IScriptDynArray& a) { return dynamic_cast<TScriptDynamicNativeStringArray&>(a).Capacity(); }},
    };
    for (const Spare& spare : spares) {
        SCOPED_TRACE(spare.name);
        Types t;
        Ref<IScriptDynArray> a = NewDynamicArray(spare.type(t));
        std::vector<int32_t> seen;
        // The 31st insert is the first to exceed a capacity of 30, so the loop just reaches the
        // fourth step. Only changes are recorded. The steps fit old + old / 4 + 8 in whole
        // numbers: 0 gives 8, 8 gives 18, 18 gives 30 and 30 gives 45.
        for (int64_t i = 0; i < 31; ++i) {
            a->Insert(i);
            // The integer is converted to the element kind, so the same values serve the float and
            // string arrays and read back as the same text.
            a->SetAsInteger(i, i);
            if (seen.empty() || seen.back() != spare.capacity(*a)) seen.push_back(spare.capacity(*a));
        }
        EXPECT_EQ(seen, (std::vector<int32_t>{8, 18, 30, 45}));
        a->SetArrayLength(34);  // 34 is not below three quarters of 45
        EXPECT_EQ(spare.capacity(*a), 45);
        // Three quarters of 45 is 33.75, so 33 is the first length that gives the spare room back.
        // The capacity then equals the length exactly.
        a->SetArrayLength(33);
        EXPECT_EQ(spare.capacity(*a), 33);
        a->Delete(0, 16);  // 17 is not below half of 33
        EXPECT_EQ(spare.capacity(*a), 33);
        // Half of 33 is 16.5, so the deletion that leaves 16 elements trims. Seventeen elements
        // are gone from the front by now, so index 0 holds 17 and index 13 holds 30, which shows
        // that the contents survived the trimming.
        a->Delete(0, 1);
        EXPECT_EQ(spare.capacity(*a), 16);
        EXPECT_EQ(a->AsString(0), u"17");
        EXPECT_EQ(a->AsString(13), u"30");
        // One element more than the capacity grows by the usual step, 16 + 4 + 8 = 28. The later
        // jump to 100 lies beyond what a step from 28 would give, so exactly 100 is taken.
        a->SetArrayLength(17);
        EXPECT_EQ(spare.capacity(*a), 28);
        a->SetArrayLength(100);
        EXPECT_EQ(spare.capacity(*a), 100);
    }
}

TEST(DynamicArrays, TypedAccessConverts) {
    struct Case {
        const char* name;
        std::function<TTypeSymbol*(Types&)> type;
        // Usually a store into element 0 of a one-element array. Two rows aim at index 1 or -1
        // instead, to reach the bounds checks.
        std::function<void(IScriptDynArray&)> set;
        std::function<std::string(IScriptDynArray&)> get;  // element 0 with its kind, by default
        const char* expected;
    };
    auto nan = std::numeric_limits<double>::quiet_NaN();
    auto integer = [](Types& t) -> TTypeSymbol* { return t.b.Integer.get(); };
    auto flt = [](Types& t) -> TTypeSymbol* { return t.b.Float.get(); };
    auto str = [](Types& t) -> TTypeSymbol* { return t.b.String.get(); };
    auto boolean = [](Types& t) -> TTypeSymbol* { return t.b.Boolean.get(); };
    auto variant = [](Types& t) -> TTypeSymbol* { return t.b.VariantType.get(); };
    auto object = [](Types& t) -> TTypeSymbol* { return t.Thing.get(); };
    // Storing a float in an integer array rounds halves to the even neighbour: 2.5 gives 2, 3.5
    // gives 4 and -2.5 gives -2. NaN and 1e19, which is above the largest Int64, raise an error
    // instead of storing some arbitrary number. A variant array converts nothing, so the text "5"
    // stays a string.
    const Case cases[] = {
        {"half rounds to even", integer, [](IScriptDynArray& a) { a.SetAsFloat(0, 2.5); }, nullptr, "int:2"},
        {"half rounds to even, odd", integer, [](IScriptDynArray& a) { a.SetAsFloat(0, 3.5); }, nullptr, "int:4"},
        {"negative half", integer, [](IScriptDynArray& a) { a.SetAsVariant(0, Variant(-2.5)); }, nullptr, "int:-2"},
        {"numeric text", integer, [](IScriptDynArray& a) { a.SetAsString(0, u"42"); }, nullptr, "int:42"},
        {"bad text", integer, [](IScriptDynArray& a) { a.SetAsString(0, u"4x"); }, nullptr,
         "EVariantTypeCastError: Could not cast variant from String to Integer"},
        {"NaN", integer, [&](IScriptDynArray& a) { a.SetAsFloat(0, nan); }, nullptr,
         "EInvalidOp: Invalid floating point operation"},
        {"beyond Int64", integer, [](IScriptDynArray& a) { a.SetAsFloat(0, 1e19); }, nullptr,
         "EInvalidOp: Invalid floating point operation"},
        {"boolean", integer, [](IScriptDynArray& a) { a.SetAsBoolean(0, true); }, nullptr, "int:1"},
        {"read as text", integer, [](IScriptDynArray& a) { a.SetAsInteger(0, -5); },
         [](IScriptDynArray& a) { return a.AsString(0).toUtf8(); }, "-5"},
        {"past the end", integer, [](IScriptDynArray& a) { a.SetAsInteger(1, 5); }, nullptr,
         "EScriptOutOfBounds: Upper bound exceeded! Index 1"},
        {"before the start", integer, [](IScriptDynArray& a) { a.AsFloat(-1); }, nullptr,
         "EScriptOutOfBounds: Lower bound exceeded! Index -1"},
        {"integer", flt, [](IScriptDynArray& a) { a.SetAsInteger(0, 3); }, nullptr, "float:3"},
        {"text", flt, [](IScriptDynArray& a) { a.SetAsString(0, u"1.5e3"); }, nullptr, "float:1500"},
        {"bad text", flt, [](IScriptDynArray& a) { a.SetAsString(0, u"abc"); }, nullptr,
         "EConvertError: \"abc\" is not a valid floating point value"},
        {"read as integer", flt, [](IScriptDynArray& a) { a.SetAsFloat(0, 2.5); },
         [](IScriptDynArray& a) { return std::to_string(a.AsInteger(0)); }, "2"},
        {"float", str, [](IScriptDynArray& a) { a.SetAsFloat(0, 0.1); }, nullptr, "str:0.1"},
        {"boolean", str, [](IScriptDynArray& a) { a.SetAsBoolean(0, false); }, nullptr, "str:False"},
        {"read as integer", str, [](IScriptDynArray& a) { a.SetAsString(0, u"12"); },
         [](IScriptDynArray& a) { return std::to_string(a.AsInteger(0)); }, "12"},
        {"read bad text as float", str, [](IScriptDynArray& a) { a.SetAsString(0, u"x"); },
         [](IScriptDynArray& a) { return std::to_string(a.AsFloat(0)); },
         "EConvertError: \"x\" is not a valid floating point value"},
        {"yes", boolean, [](IScriptDynArray& a) { a.SetAsString(0, u"Yes"); }, nullptr, "bool:True"},
        {"zero text", boolean, [](IScriptDynArray& a) { a.SetAsString(0, u"00"); }, nullptr, "bool:False"},
        {"read as integer", boolean, [](IScriptDynArray& a) { a.SetAsBoolean(0, true); },
         [](IScriptDynArray& a) { return std::to_string(a.AsInteger(0)); }, "1"},
        {"keeps the kind", variant, [](IScriptDynArray& a) { a.SetAsString(0, u"5"); }, nullptr, "str:5"},
        {"keeps the kind", variant, [](IScriptDynArray& a) { a.SetAsInteger(0, 5); }, nullptr, "int:5"},
        {"no object", object, [](IScriptDynArray& a) { a.SetAsInteger(0, 1); }, nullptr,
         "EVariantTypeCastError: Could not cast variant from Int64 to IUnknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Types t;
        Ref<IScriptDynArray> a = NewDynamicArray(c.type(t));
        a->SetArrayLength(1);
        // An empty string marks the object array, where the check for an unchanged element is left
        // out.
        const std::string before = c.type(t) == t.Thing.get() ? "" : tagged(a->AsVariant(0));
        std::string result;
        // Reading is inside the guarded part too, because in some rows the store succeeds and the
        // conversion on reading is what fails.
        std::string failure = failureOf([&] {
            c.set(*a);
            result = c.get ? c.get(*a) : tagged(a->AsVariant(0));
        });
        EXPECT_EQ(failure.empty() ? result : failure, c.expected);
        // A failed store must leave element 0 as it was. Rows with a read of their own are left
        // out, since there the store may have worked: "x" is stored in the string array before
        // reading it as a float fails.
        if (!failure.empty() && !c.get && !before.empty()) {
            EXPECT_EQ(tagged(a->AsVariant(0)), before);
        }
    }
}

TEST(DynamicArrays, IndexOfConvertsTheValueToTheElementKind) {
    struct Case {
        std::function<TTypeSymbol*(Types&)> type;
        std::vector<Variant> elements;
        // The value to look for is given in its own kind, which need not be the kind of the
        // elements.
        Variant value;
        int64_t from;
        const char* expected;
    };
    auto integer = [](Types& t) -> TTypeSymbol* { return t.b.Integer.get(); };
    auto flt = [](Types& t) -> TTypeSymbol* { return t.b.Float.get(); };
    auto str = [](Types& t) -> TTypeSymbol* { return t.b.String.get(); };
    auto variant = [](Types& t) -> TTypeSymbol* { return t.b.VariantType.get(); };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Variant> ints = {Variant(1), Variant(2), Variant(3)};
    // A search does not round as a store does: 2.5 finds nothing, although storing it would give
    // 2, which is at index 1. NaN and 1e300 are simply not found in integers, but text that is no
    // number still raises an error. NaN is not found among floats even when it is there, since it
    // equals nothing. In a variant array the kind must match as well, so 1.0 is found at index 2
    // and not at the integer 1.
    const Case cases[] = {
        {integer, ints, Variant(2.0), 0, "1"},
        {integer, ints, Variant(2.5), 0, "-1"},
        {integer, ints, Variant(nan), 0, "-1"},
        {integer, ints, Variant(1e300), 0, "-1"},
        {integer, ints, Variant(u"3"), 0, "2"},
        {integer, ints, Variant(true), 0, "0"},
        {integer, ints, Variant(u"abc"), 0, "EVariantTypeCastError: Could not cast variant from String to Integer"},
        {integer, ints, Variant(2), -5, "1"},
        {integer, ints, Variant(2), 2, "-1"},
        {flt, {Variant(0.5), Variant(2.0), Variant(nan)}, Variant(2), 0, "1"},
        {flt, {Variant(0.5), Variant(2.0), Variant(nan)}, Variant(u"0.5"), 0, "0"},
        {flt, {Variant(0.5), Variant(2.0), Variant(nan)}, Variant(nan), 0, "-1"},
        {str, {Variant(u"a"), Variant(u"A"), Variant(u"1")}, Variant(u"A"), 0, "1"},
        {str, {Variant(u"a"), Variant(u"A"), Variant(u"1")}, Variant(1), 0, "2"},
        {variant, {Variant(1), Variant(u"1"), Variant(1.0)}, Variant(u"1"), 0, "1"},
        {variant, {Variant(1), Variant(u"1"), Variant(1.0)}, Variant(1.0), 0, "2"},
        {variant, {Variant(1), Variant(u"1"), Variant(1.0)}, Variant(true), 0, "-1"},
        {[](Types& t) -> TTypeSymbol* { return t.Pair.get(); }, {}, Variant(1), 0,
         "EScriptError: array of TPair has elements of several cells: search it with a value of its element type"},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE("case " + std::to_string(k));
        Types t;
        Ref<IScriptDynArray> a = NewDynamicArray(c.type(t));
        // The row for the pair type has no elements, so its array stays empty. The refusal there
        // depends on the element size alone, not on what is stored.
        a->SetArrayLength(int64_t(c.elements.size()));
        for (size_t i = 0; i < c.elements.size(); ++i) a->SetAsVariant(int64_t(i), c.elements[i]);
        std::string result;
        std::string failure = failureOf([&] { result = std::to_string(a->IndexOfValue(c.value, c.from)); });
        EXPECT_EQ(failure.empty() ? result : failure, c.expected);
    }
}

TEST(DynamicArrays, NaturalSortOfNativeArrays) {
    struct Case {
        std::function<TTypeSymbol*(Types&)> type;
        std::vector<Variant> elements;
        const char* expected;
    };
    // The integer row holds both ends of the Int64 range, where comparing by subtraction would
    // overflow, and a duplicate that must be kept. Strings sort by character code: "B" comes
    // before "a", and "a" before "ab". Arrays of Boolean and Variant refuse to sort without a
    // comparer, even though these elements could be put in order.
    const Case cases[] = {
        {[](Types& t) -> TTypeSymbol* { return t.b.Integer.get(); },
         {Variant(3), Variant(-1), Variant(INT64_MAX), Variant(-1), Variant(INT64_MIN)},
         "-9223372036854775808,-1,-1,3,9223372036854775807"},
        {[](Types& t) -> TTypeSymbol* { return t.b.Float.get(); }, {Variant(2.5), Variant(-0.5), Variant(1.0)}, "-0.5,1,2.5"},
        {[](Types& t) -> TTypeSymbol* { return t.b.String.get(); },
         {Variant(u"b"), Variant(u"B"), Variant(u"a"), Variant(u""), Variant(u"ab")}, ",B,a,ab,b"},
        {[](Types& t) -> TTypeSymbol* { return t.b.Boolean.get(); }, {Variant(true), Variant(false)},
         "EScriptError: array of Boolean cannot be sorted without a comparer"},
        {[](Types& t) -> TTypeSymbol* { return t.b.VariantType.get(); }, {Variant(2), Variant(1)},
         "EScriptError: array of Variant cannot be sorted without a comparer"},
    };
    for (const Case& c : cases) {
        Types t;
        Ref<IScriptDynArray> a = NewDynamicArray(c.type(t));
        a->SetArrayLength(int64_t(c.elements.size()));
        for (size_t i = 0; i < c.elements.size(); ++i) a->SetAsVariant(int64_t(i), c.elements[i]);
        std::string failure = failureOf([&] { a->NaturalSort(); });
        EXPECT_EQ(failure.empty() ? joined(*a) : failure, c.expected);
    }
}

namespace {

// A data node over cells a callback hands out, as a variable, field or element node would.
class TTestCellsExpr final : public TDataExpr {
public:
    using Locate = std::function<Ref<IDataContext>(TcwsExecution&)>;
    // The callback runs on each evaluation and not once at construction, so a test can count
    // evaluations or change the array in the middle of one.
    TTestCellsExpr(TTypeSymbol* type, Locate locate) : TDataExpr(NullPos, type), Do(std::move(locate)) {}
    Ref<IDataContext> LocateData(TcwsExecution& exec) override { return Do(exec); }
    std::u16string_view ClassName() const noexcept override { return u"TTestCellsExpr"; }
    Locate Do;
};

} // namespace

TEST(DynamicArrays, ElementsFromNodes) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        Types t;
        Sampled s{t, kind};
        s.fill("ab");
        // Shared with the node below, to show whether the value was evaluated at all and not only
        // what was stored.
        int evaluations = 0;
        TTestCellsExpr value(kind.elementType(t), [&](TcwsExecution&) -> Ref<IDataContext> {
            ++evaluations;
            return s.sample('c');
        });
        // Its evaluation cuts the array to one element while a store to index 1 is under way. An
        // index checked only before the evaluation would then be out of range at the moment of
        // writing.
        TTestCellsExpr shrinking(kind.elementType(t), [&](TcwsExecution&) -> Ref<IDataContext> {
            s.array->SetArrayLength(1);
            return s.sample('d');
        });
        // Null for the arrays that keep native values. They have no cells to hand out a view of,
        // so the step that uses such a view is skipped for them.
        auto* cellArray = dynamic_cast<TScriptDynamicCellArray*>(s.array.get());
        // An element of the array itself, which grows while it is read.
        TTestCellsExpr ownElement(kind.elementType(t), [&](TcwsExecution&) { return cellArray->Data().ViewAt(0); });

        // Storing from a node needs an execution, so the checks run inside an action of the
        // program. They use local variables by reference, which is sound because the program runs
        // before the test returns.
        t.b.Add(t.b.New<TTestActionExpr>(NullPos, [&](TcwsExecution& exec, const TTestActionExpr&) {
            EXPECT_FALSE(s.array->SetFromExpr(exec, 2, value));
            EXPECT_FALSE(s.array->SetFromExpr(exec, -1, value));
            EXPECT_EQ(evaluations, 0) << "an index out of bounds leaves the value unevaluated";
            EXPECT_TRUE(s.array->SetFromExpr(exec, 1, value));
            EXPECT_EQ(s.render(), "ac");
            s.array->AddFromExpr(exec, value);
            EXPECT_EQ(s.render(), "acc");
            if (cellArray) {
                // The source is a view of element 0 of the same array. Growing may move the
                // storage, so the value has to be taken in a way that survives this; the appended
                // "a" shows that it was.
                s.array->AddFromExpr(exec, ownElement);
                EXPECT_EQ(s.render(), "acca");
            }
            // The index 1 was valid at the call but no longer after the evaluation, so the answer
            // is false. The array keeps the shortened "a" and the sample d is stored nowhere.
            EXPECT_FALSE(s.array->SetFromExpr(exec, 1, shrinking));
            EXPECT_EQ(s.render(), "a");
        }));
        auto run = t.b.Run();
        EXPECT_EQ(ProgramBuilder::Messages(*run), "");
    }
}

namespace {

struct Literals {
    ProgramBuilder b;
    Ref<TDynamicArraySymbol> IntArray = makeRef<TDynamicArraySymbol>(u"", b.Integer.get(), b.Integer.get());
    // The nodes get plain pointers to the literal types, so this list keeps the symbols alive as
    // long as the program that uses them.
    std::vector<Ref<TTypeSymbol>> types;

    TStaticArraySymbol* literalType(TTypeSymbol* elementType, size_t count) {
        // The count is made signed before 1 is taken off, so an empty literal gets the bounds 0 to
        // -1 and not a huge upper bound. Three elements give 0 to 2.
        types.push_back(makeRef<TStaticArraySymbol>(u"", elementType, b.Integer.get(), 0, int64_t(count) - 1));
        return static_cast<TStaticArraySymbol*>(types.back().get());
    }
    TArrayConstantExpr* Literal(TTypeSymbol* elementType, std::vector<TTypedExpr*> elements) {
        // The type is made first because it needs the number of elements, and the next line moves
        // the elements away.
        TStaticArraySymbol* type = literalType(elementType, elements.size());
        return b.New<TArrayConstantExpr>(NullPos, type, std::move(elements));
    }
    TArrayConstantExpr* Ints(std::vector<int64_t> values) {
        std::vector<TTypedExpr*> elements;
        for (int64_t v : values) elements.push_back(b.New<TConstIntExpr>(NullPos, b.Integer.get(), v));
        return Literal(b.Integer.get(), std::move(elements));
    }
    TVarExpr* Var(const char16_t* name, TTypeSymbol* type) { return b.New<TVarExpr>(NullPos, b.Var(name, type)); }
    void Assign(TDataExpr* target, TArrayConstantExpr* literal) {
        b.Add(b.New<TAssignArrayConstantExpr>(b.At(3, 5), target, literal));
    }
    // Adds a check at this point of the program: it sees the effect of the statements added before
    // it and none of those added later. Nothing runs until the program does.
    void Then(std::function<void(TcwsExecution&)> check) {
        // The check is captured by value, since the parameter is gone by the time the program
        // runs. Whatever the check itself refers to must still live then.
        b.Add(b.New<TTestActionExpr>(NullPos, [check](TcwsExecution& exec, const TTestActionExpr&) { check(exec); }));
    }
};

} // namespace

TEST(DynamicArrays, AssigningALiteralLeavesTheTargetsOldArrayToItsOtherHolders) {
    Literals l;
    TVarExpr* a = l.Var(u"a", l.IntArray.get());
    TVarExpr* c = l.Var(u"c", l.IntArray.get());
    Ref<IScriptDynArray> shared, newA, laterC;
    l.Assign(a, l.Ints({1, 2, 3}));
    // Assigning one variable to the other shares the array instead of copying it, so both now hold
    // the same object with 1, 2, 3.
    l.b.Add(l.b.New<TAssignExpr>(NullPos, c, a));
    l.Then([&](TcwsExecution& exec) { shared = c->ComputeDynArray(exec); });
    // The second literal must give the variable a new array. Filling the old one in place would
    // change what the other variable sees to 7, 8.
    l.Assign(a, l.Ints({7, 8}));
    l.Then([&](TcwsExecution& exec) {
        newA = a->ComputeDynArray(exec);
        laterC = c->ComputeDynArray(exec);
    });
    auto run = l.b.Run();
    ASSERT_EQ(ProgramBuilder::Messages(*run), "");
    ASSERT_TRUE(shared && newA);
    // Identity and contents are both compared: the other variable still holds the very same
    // object, and its elements have not changed.
    EXPECT_EQ(laterC.get(), shared.get());
    EXPECT_EQ(joined(*shared), "1,2,3");
    EXPECT_NE(newA.get(), shared.get());
    EXPECT_EQ(joined(*newA), "7,8");
}

TEST(DynamicArrays, ALiteralThatFailsLeavesTheTargetAsItWas) {
    Literals l;
    TVarExpr* a = l.Var(u"a", l.IntArray.get());
    auto* failing = l.b.New<TTestCellsExpr>(l.b.Integer.get(), [](TcwsExecution&) -> Ref<IDataContext> {
        throw EScriptError(u"element failed");
    });
    Ref<IScriptDynArray> before, after;
    std::string failure;
    l.Assign(a, l.Ints({1, 2}));
    // This node is made but not added to the program. It is performed by hand in the check below,
    // where the exception can be caught as text instead of ending the run. The 5 stands before the
    // failing element, so writing straight into the target could leave 5, 2 behind.
    auto* assign = l.b.New<TAssignArrayConstantExpr>(
        NullPos, a, l.Literal(l.b.Integer.get(), {l.b.New<TConstIntExpr>(NullPos, l.b.Integer.get(), 5), failing}));
    l.Then([&](TcwsExecution& exec) {
        before = a->ComputeDynArray(exec);
        failure = failureOf([&] { assign->Perform(exec); });
        after = a->ComputeDynArray(exec);
    });
    auto run = l.b.Run();
    ASSERT_EQ(ProgramBuilder::Messages(*run), "");
    EXPECT_EQ(failure, "EScriptError: element failed");
    ASSERT_TRUE(before);
    // The variable must hold the same object as before, not an equal copy, and its elements must
    // show no trace of the abandoned literal.
    EXPECT_EQ(after.get(), before.get());
    EXPECT_EQ(joined(*after), "1,2");
}

TEST(DynamicArrays, LiteralsFillTargetsOfEveryKind) {
    Literals l;
    auto floats = makeRef<TDynamicArraySymbol>(u"", l.b.Float.get(), l.b.Integer.get());
    auto variants = makeRef<TDynamicArraySymbol>(u"", l.b.VariantType.get(), l.b.Integer.get());
    auto pair = makeRef<TStaticArraySymbol>(u"TPair", l.b.Integer.get(), l.b.Integer.get(), 0, 1);
    auto pairs = makeRef<TDynamicArraySymbol>(u"", pair.get(), l.b.Integer.get());
    auto triple = makeRef<TStaticArraySymbol>(u"", l.b.Integer.get(), l.b.Integer.get(), 0, 2);
    TVarExpr* f = l.Var(u"f", floats.get());
    TVarExpr* v = l.Var(u"v", variants.get());
    TVarExpr* p = l.Var(u"p", pairs.get());
    TVarExpr* s = l.Var(u"s", triple.get());
    // One integer node is used in two literals. In the float array it arrives as the float 1 and
    // in the variant array it stays an integer, so the conversion follows the element type of the
    // literal.
    auto* intNode = l.b.New<TConstIntExpr>(NullPos, l.b.Integer.get(), 1);
    l.Assign(f, l.Literal(l.b.Float.get(), {intNode, l.b.New<TConstFloatExpr>(NullPos, l.b.Float.get(), 2.5)}));
    l.Assign(v, l.Literal(l.b.VariantType.get(), {intNode, l.b.New<TConstStringExpr>(NullPos, l.b.String.get(), u"x")}));
    // Each inner literal fills one element of two cells, so the two of them make an array of
    // length 2, not 4.
    l.Assign(p, l.Literal(pair.get(), {l.Ints({1, 2}), l.Ints({3, 4})}));
    l.Assign(s, l.Ints({4, 5, 6}));
    std::string seen;
    l.Then([&](TcwsExecution& exec) {
        Ref<IScriptDynArray> fa = f->ComputeDynArray(exec), va = v->ComputeDynArray(exec), pa = p->ComputeDynArray(exec);
        seen += tagged(fa->AsVariant(0)) + " " + tagged(fa->AsVariant(1)) + " | ";
        seen += tagged(va->AsVariant(0)) + " " + tagged(va->AsVariant(1)) + " | ";
        // One context serves all elements, because each copy overwrites both of its cells.
        Ref<TDataContext> element = makeRef<TDataContext>(2);
        for (int64_t i = 0; i < pa->ArrayLength(); ++i) {
            pa->CopyElementTo(i, *element, 0);
            seen += "[" + element->ReadString(0).toUtf8() + "," + element->ReadString(1).toUtf8() + "]";
        }
        // A static array lies in the variable's own cells and is no array object, so its three
        // elements are read from the located cells.
        Ref<IDataContext> cells = s->LocateData(exec);
        seen += " | " + cells->ReadString(0).toUtf8() + cells->ReadString(1).toUtf8() + cells->ReadString(2).toUtf8();
    });
    auto run = l.b.Run();
    EXPECT_EQ(ProgramBuilder::Messages(*run), "");
    EXPECT_EQ(seen, "float:1 float:2.5 | int:1 str:x | [1,2][3,4] | 456");
}
