// Classes: reference types with single inheritance, a virtual method table completed once at the
// end of compilation, class operators and the interfaces they implement.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "script/base/cwsTokenTypes.h"
#include "script/symbols/cwsCompositeSymbols.h"
#include "script/symbols/cwsOperatorSymbols.h"

namespace cws {

class TInterfaceSymbol;

enum TClassFlag : uint16_t {
    csfAbstract = 0x0001,              // declared abstract
    csfSealed = 0x0002,
    csfStatic = 0x0004,                // inherited
    csfExternal = 0x0008,              // describes a host-side type
    csfPartial = 0x0010,
    csfInternal = 0x0020,              // script code may not construct it
    csfHasAbstractMethods = 0x0040,    // inherited; recomputed at completion
    csfBelowExternalRoot = 0x0100,     // a script class below an external root (inherited)
    csfHasMethods = 0x0200,
    csfHasFields = 0x0400,
    csfDescendsFromExternal = 0x0800,  // below an external class (inherited)
    csfCompleted = 0x1000,
    csfAttribute = 0x2000,             // TCustomAttribute and its descendants (inherited)
};

// How a class implements one interface: the implementing method for each of the interface's
// method slots.
struct TResolvedInterface {
    TInterfaceSymbol* BoundInterface = nullptr;  // not owned
    TMethodSymbolArray Implementations;
};

// The interfaces a class implements, one record per interface. Classes implement few, so a
// scan serves; insertion order keeps enumeration deterministic.
class TResolvedInterfaces {
public:
    // False, and nothing changes, when the interface already has a record.
    bool Add(TResolvedInterface resolved);
    const TResolvedInterface* Find(const TInterfaceSymbol* intf) const noexcept;
    size_t Count() const noexcept { return items_.size(); }
    auto begin() const noexcept { return items_.begin(); }
    auto end() const noexcept { return items_.end(); }

private:
    std::vector<TResolvedInterface> items_;
};

class TClassSymbol : public TStructuredTypeSymbol, public IPublishedMembersSource {
public:
    explicit TClassSymbol(UnicodeString name, TUnitMainSymbol* declaringUnit = nullptr);
    ~TClassSymbol() override;

    // "TFoo = class (TBase)", the members' long texts, "end".
    UnicodeString LongText() const override;
    bool DenotesClass() const override { return true; }
    bool HasReferenceSemantics() const override { return true; }
    uint32_t KindBits() const override { return skbType | skbClass; }
    // Completes the layout and the virtual table once, then checks method bodies.
    void VerifyComplete(TcwsCompileMessageList& messages) override;
    uint8_t AdoptFlags() const override { return tfHasClasses | tfHasStructured; }
    std::u16string_view ClassName() const noexcept override { return u"TClassSymbol"; }

    bool MatchesType(const TTypeSymbol* other) const override;
    bool AcceptsValueOf(const TTypeSymbol* other) const override;
    void WriteDefaults(IDataContext& data, int64_t offset) const override;
    bool HasClassSide() const override { return true; }

    bool DescribesHostType() const override { return HasClassFlag(csfExternal); }
    void MakeSelf(TMethodSymbol& method) override;

    bool DeclaredStatic() const override { return HasClassFlag(csfStatic); }
    bool DescendsFromHostType() const override;
    bool DeclaredPartial() const override { return HasClassFlag(csfPartial); }
    void AdoptMethod(Ref<TMethodSymbol> method) override;
    void AdoptField(Ref<TFieldSymbol> field) override;
    TFieldSymbol* FieldAtCell(int32_t offset) const override;
    bool PermitsOverloads() const override { return !HasClassFlag(csfBelowExternalRoot); }
    bool AllowsFields() const override { return true; }
    bool IsScriptSide() const override { return !DescribesHostType(); }
    // Own constructors at least this visible: the first marked default, else the last named
    // Create; otherwise the ancestor's, where private ones are out of reach.
    TMethodSymbol* DefaultConstructorFor(TcwsVisibility visibility) const override;
    // Copies the inherited flags and layout start.
    void SetParent(TStructuredTypeSymbol& ancestor) override;

    // IPublishedMembersSource: own published fields, properties and methods.
    void AppendPublishedMembers(std::vector<TSymbol*>& list) const override;

    TClassSymbol* Parent() const noexcept;
    bool HasClassFlag(TClassFlag flag) const noexcept { return (ClassFlags & flag) != 0; }
    void SetClassFlag(TClassFlag flag, bool on = true) noexcept;
    // Declared abstract, or with an abstract method nothing overrides.
    bool IsAbstract() const noexcept { return (ClassFlags & (csfAbstract | csfHasAbstractMethods)) != 0; }
    bool IsSealed() const noexcept { return HasClassFlag(csfSealed); }
    bool IsStatic() const noexcept { return HasClassFlag(csfStatic); }
    bool IsExternal() const noexcept { return HasClassFlag(csfExternal); }
    bool IsPartial() const noexcept { return HasClassFlag(csfPartial); }
    bool IsInternal() const noexcept { return HasClassFlag(csfInternal); }
    bool IsAttribute() const noexcept { return HasClassFlag(csfAttribute); }
    bool IsCompleted() const noexcept { return HasClassFlag(csfCompleted); }
    TClassOfSymbol* ClassOf() const noexcept;

    void AdoptOperator(Ref<TClassOperatorSymbol> op);
    // The operator for that very operand type, here and, when asked, in the ancestors.
    TClassOperatorSymbol* ClassOperatorExact(TTokenType token, const TTypeSymbol* type, bool withAncestors) const;
    // The exact one, then one whose operand type the given type matches, then one whose operand
    // type accepts it; then the ancestor's.
    TClassOperatorSymbol* ClassOperatorFor(TTokenType token, const TTypeSymbol* type) const;

    // Resolves the methods of the interface and its ancestors; on failure nothing is recorded
    // and missing names the first interface method without implementation.
    bool BindInterface(TInterfaceSymbol& intf, TcwsVisibility visibility, TMethodSymbol*& missing);
    // This class's record for the interface, else an ancestor's.
    const TResolvedInterface* InterfaceBinding(const TInterfaceSymbol& intf) const;
    bool HasInterface(const TInterfaceSymbol& intf) const { return InterfaceBinding(intf) != nullptr; }
    // Nil outside the table.
    TMethodSymbol* VirtualMethodAt(int32_t index) const noexcept;

    uint16_t ClassFlags = 0;
    std::vector<TClassOperatorSymbol*> OperatorList;  // owned by MemberTable
    int32_t DataSize = 0;                             // cells of an instance
    TMethodSymbolArray VirtualTable;
    // What the class puts in the slot of the root's destructor, when it is not the root's own;
    // fixed at completion, read whenever an object of the class goes.
    TMethodSymbol* DestroyOverride = nullptr;
    std::unique_ptr<TResolvedInterfaces> ResolvedInterfaces;  // made on first need

private:
    void completeOnce(TcwsCompileMessageList& messages);
    void completeLayout();
    void carryInheritedInterfaces();
    TResolvedInterfaces& resolvedInterfaces();
};

} // namespace cws
