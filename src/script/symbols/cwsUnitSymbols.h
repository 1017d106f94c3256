// Units: the bookkeeping symbol of each unit of a program (its scopes and code), the names under
// which units are visible in a scope, and the records of included files.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "script/symbols/cwsSymbolTable.h"
#include "script/symbols/cwsSymbols.h"
#include "script/util/cwsRefCounted.h"
#include "script/util/cwsUnicodeString.h"

namespace cws {

class TcwsCompileMessageList;
class TExprBase;
class TNameObjectHash;
class TUnitMainSymbols;
class TUnitSymbol;

class TSourceSymbol : public TSymbol {
public:
    explicit TSourceSymbol(UnicodeString name) : TSymbol(std::move(name), nullptr) {}
    std::u16string_view ClassName() const noexcept override { return u"TSourceSymbol"; }
};

class TUnitMainSymbol : public TSourceSymbol {
public:
    // Appends itself to the program's unit list when one is given; owns the interface table.
    TUnitMainSymbol(UnicodeString name, TUnitSymbolTable* publicScope, TUnitMainSymbols* unitList = nullptr);
    ~TUnitMainSymbol() override;

    std::u16string_view ClassName() const noexcept override { return u"TUnitMainSymbol"; }
    void VerifyComplete(TcwsCompileMessageList& messages) override;

    // A plain table made parent of the interface table, for the unit's own uses clauses.
    TSymbolTable* CreateImportScope();
    // The implementation section's table.
    TUnitImplementationTable* CreatePrivateScope();

    // Sets the interface table's parents aside, in order, and brings them back.
    void ParkParents();
    void RestoreParents();

    // Keeps registration order; a unit is listed once.
    void AppendDependency(TUnitMainSymbol* unit);

    // Makes the unit visible in the table under its name (and, for a dotted name, its first part
    // as a namespace) and searches its interface table first from there.
    TUnitSymbol* RegisterIn(TSymbolTable& table);

    Ref<TUnitSymbolTable> PublicScope;
    Ref<TSymbolTable> ImportScope;
    Ref<TUnitImplementationTable> PrivateScope;
    std::vector<TSymbolTable*> ParkedParents;  // not owned
    // Statement blocks run at program start and end; the program's node arena owns them.
    TExprBase* StartupCode = nullptr;
    TExprBase* ShutdownCode = nullptr;
    UnicodeString DeprecationNote;
    std::vector<TUnitMainSymbol*> DependsOn;  // not owned
};

// The units of one program, in the order they were created.
class TUnitMainSymbols {
public:
    TUnitMainSymbols() = default;
    TUnitMainSymbols(const TUnitMainSymbols&) = delete;
    TUnitMainSymbols& operator=(const TUnitMainSymbols&) = delete;
    ~TUnitMainSymbols();

    void Add(TUnitMainSymbol* unit) { units_.emplace_back(unit); }
    void Clear() { units_.clear(); }
    int Count() const noexcept { return int(units_.size()); }
    TUnitMainSymbol* operator[](int index) const noexcept { return units_[size_t(index)].get(); }

    // Case-insensitive; the first in list order.
    TUnitMainSymbol* UnitNamed(std::u16string_view name) const;
    // The completion pass: every unit in list order.
    void VerifyComplete(TcwsCompileMessageList& messages) const;

private:
    std::vector<Ref<TUnitMainSymbol>> units_;
};

// The name under which a unit, or the first part of dotted unit names, is visible in a scope.
class TUnitSymbol : public TTypeSymbol {
public:
    explicit TUnitSymbol(UnicodeString name, TUnitMainSymbol* main = nullptr);
    ~TUnitSymbol() override;

    std::u16string_view ClassName() const noexcept override { return u"TUnitSymbol"; }

    // The unit itself when it has a main unit of that name, else the dotted member of that name.
    TUnitSymbol* NamespaceLookup(std::u16string_view name) const;
    bool StartsNamespace(std::u16string_view prefix) const;
    // Registers a unit symbol under its full dotted name.
    void AddNamespaceMember(TUnitSymbol* member);
    const TNameObjectHash* NamespaceMembers() const noexcept { return namespaceMembers_.get(); }

    TUnitMainSymbol* Main;  // not owned; nil for a pure namespace prefix

private:
    // Folded dotted names to members; made on first use.
    std::unique_ptr<TNameObjectHash> namespaceMembers_;
};

class TIncludeSymbol : public TSourceSymbol {
public:
    explicit TIncludeSymbol(std::u16string_view fileName) : TSourceSymbol(u"$i " + UnicodeString(fileName)) {}
    std::u16string_view ClassName() const noexcept override { return u"TIncludeSymbol"; }
};

} // namespace cws
