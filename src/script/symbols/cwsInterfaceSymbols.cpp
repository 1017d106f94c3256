/*
 * Implements interface types: their place in an ancestry, the numbering of their methods and the
 * rules for matching and assigning them. SetParent takes over the ancestor's method count and
 * AdoptMethod hands out slots from there, so the parent has to be set, with its own methods
 * complete, before the first method is adopted. The two type checks, MatchesType and
 * AcceptsValueOf, walk the same ancestry in opposite directions.
 */
#include "script/symbols/cwsInterfaceSymbols.h"

#include <cassert>

#include "script/base/cwsErrors.h"
#include "script/runtime/cwsDataContext.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/util/cwsVariant.h"

namespace cws {

TInterfaceSymbol::TInterfaceSymbol(UnicodeString name, TUnitMainSymbol* declaringUnit)
    : TStructuredTypeSymbol(std::move(name), declaringUnit, false) {
    CellCount = 1;
}

// The static cast holds only while ancestor_ is null or an interface, the condition SetParent
// asserts.
TInterfaceSymbol* TInterfaceSymbol::Parent() const noexcept { return static_cast<TInterfaceSymbol*>(ancestor_); }

bool TInterfaceSymbol::DescendsFromOrIs(const TInterfaceSymbol* intf) const noexcept {
    return intf && (intf == this || DescendsFrom(intf));
}

UnicodeString TInterfaceSymbol::LongText() const {
    UnicodeString text = Name + u" = interface";
    if (const TInterfaceSymbol* parent = Parent()) text += u"(" + parent->Name + u")";
    return text;
}

void TInterfaceSymbol::VerifyComplete(TcwsCompileMessageList& messages) {
    // A ForwardPosition that is still set marks the interface as incomplete, and it is also where
    // the message points.
    if (ForwardPosition)
        messages.ReportErrorFmt(*ForwardPosition, u"Interface \"%s\" isn't defined completely", {Variant(Name)});
}

// As with classes, a derived interface matches its ancestors, not the reverse: a helper or an
// operator declared for IBase applies to IDerived values.
bool TInterfaceSymbol::MatchesType(const TTypeSymbol* other) const {
    return DescendsFromOrIs(dynamic_cast<const TInterfaceSymbol*>(ResolvedOf(other)));
}

// Assignment goes from derived to base: an IBase variable takes an IDerived value or nil, but
// IDerived doesn't take an IBase value.
bool TInterfaceSymbol::AcceptsValueOf(const TTypeSymbol* other) const {
    const TTypeSymbol* value = ResolvedOf(other);
    if (dynamic_cast<const TNilSymbol*>(value)) return true;
    const auto* valueInterface = dynamic_cast<const TInterfaceSymbol*>(value);
    return valueInterface && valueInterface->DescendsFromOrIs(this);
}

void TInterfaceSymbol::WriteDefaults(IDataContext& data, int64_t offset) const { data.ClearToNil(offset); }

void TInterfaceSymbol::MakeSelf(TMethodSymbol& method) {
    assert(!method.IsClassMethod() && "interfaces have no class methods");
    method.InstallSelf(makeRef<TSelfSymbol>(u"Self", this));
}

void TInterfaceSymbol::AdoptMethod(Ref<TMethodSymbol> method) {
    TStructuredTypeSymbol::AdoptMethod(method);
    // Slots count from 0 across the ancestry: below an ancestor with three named methods, the
    // first one here gets slot 3. An unnamed method uses up no number.
    if (!method->Name.isEmpty()) method->VirtualSlot = MethodCount++;
}

void TInterfaceSymbol::SetParent(TStructuredTypeSymbol& ancestor) {
    auto* parent = dynamic_cast<TInterfaceSymbol*>(&ancestor);
    assert(parent && "an interface descends from an interface");
    TStructuredTypeSymbol::SetParent(ancestor);
    // Overwrites the count, so methods adopted before this call would share slot numbers with
    // later ones.
    if (parent) MethodCount = parent->MethodCount;
}

} // namespace cws
