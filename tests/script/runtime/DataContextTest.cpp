/*
 * Checks the cell access of data contexts, which are windows on a shared array of variants
 * starting at a base offset. Addresses passed to a context count from its base, while CellCapacity
 * and RawCells speak of the whole array. The tests go from typed reads, writes and clears to
 * reference counts, views, range copies, equality and hashes. The last groups cover relative
 * contexts, which ask their owner for the array at each access, the pool that recycles contexts,
 * and misuse that ends a debug build. Reference counts and the recorded deaths of traced objects
 * show who still holds what.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "RuntimeTestObjects.h"
#include "script/runtime/cwsDataContext.h"
#include "script/util/cwsExceptions.h"

using namespace cws;
using cws::testing::asInterface;
using cws::testing::TTracedObject;

namespace {

// The context gets exactly one cell for each given value, at base 0, so cell i holds cells[i].
Ref<TDataContext> contextOf(std::vector<Variant> cells) {
    Ref<TDataContext> context = makeRef<TDataContext>(int64_t(cells.size()));
    for (size_t i = 0; i < cells.size(); ++i) context->WriteVariant(int64_t(i), cells[i]);
    return context;
}

std::vector<int64_t> integersOf(const IDataContext& context) {
    std::vector<int64_t> values;
    // The capacity counts the whole array, so the base is subtracted to stop at the last cell this
    // context can reach. With capacity 6 and base 2 that is addresses 0 to 3.
    for (int64_t i = 0; i < context.CellCapacity() - context.BaseOffset(); ++i) values.push_back(context.ReadInteger(i));
    return values;
}

// The cast selects the interface constructor. The result has the tag varUnknown with a null
// reference, which differs from the empty Variant().
Variant nilCell() { return Variant(static_cast<IInterface*>(nullptr)); }

// A string with its own buffer, so that equality cannot lean on buffer identity.
Variant freshString(std::u16string_view text) { return Variant(UnicodeString(text)); }

std::string describe(const Variant& v) {
    // References are named by hand so that a trace tells nil from an object; other cells show
    // their tag number and text.
    if (v.tag() == varUnknown) return v.interfacePayload() ? "object" : "nil";
    return std::to_string(v.tag()) + ":" + v.toText().toUtf8();
}

} // namespace

TEST(DataContext, TypedWritesKeepAMatchingCellAndRemakeAnyOther) {
    // Each start value meets each write, 7 times 6 pairs, so a write is tried on a cell that
    // already has its kind and on cells of the other kinds.
    const std::vector<Variant> starts = {Variant(), Variant::Null(), Variant(int64_t(5)), Variant(2.5), Variant(true),
                                         Variant(u"text"), nilCell()};
    struct Write {
        const char* name;
        std::function<void(IDataContext&)> write;
        // The kind the cell must have afterwards, whatever it held before. For the variant write
        // it comes from the value written, here Null.
        uint16_t tag;
        std::function<void(const IDataContext&)> check;
    };
    const std::vector<Write> writes = {
        {"integer", [](IDataContext& c) { c.WriteInteger(0, -17); }, varInt64,
         [](const IDataContext& c) {
             EXPECT_EQ(c.ReadInteger(0), -17);
             EXPECT_EQ(c.ReadString(0), u"-17");  // read back as a string: the decimal text
         }},
        {"float", [](IDataContext& c) { c.WriteFloat(0, 0.25); }, varDouble,
         [](const IDataContext& c) { EXPECT_EQ(c.ReadFloat(0), 0.25); }},
        {"boolean", [](IDataContext& c) { c.WriteBoolean(0, true); }, varBoolean,
         [](const IDataContext& c) { EXPECT_TRUE(c.ReadBoolean(0)); }},
        {"string", [](IDataContext& c) { c.WriteString(0, u"new"); }, varUString,
         [](const IDataContext& c) { EXPECT_EQ(c.ReadString(0), u"new"); }},
        {"interface", [](IDataContext& c) { c.WriteInterface(0, nullptr); }, varUnknown,
         [](const IDataContext& c) { EXPECT_EQ(c.ReadInterface(0).get(), nullptr); }},
        {"variant", [](IDataContext& c) { c.WriteVariant(0, Variant::Null()); }, varNull,
         [](const IDataContext& c) { EXPECT_TRUE(c.ReadVariant(0).isNull()); }},
    };
    for (const Variant& start : starts) {
        for (const Write& w : writes) {
            SCOPED_TRACE(describe(start) + " <- " + w.name);
            // A new context for each pair, so that no write sees the result of the one before.
            Ref<TDataContext> context = contextOf({start});
            w.write(*context);
            EXPECT_EQ(context->CellKind(0), w.tag);
            w.check(*context);
        }
    }
}

TEST(DataContext, ReadsConvertCellsOfOtherKinds) {
    struct Case {
        Variant cell;
        int64_t asInteger;
        double asFloat;
        bool asBoolean;
        const char16_t* asString;
    };
    // A half is rounded to the even neighbour, so 2.5 reads as 2 and -3.5 as -4. An empty cell and
    // Null both read as 0 and false, but their texts differ: nothing for the empty cell, "Null"
    // for the other.
    const Case cases[] = {
        {Variant(int64_t(42)), 42, 42.0, true, u"42"},
        {Variant(2.5), 2, 2.5, true, u"2.5"},  // to the even neighbour
        {Variant(-3.5), -4, -3.5, true, u"-3.5"},
        {Variant(true), 1, 1.0, true, u"True"},
        {Variant(false), 0, 0.0, false, u"False"},
        {Variant(u"12"), 12, 12.0, true, u"12"},
        {Variant(), 0, 0.0, false, u""},
        {Variant::Null(), 0, 0.0, false, u"Null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.cell));
        Ref<TDataContext> context = contextOf({c.cell});
        EXPECT_EQ(context->ReadInteger(0), c.asInteger);
        EXPECT_EQ(context->ReadFloat(0), c.asFloat);
        EXPECT_EQ(context->ReadBoolean(0), c.asBoolean);
        EXPECT_EQ(context->ReadString(0), c.asString);
        // Reading converts the result only; the cell keeps the kind it was written with.
        EXPECT_EQ(context->CellKind(0), c.cell.tag());
    }
}

TEST(DataContext, ClearOperationsSetKindAndValue) {
    struct Case {
        const char* name;
        std::function<void(IDataContext&)> clear;
        uint16_t tag;
        // What IsNilOrEmpty must say after the clear: true for unassigned and nil, but false for
        // Null and for an empty string.
        bool nilOrEmpty;
        const char16_t* text;
    };
    const Case cases[] = {
        {"integer", [](IDataContext& c) { c.ClearToInteger(0); }, varInt64, false, u"0"},
        {"float", [](IDataContext& c) { c.ClearToFloat(0); }, varDouble, false, u"0"},
        {"string", [](IDataContext& c) { c.ClearToString(0); }, varUString, false, u""},
        {"unassigned", [](IDataContext& c) { c.ClearToUnassigned(0); }, varEmpty, true, u""},
        {"null", [](IDataContext& c) { c.ClearToNull(0); }, varNull, false, u"Null"},
        {"nil", [](IDataContext& c) { c.ClearToNil(0); }, varUnknown, true, u"nil"},
        {"false", [](IDataContext& c) { c.ClearToFalse(0); }, varBoolean, false, u"False"},
    };
    std::vector<std::string> deaths;
    for (const Case& c : cases) {
        Ref<TTracedObject> object = makeRef<TTracedObject>(&deaths, c.name);
        // The last start value holds a reference to the object, so clearing that cell also has to
        // release something.
        for (const Variant& start : {Variant(u"abc"), Variant(int64_t(7)), Variant(true), Variant(1.5),
                                     Variant(asInterface(object.get()))}) {
            SCOPED_TRACE(describe(start) + " cleared to " + c.name);
            Ref<TDataContext> context = contextOf({start});
            c.clear(*context);
            EXPECT_EQ(context->CellKind(0), c.tag);
            EXPECT_EQ(context->IsNilOrEmpty(0), c.nilOrEmpty);
            EXPECT_EQ(context->ReadString(0), c.text);
        }
        // The list of start values and the contexts are gone by now, which leaves the local
        // variable as the only holder. A higher count would mean a reference that was not
        // released.
        EXPECT_EQ(object->RefCount(), 1);  // every clear let go of the object
    }
}

TEST(DataContext, IsNilOrEmptyOnlyForEmptyCellsAndNilReferences) {
    Ref<TTracedObject> object = makeRef<TTracedObject>(nullptr, "o");
    // Zero, False, the empty string and Null are values in this sense; only a missing value or a
    // null reference counts as nil or empty.
    const std::pair<Variant, bool> cases[] = {
        {Variant(), true},           {nilCell(), true},
        {Variant(u""), false},       {Variant::Null(), false},
        {Variant(int64_t(0)), false}, {Variant(false), false},
        {Variant(asInterface(object.get())), false},
    };
    for (const auto& [cell, expected] : cases) {
        SCOPED_TRACE(describe(cell));
        EXPECT_EQ(contextOf({cell})->IsNilOrEmpty(0), expected);
    }
}

TEST(DataContext, InterfaceCellsHoldOneReference) {
    std::vector<std::string> deaths;
    Ref<TTracedObject> object = makeRef<TTracedObject>(&deaths, "o");
    IInterface* intf = asInterface(object.get());
    Ref<TDataContext> context = makeRef<TDataContext>(2);

    context->WriteInterface(0, intf);
    // One reference belongs to the local variable and one to the cell. Writing the same interface
    // again must leave the count at 2, with the old reference given up for the new one.
    EXPECT_EQ(object->RefCount(), 2);
    context->WriteInterface(0, intf);
    EXPECT_EQ(object->RefCount(), 2);
    {
        Ref<IInterface> read = context->ReadInterface(0);
        EXPECT_EQ(read.get(), intf);
        Ref<IInterface> into;
        context->ReadInterfaceTo(0, into);
        EXPECT_EQ(into.get(), intf);
        // Both ways of reading hand out a counted reference of their own: two existing holders
        // plus read and into make 4. The end of the block takes it back to 2.
        EXPECT_EQ(object->RefCount(), 4);
    }
    context->WriteString(1, u"s");
    context->WriteInterface(1, intf);  // a string cell is re-made
    EXPECT_EQ(context->CellKind(1), varUnknown);
    // The local variable, cell 0 and now cell 1.
    EXPECT_EQ(object->RefCount(), 3);

    // Overwriting with another kind and clearing to nil both release the reference, which brings
    // the count from 3 down to 1.
    context->WriteInteger(0, 1);
    context->ClearToNil(1);
    EXPECT_EQ(object->RefCount(), 1);
    object.reset();
    // The object dies with the last outside reference, which proves that the context kept none
    // behind.
    EXPECT_EQ(deaths, std::vector<std::string>{"o"});

    EXPECT_EQ(context->ReadInterface(1).get(), nullptr);
    context->ClearToUnassigned(1);
    EXPECT_EQ(context->ReadInterface(1).get(), nullptr);  // an empty cell reads as nil
    // Cell 0 holds the integer 1 by now. Only empty and nil cells read as nil; a number is not
    // turned into a reference but raises the cast error.
    EXPECT_THROW(context->ReadInterface(0), EVariantTypeCastError);
}

TEST(DataContext, ViewsOfOneArraySeeEachOthersWrites) {
    Ref<TData> data = makeRef<TData>(6);
    Ref<TDataContext> whole = makeRef<TDataContext>(data);
    Ref<IDataContext> view = whole->ViewAt(2);
    Ref<IDataContext> inner = view->ViewAt(3);
    // Offsets add up from the base of the view they are asked of: 2, then 2 + 3 = 5, then 5 - 4 =
    // 1. A negative offset is allowed as long as the sum stays inside the array.
    Ref<IDataContext> back = inner->ViewAt(-4);

    view->WriteInteger(1, 9);
    // Address 1 of a view with base 2 is cell 3 of the array.
    EXPECT_EQ(whole->ReadInteger(3), 9);
    inner->WriteString(0, u"last");
    EXPECT_EQ(whole->ReadString(5), u"last");
    back->WriteFloat(0, 1.5);
    EXPECT_EQ(whole->ReadFloat(1), 1.5);

    EXPECT_EQ(view->BaseOffset(), 2);
    EXPECT_EQ(inner->BaseOffset(), 5);
    EXPECT_EQ(back->BaseOffset(), 1);
    for (const IDataContext* c : {static_cast<IDataContext*>(whole.get()), view.get(), inner.get()}) {
        EXPECT_EQ(c->CellCapacity(), 6);  // the whole array, whatever the base
        EXPECT_EQ(c->RawCells(), data.get());
    }

    // The array grows in place: every view follows it.
    data->SetLength(8);
    // Base 5 plus 2 is cell 7, which exists only since the array grew from 6 to 8 cells.
    inner->WriteInteger(2, 4);
    EXPECT_EQ(whole->ReadInteger(7), 4);
    EXPECT_EQ(view->CellCapacity(), 8);
}

TEST(DataContext, ACopyHoldsItsOwnCellsFromTheSourceBase) {
    Ref<TDataContext> source = contextOf({Variant(int64_t(1)), Variant(int64_t(2)), Variant(u"shared"), Variant(4.0)});
    Ref<IDataContext> view = source->ViewAt(1);
    // The copy starts at the view's base, so it gets the three cells from 1 to 3 and has base 0
    // itself.
    Ref<TDataContext> copy = TDataContext::CopyOf(*view);

    EXPECT_EQ(copy->BaseOffset(), 0);
    ASSERT_EQ(copy->CellCapacity(), 3);
    EXPECT_TRUE(copy->SameCellsAt(0, *view, 0, 3));
    // Cell 1 of the copy comes from cell 2 of the source. The string buffer is shared by both, so
    // copying cells does not duplicate the text.
    EXPECT_TRUE(copy->RawCells()->Cells()[1].stringPayload().identicalTo(source->RawCells()->Cells()[2].stringPayload()));

    // Address 0 of the copy was filled from cell 1 of the source, which must keep its 2.
    copy->WriteInteger(0, 20);
    EXPECT_EQ(source->ReadInteger(1), 2);
}

TEST(DataContext, WriteCellsFromCopiesRangesEvenWhenTheyOverlap) {
    struct Case {
        const char* name;
        int64_t addr, sourceAddr, count;
        std::vector<int64_t> expected;
    };
    // For the overlaps the direction of the copy matters. Moving cells 0 to 3 up to 2 in rising
    // order would read cells already overwritten and give 0 1 0 1 0 1 6 7; moving cells 2 to 5
    // down to 0 in falling order would give 4 5 4 5 4 5 6 7.
    const Case cases[] = {
        {"nothing", 3, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"apart", 5, 0, 3, {0, 1, 2, 3, 4, 0, 1, 2}},
        {"overlap upwards", 2, 0, 4, {0, 1, 0, 1, 2, 3, 6, 7}},
        {"overlap downwards", 0, 2, 4, {2, 3, 4, 5, 4, 5, 6, 7}},
        {"onto itself", 1, 1, 5, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<TDataContext> context = makeRef<TDataContext>(8);
        for (int64_t i = 0; i < 8; ++i) context->WriteInteger(i, i);
        context->WriteCellsFrom(c.addr, *context, c.sourceAddr, c.count);
        EXPECT_EQ(integersOf(*context), c.expected);

        // The same through CopyCellsInto, which writes into an array.
        Ref<TDataContext> again = makeRef<TDataContext>(8);
        for (int64_t i = 0; i < 8; ++i) again->WriteInteger(i, i);
        // The source address is relative to the view's base, but the target address is an index
        // into the array itself. The array is also the source here, so the overlaps are the same
        // as above.
        again->ViewAt(c.sourceAddr)->CopyCellsInto(*again->RawCells(), c.addr, c.count);
        EXPECT_EQ(integersOf(*again), c.expected);
    }
}

TEST(DataContext, WriteCellsTakesCellsFromTheSourceBase) {
    Ref<TDataContext> source = contextOf({Variant(int64_t(1)), Variant(u"two"), Variant(3.0), Variant(true)});
    Ref<TDataContext> target = makeRef<TDataContext>(5);
    Ref<IDataContext> targetView = target->ViewAt(1);
    // Both sides count from their own base: cells 1 to 3 of the source land in cells 1 to 3 of the
    // target. The cells around them must stay empty.
    targetView->WriteCells(*source->ViewAt(1), 3);
    EXPECT_TRUE(target->IsNilOrEmpty(0));
    EXPECT_TRUE(target->SameCellsAt(1, *source, 1, 3));
    EXPECT_TRUE(target->IsNilOrEmpty(4));

    Ref<TData> plain = makeRef<TData>(3);
    // The source base is 0 here, so its first two cells go to index 1 and 2 of the array.
    source->CopyCellsInto(*plain, 1, 2);
    EXPECT_TRUE((*plain)[0].isEmpty());
    EXPECT_EQ((*plain)[1].int64Payload(), 1);
    EXPECT_EQ((*plain)[2].stringPayload(), u"two");
}

TEST(DataContext, CellEqualityAndHash) {
    Ref<TTracedObject> a = makeRef<TTracedObject>(nullptr, "a");
    Ref<TTracedObject> b = makeRef<TTracedObject>(nullptr, "b");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        Variant left, right;
        bool same;
    };
    // Cells are the same only with equal tags, so the integer 1 differs from 1.0 and an empty
    // string from an empty cell. Floats compare as numbers without tolerance: 0.0 equals -0.0, NaN
    // differs even from itself, and 0.1 + 0.2 is not 0.3. References compare by identity.
    const Case cases[] = {
        {Variant(int64_t(1)), Variant(1.0), false},  // different tags
        {Variant(int64_t(1)), Variant(int64_t(1)), true},
        {Variant(int64_t(1)), Variant(int64_t(2)), false},
        {Variant(0.0), Variant(-0.0), true},
        {Variant(0.1 + 0.2), Variant(0.3), false},
        {Variant(nan), Variant(nan), false},
        {freshString(u"abc"), freshString(u"abc"), true},
        {freshString(u"abc"), freshString(u"abd"), false},
        {Variant(u""), Variant(u""), true},
        {Variant(u""), Variant(), false},
        {Variant(true), Variant(true), true},
        {Variant(true), Variant(false), false},
        {Variant(), Variant(), true},
        {Variant::Null(), Variant::Null(), true},
        {Variant(), Variant::Null(), false},
        {Variant(asInterface(a.get())), Variant(asInterface(a.get())), true},
        {Variant(asInterface(a.get())), Variant(asInterface(b.get())), false},
        {nilCell(), nilCell(), true},
        {nilCell(), Variant(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.left) + " vs " + describe(c.right));
        // The cells under test sit at address 1 on the left and 2 on the right, each after a 7.
        // The single cell and the pair can thus be compared at different addresses, and the pair's
        // result depends on the tested cell alone.
        Ref<TDataContext> left = contextOf({Variant(int64_t(7)), c.left});
        Ref<TDataContext> right = contextOf({Variant(u"x"), Variant(int64_t(7)), c.right});
        EXPECT_EQ(left->SameCellsAt(1, *right, 2, 1), c.same);
        EXPECT_EQ(left->SameCellsAt(0, *right, 1, 2), c.same);
        EXPECT_EQ(sameCell(c.left, c.right), c.same);
        // Equal cells must have equal hashes, which is a real demand for 0.0 and -0.0 with their
        // different bits. For cells that differ nothing is checked, since hashes may collide.
        if (c.same) {
            EXPECT_EQ(hashCell(c.left), hashCell(c.right));
            EXPECT_EQ(left->CellsHash(2), right->ViewAt(1)->CellsHash(2));
        }
        EXPECT_EQ(left->ViewAt(1)->CellsHash(1), hashCell(c.left));  // a cell's own hash
    }
}

TEST(DataContext, CellsHashOfNoCellsIsTheStartValue) {
    // An empty range gives the same value whether the context has no cells, has a cell that is not
    // counted in, or the cells come as a plain list.
    EXPECT_EQ(makeRef<TDataContext>(0)->CellsHash(0), 2166136261u);
    EXPECT_EQ(contextOf({Variant(int64_t(3))})->CellsHash(0), 2166136261u);
    EXPECT_EQ(hashCells({}), 2166136261u);
}

TEST(DataContext, SameCellsNeedsEqualLengthsAndBases) {
    Ref<TDataContext> a = contextOf({Variant(int64_t(1)), Variant(u"s"), Variant(int64_t(3))});
    Ref<TDataContext> b = contextOf({Variant(int64_t(1)), freshString(u"s"), Variant(int64_t(3))});
    Ref<TDataContext> longer = contextOf({Variant(int64_t(1)), Variant(u"s"), Variant(int64_t(3)), Variant()});
    Ref<TDataContext> shifted = contextOf({Variant(u"s"), Variant(int64_t(3)), Variant(int64_t(3))});
    Ref<TDataContext> differentHead = contextOf({Variant(int64_t(9)), Variant(u"s"), Variant(int64_t(3))});

    EXPECT_TRUE(a->SameCells(*b));
    // The extra cell is empty, yet it counts: lengths are compared as well as contents, and in
    // both directions.
    EXPECT_FALSE(a->SameCells(*longer));
    EXPECT_FALSE(longer->SameCells(*a));
    EXPECT_FALSE(a->SameCells(*differentHead));
    // The heads 1 and 9 differ but lie before the base 1, so they are not looked at.
    EXPECT_TRUE(a->ViewAt(1)->SameCells(*differentHead->ViewAt(1)));  // from the bases on
    // Both arrays have 3 cells and the values agree from each base on, "s" and then 3, but base 1
    // against base 0 is enough to make them unequal.
    EXPECT_FALSE(a->ViewAt(1)->SameCells(*shifted));  // equal cells, but from another base
}

TEST(DataContext, AddToIntegerWrapsAndAppendToStringKeepsOtherHolders) {
    Ref<TDataContext> context = contextOf({Variant(std::numeric_limits<int64_t>::max()), Variant(u"ab")});
    // The sum wraps round at the ends of the 64-bit range without an error, and the new value is
    // returned as well as stored.
    EXPECT_EQ(context->AddToInteger(0, 1), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(context->AddToInteger(0, -1), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(context->ReadInteger(0), std::numeric_limits<int64_t>::max());

    // Holds the old text while the cell is appended to, so the append must not change a buffer
    // that someone else still uses. Appending an empty string leaves the cell as it is.
    UnicodeString before = context->ReadString(1);
    context->AppendToString(1, u"cd");
    context->AppendToString(1, u"");
    EXPECT_EQ(context->ReadString(1), u"abcd");
    EXPECT_EQ(before, u"ab");
}

TEST(DataContext, DescribesItself) {
    Ref<TDataContext> plain = makeRef<TDataContext>(1);
    EXPECT_EQ(plain->ScriptTypeName(), u"TDataContext");
    EXPECT_EQ(plain->ToString(), u"TDataContext");
    // The address is compared after a cast to RefCounted, so it is the object itself that must
    // come back, not one of its interface parts.
    EXPECT_EQ(plain->GetSelf(), static_cast<RefCounted*>(plain.get()));
    // A cell holding a context prints what the context says.
    EXPECT_EQ(Variant(static_cast<IInterface*>(static_cast<IDataContext*>(plain.get()))).toText(), u"TDataContext");

    Ref<TData> data = makeRef<TData>(1);
    // A getter is a plain function plus the owner pointer that is passed to it. The lambda
    // captures nothing, so it can serve as such a function.
    TDataGetter getter{[](const void* owner) { return static_cast<const Ref<TData>*>(owner)->get(); }, &data};
    Ref<TRelativeDataContext> relative = makeRef<TRelativeDataContext>(getter, 0);
    EXPECT_EQ(relative->ScriptTypeName(), u"Relative DataContext");
    EXPECT_EQ(relative->ToString(), u"Relative DataContext");
    EXPECT_EQ(relative->GetSelf(), static_cast<RefCounted*>(relative.get()));
}

TEST(DataContext, RelativeContextFollowsItsOwnersCurrentArray) {
    struct Owner {
        Ref<TData> cells = makeRef<TData>(4);
        static TData* current(const void* self) { return static_cast<const Owner*>(self)->cells.get(); }
    } owner;
    // Holds the address of the owner and not the array, so the owner has to outlive the context;
    // it is declared first for that reason.
    Ref<TRelativeDataContext> relative = makeRef<TRelativeDataContext>(TDataGetter{&Owner::current, &owner}, 1);
    relative->WriteInteger(0, 11);
    // Base 1 plus 2 makes 3. The view has to be a relative one too, or it would stay with the old
    // array after the move below.
    Ref<IDataContext> further = relative->ViewAt(2);
    further->WriteString(0, u"x");

    // The owner moves to a bigger array, as a stack does when it reallocates.
    Ref<TData> moved = makeRef<TData>(10);
    for (int64_t i = 0; i < 4; ++i) (*moved)[i] = (*owner.cells)[i];
    owner.cells = moved;

    EXPECT_EQ(relative->ReadInteger(0), 11);
    EXPECT_EQ(relative->CellCapacity(), 10);
    EXPECT_EQ(relative->RawCells(), moved.get());
    relative->WriteInteger(8, 5);
    // Address 8 from base 1 is cell 9, which the old array of four cells did not have; the write
    // can only have reached the new one.
    EXPECT_EQ((*moved)[9].int64Payload(), 5);
    EXPECT_EQ(further->BaseOffset(), 3);
    EXPECT_EQ(further->ReadString(0), u"x");
    EXPECT_EQ(further->ToString(), u"Relative DataContext");
    further->ClearToNull(0);
    EXPECT_TRUE((*moved)[3].isNull());
}

TEST(DataContextPool, AReleasedContextIsHandedOutAgain) {
    Ref<TDataContextPool> pool = makeRef<TDataContextPool>();
    Ref<TData> first = makeRef<TData>(5);
    Ref<TData> second = makeRef<TData>(3);

    Ref<IDataContext> context = pool->Take(first.get(), 2);
    // Kept as a bare address for comparison only, so that it does not hold the context and keep it
    // out of the pool.
    IDataContext* const object = context.get();
    EXPECT_EQ(first->RefCount(), 2);
    context.reset();
    EXPECT_EQ(first->RefCount(), 1);  // a recycled context lets go of its array

    context = pool->Take(second.get(), 1);
    // The same object comes back with a new array and base, so nothing of its former use may
    // remain.
    EXPECT_EQ(context.get(), object);
    EXPECT_EQ(context->RawCells(), second.get());
    EXPECT_EQ(context->BaseOffset(), 1);

    // Views of a pooled context come from the same pool.
    Ref<IDataContext> view = context->ViewAt(1);
    EXPECT_EQ(view->BaseOffset(), 2);
    EXPECT_EQ(dynamic_cast<TDataContext*>(view.get())->Pool(), pool.get());
    IDataContext* const viewObject = view.get();
    view.reset();
    context.reset();
    // The offset is added to the base of the given context, so 1 + 1 gives 2. That context is a
    // temporary without a pool, and only the new one is taken from the free list.
    Ref<IDataContext> again1 = pool->TakeOffset(1, *makeRef<TDataContext>(first, 1));
    Ref<IDataContext> again2 = pool->Take(first.get(), 0);
    EXPECT_EQ(again1->BaseOffset(), 2);
    // Two contexts were released, and both must be handed out again, but the order in which the
    // pool does so is left open.
    EXPECT_TRUE((again1.get() == object && again2.get() == viewObject) ||
                (again1.get() == viewObject && again2.get() == object));

    // An unpooled context makes unpooled views.
    Ref<TDataContext> plain = makeRef<TDataContext>(2);
    EXPECT_EQ(dynamic_cast<TDataContext*>(plain->ViewAt(1).get())->Pool(), nullptr);
}

TEST(DataContextPool, ContextsOutliveThePool) {
    Ref<TData> data = makeRef<TData>(4);
    Ref<IDataContext> kept;
    Ref<IDataContext> afterCleanup;
    {
        Ref<TDataContextPool> pool = makeRef<TDataContextPool>();
        kept = pool->Take(data.get(), 1);
        pool->Take(data.get(), 0).reset();  // one on the free list
        // Taken before the cleanup and still held after it, like kept, so both are in use when the
        // pool lets go of its contexts.
        afterCleanup = pool->Take(data.get(), 2);
        pool->Cleanup();
        // The cleanup cuts the tie of contexts still in use. They go on working, and their views
        // no longer come from the pool either.
        EXPECT_EQ(dynamic_cast<TDataContext*>(afterCleanup.get())->Pool(), nullptr);
        EXPECT_EQ(dynamic_cast<TDataContext*>(afterCleanup->ViewAt(1).get())->Pool(), nullptr);
        // The pool itself stays usable after a cleanup and ties new contexts to itself. This one
        // is released before the pool, as it is declared after it.
        Ref<IDataContext> fresh = pool->Take(data.get(), 3);
        EXPECT_EQ(dynamic_cast<TDataContext*>(fresh.get())->Pool(), pool.get());
    }
    kept->WriteInteger(0, 42);
    EXPECT_EQ((*data)[1].int64Payload(), 42);
    EXPECT_EQ(dynamic_cast<TDataContext*>(kept.get())->Pool(), nullptr);
    kept.reset();
    afterCleanup.reset();
    // Only the local variable is left, so neither the pool nor a detached context has kept a
    // reference to the array.
    EXPECT_EQ(data->RefCount(), 1);
}

TEST(DataContextPool, ReleasingAnArrayMayTakeFromTheSamePool) {
    Ref<TDataContextPool> pool = makeRef<TDataContextPool>();
    Ref<TData> other = makeRef<TData>(2);
    std::vector<std::string> deaths;
    int64_t seen = 0;
    Ref<TData> owned = makeRef<TData>(1);
    {
        // The callback takes from the pool when the object dies. What it captures by reference is
        // declared before the array, so it is still there at that moment.
        Ref<TTracedObject> object = makeRef<TTracedObject>(&deaths, "o", [&] {
            Ref<IDataContext> inner = pool->Take(other.get(), 1);
            inner->WriteInteger(0, 6);
            seen = inner->ReadInteger(0);
        });
        (*owned)[0] = Variant(asInterface(object.get()));
    }
    Ref<IDataContext> context = pool->Take(owned.get(), 0);
    // Leaves the context as the only holder of the array, and the array as the only holder of the
    // object.
    owned.reset();
    // Releasing the context releases the array, whose object then calls Take while the pool is
    // still busy recycling. The pool's free list therefore has to be in order before the array is
    // let go.
    context.reset();  // the array dies inside the recycling and its object takes a context
    EXPECT_EQ(deaths, std::vector<std::string>{"o"});
    EXPECT_EQ(seen, 6);
    EXPECT_EQ((*other)[1].int64Payload(), 6);
}

#ifndef NDEBUG
TEST(DataContextDeathTest, MisuseIsAProgrammingError) {
    // Runs each death test in a newly started copy of the test program, which does not depend on
    // threads already running here.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"write past the end", [] { makeRef<TDataContext>(3)->WriteCellsFrom(2, *makeRef<TDataContext>(3), 0, 2); }},
        {"write below the array", [] { makeRef<TDataContext>(3)->WriteCellsFrom(-1, *makeRef<TDataContext>(3), 0, 1); }},
        {"add to a string", [] { contextOf({Variant(u"s")})->AddToInteger(0, 1); }},
        {"append to an integer", [] { contextOf({Variant(int64_t(1))})->AppendToString(0, u"x"); }},
        {"read outside", [] { makeRef<TDataContext>(2)->ReadInteger(2); }},
    };
    for (const auto& [name, misuse] : cases) {
        SCOPED_TRACE(name);
        // The empty pattern accepts whatever the dying process prints, so only the abort itself is
        // checked. The checks exist in builds without NDEBUG, hence the condition around this
        // test.
        EXPECT_DEATH(misuse(), "");
    }
}
#endif
