// Methods of records, classes, interfaces and helpers: a routine with an owner, a visibility,
// attributes, a Self and a place in the owner's virtual method table.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "script/symbols/cwsFuncSymbols.h"

namespace cws {

class TcwsExecution;
class TExprBase;
class IScriptObj;
class Variant;

// A built-in method run by the call node in place of a script body: the call, the object it
// runs on (nil for a class method) and the arguments' values; answers the result.
using TNativeMethod = Variant (*)(TcwsExecution& exec, const TExprBase& call, IScriptObj* self, Variant* args, size_t count);

class TMethodSymbol;

enum class TMethodAttribute : uint8_t {
    maVirtual,
    maOverride,
    maReintroduce,
    maAbstract,
    maOverlap,
    maClassMethod,
    maFinal,
    maDefault,
    maInterfaced,
    maStatic,
    maIgnoreMissingImplementation,
};

// A set of method attributes; bit n is the attribute of ordinal n.
class TMethodAttributes {
public:
    constexpr TMethodAttributes() = default;
    constexpr TMethodAttributes(std::initializer_list<TMethodAttribute> attributes) {
        for (TMethodAttribute a : attributes) Include(a);
    }
    constexpr bool Contains(TMethodAttribute a) const noexcept { return (bits_ >> unsigned(a)) & 1u; }
    constexpr void Include(TMethodAttribute a) noexcept { bits_ = uint16_t(bits_ | (1u << unsigned(a))); }
    constexpr void Exclude(TMethodAttribute a) noexcept { bits_ = uint16_t(bits_ & ~(1u << unsigned(a))); }
    constexpr uint16_t Bits() const noexcept { return bits_; }
    friend constexpr bool operator==(TMethodAttributes x, TMethodAttributes y) noexcept { return x.bits_ == y.bits_; }

private:
    uint16_t bits_ = 0;
};

// What host-declared methods need to tell apart among the members already declared.
enum class TMemberClass : uint8_t { mcOther, mcField, mcProperty };

// What a method needs of the composite type that declares it.
class IMethodOwner {
public:
    // The owner's members; they become a parent scope of the method's parameters.
    virtual TMembersSymbolTable* Members() const = 0;
    // Methods of a type describing a host type have their bodies on the host side.
    virtual bool DescribesHostType() const = 0;
    // Creates the method's Self as this kind of owner requires and hands it to InstallSelf.
    virtual void MakeSelf(TMethodSymbol& method) = 0;
    virtual TMemberClass MemberClassOf(const TSymbol& member) const = 0;

protected:
    ~IMethodOwner() = default;
};

class TMethodSymbol : public TFuncSymbol {
public:
    // The owner, when it is an IMethodOwner, makes Self and lends its members as a scope.
    TMethodSymbol(UnicodeString name, TRoutineKind kind, TTypeSymbol* owner, TcwsVisibility visibility,
                  bool isClassMethod, int16_t frameLevel);

    UnicodeString ShortText() const override;
    UnicodeString LongText() const override;
    UnicodeString FullName() const override;
    bool VisibleAt(TcwsVisibility visibility) const override { return Visibility >= visibility; }
    bool SameSignatureAs(const TFuncSymbol& other) const override;
    std::u16string_view ClassName() const noexcept override { return u"TMethodSymbol"; }

    bool HasAttribute(TMethodAttribute attribute) const noexcept { return Attributes.Contains(attribute); }
    void SetAttribute(TMethodAttribute attribute, bool on = true) noexcept;
    bool IsClassMethod() const noexcept { return HasAttribute(TMethodAttribute::maClassMethod); }
    bool IsStatic() const noexcept { return HasAttribute(TMethodAttribute::maStatic); }

    // Drops Self.
    void MarkStatic();
    void MarkOverride(TMethodSymbol& parent);
    void MarkOverlap(TMethodSymbol& parent);
    // Clauses of its own or of a method it overrides.
    bool InheritsClauses() const;

    // Called by the owner's MakeSelf: a parameter joins ParamList, anything else InternalScope.
    void InstallSelf(Ref<TDataSymbol> self);

    TTypeSymbol* Owner;                     // not owned
    TMethodSymbol* ParentMethod = nullptr;  // not owned
    TDataSymbol* SelfSymbol = nullptr;      // owned by InternalScope or ParamList
    int32_t VirtualSlot = -1;
    TcwsVisibility Visibility;
    TMethodAttributes Attributes;
    TNativeMethod Native = nullptr;

protected:
    size_t FirstDeclaredParam() const override;
};

class TSourceMethodSymbol : public TMethodSymbol {
public:
    using TMethodSymbol::TMethodSymbol;
    std::u16string_view ClassName() const noexcept override { return u"TSourceMethodSymbol"; }
    TScriptPos DeclaredAt() const override { return declaredAt_; }
    void SetDeclaredAt(const TScriptPos& pos) override { declaredAt_ = pos; }
    TScriptPos ImplementedAt() const override { return implementedAt_; }
    void SetImplementedAt(const TScriptPos& pos) override { implementedAt_ = pos; }

private:
    TScriptPos declaredAt_;
    TScriptPos implementedAt_;
};

// A helper method standing for a global routine whose first parameter receives the value the
// method is called on.
class TAliasMethodSymbol : public TSourceMethodSymbol {
public:
    using TSourceMethodSymbol::TSourceMethodSymbol;
    std::u16string_view ClassName() const noexcept override { return u"TAliasMethodSymbol"; }
    TScriptPos DeclaredAt() const override { return AliasTarget ? AliasTarget->DeclaredAt() : NullPos; }

    TFuncSymbol* AliasTarget = nullptr;  // not owned

protected:
    size_t FirstDeclaredParam() const override { return ParamCount() > 0 ? 1 : 0; }
};

// Built-in methods that call nodes evaluate directly; the body is the built-in function object.
class TMagicMethodSymbol : public TMethodSymbol {
public:
    using TMethodSymbol::TMethodSymbol;
    std::u16string_view ClassName() const noexcept override { return u"TMagicMethodSymbol"; }
    IExecutable* InternalFunction() const noexcept { return Body; }
};

class TMagicStaticMethodSymbol : public TMagicMethodSymbol {
public:
    using TMagicMethodSymbol::TMagicMethodSymbol;
    std::u16string_view ClassName() const noexcept override { return u"TMagicStaticMethodSymbol"; }
};

} // namespace cws
