/*
 * Checks helper symbols from two sides: which types they apply to, and that they don't themselves
 * act as types for values. Both tests build a small graph of base types, aliases, classes and
 * records, then compare the symbols' answers with table rows. The first also registers helpers in
 * a symbol table to see that enumeration follows the same matching.
 */
#include <gtest/gtest.h>

#include "CompositeTestObjects.h"

using namespace cws;
using namespace cws::testing;

TEST(HelperSymbols, AHelperAppliesToItsTypeAndToWhatMatchesIt) {
    BaseTypes t;
    auto myInt = makeRef<TAliasSymbol>(u"TMyInt", t.integer.get());
    auto base = classOf(u"TBase");
    auto derived = classOf(u"TDerived", base.get());
    auto other = classOf(u"TOther");
    auto rec = makeRef<TRecordSymbol>(u"TRec");
    auto intHelper = makeRef<THelperSymbol>(u"TIntHelper", t.integer.get());
    auto aliasHelper = makeRef<THelperSymbol>(u"TMyIntHelper", myInt.get());
    // The trailing true makes the helper strict: this one takes TMyInt but not the Integer behind
    // it, while the non-strict one above takes both.
    auto strictAliasHelper = makeRef<THelperSymbol>(u"TStrictMyIntHelper", myInt.get(), true);
    auto baseHelper = makeRef<THelperSymbol>(u"TBaseHelper", base.get());
    auto strictBaseHelper = makeRef<THelperSymbol>(u"TStrictBaseHelper", base.get(), true);
    auto recHelper = makeRef<THelperSymbol>(u"TRecHelper", rec.get());

    struct Case {
        THelperSymbol* helper;
        const TTypeSymbol* type;
        bool applies;
    };
    // Non-strict matching sees through an alias in both directions, reaches derived classes and
    // covers metatypes. For example, TBaseHelper accepts TDerived and the metaclass of TDerived,
    // but not the unrelated TOther. A null type gives false.
    const Case cases[] = {
        {intHelper.get(), t.integer.get(), true},
        {intHelper.get(), myInt.get(), true},
        {intHelper.get(), t.floating.get(), false},
        {intHelper.get(), nullptr, false},
        {aliasHelper.get(), myInt.get(), true},
        {aliasHelper.get(), t.integer.get(), true},
        {strictAliasHelper.get(), myInt.get(), true},
        {strictAliasHelper.get(), t.integer.get(), false},
        {baseHelper.get(), base.get(), true},
        {baseHelper.get(), derived.get(), true},
        {baseHelper.get(), other.get(), false},
        {baseHelper.get(), base->ClassOf(), true},
        {baseHelper.get(), derived->ClassOf(), true},
        {strictBaseHelper.get(), base.get(), true},
        {strictBaseHelper.get(), derived.get(), false},
        {recHelper.get(), rec.get(), true},
        {recHelper.get(), rec->MetaType.get(), true},
        {recHelper.get(), base.get(), false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(c.helper->AppliesTo(c.type), c.applies) << text(c.helper->Name) << ", case " << i;
    }

    auto table = makeRef<TSymbolTable>();
    for (THelperSymbol* helper : {intHelper.get(), baseHelper.get(), strictBaseHelper.get()}) table->Adopt(helper);
    std::vector<std::string> found;
    // Of the three registered helpers, TIntHelper is for another type and the strict one refuses a
    // descendant, so TBaseHelper alone may reach the callback.
    table->EachHelper(derived.get(), [&](TSymbol* helper) {
        found.push_back(text(helper->Name));
        return false;
    });
    EXPECT_EQ(found, std::vector<std::string>{"TBaseHelper"});
}

TEST(HelperSymbols, AHelperIsNoTypeOfValues) {
    BaseTypes t;
    auto rec = makeRef<TRecordSymbol>(u"TRec");
    auto cls = classOf(u"TFoo");
    auto alias = makeRef<TAliasSymbol>(u"TFooAlias", cls.get());
    auto intHelper = makeRef<THelperSymbol>(u"TIntHelper", t.integer.get());
    auto recHelper = makeRef<THelperSymbol>(u"TRecHelper", rec.get());
    // Helping the alias instead of TFoo makes the declared and the resolved helped type differ,
    // which the last checks rely on.
    auto classHelper = makeRef<THelperSymbol>(u"TFooHelper", alias.get());

    EXPECT_FALSE(intHelper->DenotesType());
    EXPECT_TRUE(intHelper->AcceptsValueOf(intHelper.get()));
    EXPECT_FALSE(intHelper->AcceptsValueOf(recHelper.get()));
    EXPECT_FALSE(intHelper->AcceptsValueOf(t.integer.get()));
    EXPECT_FALSE(intHelper->IsStructured());
    EXPECT_FALSE(intHelper->AllowsFields());

    struct Case {
        THelperSymbol* helper;
        const TTypeSymbol* resolved;
        const TTypeSymbol* meta;
    };
    // The metatype comes from the resolved type. Integer has none here, so its helper expects
    // null.
    const Case cases[] = {
        {intHelper.get(), t.integer.get(), nullptr},
        {recHelper.get(), rec.get(), rec->MetaType.get()},
        {classHelper.get(), cls.get(), cls->ClassOf()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.helper->ResolvedHelpedType, c.resolved) << text(c.helper->Name);
        EXPECT_EQ(c.helper->MetaTypeOf(), c.meta) << text(c.helper->Name);
    }
    EXPECT_EQ(classHelper->HelpedType, alias.get());
}
