// Symbol tables: every scope is one table of symbols plus an ordered list of parent tables; name
// resolution walks from the innermost table outward through the parents.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "script/base/cwsTokenTypes.h"
#include "script/symbols/cwsInlineList.h"
#include "script/symbols/cwsSymbols.h"
#include "script/util/cwsRefCounted.h"

namespace cws {

class TcwsCompileMessageList;
class TUnitMainSymbol;
class TUnitSymbolTable;
class TStaticSymbolTable;

// Defined next to the data symbols: gives a frame-resident symbol its address.
void AssignFrameAddress(TSymbol& symbol, TCellAllocator& allocator);

// What a table needs to know of an operator overload.
class IOperatorInfo {
public:
    virtual TTokenType OperatorToken() const = 0;
    // One type for unary operators, two for binary ones.
    virtual std::span<TTypeSymbol* const> OperandTypes() const = 0;
    virtual TTypeSymbol* ResultType() const = 0;
    // Whether a routine implements the operator (an operator may still await its binding).
    virtual bool NamesRoutine() const = 0;

protected:
    ~IOperatorInfo() = default;
};

// What the members tables need to know of the composite type that owns them or looks into them.
class ICompositeTypeInfo {
public:
    virtual const TUnitMainSymbol* DeclaringUnit() const = 0;
    virtual bool DescendsFrom(const TTypeSymbol* ancestor) const = 0;

protected:
    ~ICompositeTypeInfo() = default;
};

// Class symbols answer their published fields, properties and methods.
class IPublishedMembersSource {
public:
    virtual void AppendPublishedMembers(std::vector<TSymbol*>& list) const = 0;

protected:
    ~IPublishedMembersSource() = default;
};

// Restricts a lookup to a symbol class: SymbolIs<TTypeSymbol>. Null accepts any symbol.
using TSymbolClassFilter = bool (*)(const TSymbol& symbol);

template <class T>
bool SymbolIs(const TSymbol& symbol) {
    return dynamic_cast<const T*>(&symbol) != nullptr;
}

// A non-owning view of a callable taking a symbol; answering True stops the enumeration.
class TSymbolCallback {
public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TSymbolCallback>>>
    TSymbolCallback(F&& f) noexcept
        : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          call_([](void* object, TSymbol* symbol) -> bool {
              return (*static_cast<std::remove_reference_t<F>*>(object))(symbol);
          }) {}

    bool operator()(TSymbol* symbol) const { return call_(object_, symbol); }

private:
    void* object_;
    bool (*call_)(void*, TSymbol*);
};

class TSymbolTable : public RefCounted {
public:
    explicit TSymbolTable(TSymbolTable* parent = nullptr, TCellAllocator* cellSource = nullptr);
    ~TSymbolTable() override;
    TSymbolTable(const TSymbolTable&) = delete;
    TSymbolTable& operator=(const TSymbolTable&) = delete;

    virtual void AttachParentAt(int index, TSymbolTable* parent);
    virtual void DetachParent(TSymbolTable* parent);
    virtual void DetachAllParents();
    // With several entries of the name, the one declared first.
    virtual TSymbol* LookupOwn(std::u16string_view name) const;
    virtual TSymbol* LookupScoped(std::u16string_view name, TcwsVisibility minVisibility,
                                  TSymbolClassFilter filter = nullptr) const;
    // The enumerations answer True when a callback stopped them; callbacks must not change the
    // tables being enumerated.
    virtual bool EachLocalNamed(std::u16string_view name, TSymbolCallback callback) const;
    // This table and every table reachable through parents, each once; the last parent is
    // examined first.
    virtual bool EachNamedInScope(std::u16string_view name, TSymbolCallback callback) const;
    virtual bool EachLocalHelper(const TTypeSymbol* type, TSymbolCallback callback) const;
    virtual bool EachHelper(const TTypeSymbol* type, TSymbolCallback callback) const;
    virtual bool EachLocalOperator(TTokenType token, const TTypeSymbol* left, const TTypeSymbol* right,
                                   TSymbolCallback callback) const;
    virtual bool EachOperator(TTokenType token, const TTypeSymbol* left, const TTypeSymbol* right,
                              TSymbolCallback callback) const;
    virtual TSymbol* ImplicitConversionFor(const TTypeSymbol* from, const TTypeSymbol* to) const;
    // The operator must be a binary operator.
    virtual bool DuplicatesOwnOperator(const TSymbol& op) const;
    virtual void GatherPublishedMembers(std::vector<TSymbol*>& list) const;
    virtual bool BelongsToUnit() const { return false; }
    virtual void VerifyEntries(TcwsCompileMessageList& messages);

    // Entries in storage order: insertion order until the first search by name, then by name
    // (equal names in insertion order).
    int Count() const noexcept { return entries_.Count(); }
    TSymbol* Entry(int index) const noexcept { return entries_[index]; }

    // The table takes a reference and answers the entry's index.
    int Adopt(TSymbol* symbol);
    // Hands the table's reference over to the caller.
    [[nodiscard]] Ref<TSymbol> Unlist(TSymbol* symbol);
    [[nodiscard]] std::vector<Ref<TSymbol>> UnlistAll();
    // Every entry, in storage order, is adopted by target; this table ends empty.
    void MoveEntriesTo(TSymbolTable& target);
    bool Holds(const TSymbol* symbol) const;

    TSymbol* LookupOwnOfClass(std::u16string_view name, TSymbolClassFilter filter) const;
    template <class T>
    T* LookupOwnOfClass(std::u16string_view name) const {
        return static_cast<T*>(LookupOwnOfClass(name, &SymbolIs<T>));
    }
    TTypeSymbol* LookupOwnType(std::u16string_view name) const;
    TTypeSymbol* LookupType(std::u16string_view name, TcwsVisibility minVisibility) const;

    void AttachParent(TSymbolTable* parent) { AttachParentAt(ParentCount(), parent); }
    int ParentCount() const noexcept { return parents_.Count(); }
    TSymbolTable* Parent(int index) const noexcept { return parents_[index]; }
    int IndexOfParent(const TSymbolTable* parent) const noexcept { return parents_.IndexOf(parent); }
    void MoveParent(int fromIndex, int toIndex) noexcept { parents_.Move(fromIndex, toIndex); }

    uint8_t TableFlags() const noexcept { return flags_; }

    // The standard iteration runs from the last entry to the first.
    class ReverseIterator {
    public:
        explicit ReverseIterator(TSymbol* const* p) noexcept : p_(p) {}
        TSymbol* operator*() const noexcept { return p_[-1]; }
        ReverseIterator& operator++() noexcept { --p_; return *this; }
        bool operator==(const ReverseIterator& o) const noexcept { return p_ == o.p_; }

    private:
        TSymbol* const* p_;
    };
    ReverseIterator begin() const noexcept { return ReverseIterator(entries_.end()); }
    ReverseIterator end() const noexcept { return ReverseIterator(entries_.begin()); }

    // When set, every data symbol adopted receives its frame address from it.
    TCellAllocator* CellSource;

protected:
    // Tables met by a walk over parents, by identity; small walks stay off the heap.
    class TTableSet {
    public:
        // False when the table was already in the set.
        bool Insert(const TSymbolTable* table);
        bool Contains(const TSymbolTable* table) const noexcept;

    private:
        std::array<const TSymbolTable*, 16> inPlace_{};
        int count_ = 0;
        std::vector<const TSymbolTable*> more_;
    };

    struct TScopeWalk {
        std::vector<const TSymbolTable*> Pending;
        TTableSet Visited;
    };

    struct THelperWalk {
        TTableSet Offered;   // own helpers already offered
        TTableSet Expanded;  // parents already walked
    };

    // Makes the entries ready for a search by name; False when this table is searched by a scan
    // in entry order instead.
    virtual bool PrepareSearch() const;
    void SortEntries() const;

    // One step of a scope-wide enumeration: this table's entries of the name, then its parents
    // pushed for later steps.
    virtual bool VisitInScope(std::u16string_view name, TSymbolCallback callback, TScopeWalk& walk) const;
    void PushParents(TScopeWalk& walk) const;
    virtual bool OfferOwnHelpers(const TTypeSymbol* type, TSymbolCallback callback, THelperWalk& walk) const;
    virtual bool WalkHelpers(const TTypeSymbol* type, TSymbolCallback callback, THelperWalk& walk) const;
    virtual bool WalkOperators(TTokenType token, const TTypeSymbol* left, const TTypeSymbol* right,
                               TSymbolCallback callback, TTableSet& visited) const;
    virtual TSymbol* WalkImplicitConversions(const TTypeSymbol* from, const TTypeSymbol* to,
                                             TTableSet& visited) const;

    // Own entries only, whatever a derived table adds to its local view.
    bool EachOwnNamed(std::u16string_view name, TSymbolCallback callback) const;
    bool EachOwnHelper(const TTypeSymbol* type, TSymbolCallback callback) const;
    bool EachOwnOperator(TTokenType token, const TTypeSymbol* left, const TTypeSymbol* right,
                         TSymbolCallback callback) const;
    TSymbol* OwnImplicitConversion(const TTypeSymbol* from, const TTypeSymbol* to) const;
    bool OwnDuplicateOf(const TSymbol& op) const;
    void GatherOwnPublishedMembers(std::vector<TSymbol*>& list) const;

    // First index whose name sorts at or after the name (strictly after, for upper).
    int LowerBound(std::u16string_view name) const noexcept;
    int UpperBound(std::u16string_view name) const noexcept;

    mutable TInlineList<TSymbol> entries_;
    TInlineList<TSymbolTable> parents_;
    mutable uint8_t flags_ = 0;

    friend class TLinkedSymbolTable;
    friend class TUnitImplementationTable;
};

// Keeps declaration order: never sorted, searched from the first entry to the last.
class TUnSortedSymbolTable : public TSymbolTable {
public:
    using TSymbolTable::TSymbolTable;

protected:
    bool PrepareSearch() const override { return false; }
};

class TParamsSymbolTable : public TUnSortedSymbolTable {
public:
    using TUnSortedSymbolTable::TUnSortedSymbolTable;
};

class TConditionsSymbolTable : public TUnSortedSymbolTable {
public:
    using TUnSortedSymbolTable::TUnSortedSymbolTable;
};

class TExpressionSymbolTable : public TSymbolTable {
public:
    using TSymbolTable::TSymbolTable;
};

// Members of a record, class, interface or helper; the parent is the ancestor's members table.
class TMembersSymbolTable : public TSymbolTable {
public:
    explicit TMembersSymbolTable(TTypeSymbol* ownerType, TSymbolTable* parent = nullptr,
                                 TCellAllocator* cellSource = nullptr)
        : TSymbolTable(parent, cellSource), OwnerType(ownerType) {}

    // Private members of an ancestor are never found from a descendant.
    TSymbol* LookupScoped(std::u16string_view name, TcwsVisibility minVisibility,
                          TSymbolClassFilter filter = nullptr) const override;

    TcwsVisibility VisibilitySeenFrom(const TTypeSymbol* scopeType) const;
    TSymbol* LookupFrom(std::u16string_view name, const TTypeSymbol* scopeType) const {
        return LookupScoped(name, VisibilitySeenFrom(scopeType));
    }

    TTypeSymbol* OwnerType;  // not owned
};

class TProgramSymbolTable : public TSymbolTable {
public:
    using TSymbolTable::TSymbolTable;

    // The program owns the symbol without making it findable.
    void KeepAlive(TSymbol* symbol) { keptAlive_.emplace_back(symbol); }

private:
    std::vector<Ref<TSymbol>> keptAlive_;
};

// A unit's interface table.
class TUnitSymbolTable : public TSymbolTable {
public:
    using TSymbolTable::TSymbolTable;
    bool BelongsToUnit() const override { return true; }

    TUnitMainSymbol* OwnerUnit = nullptr;  // not owned
};

// Shared between compilations, possibly on several threads, and read-only once shared: host
// units and the system table. Its count of references is the count of its users (static tables
// that have it as parent, linked tables, its builder); the last release destroys it.
class TStaticSymbolTable : public TUnitSymbolTable {
public:
    explicit TStaticSymbolTable(TStaticSymbolTable* parent = nullptr, TCellAllocator* cellSource = nullptr);
    ~TStaticSymbolTable() override;

    // Only static tables (or a linked table's static table) may be parents.
    void AttachParentAt(int index, TSymbolTable* parent) override;
    void DetachParent(TSymbolTable* parent) override;
    void DetachAllParents() override;
    // Runs once, however many programs share the table.
    void VerifyEntries(TcwsCompileMessageList& messages) override;

protected:
    bool PrepareSearch() const override;

private:
    mutable std::atomic<bool> searchReady_{false};
    mutable std::mutex sortLock_;
    std::atomic<bool> verified_{false};
};

// A program's view of a static table: answers from the static table first, then from its own
// entries and parents.
class TLinkedSymbolTable : public TUnitSymbolTable {
public:
    explicit TLinkedSymbolTable(TStaticSymbolTable* staticTable, TSymbolTable* parent = nullptr,
                                TCellAllocator* cellSource = nullptr);

    TStaticSymbolTable* StaticTable() const noexcept { return static_.get(); }

    TSymbol* LookupOwn(std::u16string_view name) const override;
    TSymbol* LookupScoped(std::u16string_view name, TcwsVisibility minVisibility,
                          TSymbolClassFilter filter = nullptr) const override;
    bool EachLocalNamed(std::u16string_view name, TSymbolCallback callback) const override;
    bool EachLocalHelper(const TTypeSymbol* type, TSymbolCallback callback) const override;
    bool EachLocalOperator(TTokenType token, const TTypeSymbol* left, const TTypeSymbol* right,
                           TSymbolCallback callback) const override;
    bool DuplicatesOwnOperator(const TSymbol& op) const override;
    void GatherPublishedMembers(std::vector<TSymbol*>& list) const override;
    void VerifyEntries(TcwsCompileMessageList& messages) override;

protected:
    bool VisitInScope(std::u16string_view name, TSymbolCallback callback, TScopeWalk& walk) const override;
    bool OfferOwnHelpers(const TTypeSymbol* type, TSymbolCallback callback, THelperWalk& walk) const override;
    bool WalkHelpers(const TTypeSymbol* type, TSymbolCallback callback, THelperWalk& walk) const override;
    bool WalkOperators(TTokenType token, const TTypeSymbol* left, const TTypeSymbol* right,
                       TSymbolCallback callback, TTableSet& visited) const override;
    TSymbol* WalkImplicitConversions(const TTypeSymbol* from, const TTypeSymbol* to,
                                     TTableSet& visited) const override;

private:
    Ref<TStaticSymbolTable> static_;
};

// The system table: the built-in types, reachable without a lookup.
class TSystemSymbolTable : public TStaticSymbolTable {
public:
    using TStaticSymbolTable::TStaticSymbolTable;

    // Set by whoever builds the table; owned by it as entries.
    TTypeSymbol* TypInteger = nullptr;
    TTypeSymbol* TypFloat = nullptr;
    TTypeSymbol* TypString = nullptr;
    TTypeSymbol* TypBoolean = nullptr;
    TTypeSymbol* TypVariant = nullptr;
    TTypeSymbol* TypNil = nullptr;
    TTypeSymbol* TypAnyType = nullptr;
};

class TUnitPrivateTable : public TSymbolTable {
public:
    explicit TUnitPrivateTable(TUnitMainSymbol* ownerUnit, TSymbolTable* parent = nullptr,
                               TCellAllocator* cellSource = nullptr)
        : TSymbolTable(parent, cellSource), OwnerUnit(ownerUnit) {}
    bool BelongsToUnit() const override { return true; }

    TUnitMainSymbol* OwnerUnit;  // not owned
};

// A unit's implementation section: together with the interface table it forms one local scope.
class TUnitImplementationTable : public TUnitPrivateTable {
public:
    // Parents: the unit's interface table, then its import scope when there is one.
    explicit TUnitImplementationTable(TUnitMainSymbol& unit);

    bool BelongsToUnit() const override { return false; }
    TSymbol* LookupOwn(std::u16string_view name) const override;
    // Own entries, then the interface's: an implementation completes what the interface declared.
    bool EachLocalNamed(std::u16string_view name, TSymbolCallback callback) const override;

    TUnitSymbolTable* InterfaceTable() const noexcept { return interface_; }

protected:
    bool VisitInScope(std::u16string_view name, TSymbolCallback callback, TScopeWalk& walk) const override;
    bool WalkHelpers(const TTypeSymbol* type, TSymbolCallback callback, THelperWalk& walk) const override;

private:
    TUnitSymbolTable* interface_;  // not owned
};

} // namespace cws
