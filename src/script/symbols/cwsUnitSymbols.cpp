/*
 * Ties each unit to its scopes and makes units findable by name. The main symbol of a unit holds
 * the interface table and creates, on request, an import table that becomes a parent of it and an
 * implementation table. RegisterIn publishes the unit in another scope through name symbols: a
 * plain name gets one symbol that points at the unit, while a dotted name also gets a symbol for
 * its first part, which indexes the full name. The unit list searches by name and runs the
 * completion pass in insertion order.
 */
#include "script/symbols/cwsUnitSymbols.h"

#include <algorithm>
#include <cassert>

#include "script/util/cwsNameObjectHash.h"
#include "script/util/cwsUnicode.h"

namespace cws {

// ---- TUnitMainSymbol

TUnitMainSymbol::TUnitMainSymbol(UnicodeString name, TUnitSymbolTable* publicScope, TUnitMainSymbols* unitList)
    : TSourceSymbol(std::move(name)), PublicScope(publicScope) {
    if (PublicScope) PublicScope->OwnerUnit = this;
    // The list takes its counted reference while the constructor is still running, so a unit given
    // a list must live on the heap.
    if (unitList) unitList->Add(this);
}

TUnitMainSymbol::~TUnitMainSymbol() = default;

void TUnitMainSymbol::VerifyComplete(TcwsCompileMessageList& messages) {
    // Either scope may be absent; the interface table is verified before the implementation table.
    if (PublicScope) PublicScope->VerifyEntries(messages);
    if (PrivateScope) PrivateScope->VerifyEntries(messages);
}

TSymbolTable* TUnitMainSymbol::CreateImportScope() {
    assert(!ImportScope && "the import scope exists already");
    assert(PublicScope);
    ImportScope = makeRef<TSymbolTable>();
    PublicScope->AttachParent(ImportScope.get());
    return ImportScope.get();
}

TUnitImplementationTable* TUnitMainSymbol::CreatePrivateScope() {
    assert(!PrivateScope && "the implementation table exists already");
    PrivateScope = makeRef<TUnitImplementationTable>(*this);
    return PrivateScope.get();
}

void TUnitMainSymbol::ParkParents() {
    assert(ParkedParents.empty() && "parents are parked already");
    // An empty ParkedParents means that nothing is parked, so a table without parents could not be
    // told apart from one that was never parked.
    assert(PublicScope && PublicScope->ParentCount() > 0 && "no parents to park");
    for (int i = 0; i < PublicScope->ParentCount(); ++i) ParkedParents.push_back(PublicScope->Parent(i));
    PublicScope->DetachAllParents();
}

void TUnitMainSymbol::RestoreParents() {
    // Restoring without a preceding ParkParents does nothing.
    if (ParkedParents.empty()) return;
    assert(PublicScope->ParentCount() == 0 && "parents were attached while others were parked");
    for (TSymbolTable* parent : ParkedParents) PublicScope->AttachParent(parent);
    ParkedParents.clear();
}

void TUnitMainSymbol::AppendDependency(TUnitMainSymbol* unit) {
    assert(unit);
    if (std::find(DependsOn.begin(), DependsOn.end(), unit) == DependsOn.end()) DependsOn.push_back(unit);
}

TUnitSymbol* TUnitMainSymbol::RegisterIn(TSymbolTable& table) {
    std::u16string_view fullName = Name.view();
    // Without a dot, find answers npos and head becomes the whole name; for "A.B" head is "A".
    size_t dot = fullName.find(u'.');
    std::u16string_view head = fullName.substr(0, dot);

    TUnitSymbol* prefix = nullptr;
    table.EachLocalNamed(head, [&prefix](TSymbol* symbol) {
        prefix = dynamic_cast<TUnitSymbol*>(symbol);
        return prefix != nullptr;
    });
    if (!prefix) {
        // Made without a main unit, it is a mere prefix until a unit with that plain name is
        // registered: after "A.B", registering "A" finds this symbol and fills in its Main.
        prefix = new TUnitSymbol(UnicodeString(head));
        table.Adopt(prefix);
    }

    TUnitSymbol* answer;
    if (dot == std::u16string_view::npos) {
        assert((!prefix->Main || prefix->Main == this) && "another unit is registered under this name");
        prefix->Main = this;
        answer = prefix;
    } else {
        // Registering the same unit again reuses its symbol instead of declaring it twice.
        answer = prefix->NamespaceLookup(fullName);
        // A symbol that stands for a different unit of the same dotted name is not reused.
        if (!answer || answer->Main != this) {
            answer = new TUnitSymbol(Name, this);
            table.Adopt(answer);
            prefix->AddNamespaceMember(answer);
        }
    }

    // The most recently registered unit is searched first; a unit is a parent once.
    int index = table.IndexOfParent(PublicScope.get());
    // Index 0 needs no work, as the table is in front already; a negative index means it is not a
    // parent yet.
    if (index > 0) table.MoveParent(index, 0);
    else if (index < 0) table.AttachParentAt(0, PublicScope.get());
    return answer;
}

// ---- TUnitMainSymbols

TUnitMainSymbols::~TUnitMainSymbols() = default;

TUnitMainSymbol* TUnitMainSymbols::UnitNamed(std::u16string_view name) const {
    for (const Ref<TUnitMainSymbol>& unit : units_)
        if (sameNames(unit->Name, name)) return unit.get();
    return nullptr;
}

void TUnitMainSymbols::VerifyComplete(TcwsCompileMessageList& messages) const {
    for (const Ref<TUnitMainSymbol>& unit : units_) unit->VerifyComplete(messages);
}

// ---- TUnitSymbol

TUnitSymbol::TUnitSymbol(UnicodeString name, TUnitMainSymbol* main) : TTypeSymbol(std::move(name), nullptr), Main(main) {}

// Defined here because the header only declares TNameObjectHash, and the unique_ptr needs the
// complete type to delete it.
TUnitSymbol::~TUnitSymbol() = default;

TUnitSymbol* TUnitSymbol::NamespaceLookup(std::u16string_view name) const {
    // A pure prefix has no Main and so does not answer to its own name.
    if (Main && sameNames(Name, name)) return const_cast<TUnitSymbol*>(this);
    if (!namespaceMembers_) return nullptr;
    return static_cast<TUnitSymbol*>(namespaceMembers_->Objects(foldNameKey(name)));
}

bool TUnitSymbol::StartsNamespace(std::u16string_view prefix) const {
    if (!namespaceMembers_) return false;
    // The keys were folded by AddNamespaceMember, so the prefix is folded too. The match goes by
    // characters, not by dotted parts: "Sy" matches a member "System.Classes".
    UnicodeString key = foldNameKey(prefix);
    for (const TNameObjectBucket& bucket : *namespaceMembers_)
        if (bucket.Name.view().starts_with(key.view())) return true;
    return false;
}

void TUnitSymbol::AddNamespaceMember(TUnitSymbol* member) {
    assert(member);
    if (!namespaceMembers_) namespaceMembers_ = std::make_unique<TNameObjectHash>();
    namespaceMembers_->SetObjects(foldNameKey(member->Name), member);
}

} // namespace cws
