/*
 * Gives a helper's methods their Self and decides which types the helper serves. The constructor
 * resolves the helped type and its meta type once, and the rest branches on those: MakeMethod
 * marks some class methods static, MakeSelf picks the type and passing mode of Self, and AppliesTo
 * compares candidate types with them.
 */
#include "script/symbols/cwsHelperSymbols.h"

namespace cws {

namespace {

TTypeSymbol* metaTypeOf(const TTypeSymbol* type) {
    const auto* structured = dynamic_cast<const TStructuredTypeSymbol*>(type);
    return structured ? structured->MetaType.get() : nullptr;
}

// Inside a helper method, the members of the type Self stands for are in scope.
void attachMembersOf(TMethodSymbol& method, const TTypeSymbol* selfType) {
    const TTypeSymbol* type = ResolvedOf(selfType);
    // In a class method Self has the meta type, so this steps on to the type behind it, whose
    // member table is the one to attach.
    if (const auto* meta = dynamic_cast<const TStructuredTypeMetaSymbol*>(type)) type = ResolvedOf(meta->TypeRef);
    if (const auto* composite = dynamic_cast<const TCompositeTypeSymbol*>(type))
        method.ParamList->AttachParent(composite->MemberTable.get());
}

} // namespace

// HelpedMetaType is computed from ResolvedHelpedType, so the class must keep declaring these
// members in this order.
THelperSymbol::THelperSymbol(UnicodeString name, TTypeSymbol* helpedType, bool strictOnly,
                             TUnitMainSymbol* declaringUnit)
    : TCompositeTypeSymbol(std::move(name), declaringUnit),
      HelpedType(helpedType),
      ResolvedHelpedType(ResolvedOf(helpedType)),
      HelpedMetaType(metaTypeOf(ResolvedHelpedType)),
      StrictOnly(strictOnly) {}

void THelperSymbol::VerifyComplete(TcwsCompileMessageList& messages) { ReportMissingBodies(messages); }

void THelperSymbol::MakeSelf(TMethodSymbol& method) {
    Ref<TParamSymbol> self;
    if (!method.IsClassMethod()) {
        const TTypeSymbol* helped = ResolvedHelpedType;
        bool byValue = helped && (helped->DenotesClass() || helped->DenotesInterface() ||
                                  dynamic_cast<const TDynamicArraySymbol*>(helped));
        self = byValue ? makeRef<TParamSymbol>(u"Self", HelpedType) : MakeConstParam(u"Self", HelpedType);
    } else if (HelpedMetaType) {
        self = makeRef<TParamSymbol>(u"Self", HelpedMetaType);
    } else {
        // A class method of a type without a meta type gets no Self, and no members are attached
        // either.
        return;
    }
    TTypeSymbol* selfType = self->TypeRef;
    method.InstallSelf(self);
    attachMembersOf(method, selfType);
}

Ref<TSourceMethodSymbol> THelperSymbol::MakeMethod(TRoutineKind kind, TcwsVisibility visibility, bool isClassMethod) {
    Ref<TSourceMethodSymbol> method = TCompositeTypeSymbol::MakeMethod(kind, visibility, isClassMethod);
    if (isClassMethod && !(ResolvedHelpedType && ResolvedHelpedType->HasClassSide())) method->MarkStatic();
    return method;
}

bool THelperSymbol::AppliesTo(const TTypeSymbol* type) const {
    if (!type) return false;
    if (type == HelpedType) return true;
    // A strict helper stops here, so even an alias of the helped type, being another symbol, is
    // refused.
    if (StrictOnly) return false;
    // Aliases of a helped type are helped too.
    const TTypeSymbol* resolved = type->ResolvedType();
    return MatchesTypeOf(resolved, ResolvedHelpedType) || (HelpedMetaType && MatchesTypeOf(resolved, HelpedMetaType));
}

} // namespace cws
