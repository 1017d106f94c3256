// The built-in scalar types, the type of nil, the wildcard type and aliases.
#pragma once

#include "script/symbols/cwsSymbols.h"

namespace cws {

// Common base of the built-in scalars. Its acceptance test is identity of the resolved types, so a
// subclass that allows more has to override AcceptsValueOf.
class TBaseSymbol : public TTypeSymbol {
public:
    // One cell per value matches the WriteDefaults overrides, which write just the cell at
    // `offset`. The null passed on means there is no underlying type.
    explicit TBaseSymbol(UnicodeString name) : TTypeSymbol(std::move(name), nullptr) { CellCount = 1; }
    bool IsPrimitive() const override { return true; }
    bool AcceptsValueOf(const TTypeSymbol* other) const override;
    std::u16string_view ClassName() const noexcept override { return u"TBaseSymbol"; }
};

// Starts at 0 and also takes enumerations whose underlying type is Integer, directly or through
// further types.
class TBaseIntegerSymbol : public TBaseSymbol {
public:
    TBaseIntegerSymbol() : TBaseSymbol(u"Integer") {}
    bool AcceptsValueOf(const TTypeSymbol* other) const override;
    void WriteDefaults(IDataContext& data, int64_t offset) const override;
    std::u16string_view ClassName() const noexcept override { return u"TBaseIntegerSymbol"; }
};

// Starts at 0.0. It keeps the inherited identity test, so an Integer is not accepted by this
// check.
class TBaseFloatSymbol : public TBaseSymbol {
public:
    TBaseFloatSymbol() : TBaseSymbol(u"Float") {}
    void WriteDefaults(IDataContext& data, int64_t offset) const override;
    std::u16string_view ClassName() const noexcept override { return u"TBaseFloatSymbol"; }
};

// Starts as an empty string and accepts only types that resolve to this same symbol.
class TBaseStringSymbol : public TBaseSymbol {
public:
    TBaseStringSymbol() : TBaseSymbol(u"String") {}
    void WriteDefaults(IDataContext& data, int64_t offset) const override;
    std::u16string_view ClassName() const noexcept override { return u"TBaseStringSymbol"; }
};

// Starts as False and, unlike Integer, accepts no enumerations, even those based on Boolean.
class TBaseBooleanSymbol : public TBaseSymbol {
public:
    TBaseBooleanSymbol() : TBaseSymbol(u"Boolean") {}
    void WriteDefaults(IDataContext& data, int64_t offset) const override;
    std::u16string_view ClassName() const noexcept override { return u"TBaseBooleanSymbol"; }
};

// Accepts the scalars, enumerations, nil, classes and interfaces, and starts unassigned rather
// than as a zero or an empty string.
class TBaseVariantSymbol : public TBaseSymbol {
public:
    // The name can be replaced so that derived types reuse this behaviour under their own names.
    explicit TBaseVariantSymbol(UnicodeString name = u"Variant") : TBaseSymbol(std::move(name)) {}
    bool AcceptsValueOf(const TTypeSymbol* other) const override;
    void WriteDefaults(IDataContext& data, int64_t offset) const override;
    std::u16string_view ClassName() const noexcept override { return u"TBaseVariantSymbol"; }
};

// Behaves as a Variant in acceptance and defaults; only its class name and the name given to it
// set it apart. Being a TBaseSymbol, it is itself accepted by a Variant.
class TConnectorSymbol : public TBaseVariantSymbol {
public:
    using TBaseVariantSymbol::TBaseVariantSymbol;
    std::u16string_view ClassName() const noexcept override { return u"TConnectorSymbol"; }
};

// The type of the nil literal. It is not a TBaseSymbol, so tests for that class miss it and code
// handling scalars has to name it separately.
class TNilSymbol : public TTypeSymbol {
public:
    // The angle brackets appear only in the symbol's name; ShortText gives plain "nil" for
    // display.
    TNilSymbol() : TTypeSymbol(u"<nil>", nullptr) { CellCount = 1; }
    UnicodeString ShortText() const override { return UnicodeString(u"nil"); }
    bool AcceptsValueOf(const TTypeSymbol* other) const override;
    void WriteDefaults(IDataContext& data, int64_t offset) const override;
    bool WildcardForRoutines() const override { return true; }
    std::u16string_view ClassName() const noexcept override { return u"TNilSymbol"; }
};

// Matches every type that is present at all; only a null type is refused. It sets no cell count
// and writes no defaults of its own.
class TAnyTypeSymbol : public TTypeSymbol {
public:
    TAnyTypeSymbol() : TTypeSymbol(u"Any Type", nullptr) {}
    bool AcceptsValueOf(const TTypeSymbol* other) const override { return other != nullptr; }
    std::u16string_view ClassName() const noexcept override { return u"TAnyTypeSymbol"; }
};

// type A = B: everything answers for the target.
class TAliasSymbol : public TTypeSymbol {
public:
    // The target may be null: the yes-or-no queries then answer False, and AsRoutine answers null.
    TAliasSymbol(UnicodeString name, TTypeSymbol* target) : TTypeSymbol(std::move(name), target) {}
    UnicodeString ShortText() const override;
    UnicodeString LongText() const override;
    TFuncSymbol* AsRoutine() const override;
    bool HasReferenceSemantics() const override;
    TTypeSymbol* CoreType() const override;
    // Both bits are set, so a search for types finds aliases as well, while the alias bit still
    // tells them apart.
    uint32_t KindBits() const override { return skbType | skbAlias; }
    uint8_t AdoptFlags() const override { return tfHasStructured; }
    bool AcceptsValueOf(const TTypeSymbol* other) const override;
    TTypeSymbol* ResolvedType() const override;
    void WriteDefaults(IDataContext& data, int64_t offset) const override;
    bool NeedsFreshInstance() const override;
    std::u16string_view ClassName() const noexcept override { return u"TAliasSymbol"; }
};

} // namespace cws
