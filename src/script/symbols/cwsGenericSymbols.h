// Generic type declarations: a generic symbol holds its type parameters and the template type
// compiled with the parameters standing for types; its specialisations are ordinary types made
// by the compiler and kept here per argument list.
#pragma once

#include <cstdint>
#include <vector>

#include "script/base/cwsScriptSource.h"
#include "script/symbols/cwsSymbols.h"

namespace cws {

class TGenericSymbol;
class TGenericTypeParameterSymbol;

// The common base of generics and their parameters: a type that only matches itself and whose
// values are never stored.
class TGenericTypeSymbol : public TTypeSymbol {
public:
    explicit TGenericTypeSymbol(UnicodeString name) : TTypeSymbol(std::move(name), nullptr) { CellCount = 1; }
    bool HasTypeParameters() const override { return true; }
    bool MatchesType(const TTypeSymbol* other) const override { return other == this; }
    bool AcceptsValueOf(const TTypeSymbol* other) const override { return other == this; }
    void WriteDefaults(IDataContext&, int64_t) const override {}
    std::u16string_view ClassName() const noexcept override { return u"TGenericTypeSymbol"; }
};

// What an argument must satisfy; a failure is reported by the caller with `Expected` and the
// argument's name.
class TGenericConstraint : public RefCounted {
public:
    // Empty when the argument satisfies the constraint; otherwise the name of what was expected.
    virtual UnicodeString Refusal(const TTypeSymbol& argument) const = 0;
};

class TGenericConstraintRecord final : public TGenericConstraint {
public:
    UnicodeString Refusal(const TTypeSymbol& argument) const override;
};

class TGenericConstraintType final : public TGenericConstraint {
public:
    explicit TGenericConstraintType(TTypeSymbol* type) : Type(type) {}
    UnicodeString Refusal(const TTypeSymbol& argument) const override;
    TTypeSymbol* Type;  // not owned: declared before the generic
};

class TGenericTypeParameterSymbol final : public TGenericTypeSymbol {
public:
    using TGenericTypeSymbol::TGenericTypeSymbol;
    std::u16string_view ClassName() const noexcept override { return u"TGenericTypeParameterSymbol"; }

    TGenericSymbol* Owner = nullptr;
    std::vector<Ref<TGenericConstraint>> Constraints;
};

class TGenericSymbol final : public TGenericTypeSymbol {
public:
    using TGenericTypeSymbol::TGenericTypeSymbol;
    ~TGenericSymbol() override;

    // Name<A,B>: the parameter names joined without blanks.
    UnicodeString ShortText() const override;
    std::u16string_view ClassName() const noexcept override { return u"TGenericSymbol"; }

    void AddParameter(Ref<TGenericTypeParameterSymbol> parameter);
    size_t ParameterCount() const noexcept { return parameters_.size(); }
    TGenericTypeParameterSymbol* Parameter(size_t index) const { return parameters_[index].get(); }
    TGenericTypeParameterSymbol* FindParameter(std::u16string_view name) const;
    // The parameters as a scope, so that the template reads them by name.
    TSymbolTable& ParameterTable() const noexcept { return *parameterTable_; }

    // Name<Arg1,Arg2>.
    UnicodeString SpecializedName(const std::vector<TTypeSymbol*>& arguments) const;
    // Distinguishes two argument types that share a name.
    static UnicodeString KeyOf(const std::vector<TTypeSymbol*>& arguments);
    // The operator result a template may not know yet ("T + T"); made once per operator and types.
    TGenericTypeParameterSymbol* BinaryOpResult(std::u16string_view operatorText, const TTypeSymbol* left,
                                                const TTypeSymbol* right);

    struct TSpecialization {
        UnicodeString Key;
        std::vector<TTypeSymbol*> Arguments;
        // Where it was first asked for: problems found while it is built are reported there.
        TScriptPos Pos;
        Ref<TTypeSymbol> Type;  // nil while a record or array is being built
    };
    // The entry for the key, or nil.
    TSpecialization* FindSpecialization(const UnicodeString& key);
    void AddSpecialization(const UnicodeString& key, const std::vector<TTypeSymbol*>& arguments, const TScriptPos& pos);
    void DropSpecialization(const UnicodeString& key);
    const std::vector<TSpecialization>& Specializations() const noexcept { return specializations_; }

    Ref<TTypeSymbol> TemplateType;
    // Where the template's declaration begins (after "=").
    TScriptPos TemplatePos;

private:
    std::vector<Ref<TGenericTypeParameterSymbol>> parameters_;
    Ref<TSymbolTable> parameterTable_;
    std::vector<TSpecialization> specializations_;
    std::vector<Ref<TGenericTypeParameterSymbol>> operatorResults_;
};

// The generic whose parameter the type is (directly or as an operator result), or nil.
TGenericSymbol* GenericOwnerOf(const TTypeSymbol* type);

} // namespace cws
