/*
 * Implements methods as routines bound to an owning type. The constructor has the owner create
 * Self through MakeSelf, which calls back into InstallSelf, and then links the owner's members in
 * as a parent scope of the parameters. Later calls adjust that state: MarkStatic removes Self
 * again, while MarkOverride and MarkOverlap tie the method to one of an ancestor. InheritsClauses
 * follows those ties.
 */
#include "script/symbols/cwsMethodSymbols.h"

#include <cassert>

namespace cws {

TMethodSymbol::TMethodSymbol(UnicodeString name, TRoutineKind kind, TTypeSymbol* owner, TcwsVisibility visibility,
                             bool isClassMethod, int16_t frameLevel)
    : TFuncSymbol(std::move(name), kind, frameLevel), Owner(owner), Visibility(visibility) {
    // Must come before MakeSelf, because owners check IsClassMethod() to decide on Self.
    if (isClassMethod) Attributes.Include(TMethodAttribute::maClassMethod);
    auto* methodOwner = dynamic_cast<IMethodOwner*>(owner);
    // With no owner, or one that isn't an IMethodOwner, the method has no Self and no member
    // scope.
    if (!methodOwner) return;
    methodOwner->MakeSelf(*this);
    if (TMembersSymbolTable* members = methodOwner->Members()) ParamList->AttachParent(members);
    if (methodOwner->DescribesHostType()) SetExternal();
}

UnicodeString TMethodSymbol::ShortText() const {
    return IsClassMethod() ? u"class " + TFuncSymbol::ShortText() : TFuncSymbol::ShortText();
}

UnicodeString TMethodSymbol::LongText() const {
    return IsClassMethod() ? u"class " + TFuncSymbol::LongText() : TFuncSymbol::LongText();
}

UnicodeString TMethodSymbol::FullName() const {
    return Owner ? Owner->FullName() + u"." + Name : Name;
}

bool TMethodSymbol::SameSignatureAs(const TFuncSymbol& other) const {
    const auto* method = dynamic_cast<const TMethodSymbol*>(&other);
    return method && method->IsClassMethod() == IsClassMethod() && TFuncSymbol::SameSignatureAs(other);
}

void TMethodSymbol::SetAttribute(TMethodAttribute attribute, bool on) noexcept {
    if (on) Attributes.Include(attribute);
    else Attributes.Exclude(attribute);
}

void TMethodSymbol::InstallSelf(Ref<TDataSymbol> self) {
    assert(self && !SelfSymbol && "a method has one Self");
    // SelfSymbol is a plain pointer; the reference that keeps Self alive is the one held by the
    // table chosen below. Since this runs during construction, a Self passed as a parameter comes
    // before the declared ones.
    SelfSymbol = self.get();
    if (auto* param = dynamic_cast<TParamSymbol*>(self.get())) AppendParam(Ref<TParamSymbol>(param));
    else InternalScope->Adopt(self.get());
}

void TMethodSymbol::MarkStatic() {
    SetAttribute(TMethodAttribute::maStatic);
    if (!SelfSymbol) return;
    // Unlisting hands the table's reference over; it goes with these Refs.
    Ref<TSymbol> fromScope = InternalScope->Unlist(SelfSymbol);
    Ref<TSymbol> fromParams = ParamList->Unlist(SelfSymbol);
    SelfSymbol = nullptr;
}

void TMethodSymbol::MarkOverride(TMethodSymbol& parent) {
    ParentMethod = &parent;
    // Sharing the parent's slot is what makes the override replace it: a parent in slot 3 gives
    // slot 3 here too.
    VirtualSlot = parent.VirtualSlot;
    SetAttribute(TMethodAttribute::maVirtual);
    SetAttribute(TMethodAttribute::maOverride);
    SetAttribute(TMethodAttribute::maOverlap, false);
}

// Unlike an override, the method keeps its own VirtualSlot.
void TMethodSymbol::MarkOverlap(TMethodSymbol& parent) {
    ParentMethod = &parent;
    SetAttribute(TMethodAttribute::maOverride, false);
    SetAttribute(TMethodAttribute::maOverlap);
}

bool TMethodSymbol::InheritsClauses() const {
    for (const TMethodSymbol* method = this; method;) {
        if (method->HasConditions()) return true;
        // Only an override leads on to its parent. If C overrides B and B overrides A, a condition
        // on A counts for C; if B merely overlaps A, the walk ends at B.
        method = method->HasAttribute(TMethodAttribute::maOverride) ? method->ParentMethod : nullptr;
    }
    return false;
}

// Self passed as the leading parameter (helpers, records) is implicit, not declared.
size_t TMethodSymbol::FirstDeclaredParam() const {
    return SelfSymbol && ParamCount() > 0 && Param(0) == SelfSymbol ? 1 : 0;
}

} // namespace cws
