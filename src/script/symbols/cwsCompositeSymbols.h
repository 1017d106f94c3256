// Composite types: records, classes, interfaces and helpers own a members table of fields,
// methods, properties, class constants, class variables and class operators. This is their
// common part; structured types (records, classes, interfaces) add an ancestor, a meta type and a
// forward state.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "script/base/cwsScriptSource.h"
#include "script/symbols/cwsMemberSymbols.h"
#include "script/symbols/cwsMethodSymbols.h"
#include "script/symbols/cwsTypeSymbols.h"

namespace cws {

class TUnitMainSymbol;

using TMethodSymbolArray = std::vector<TMethodSymbol*>;  // not owned

class TCompositeTypeSymbol : public TTypeSymbol,
                             public IMethodOwner,
                             public ICompositeTypeInfo,
                             public INestedSymbols {
public:
    TCompositeTypeSymbol(UnicodeString name, TUnitMainSymbol* declaringUnit);
    ~TCompositeTypeSymbol() override;

    bool HasTypeParameters() const override { return false; }
    std::u16string_view ClassName() const noexcept override { return u"TCompositeTypeSymbol"; }

    // IMethodOwner
    TMembersSymbolTable* Members() const override { return MemberTable.get(); }
    bool DescribesHostType() const override { return false; }
    TMemberClass MemberClassOf(const TSymbol& member) const override;

    // ICompositeTypeInfo: members of types of one unit see each other's private members.
    const TUnitMainSymbol* DeclaringUnit() const override { return declaringUnit_; }
    bool DescendsFrom(const TTypeSymbol* ancestor) const override;

    // INestedSymbols: the members.
    void EachNestedSymbol(const std::function<void(TSymbol*)>& visit) const override;

    virtual Ref<TMembersSymbolTable> MakeMembersTable();
    virtual bool DeclaredStatic() const { return false; }
    virtual bool DescendsFromHostType() const { return DescribesHostType(); }
    virtual bool DeclaredPartial() const { return false; }
    // Records answer their immutable flag, which nothing sets yet.
    virtual bool IsImmutable() const { return false; }
    // The type of this type's class side: a record's meta type, a class's metaclass, the helped
    // type's meta type for a helper.
    virtual TTypeSymbol* MetaTypeOf() const { return nullptr; }
    virtual void AdoptMethod(Ref<TMethodSymbol> method);
    // Only while the field chain is not built.
    virtual void AdoptField(Ref<TFieldSymbol> field);
    // The own field at that cell offset; classes go on to their ancestors.
    virtual TFieldSymbol* FieldAtCell(int32_t offset) const;
    // Classes below an external root refuse overloads.
    virtual bool PermitsOverloads() const { return true; }
    // Records, classes and interfaces.
    virtual bool IsStructured() const { return false; }
    // Types whose values hold fields: records and classes. They also accept properties without
    // accessors, which get a hidden field of their own.
    virtual bool AllowsFields() const { return false; }
    // False for classes that describe host types: their methods have host bodies.
    virtual bool IsScriptSide() const { return true; }
    // Whether an indexed property may be declared the type's default.
    virtual bool AllowsDefaultProperty() const { return IsStructured(); }
    virtual TMethodSymbol* DefaultConstructorFor(TcwsVisibility visibility) const;
    // A new unnamed method owned by this type (not yet adopted), frame level 1.
    virtual Ref<TSourceMethodSymbol> MakeMethod(TRoutineKind kind, TcwsVisibility visibility, bool isClassMethod);

    void AdoptClassConst(Ref<TClassConstSymbol> constant);
    void AdoptClassVar(Ref<TClassVarSymbol> variable);
    void AdoptProperty(Ref<TPropertySymbol> property);
    void SetDeclaringUnit(TUnitMainSymbol* unit) noexcept { declaringUnit_ = unit; }

    // Own fields, last declared first, then the ancestor's chain. Built on first use; no field
    // may be added afterwards.
    TFieldSymbol* FieldChainStart() const;
    // Errors for methods declared but never given a body; prepares the bodies that exist.
    void ReportMissingBodies(TcwsCompileMessageList& messages) const;

    TCompositeTypeSymbol* Ancestor() const noexcept { return ancestor_; }
    // The members adopted through this type, in declaration order (the members table sorts
    // itself by name once searched).
    std::span<TSymbol* const> DeclaredMembers() const noexcept { return declared_; }

    const Ref<TMembersSymbolTable> MemberTable;
    TPropertySymbol* DefaultIndexedProperty = nullptr;  // not owned

protected:
    void adoptMember(TSymbol& member);

    TCompositeTypeSymbol* ancestor_ = nullptr;  // not owned

private:
    TUnitMainSymbol* declaringUnit_;  // not owned
    std::vector<TSymbol*> declared_;  // owned by MemberTable
    mutable TFieldSymbol* fieldChain_ = nullptr;
    mutable bool fieldChainBuilt_ = false;
};

// Records, classes and interfaces.
class TStructuredTypeSymbol : public TCompositeTypeSymbol {
public:
    // The meta type is a TStructuredTypeMetaSymbol named "meta of " and the name, or for classes
    // a TClassOfSymbol named "class of " and the name.
    TStructuredTypeSymbol(UnicodeString name, TUnitMainSymbol* declaringUnit, bool classSide);
    ~TStructuredTypeSymbol() override;

    std::u16string_view ClassName() const noexcept override { return u"TStructuredTypeSymbol"; }
    // 0 for itself, the number of parent steps up to an ancestor, 2147483647 otherwise.
    int32_t ConversionRank(const TTypeSymbol* other) const override;
    bool AwaitsDefinition() const override { return ForwardPosition.has_value(); }
    TTypeSymbol* MetaTypeOf() const override { return MetaType.get(); }
    bool IsStructured() const override { return true; }

    // The first own method of M's name, at least this visible, that can stand for M; otherwise
    // the ancestor's public one.
    virtual TMethodSymbol* MatchingMethodFor(const TMethodSymbol& method, TcwsVisibility visibility) const;

    // Once, and before any member is added; the ancestor's members become the parent scope of
    // this type's members.
    virtual void SetParent(TStructuredTypeSymbol& ancestor);

    void SetForwardPosition(const TScriptPos& pos) { ForwardPosition = pos; }
    void ClearForwardPosition() noexcept { ForwardPosition.reset(); }

    const Ref<TStructuredTypeMetaSymbol> MetaType;
    // Set while only a forward declaration has been seen.
    std::optional<TScriptPos> ForwardPosition;
};

} // namespace cws
