/*
 * Checks interface symbols through three linked areas: slot numbering, the binding of a class to
 * an interface, and type compatibility. A method's slot is its place in the implementation list,
 * so the binding tests depend on the numbering that the first test fixes. BindInterface builds a
 * binding on the class itself, while completing a class makes the bindings of its ancestors
 * available with its own overrides in place. The remaining tests cover assignment between
 * interfaces, nil, classes and variants, then the display texts and the error for an interface
 * that was declared forward and never finished.
 */
#include <gtest/gtest.h>

#include <climits>

#include "CompositeTestObjects.h"
#include "script/runtime/cwsDataContext.h"

using namespace cws;
using namespace cws::testing;

namespace {

constexpr TRoutineKind kFunction = TRoutineKind::rkFunction;

// The message list is local and dropped, so a caller sees just the effect of the check on the
// class, such as the bindings it takes over from its ancestor.
void complete(TClassSymbol& cls) {
    TcwsCompileMessageList messages;
    cls.VerifyComplete(messages);
}

// Wraps a brace list in a call, because the commas of a bare brace list would be split into
// separate arguments by the EXPECT_EQ macro.
std::vector<TMethodSymbol*> table(std::initializer_list<TMethodSymbol*> methods) { return methods; }

} // namespace

TEST(InterfaceSymbols, MethodsAreNumberedAfterTheAncestorsMethods) {
    auto base = interfaceOf(u"IBase");
    auto* a = addMethod(*base, u"A");
    auto* b = addMethod(*base, u"B");
    auto* c = addMethod(*base, u"C");
    auto derived = interfaceOf(u"IDerived", base.get());
    auto* d = addMethod(*derived, u"D");
    // A method without a name gets slot -1 and uses up no number: E, declared after it, still
    // receives 4, and the count is 3 inherited plus D and E, which makes 5.
    auto* unnamed = addMethod(*derived, u"");
    auto* e = addMethod(*derived, u"E");

    EXPECT_EQ(base->MethodCount, 3);
    EXPECT_EQ(derived->MethodCount, 5);
    struct Case {
        TMethodSymbol* method;
        int32_t slot;
    };
    const Case cases[] = {{a, 0}, {b, 1}, {c, 2}, {d, 3}, {e, 4}, {unnamed, -1}};
    for (const Case& cs : cases) EXPECT_EQ(cs.method->VirtualSlot, cs.slot) << text(cs.method->Name);
    EXPECT_EQ(d->Owner, derived.get());
    EXPECT_EQ(text(d->FullName()), "IDerived.D");
}

TEST(InterfaceSymbols, AClassBindsEachInterfaceMethodToAMatchingMethod) {
    BaseTypes t;
    auto base = interfaceOf(u"IBase");
    auto* count = addMethod(*base, u"Count", {.kind = kFunction, .result = t.integer.get()});
    auto derived = interfaceOf(u"IDerived", base.get());
    auto* put = addMethod(*derived, u"Put", {.params = {{u"v", t.integer.get()}}});
    auto* clear = addMethod(*derived, u"Clear");

    auto ancestor = classOf(u"TAncestor");
    // The different case of the name and its place in the ancestor must both be overcome for Count
    // to be bound to this method.
    auto* inheritedCount = addMethod(*ancestor, u"COUNT", {.kind = kFunction, .result = t.integer.get()});
    addMethod(*ancestor, u"Clear", {.visibility = kPrivate});
    auto impl = classOf(u"TImpl", ancestor.get());
    addMethod(*impl, u"Put", {.params = {{u"v", t.string.get()}}});  // another signature
    auto* put2 = addMethod(*impl, u"Put", {.params = {{u"v", t.integer.get()}}});
    auto* ownClear = addMethod(*impl, u"Clear", {.visibility = kProtected});

    // Starts at a method other than the expected one, so the check after the failing call proves
    // that BindInterface wrote to it.
    TMethodSymbol* missing = count;
    // With public as the lowest visibility allowed, Count and Put find their methods but Clear
    // does not. Binding is all or nothing: put2 had matched, yet it must not be marked as
    // interfaced and no binding may remain.
    EXPECT_FALSE(impl->BindInterface(*derived, kPublic, missing));
    EXPECT_EQ(missing, clear);  // the own Clear is protected, the ancestor's private
    EXPECT_EQ(impl->InterfaceBinding(*derived), nullptr);
    EXPECT_FALSE(put2->HasAttribute(TMethodAttribute::maInterfaced));

    // Lowering the limit to protected admits the class's own Clear. The private Clear of the
    // ancestor stays out of reach either way.
    EXPECT_TRUE(impl->BindInterface(*derived, kProtected, missing));
    EXPECT_EQ(missing, nullptr);
    const TResolvedInterface* binding = impl->InterfaceBinding(*derived);
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->BoundInterface, derived.get());
    // The list follows the slots: Count from the base interface at 0, Put at 1, Clear at 2. Put is
    // bound to the second overload, since the first takes a string.
    EXPECT_EQ(binding->Implementations, table({inheritedCount, put2, ownClear}));
    for (TMethodSymbol* m : binding->Implementations) EXPECT_TRUE(m->HasAttribute(TMethodAttribute::maInterfaced));
    EXPECT_TRUE(impl->HasInterface(*derived));
    // Binding a derived interface does not register its base, although the methods of the base are
    // implemented through it.
    EXPECT_FALSE(impl->HasInterface(*base));
    EXPECT_FALSE(ancestor->HasInterface(*derived));
    EXPECT_EQ(put->VirtualSlot, 1);
}

TEST(InterfaceSymbols, DescendantsUseTheirOverridesForInheritedInterfaces) {
    auto runnable = interfaceOf(u"IRunnable");
    addMethod(*runnable, u"Stop");
    addMethod(*runnable, u"Run");
    auto base = classOf(u"TBase");
    auto* stop = addMethod(*base, u"Stop");
    auto* run = addVirtual(*base, u"Run");
    TMethodSymbol* missing = nullptr;
    ASSERT_TRUE(base->BindInterface(*runnable, kPublic, missing));
    auto derived = classOf(u"TDerived", base.get());
    auto* runOverride = addOverride(*derived, u"Run", *run);
    auto leaf = classOf(u"TLeaf", derived.get());
    auto other = classOf(u"TOther");
    // The middle class is not completed directly here, yet it is expected to answer with its
    // override below.
    for (TClassSymbol* cls : {leaf.get(), other.get()}) complete(*cls);

    struct Case {
        TClassSymbol* cls;
        std::vector<TMethodSymbol*> implementations;
    };
    // Stop is static, so its entry stays the same in each class. Run is virtual, so from the
    // overriding class downward its entry changes to the override.
    const Case cases[] = {
        {base.get(), {stop, run}},
        {derived.get(), {stop, runOverride}},
        {leaf.get(), {stop, runOverride}},
    };
    for (const Case& c : cases) {
        const TResolvedInterface* binding = c.cls->InterfaceBinding(*runnable);
        ASSERT_NE(binding, nullptr) << text(c.cls->Name);
        EXPECT_EQ(binding->Implementations, c.implementations) << text(c.cls->Name);
    }
    // The descendant needs a binding object of its own. Replacing Run in the shared one would send
    // calls on base instances to the override.
    EXPECT_NE(derived->InterfaceBinding(*runnable), base->InterfaceBinding(*runnable));
    EXPECT_FALSE(other->HasInterface(*runnable));
}

TEST(InterfaceSymbols, AnOwnBindingOutranksTheCarriedOverOne) {
    auto runnable = interfaceOf(u"IRunnable");
    addMethod(*runnable, u"Run");
    auto base = classOf(u"TBase");
    auto* run = addVirtual(*base, u"Run");
    TMethodSymbol* missing = nullptr;
    ASSERT_TRUE(base->BindInterface(*runnable, kPublic, missing));
    auto derived = classOf(u"TDerived", base.get());
    auto* ownRun = addMethod(*derived, u"Run");  // the first own match, taken by the class's own binding
    addOverride(*derived, u"Run", *run);
    ASSERT_TRUE(derived->BindInterface(*runnable, kPublic, missing));
    complete(*derived);
    // Completing the class must see that the interface is already bound and add no second entry
    // for it.
    EXPECT_EQ(derived->ResolvedInterfaces->Count(), 1u);
    EXPECT_EQ(derived->InterfaceBinding(*runnable)->Implementations, table({ownRun}));
}

TEST(InterfaceSymbols, CompatibilityFollowsInheritance) {
    BaseTypes t;
    auto base = interfaceOf(u"IBase");
    auto derived = interfaceOf(u"IDerived", base.get());
    auto other = interfaceOf(u"IOther");
    auto cls = classOf(u"TImpl");
    auto alias = makeRef<TAliasSymbol>(u"IAlias", derived.get());

    struct Case {
        const TTypeSymbol* type;
        const TTypeSymbol* other;
        bool matches;
        bool accepts;
    };
    // The two relations run in opposite directions. A base accepts a value of a derived interface
    // but does not match it, while the derived one matches its base and does not accept its
    // values. Aliases are resolved first, nil fits without being a match, and a null type gives
    // false for both.
    const Case cases[] = {
        {base.get(), base.get(), true, true},
        {base.get(), derived.get(), false, true},
        {derived.get(), base.get(), true, false},
        {base.get(), alias.get(), false, true},
        {base.get(), other.get(), false, false},
        {base.get(), t.nil.get(), false, true},
        {base.get(), cls.get(), false, false},
        {cls.get(), base.get(), false, false},
        {base.get(), nullptr, false, false},
        {t.variant.get(), derived.get(), false, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(c.type->MatchesType(c.other), c.matches) << "case " << i;
        EXPECT_EQ(c.type->AcceptsValueOf(c.other), c.accepts) << "case " << i;
    }
    // The rank counts inheritance steps, so a direct base is 1 away. INT_MAX stands for no
    // conversion, as in the direction from base to derived.
    EXPECT_EQ(derived->ConversionRank(base.get()), 1);
    EXPECT_EQ(base->ConversionRank(derived.get()), INT_MAX);
    EXPECT_TRUE(base->HasReferenceSemantics());
    EXPECT_EQ(base->CellCount, 1);

    auto data = makeRef<TDataContext>(1);
    // Fills the cell with a value first, so that the nil found afterwards must come from
    // WriteDefaults and not from a fresh context.
    data->WriteInteger(0, 5);
    base->WriteDefaults(*data, 0);
    EXPECT_TRUE(data->IsNilOrEmpty(0));
}

TEST(InterfaceSymbols, TextsAndForwardState) {
    auto base = interfaceOf(u"IBase");
    auto derived = interfaceOf(u"IDerived", base.get());
    EXPECT_EQ(text(base->ShortText()), "IBase");
    EXPECT_EQ(text(base->LongText()), "IBase = interface");
    EXPECT_EQ(text(derived->LongText()), "IDerived = interface(IBase)");
    EXPECT_EQ(text(base->MetaType->Name), "meta of IBase");

    auto source = mainSource();
    auto forward = interfaceOf(u"IForward");
    forward->SetForwardPosition(TScriptPos(source.get(), 2, 6));
    TcwsCompileMessageList messages;
    // The two interfaces without a forward position must add nothing, since the whole text of the
    // list is compared.
    for (TInterfaceSymbol* intf : {base.get(), derived.get(), forward.get()}) intf->VerifyComplete(messages);
    EXPECT_EQ(text(messages.InfoText()),
              "Syntax Error: Interface \"IForward\" isn't defined completely [line: 2, column: 6]\r\n");
}
