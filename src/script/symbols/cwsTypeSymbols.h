// Enumerations, sets, the four array kinds and metaclass shells.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "script/symbols/cwsArrayMethodKind.h"
#include "script/symbols/cwsDataSymbols.h"

namespace cws {

class TPseudoMethodSymbol;
class TSymbolTable;
class TBaseTypes;

// A table of cells above which a set or static array type is refused: no macro needs millions of
// cells in one value, and allocating them would only exhaust memory.
constexpr int64_t kMaxTypeCells = int64_t(1) << 24;

class TTypeWithPseudoMethodsSymbol : public TTypeSymbol {
public:
    using TTypeSymbol::TTypeSymbol;
    ~TTypeWithPseudoMethodsSymbol() override;
    // Built on first request and cached; nil for kinds this type does not offer.
    TPseudoMethodSymbol* PseudoMethod(TArrayMethodKind kind, const TBaseTypes& baseTypes);

protected:
    virtual Ref<TPseudoMethodSymbol> InitPseudoMethod(TArrayMethodKind kind, const TBaseTypes& baseTypes);

private:
    std::array<Ref<TPseudoMethodSymbol>, kArrayMethodKindCount> pseudoMethods_;
};

class TEnumerationSymbol;

enum class TEnumerationSymbolStyle : uint8_t { enumClassic, enumScoped, enumFlags };

class TElementSymbol : public TConstSymbol {
public:
    TElementSymbol(UnicodeString name, TTypeSymbol* enumeration, int64_t value, bool explicitValue);
    UnicodeString ShortText() const override { return Name; }
    UnicodeString LongText() const override;
    UnicodeString FullName() const override;
    std::u16string_view ClassName() const noexcept override { return u"TElementSymbol"; }

    int64_t Value() const;
    // The name a set value shows: the full name unless the enumeration is classic.
    UnicodeString DisplayName() const;

    TEnumerationSymbol* Owner = nullptr;
    bool ExplicitValue;
};

class TEnumerationSymbol : public TTypeWithPseudoMethodsSymbol {
public:
    TEnumerationSymbol(UnicodeString name, TTypeSymbol* integerType,
                       TEnumerationSymbolStyle style = TEnumerationSymbolStyle::enumClassic);
    ~TEnumerationSymbol() override;

    UnicodeString ShortText() const override { return Name; }
    UnicodeString LongText() const override;
    TTypeSymbol* CoreType() const override { return TypeRef; }
    bool MatchesType(const TTypeSymbol* other) const override;
    bool AcceptsValueOf(const TTypeSymbol* other) const override;
    void WriteDefaults(IDataContext& data, int64_t offset) const override;
    std::u16string_view ClassName() const noexcept override { return u"TEnumerationSymbol"; }

    // Adopts the element; widens the bounds and keeps track of density.
    void AppendElement(Ref<TElementSymbol> element);
    TElementSymbol* ElementWithValue(int64_t value) const;
    TElementSymbol* ElementNamed(std::u16string_view name) const;
    size_t ElementCount() const noexcept { return elements_.size(); }
    TElementSymbol* Element(size_t index) const { return elements_[index].get(); }
    bool HasElements() const noexcept { return !elements_.empty(); }

    int64_t Lowest = 0;
    int64_t Highest = 0;
    TEnumerationSymbolStyle StyleKind;
    bool Dense = true;

protected:
    Ref<TPseudoMethodSymbol> InitPseudoMethod(TArrayMethodKind kind, const TBaseTypes& baseTypes) override;

private:
    // Declaration order; the element table of the language is unsorted, so a vector serves.
    std::vector<Ref<TElementSymbol>> elements_;
};

class TSetOfSymbol : public TTypeWithPseudoMethodsSymbol {
public:
    // Raises ECompileException when the set would exceed kMaxTypeCells.
    TSetOfSymbol(UnicodeString name, TTypeSymbol* elementType, int64_t lowest, int64_t highest);
    UnicodeString ShortText() const override;
    bool AcceptsValueOf(const TTypeSymbol* other) const override;
    bool IdenticalTo(const TTypeSymbol* other) const override;
    void WriteDefaults(IDataContext& data, int64_t offset) const override;
    bool IsMultiCell() const override { return true; }
    std::u16string_view ClassName() const noexcept override { return u"TSetOfSymbol"; }

    // Word index and bit of an element value.
    int64_t WordOf(int64_t value) const noexcept { return int64_t(uint64_t(value - FirstOrdinal) / 64); }
    int BitOf(int64_t value) const noexcept { return int(uint64_t(value - FirstOrdinal) % 64); }

    int64_t FirstOrdinal;
    int64_t OrdinalCount;

protected:
    Ref<TPseudoMethodSymbol> InitPseudoMethod(TArrayMethodKind kind, const TBaseTypes& baseTypes) override;
};

// "[]", or "[ a, b ]"; values without an element show as Enum(n).
UnicodeString SetText(const TSetOfSymbol& setType, const IDataContext& data, int64_t offset = 0);

class TArraySymbol : public TTypeWithPseudoMethodsSymbol {
public:
    TArraySymbol(UnicodeString name, TTypeSymbol* elementType, TTypeSymbol* indexingType);
    bool NeedsFreshInstance() const override { return true; }
    std::u16string_view ClassName() const noexcept override { return u"TArraySymbol"; }

    // Routine types of the array's higher-order methods, made on first request.
    TFuncSymbol* SortFunctionType(const TBaseTypes& baseTypes);
    TFuncSymbol* MapFunctionType(const TBaseTypes& baseTypes);
    TFuncSymbol* FilterFunctionType(const TBaseTypes& baseTypes);
    TFuncSymbol* ForEachProcedureType(const TBaseTypes& baseTypes);

    TTypeSymbol* IndexingType;

private:
    Ref<TFuncSymbol> sortType_, mapType_, filterType_, forEachType_;
};

class TDynamicArraySymbol : public TArraySymbol {
public:
    TDynamicArraySymbol(UnicodeString name, TTypeSymbol* elementType, TTypeSymbol* integerType);
    UnicodeString ShortText() const override;
    UnicodeString LongText() const override;
    bool HasReferenceSemantics() const override { return true; }
    bool MatchesType(const TTypeSymbol* other) const override;
    bool AcceptsValueOf(const TTypeSymbol* other) const override;
    bool IdenticalTo(const TTypeSymbol* other) const override;
    void WriteDefaults(IDataContext& data, int64_t offset) const override;
    std::u16string_view ClassName() const noexcept override { return u"TDynamicArraySymbol"; }

protected:
    Ref<TPseudoMethodSymbol> InitPseudoMethod(TArrayMethodKind kind, const TBaseTypes& baseTypes) override;
};

class TStaticArraySymbol : public TArraySymbol {
public:
    // Raises ECompileException when the array would exceed kMaxTypeCells.
    TStaticArraySymbol(UnicodeString name, TTypeSymbol* elementType, TTypeSymbol* indexingType, int64_t lowBound,
                       int64_t highBound);
    UnicodeString ShortText() const override;
    UnicodeString LongText() const override { return ShortText(); }
    bool MatchesType(const TTypeSymbol* other) const override;
    bool AcceptsValueOf(const TTypeSymbol* other) const override;
    bool IdenticalTo(const TTypeSymbol* other) const override;
    void WriteDefaults(IDataContext& data, int64_t offset) const override;
    bool IsMultiCell() const override { return true; }
    std::u16string_view ClassName() const noexcept override { return u"TStaticArraySymbol"; }

    // One more element, while the compiler collects an array literal.
    void AddElement();

    int64_t FirstIndex;
    int64_t LastIndex;
    int64_t SlotCount;

protected:
    Ref<TPseudoMethodSymbol> InitPseudoMethod(TArrayMethodKind kind, const TBaseTypes& baseTypes) override;
    void updateCellCount();
};

class TOpenArraySymbol : public TStaticArraySymbol {
public:
    TOpenArraySymbol(UnicodeString name, TTypeSymbol* elementType, TTypeSymbol* integerType);
    UnicodeString ShortText() const override { return UnicodeString(u"array of const"); }
    bool AcceptsValueOf(const TTypeSymbol* other) const override;
    bool IsMultiCell() const override { return false; }
    std::u16string_view ClassName() const noexcept override { return u"TOpenArraySymbol"; }
};

class TAssociativeArraySymbol : public TTypeWithPseudoMethodsSymbol {
public:
    TAssociativeArraySymbol(UnicodeString name, TTypeSymbol* elementType, TTypeSymbol* keyType);
    UnicodeString ShortText() const override;
    UnicodeString LongText() const override { return ShortText(); }
    bool HasReferenceSemantics() const override { return true; }
    bool NeedsFreshInstance() const override { return true; }
    bool MatchesType(const TTypeSymbol* other) const override;
    bool AcceptsValueOf(const TTypeSymbol* other) const override;
    bool IdenticalTo(const TTypeSymbol* other) const override;
    void WriteDefaults(IDataContext& data, int64_t offset) const override;
    std::u16string_view ClassName() const noexcept override { return u"TAssociativeArraySymbol"; }

    TDynamicArraySymbol* KeysArrayType(const TBaseTypes& baseTypes);

    TTypeSymbol* KeyingType;

protected:
    Ref<TPseudoMethodSymbol> InitPseudoMethod(TArrayMethodKind kind, const TBaseTypes& baseTypes) override;

private:
    Ref<TDynamicArraySymbol> keysType_;
};

// The run time registers how empty arrays are made; types only ask for one.
struct TArrayFactories {
    IInterface* (*NewDynamicArray)(const TDynamicArraySymbol& type) = nullptr;
    IInterface* (*NewAssociativeArray)(const TAssociativeArraySymbol& type) = nullptr;
};
TArrayFactories& ArrayFactories() noexcept;

// class of T (metaclass of a class); the structured meta type covers records and interfaces.
class TStructuredTypeMetaSymbol : public TTypeSymbol {
public:
    TStructuredTypeMetaSymbol(UnicodeString name, TTypeSymbol* structuredType)
        : TTypeSymbol(std::move(name), structuredType) {
        CellCount = 1;
    }
    UnicodeString ShortText() const override;
    UnicodeString LongText() const override;
    bool AcceptsValueOf(const TTypeSymbol* other) const override;
    void WriteDefaults(IDataContext& data, int64_t offset) const override;
    std::u16string_view ClassName() const noexcept override { return u"TStructuredTypeMetaSymbol"; }
    TTypeSymbol* StructSymbol() const { return TypeRef; }
};

class TClassOfSymbol : public TStructuredTypeMetaSymbol {
public:
    using TStructuredTypeMetaSymbol::TStructuredTypeMetaSymbol;
    bool MatchesType(const TTypeSymbol* other) const override;
    bool AcceptsValueOf(const TTypeSymbol* other) const override;
    bool IdenticalTo(const TTypeSymbol* other) const override;
    std::u16string_view ClassName() const noexcept override { return u"TClassOfSymbol"; }
};

// The base types a compilation works with: results of pseudo-methods come from here.
class TBaseTypes {
public:
    TTypeSymbol* TypInteger = nullptr;
    TTypeSymbol* TypFloat = nullptr;
    TTypeSymbol* TypString = nullptr;
    TTypeSymbol* TypBoolean = nullptr;
    TTypeSymbol* TypVariant = nullptr;
    TTypeSymbol* TypNil = nullptr;
    TTypeSymbol* TypAnyType = nullptr;
    TTypeSymbol* TypAnyFunc = nullptr;  // accepts every routine value
};

} // namespace cws
