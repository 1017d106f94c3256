// Interfaces: method tables without bodies, numbered across the interface's ancestry so that a
// class can resolve each slot to one of its methods.
#pragma once

#include <cstdint>

#include "script/symbols/cwsCompositeSymbols.h"

namespace cws {

class TInterfaceSymbol : public TStructuredTypeSymbol {
public:
    explicit TInterfaceSymbol(UnicodeString name, TUnitMainSymbol* declaringUnit = nullptr);

    // "IFoo = interface(IBase)"
    UnicodeString LongText() const override;
    bool HasReferenceSemantics() const override { return true; }
    bool DenotesInterface() const override { return true; }
    // Reports an interface that never got past its forward declaration.
    void VerifyComplete(TcwsCompileMessageList& messages) override;
    std::u16string_view ClassName() const noexcept override { return u"TInterfaceSymbol"; }

    bool MatchesType(const TTypeSymbol* other) const override;
    bool AcceptsValueOf(const TTypeSymbol* other) const override;
    void WriteDefaults(IDataContext& data, int64_t offset) const override;

    void MakeSelf(TMethodSymbol& method) override;
    // Named methods take the next slot.
    void AdoptMethod(Ref<TMethodSymbol> method) override;
    // Numbering goes on from the ancestor's methods.
    void SetParent(TStructuredTypeSymbol& ancestor) override;

    TInterfaceSymbol* Parent() const noexcept;
    // This interface or one of its ancestors is the given one.
    bool DescendsFromOrIs(const TInterfaceSymbol* intf) const noexcept;

    // Named methods, those of the ancestors included.
    int32_t MethodCount = 0;
};

} // namespace cws
