/*
 * Checks how a record lays out its fields in cells, fills them with defaults, derives its flags
 * from them and compares with other types. Fields are placed one after another when they are
 * added, and a nested record takes as many cells as it has itself, which is what the default
 * values and the lookup by cell rely on. Constant initial values are copied into the cells,
 * whereas an initial expression marks the record as having an initializer. Compatibility goes by
 * identity after aliases are resolved, not by structure.
 */
#include <gtest/gtest.h>

#include <climits>

#include "CompositeTestObjects.h"
#include "script/runtime/cwsDataContext.h"
#include "script/runtime/cwsDataExprs.h"

using namespace cws;
using namespace cws::testing;

namespace {

// The cells as text, Unassigned as "-".
std::vector<std::string> cellTexts(const IDataContext& data, int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        Variant cell = data.ReadVariant(i);
        // Tests the tag before converting, so an untouched cell can be told from a written empty
        // string, which shows as empty text.
        texts.push_back(cell.tag() == varEmpty ? "-" : text(cell.toText()));
    }
    return texts;
}

using Strings = std::vector<std::string>;

} // namespace

TEST(RecordSymbols, FieldsLieInConsecutiveCells) {
    BaseTypes t;
    auto pair = makeRef<TRecordSymbol>(u"TPair");
    auto* a = addField(*pair, u"A", t.integer.get());
    auto* b = addField(*pair, u"B", t.integer.get());
    EXPECT_EQ(pair->CellCount, 2);
    EXPECT_EQ(a->CellOffset, 0);
    EXPECT_EQ(b->CellOffset, 1);
    EXPECT_EQ(a->Owner, pair.get());

    auto outer = makeRef<TRecordSymbol>(u"TOuter");
    addField(*outer, u"S", t.string.get());
    // The nested record covers cells 1 and 2, so the next field starts at 3 and the outer record
    // has 1 + 2 + 1 = 4 cells.
    auto* inner = addField(*outer, u"P", pair.get());
    auto* f = addField(*outer, u"F", t.floating.get());
    EXPECT_EQ(inner->CellOffset, 1);
    EXPECT_EQ(f->CellOffset, 3);
    EXPECT_EQ(outer->CellCount, 4);
    EXPECT_TRUE(outer->IsMultiCell());
    EXPECT_EQ(outer->FieldAtCell(3), f);
    // Cell 2 lies inside the nested record. FieldAtCell answers just for the cell where a field of
    // this record begins and does not look into nested ones.
    EXPECT_EQ(outer->FieldAtCell(2), nullptr);
}

TEST(RecordSymbols, DefaultsAreTheFieldsDefaultsOrInitialValues) {
    BaseTypes t;
    auto pair = makeRef<TRecordSymbol>(u"TPair");
    addField(*pair, u"A", t.integer.get());
    addField(*pair, u"B", t.integer.get());
    // One cell more than the record needs: writing at offset 1 must leave cell 0 unassigned.
    auto data = makeRef<TDataContext>(3);
    pair->WriteDefaults(*data, 1);
    EXPECT_EQ(cellTexts(*data, 3), (Strings{"-", "0", "0"}));
    // The kinds are checked besides the texts, because a string "0" would look the same as an
    // integer zero.
    EXPECT_EQ(data->CellKind(1), varInt64);
    EXPECT_EQ(data->CellKind(2), varInt64);

    auto withInitial = makeRef<TRecordSymbol>(u"TWithInitial");
    addField(*withInitial, u"A", t.integer.get());
    auto b = makeRef<TFieldSymbol>(u"B", t.integer.get());
    b->InitialValue = oneCell(Variant(int64_t(7)));
    withInitial->AdoptField(b);
    auto nested = makeRef<TFieldSymbol>(u"P", pair.get());
    // The initial value of a record field needs one cell for each cell of its type, here two.
    auto initialPair = makeRef<TDataContext>(2);
    initialPair->WriteInteger(0, 3);
    initialPair->WriteInteger(1, 4);
    nested->InitialValue = initialPair;
    withInitial->AdoptField(nested);
    addField(*withInitial, u"Q", pair.get());
    addField(*withInitial, u"S", t.string.get());
    addField(*withInitial, u"Ok", t.boolean.get());

    // Cell layout: A at 0, B at 1, P at 2 and 3, Q at 4 and 5, S at 6, Ok at 7. P takes its own
    // initial value 3 and 4, while Q, of the same type, falls back to the defaults of the record.
    auto cells = makeRef<TDataContext>(8);
    withInitial->WriteDefaults(*cells, 0);
    EXPECT_EQ(cellTexts(*cells, 8), (Strings{"0", "7", "3", "4", "0", "0", "", "False"}));
    EXPECT_FALSE(withInitial->HasRecordFlag(rsfHasInitializer));  // constant defaults are no initializers
}

TEST(RecordSymbols, FlagsFollowTheFields) {
    BaseTypes t;
    auto ints = makeRef<TDynamicArraySymbol>(u"", t.integer.get(), t.integer.get());
    auto holder = makeRef<TRecordSymbol>(u"THolder");
    addField(*holder, u"Items", ints.get());
    auto outer = makeRef<TRecordSymbol>(u"TOuter");
    // The outer record has no array itself. It needs a fresh instance because the nested one does,
    // so the flag must travel through record fields.
    addField(*outer, u"H", holder.get());
    auto plain = makeRef<TRecordSymbol>(u"TPlain");
    addField(*plain, u"A", t.integer.get());
    auto anonymous = makeRef<TRecordSymbol>(u"");
    auto computed = makeRef<TFieldSymbol>(u"N", t.integer.get());
    TConstIntExpr initializer(NullPos, t.integer.get(), 5);
    // An expression, in contrast to a constant InitialValue, sets rsfHasInitializer. It does not
    // make the record need a fresh instance.
    computed->InitialExpr = &initializer;
    anonymous->AdoptField(computed);

    struct Case {
        TRecordSymbol* record;
        bool needsFreshInstance;
        bool hasInitializer;
    };
    const Case cases[] = {
        {holder.get(), true, false},
        {outer.get(), true, false},
        {plain.get(), false, false},
        {anonymous.get(), false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.record->NeedsFreshInstance(), c.needsFreshInstance) << text(c.record->ShortText());
        EXPECT_EQ(c.record->HasRecordFlag(rsfHasInitializer), c.hasInitializer) << text(c.record->ShortText());
    }

    // The external flag alone makes the record describe a host type. Completeness is a separate
    // flag and stays off until it is set.
    plain->SetRecordFlag(rsfExternal);
    EXPECT_TRUE(plain->DescribesHostType());
    EXPECT_TRUE(plain->DescendsFromHostType());
    EXPECT_FALSE(plain->IsComplete());
    plain->SetRecordFlag(rsfComplete);
    EXPECT_TRUE(plain->IsComplete());
    EXPECT_FALSE(plain->IsImmutable());
}

TEST(RecordSymbols, ARecordAcceptsOnlyItself) {
    BaseTypes t;
    auto point = makeRef<TRecordSymbol>(u"TPoint");
    addField(*point, u"X", t.integer.get());
    // Same field name and type as the first record, so a comparison by structure would wrongly
    // take the two as equal.
    auto twin = makeRef<TRecordSymbol>(u"TTwin");
    addField(*twin, u"X", t.integer.get());
    auto alias = makeRef<TAliasSymbol>(u"TPointAlias", point.get());

    struct Case {
        const TTypeSymbol* other;
        bool accepts;
        int32_t rank;
    };
    // An alias costs nothing and ranks 0 like the record itself. The rejected types, nil and null
    // included, must give INT_MAX together with false, so that both queries agree.
    const Case cases[] = {
        {point.get(), true, 0},       {alias.get(), true, 0},           {twin.get(), false, INT_MAX},
        {t.nil.get(), false, INT_MAX}, {t.integer.get(), false, INT_MAX}, {nullptr, false, INT_MAX},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(point->AcceptsValueOf(cases[i].other), cases[i].accepts) << "case " << i;
        EXPECT_EQ(point->ConversionRank(cases[i].other), cases[i].rank) << "case " << i;
    }
    EXPECT_TRUE(point->MatchesType(alias.get()));
    EXPECT_FALSE(point->MatchesType(twin.get()));
    // A variant takes an interface but no record.
    EXPECT_FALSE(t.variant->AcceptsValueOf(point.get()));
    EXPECT_EQ(text(point->MetaType->Name), "meta of TPoint");
}

TEST(RecordSymbols, Texts) {
    BaseTypes t;
    auto ints = makeRef<TDynamicArraySymbol>(u"", t.integer.get(), t.integer.get());
    auto point = makeRef<TRecordSymbol>(u"TPoint");
    addField(*point, u"X", t.integer.get());
    addField(*point, u"Tags", ints.get());
    // The method must not show up in the long text, which lists fields.
    addMethod(*point, u"Move");
    auto anonymous = makeRef<TRecordSymbol>(u"");
    addField(*anonymous, u"Name", t.string.get());
    auto empty = makeRef<TRecordSymbol>(u"TEmpty");

    struct Case {
        TRecordSymbol* record;
        const char* shortText;
        const char* longText;
    };
    // Lines end with a carriage return and line feed. An unnamed record leaves out the name and
    // equals sign, and a record without fields still prints its closing end.
    const Case cases[] = {
        {point.get(), "TPoint", "TPoint = record\r\n   X : Integer;\r\n   Tags : array of Integer;\r\nend;"},
        {anonymous.get(), "anonymous record", "anonymous record\r\n   Name : String;\r\nend;"},
        {empty.get(), "TEmpty", "TEmpty = record\r\nend;"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(c.record->ShortText()), c.shortText);
        EXPECT_EQ(text(c.record->LongText()), c.longText);
    }
}
