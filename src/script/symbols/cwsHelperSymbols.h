// Helpers: methods, properties and constants added to another type, found through the helper
// searches of the symbol tables.
#pragma once

#include "script/symbols/cwsCompositeSymbols.h"

namespace cws {

class THelperSymbol : public TCompositeTypeSymbol {
public:
    // A strict helper applies to the very helped type only.
    THelperSymbol(UnicodeString name, TTypeSymbol* helpedType, bool strictOnly = false,
                  TUnitMainSymbol* declaringUnit = nullptr);

    bool DenotesType() const override { return false; }
    void VerifyComplete(TcwsCompileMessageList& messages) override;
    uint8_t AdoptFlags() const override { return tfHasHelpers | tfHasStructured; }
    bool HelperAppliesTo(const TTypeSymbol* type) const override { return AppliesTo(type); }
    std::u16string_view ClassName() const noexcept override { return u"THelperSymbol"; }

    bool AcceptsValueOf(const TTypeSymbol* other) const override { return other == this; }

    void MakeSelf(TMethodSymbol& method) override;
    TTypeSymbol* MetaTypeOf() const override { return HelpedMetaType; }
    // Class methods are static unless the helped type has a class side.
    Ref<TSourceMethodSymbol> MakeMethod(TRoutineKind kind, TcwsVisibility visibility, bool isClassMethod) override;

    // The helped type itself, or (unless strict) a type that matches it or its meta type.
    bool AppliesTo(const TTypeSymbol* type) const;

    TTypeSymbol* const HelpedType;          // as written; not owned
    TTypeSymbol* const ResolvedHelpedType;  // not owned
    // The meta type of a structured helped type, else nil; not owned.
    TTypeSymbol* const HelpedMetaType;
    const bool StrictOnly;
};

} // namespace cws
