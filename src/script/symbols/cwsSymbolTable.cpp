/*
 * Stores the symbols of a scope and searches them by name, helper type or operator. A table holds
 * one reference per entry, sorts its entries at the first name search and keeps them sorted on
 * later insertions. Own methods look at one table's entries, Local ones add those of a table it
 * fronts, and the scope-wide ones go on through the parents. EachNamedInScope and the Walk methods
 * carry sets of visited tables, so that a table reached by two paths is handled once. A linked
 * table puts a shared static table in front of a program's own entries.
 */
#include "script/symbols/cwsSymbolTable.h"

#include <algorithm>
#include <cassert>

#include "script/symbols/cwsUnitSymbols.h"
#include "script/util/cwsUnicode.h"

namespace cws {

namespace {

bool passes(TSymbolClassFilter filter, const TSymbol& symbol) { return !filter || filter(symbol); }

// A declared operand type accepts the given type when it is that type or the given type matches it.
bool operandFits(const TTypeSymbol* declared, const TTypeSymbol* given) {
    // A null given type fits only a declared type that is null as well.
    return declared == given || (given && given->MatchesType(declared));
}

const TTypeSymbol* operandAt(std::span<TTypeSymbol* const> types, size_t index) {
    // An operator with one operand has nothing at index 1. The null answered for it fits a search
    // whose right type is null, while an operator with two declared operands does not fit such a
    // search.
    return index < types.size() ? types[index] : nullptr;
}

} // namespace

// ---- TTableSet

bool TSymbolTable::TTableSet::Insert(const TSymbolTable* table) {
    // The answer says whether the table is new, so a walk tests and marks in one step. Tables go
    // into the fixed array until it is full and only then into more_, which keeps short walks free
    // of allocation.
    if (Contains(table)) return false;
    if (count_ < int(inPlace_.size())) inPlace_[size_t(count_++)] = table;
    else more_.push_back(table);
    return true;
}

bool TSymbolTable::TTableSet::Contains(const TSymbolTable* table) const noexcept {
    for (int i = 0; i < count_; ++i)
        if (inPlace_[size_t(i)] == table) return true;
    return std::find(more_.begin(), more_.end(), table) != more_.end();
}

// ---- TSymbolTable

TSymbolTable::TSymbolTable(TSymbolTable* parent, TCellAllocator* cellSource) : CellSource(cellSource) {
    // The qualified call states what happens anyway: during this constructor an override in a
    // derived class is not reached.
    if (parent) TSymbolTable::AttachParentAt(0, parent);
}

TSymbolTable::~TSymbolTable() {
    // Emptied first: a destructor run by a release may look at this table.
    TInlineList<TSymbol> entries(std::move(entries_));
    for (TSymbol* symbol : entries) symbol->Release();
}

void TSymbolTable::AttachParentAt(int index, TSymbolTable* parent) {
    assert(parent && parent != this);
    assert(index >= 0 && index <= parents_.Count());
    // Static tables are shared once built: write their flags only when something changes.
    if (!(parent->flags_ & tfIsParent)) parent->flags_ |= tfIsParent;
    if (parent->flags_ & tfHasOperators) flags_ |= tfOperatorsInParents | tfHasOperators;
    // The index decides the order in which LookupScoped asks the parents, lowest first. The parent
    // is not retained here; TStaticSymbolTable adds that in its override.
    parents_.Insert(index, parent);
}

void TSymbolTable::DetachParent(TSymbolTable* parent) {
    int index = parents_.IndexOf(parent);
    if (index >= 0) parents_.Delete(index);
}

void TSymbolTable::DetachAllParents() { parents_.Clear(); }

bool TSymbolTable::PrepareSearch() const {
    // Sorting waits for the first search, so filling a table needs no ordering. Callers take an
    // answer of false as a request to scan the entries linearly.
    if (!(flags_ & tfSorted)) SortEntries();
    return true;
}

void TSymbolTable::SortEntries() const {
    // The sort must be stable: symbols with equal names stay in the order they were adopted, and
    // LookupOwn returns the first of them.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const TSymbol* a, const TSymbol* b) { return compareNames(a->Name, b->Name) < 0; });
    flags_ |= tfSorted;
}

int TSymbolTable::LowerBound(std::u16string_view name) const noexcept {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), name, [](const TSymbol* entry, std::u16string_view key) {
        return compareNames(entry->Name, key) < 0;
    });
    return int(it - entries_.begin());
}

int TSymbolTable::UpperBound(std::u16string_view name) const noexcept {
    auto it = std::upper_bound(entries_.begin(), entries_.end(), name, [](std::u16string_view key, const TSymbol* entry) {
        return compareNames(key, entry->Name) < 0;
    });
    return int(it - entries_.begin());
}

TSymbol* TSymbolTable::LookupOwn(std::u16string_view name) const {
    if (entries_.IsEmpty()) return nullptr;
    if (!PrepareSearch()) {
        for (TSymbol* symbol : entries_)
            if (sameNames(symbol->Name, name)) return symbol;
        return nullptr;
    }
    // The lower bound is an insertion point, not yet a match. Searching m among a, k and p gives
    // index 2, where p stands, and searching z gives 3, past the end, so both the range and the
    // name are tested.
    int index = LowerBound(name);
    if (index < entries_.Count() && sameNames(entries_[index]->Name, name)) return entries_[index];
    return nullptr;
}

TSymbol* TSymbolTable::LookupScoped(std::u16string_view name, TcwsVisibility minVisibility,
                                    TSymbolClassFilter filter) const {
    TSymbol* symbol = LookupOwnOfClass(name, filter);
    // An entry that is filtered out or not visible does not end the search; the parents are still
    // asked.
    if (symbol && symbol->VisibleAt(minVisibility)) return symbol;
    for (TSymbolTable* parent : parents_)
        if (TSymbol* found = parent->LookupScoped(name, minVisibility, filter)) return found;
    return nullptr;
}

bool TSymbolTable::EachOwnNamed(std::u16string_view name, TSymbolCallback callback) const {
    if (entries_.IsEmpty()) return false;
    if (!PrepareSearch()) {
        for (TSymbol* symbol : entries_)
            if (sameNames(symbol->Name, name) && callback(symbol)) return true;
        return false;
    }
    // Equal names lie side by side once sorted, so the run begins at the lower bound and ends at
    // the first different name. A callback answering true stops it early.
    for (int i = LowerBound(name); i < entries_.Count() && sameNames(entries_[i]->Name, name); ++i)
        if (callback(entries_[i])) return true;
    return false;
}

bool TSymbolTable::EachLocalNamed(std::u16string_view name, TSymbolCallback callback) const {
    return EachOwnNamed(name, callback);
}

void TSymbolTable::PushParents(TScopeWalk& walk) const {
    // Pending is used as a stack, so the parent pushed last is examined first: with parents A and
    // B, B and whatever B pushes come before A.
    for (TSymbolTable* parent : parents_) walk.Pending.push_back(parent);
}

bool TSymbolTable::VisitInScope(std::u16string_view name, TSymbolCallback callback, TScopeWalk& walk) const {
    // True means that the callback stopped the search. Otherwise the parents are left in the walk
    // for the loop in EachNamedInScope, which avoids recursion.
    if (EachLocalNamed(name, callback)) return true;
    PushParents(walk);
    return false;
}

bool TSymbolTable::EachNamedInScope(std::u16string_view name, TSymbolCallback callback) const {
    TScopeWalk walk;
    walk.Pending.push_back(this);
    while (!walk.Pending.empty()) {
        const TSymbolTable* table = walk.Pending.back();
        walk.Pending.pop_back();
        // Tables are marked when taken, not when pushed. If B and C share the parent A, A may be
        // pushed twice, and the second one is dropped here. The same test ends a walk over parents
        // that form a circle.
        if (!walk.Visited.Insert(table)) continue;
        if (table->VisitInScope(name, callback, walk)) return true;
    }
    return false;
}

bool TSymbolTable::EachOwnHelper(const TTypeSymbol* type, TSymbolCallback callback) const {
    if (!(flags_ & tfHasHelpers)) return false;
    for (TSymbol* symbol : entries_)
        if (symbol->HelperAppliesTo(type) && callback(symbol)) return true;
    return false;
}

bool TSymbolTable::EachLocalHelper(const TTypeSymbol* type, TSymbolCallback callback) const {
    return EachOwnHelper(type, callback);
}

bool TSymbolTable::OfferOwnHelpers(const TTypeSymbol* type, TSymbolCallback callback, THelperWalk& walk) const {
    // Offered is separate from Expanded, because a table's own helpers may be offered by a table
    // that uses it before its own walk begins.
    if (!walk.Offered.Insert(this)) return false;
    return EachOwnHelper(type, callback);
}

// Own helpers, then the own helpers of the unit tables among the parents (the units this scope
// uses directly win over what they use in turn), then every parent's walk.
bool TSymbolTable::WalkHelpers(const TTypeSymbol* type, TSymbolCallback callback, THelperWalk& walk) const {
    // Say scope S has unit table U as parent. S offers U's helpers in its first loop and then
    // walks U; the offer inside that walk is refused as a repeat, but U is not yet in Expanded, so
    // its parents are still reached. With a single set, U's parents would be skipped.
    if (!walk.Expanded.Insert(this)) return false;
    if (OfferOwnHelpers(type, callback, walk)) return true;
    for (TSymbolTable* parent : parents_)
        if (parent->BelongsToUnit() && parent->OfferOwnHelpers(type, callback, walk)) return true;
    for (TSymbolTable* parent : parents_)
        if (parent->WalkHelpers(type, callback, walk)) return true;
    return false;
}

bool TSymbolTable::EachHelper(const TTypeSymbol* type, TSymbolCallback callback) const {
    THelperWalk walk;
    return WalkHelpers(type, callback, walk);
}

bool TSymbolTable::EachOwnOperator(TTokenType token, const TTypeSymbol* left, const TTypeSymbol* right,
                                   TSymbolCallback callback) const {
    if (!(flags_ & tfHasOwnOperators)) return false;
    for (TSymbol* symbol : entries_) {
        const auto* op = dynamic_cast<const IOperatorInfo*>(symbol);
        // The token is compared first, which spares the type matching for entries that cannot
        // qualify.
        if (!op || op->OperatorToken() != token) continue;
        std::span<TTypeSymbol* const> types = op->OperandTypes();
        if (operandFits(operandAt(types, 0), left) && operandFits(operandAt(types, 1), right) && callback(symbol))
            return true;
    }
    return false;
}

bool TSymbolTable::EachLocalOperator(TTokenType token, const TTypeSymbol* left, const TTypeSymbol* right,
                                     TSymbolCallback callback) const {
    return EachOwnOperator(token, left, right, callback);
}

// Every parent is walked, not only those flagged as reaching operators: a table may adopt its
// first operator after another table took it as parent, and the flags never reach that table.
bool TSymbolTable::WalkOperators(TTokenType token, const TTypeSymbol* left, const TTypeSymbol* right,
                                 TSymbolCallback callback, TTableSet& visited) const {
    if (!visited.Insert(this)) return false;
    if (EachOwnOperator(token, left, right, callback)) return true;
    for (TSymbolTable* parent : parents_)
        if (parent->WalkOperators(token, left, right, callback, visited)) return true;
    return false;
}

bool TSymbolTable::EachOperator(TTokenType token, const TTypeSymbol* left, const TTypeSymbol* right,
                                TSymbolCallback callback) const {
    TTableSet visited;
    return WalkOperators(token, left, right, callback, visited);
}

TSymbol* TSymbolTable::OwnImplicitConversion(const TTypeSymbol* from, const TTypeSymbol* to) const {
    if (!(flags_ & tfHasOwnOperators)) return nullptr;
    for (TSymbol* symbol : entries_) {
        const auto* op = dynamic_cast<const IOperatorInfo*>(symbol);
        // Stricter than EachOwnOperator: the result and operand types must be the very same
        // objects as those asked for, and a type that merely matches is not enough. Operators for
        // which NamesRoutine is false are passed over.
        if (!op || op->OperatorToken() != ttIMPLICIT || op->ResultType() != to || !op->NamesRoutine()) continue;
        std::span<TTypeSymbol* const> types = op->OperandTypes();
        if (!types.empty() && types[0] == from) return symbol;
    }
    return nullptr;
}

TSymbol* TSymbolTable::WalkImplicitConversions(const TTypeSymbol* from, const TTypeSymbol* to,
                                               TTableSet& visited) const {
    if (!visited.Insert(this)) return nullptr;
    if (TSymbol* found = OwnImplicitConversion(from, to)) return found;
    for (TSymbolTable* parent : parents_)
        if (TSymbol* found = parent->WalkImplicitConversions(from, to, visited)) return found;
    return nullptr;
}

TSymbol* TSymbolTable::ImplicitConversionFor(const TTypeSymbol* from, const TTypeSymbol* to) const {
    TTableSet visited;
    return WalkImplicitConversions(from, to, visited);
}

bool TSymbolTable::OwnDuplicateOf(const TSymbol& op) const {
    const auto* info = dynamic_cast<const IOperatorInfo*>(&op);
    assert(info && info->OperandTypes().size() == 2 && "only binary operators can be compared");
    // Repeats the asserted condition, so that a build without asserts answers false instead of
    // reading missing operands.
    if (!info || info->OperandTypes().size() != 2 || !(flags_ & tfHasOwnOperators)) return false;
    // Operands are compared after resolving, so two names for one type count as equal. Their order
    // matters: with different types A and B, (A, B) and (B, A) are not duplicates.
    const TTypeSymbol* left = ResolvedOf(info->OperandTypes()[0]);
    const TTypeSymbol* right = ResolvedOf(info->OperandTypes()[1]);
    for (TSymbol* symbol : entries_) {
        // The operator may already be an entry of this table and must not count as its own
        // duplicate.
        if (symbol == &op) continue;
        const auto* other = dynamic_cast<const IOperatorInfo*>(symbol);
        if (!other || other->OperatorToken() != info->OperatorToken()) continue;
        std::span<TTypeSymbol* const> types = other->OperandTypes();
        if (types.size() == 2 && ResolvedOf(types[0]) == left && ResolvedOf(types[1]) == right) return true;
    }
    return false;
}

bool TSymbolTable::DuplicatesOwnOperator(const TSymbol& op) const { return OwnDuplicateOf(op); }

void TSymbolTable::GatherOwnPublishedMembers(std::vector<TSymbol*>& list) const {
    if (!(flags_ & tfHasClasses)) return;
    for (TSymbol* symbol : entries_)
        if (const auto* source = dynamic_cast<const IPublishedMembersSource*>(symbol))
            source->AppendPublishedMembers(list);
}

void TSymbolTable::GatherPublishedMembers(std::vector<TSymbol*>& list) const { GatherOwnPublishedMembers(list); }

void TSymbolTable::VerifyEntries(TcwsCompileMessageList& messages) {
    // By index: a check may add entries (a placeholder for something missing).
    for (int i = 0; i < entries_.Count(); ++i) entries_[i]->VerifyComplete(messages);
}

// The table takes a reference of its own, and a reference held by the caller stays the caller's.
// The returned index holds only until a later insertion, removal or sort moves the entry.
int TSymbolTable::Adopt(TSymbol* symbol) {
    assert(symbol);
    // Held from here on, so that a failed insertion does not leak a fresh symbol.
    Ref<TSymbol> held(symbol);
    int index;
    if (flags_ & tfSorted) {
        // Placing the symbol after its equals keeps the order of adoption, as the stable sort
        // does: a second f adopted into a, f, g goes to index 2. tfSorted therefore stays true.
        index = UpperBound(symbol->Name);
        entries_.Insert(index, symbol);
    } else {
        index = entries_.Add(symbol);
    }
    // The insertion succeeded, so the reference counted by held now belongs to entries_ and must
    // not be released here.
    held.detach();
    if (CellSource && symbol->OccupiesFrameCells()) AssignFrameAddress(*symbol, *CellSource);
    // Flags only accumulate; unlisting symbols leaves them set. A set flag thus means that a scan
    // may find something, while a clear one lets the helper and operator searches return at once.
    flags_ |= symbol->AdoptFlags();
    return index;
}

// Hands the table's reference to the caller without counting again, so the symbol is destroyed
// with the returned Ref if nobody else holds it. A symbol that is not an entry gives null. Removal
// leaves the remaining order intact, so no new sort is needed.
Ref<TSymbol> TSymbolTable::Unlist(TSymbol* symbol) {
    int index = entries_.IndexOf(symbol);
    if (index < 0) return nullptr;
    entries_.Delete(index);
    return Ref<TSymbol>::adopt(symbol);
}

std::vector<Ref<TSymbol>> TSymbolTable::UnlistAll() {
    std::vector<Ref<TSymbol>> symbols;
    // Reserved before any reference is taken over, so that the vector does not have to allocate
    // while symbols belong to both lists.
    symbols.reserve(size_t(entries_.Count()));
    for (TSymbol* symbol : entries_) symbols.push_back(Ref<TSymbol>::adopt(symbol));
    entries_.Clear();
    return symbols;
}

void TSymbolTable::MoveEntriesTo(TSymbolTable& target) {
    assert(&target != this);
    // The target takes its references before this table gives up its own, so no symbol is
    // destroyed on the way. Adopt also passes the flags on and, if the target has a cell source,
    // gives symbols that occupy frame cells an address from it.
    for (TSymbol* symbol : entries_) target.Adopt(symbol);
    // The list is emptied before the releases, as in the destructor.
    TInlineList<TSymbol> moved(std::move(entries_));
    for (TSymbol* symbol : moved) symbol->Release();
}

bool TSymbolTable::Holds(const TSymbol* symbol) const {
    if (!symbol) return false;
    // Looks for this very object, not just its name. A sorted table needs to search only the run
    // of equal names; an unsorted one is scanned as it is, so that asking does not cause a sort.
    if (flags_ & tfSorted) {
        for (int i = LowerBound(symbol->Name); i < entries_.Count() && sameNames(entries_[i]->Name, symbol->Name); ++i)
            if (entries_[i] == symbol) return true;
        return false;
    }
    return entries_.IndexOf(symbol) >= 0;
}

TSymbol* TSymbolTable::LookupOwnOfClass(std::u16string_view name, TSymbolClassFilter filter) const {
    TSymbol* symbol = LookupOwn(name);
    // The filter judges the entry LookupOwn returns; further entries with the same name are not
    // tried.
    return symbol && passes(filter, *symbol) ? symbol : nullptr;
}

TTypeSymbol* TSymbolTable::LookupOwnType(std::u16string_view name) const {
    TSymbol* symbol = LookupOwn(name);
    // The kind bit is what justifies the static cast.
    return symbol && (symbol->KindBits() & skbType) ? static_cast<TTypeSymbol*>(symbol) : nullptr;
}

TTypeSymbol* TSymbolTable::LookupType(std::u16string_view name, TcwsVisibility minVisibility) const {
    // The filter lets only type symbols through, which justifies the cast. A symbol of another
    // kind with this name does not stop the search, so a type in a parent can still be found.
    return static_cast<TTypeSymbol*>(LookupScoped(name, minVisibility, &SymbolIs<TTypeSymbol>));
}

// ---- TMembersSymbolTable

TSymbol* TMembersSymbolTable::LookupScoped(std::u16string_view name, TcwsVisibility minVisibility,
                                           TSymbolClassFilter filter) const {
    if (TSymbol* symbol = LookupOwnOfClass(name, filter)) {
        if (symbol->VisibleAt(minVisibility)) return symbol;
        // An invisible member does not hide a visible overload of the same name.
        for (int i = entries_.Count() - 1; i >= 0; --i) {
            // Scanned from the end, so the last visible candidate is returned: for a private f
            // followed by two public ones, a search at public level gives the second public f.
            TSymbol* other = entries_[i];
            if (other != symbol && sameNames(other->Name, name) && passes(filter, *other) &&
                other->VisibleAt(minVisibility))
                return other;
        }
    }
    // Private access does not extend to ancestors, so from here on it counts as protected. Other
    // levels are passed on unchanged.
    TcwsVisibility inherited = minVisibility == TcwsVisibility::cvPrivate ? TcwsVisibility::cvProtected : minVisibility;
    for (TSymbolTable* parent : parents_)
        if (TSymbol* found = parent->LookupScoped(name, inherited, filter)) return found;
    return nullptr;
}

TcwsVisibility TMembersSymbolTable::VisibilitySeenFrom(const TTypeSymbol* scopeType) const {
    // The tests run from widest to narrowest access: the type itself, then a type of the same
    // unit, then a descendant. Code outside a composite type gets public access.
    if (!scopeType) return TcwsVisibility::cvPublic;
    if (scopeType == OwnerType) return TcwsVisibility::cvPrivate;
    const auto* scope = dynamic_cast<const ICompositeTypeInfo*>(scopeType);
    if (!scope) return TcwsVisibility::cvPublic;
    if (const auto* owner = dynamic_cast<const ICompositeTypeInfo*>(OwnerType)) {
        const TUnitMainSymbol* unit = owner->DeclaringUnit();
        // A missing unit is no match, so two types without a declaring unit do not gain private
        // access to each other. This comes before the descent test because a descendant in the
        // same unit gets private, not protected, access.
        if (unit && unit == scope->DeclaringUnit()) return TcwsVisibility::cvPrivate;
    }
    return scope->DescendsFrom(OwnerType) ? TcwsVisibility::cvProtected : TcwsVisibility::cvPublic;
}

// ---- TStaticSymbolTable

namespace {

TStaticSymbolTable* staticTableOf(TSymbolTable* table) {
    // A linked table stands for the static table behind it. A static table given a program's view
    // as parent thus keeps only the shared part and never points at the program's own entries.
    if (auto* linked = dynamic_cast<TLinkedSymbolTable*>(table)) return linked->StaticTable();
    return dynamic_cast<TStaticSymbolTable*>(table);
}

} // namespace

TStaticSymbolTable::TStaticSymbolTable(TStaticSymbolTable* parent, TCellAllocator* cellSource)
    : TUnitSymbolTable(nullptr, cellSource) {
    // The base constructor was given no parent, since it would have attached one without the
    // reference that AttachParentAt takes in this class.
    if (parent) AttachParent(parent);
}

TStaticSymbolTable::~TStaticSymbolTable() {
    assert(RefCount() == 0 && "static symbols destroyed while in use");
    // Gives back the references on the parents; the base destructor releases entries only.
    DetachAllParents();
}

void TStaticSymbolTable::AttachParentAt(int index, TSymbolTable* parent) {
    TStaticSymbolTable* shared = staticTableOf(parent);
    assert(shared && "Invalid use of static symbols");
    if (!shared) return;
    // One reference per attachment, so a parent attached twice is retained twice. DetachParent and
    // DetachAllParents give them back.
    shared->Retain();
    TSymbolTable::AttachParentAt(index, shared);
}

void TStaticSymbolTable::DetachParent(TSymbolTable* parent) {
    // The list holds static tables, so a linked table must be translated before it can be found.
    TStaticSymbolTable* shared = staticTableOf(parent);
    int index = parents_.IndexOf(shared);
    if (index < 0) return;
    // Taken off the list before the release, which may be the last one and destroy the parent.
    parents_.Delete(index);
    shared->Release();
}

void TStaticSymbolTable::DetachAllParents() {
    TInlineList<TSymbolTable> parents(std::move(parents_));
    for (TSymbolTable* parent : parents) parent->Release();
}

void TStaticSymbolTable::VerifyEntries(TcwsCompileMessageList& messages) {
    // The entries are shared, so they are checked once however many linked tables ask. The
    // exchange lets the first caller through and sends later ones back at once.
    if (verified_.exchange(true)) return;
    TSymbolTable::VerifyEntries(messages);
}

// Sorting is the one change a search makes; programs on other threads may be searching too.
bool TStaticSymbolTable::PrepareSearch() const {
    // The release store pairs with this acquire load: a thread that reads true also sees the
    // sorted entries and needs no lock. Threads that read false queue at the lock, and those that
    // come after the first find tfSorted set and do not sort again.
    if (!searchReady_.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(sortLock_);
        if (!(flags_ & tfSorted)) SortEntries();
        searchReady_.store(true, std::memory_order_release);
    }
    return true;
}

// ---- TLinkedSymbolTable

TLinkedSymbolTable::TLinkedSymbolTable(TStaticSymbolTable* staticTable, TSymbolTable* parent,
                                       TCellAllocator* cellSource)
    : TUnitSymbolTable(parent, cellSource), static_(staticTable) {
    assert(staticTable);
    // Sorted now, before any program iterates the shared entries by index.
    static_cast<const TSymbolTable&>(*staticTable).PrepareSearch();
    // The static table is kept in static_ and not among the parents, so AttachParentAt does not
    // carry its operator flags over and they are copied here.
    if (staticTable->TableFlags() & tfHasOperators) flags_ |= tfOperatorsInParents | tfHasOperators;
}

TSymbol* TLinkedSymbolTable::LookupOwn(std::u16string_view name) const {
    // The shared entry wins over a program's own entry of the same name.
    if (TSymbol* symbol = static_->LookupOwn(name)) return symbol;
    return TSymbolTable::LookupOwn(name);
}

TSymbol* TLinkedSymbolTable::LookupScoped(std::u16string_view name, TcwsVisibility minVisibility,
                                          TSymbolClassFilter filter) const {
    // This includes the static table's parents, so a name found there comes before the program's
    // own entries as well.
    if (TSymbol* symbol = static_->LookupScoped(name, minVisibility, filter)) return symbol;
    // Qualified, because this class's LookupOwn would ask the static table again.
    TSymbol* own = TSymbolTable::LookupOwn(name);
    if (own && passes(filter, *own) && own->VisibleAt(minVisibility)) return own;
    for (TSymbolTable* parent : parents_)
        if (TSymbol* found = parent->LookupScoped(name, minVisibility, filter)) return found;
    return nullptr;
}

bool TLinkedSymbolTable::EachLocalNamed(std::u16string_view name, TSymbolCallback callback) const {
    return static_->EachLocalNamed(name, callback) || EachOwnNamed(name, callback);
}

bool TLinkedSymbolTable::VisitInScope(std::u16string_view name, TSymbolCallback callback, TScopeWalk& walk) const {
    const TSymbolTable& shared = *static_;
    // The shared table may have been visited already, on its own or through another linked table.
    // Then only the own entries and parents are still due; marking it here keeps a later visit
    // from offering its entries twice.
    bool sharedIsNew = walk.Visited.Insert(&shared);
    if (sharedIsNew && shared.EachLocalNamed(name, callback)) return true;
    if (EachOwnNamed(name, callback)) return true;
    PushParents(walk);
    // Pushed last, so examined first.
    if (sharedIsNew) shared.PushParents(walk);
    return false;
}

bool TLinkedSymbolTable::EachLocalHelper(const TTypeSymbol* type, TSymbolCallback callback) const {
    return static_->EachLocalHelper(type, callback) || EachOwnHelper(type, callback);
}

bool TLinkedSymbolTable::OfferOwnHelpers(const TTypeSymbol* type, TSymbolCallback callback, THelperWalk& walk) const {
    const TSymbolTable& shared = *static_;
    // The two parts are marked in Offered separately, so two linked tables over one static table
    // offer its helpers once but each still offers its own.
    return shared.OfferOwnHelpers(type, callback, walk) || TSymbolTable::OfferOwnHelpers(type, callback, walk);
}

bool TLinkedSymbolTable::WalkHelpers(const TTypeSymbol* type, TSymbolCallback callback, THelperWalk& walk) const {
    // Tested without inserting: the base walk called last does the insertion, and would return at
    // once if this table were marked here.
    if (walk.Expanded.Contains(this)) return false;
    const TSymbolTable& shared = *static_;
    return shared.WalkHelpers(type, callback, walk) || TSymbolTable::WalkHelpers(type, callback, walk);
}

bool TLinkedSymbolTable::EachLocalOperator(TTokenType token, const TTypeSymbol* left, const TTypeSymbol* right,
                                           TSymbolCallback callback) const {
    return static_->EachLocalOperator(token, left, right, callback) || EachOwnOperator(token, left, right, callback);
}

bool TLinkedSymbolTable::WalkOperators(TTokenType token, const TTypeSymbol* left, const TTypeSymbol* right,
                                       TSymbolCallback callback, TTableSet& visited) const {
    // Only tested here, for the same reason as in WalkHelpers. The shared table's walk, with its
    // parents, comes before the own operators.
    if (visited.Contains(this)) return false;
    const TSymbolTable& shared = *static_;
    return shared.WalkOperators(token, left, right, callback, visited) ||
           TSymbolTable::WalkOperators(token, left, right, callback, visited);
}

// The static table's conversions too: a host unit's implicit operators are found through the
// program's view of it.
TSymbol* TLinkedSymbolTable::WalkImplicitConversions(const TTypeSymbol* from, const TTypeSymbol* to,
                                                     TTableSet& visited) const {
    // Again only a test, as the base walk marks this table itself.
    if (visited.Contains(this)) return nullptr;
    const TSymbolTable& shared = *static_;
    if (TSymbol* found = shared.WalkImplicitConversions(from, to, visited)) return found;
    return TSymbolTable::WalkImplicitConversions(from, to, visited);
}

bool TLinkedSymbolTable::DuplicatesOwnOperator(const TSymbol& op) const {
    return static_->DuplicatesOwnOperator(op) || OwnDuplicateOf(op);
}

void TLinkedSymbolTable::GatherPublishedMembers(std::vector<TSymbol*>& list) const {
    static_->GatherPublishedMembers(list);
    GatherOwnPublishedMembers(list);
}

void TLinkedSymbolTable::VerifyEntries(TcwsCompileMessageList& messages) {
    // The static table checks its entries on the first request only, whereas the own entries are
    // checked on each call.
    static_->VerifyEntries(messages);
    TSymbolTable::VerifyEntries(messages);
}

// ---- TUnitImplementationTable

TUnitImplementationTable::TUnitImplementationTable(TUnitMainSymbol& unit)
    : TUnitPrivateTable(&unit, unit.PublicScope.get(), unit.PublicScope ? unit.PublicScope->CellSource : nullptr),
      interface_(unit.PublicScope.get()) {
    // A unit may lack either scope, so each is tested before use.
    if (unit.ImportScope) AttachParent(unit.ImportScope.get());
}

TSymbol* TUnitImplementationTable::LookupOwn(std::u16string_view name) const {
    // Own entries come first and hide an interface symbol of the same name. The interface follows
    // as part of this table, so LookupScoped finds its symbols before asking the parents.
    if (TSymbol* symbol = TSymbolTable::LookupOwn(name)) return symbol;
    return interface_ ? interface_->LookupOwn(name) : nullptr;
}

bool TUnitImplementationTable::EachLocalNamed(std::u16string_view name, TSymbolCallback callback) const {
    if (EachOwnNamed(name, callback)) return true;
    return interface_ && static_cast<const TSymbolTable*>(interface_)->EachOwnNamed(name, callback);
}

// The interface's entries were offered with this table's, so a walk must not offer them again;
// the interface's parents are still walked.
bool TUnitImplementationTable::VisitInScope(std::u16string_view name, TSymbolCallback callback,
                                            TScopeWalk& walk) const {
    bool interfaceIsNew = interface_ && walk.Visited.Insert(interface_);
    if (EachOwnNamed(name, callback)) return true;
    if (interfaceIsNew && static_cast<const TSymbolTable*>(interface_)->EachOwnNamed(name, callback)) return true;
    PushParents(walk);
    // If the walk meets the interface later, it is already in Visited and gets dropped, so its
    // parents must be pushed here or they would be missed on that path.
    if (interfaceIsNew) interface_->PushParents(walk);
    return false;
}

bool TUnitImplementationTable::WalkHelpers(const TTypeSymbol* type, TSymbolCallback callback,
                                           THelperWalk& walk) const {
    if (walk.Expanded.Contains(this)) return false;
    // The interface is marked as offered but not as expanded. If the walk reaches it again, its
    // helpers are not repeated, yet its parents are still searched.
    if (interface_ && static_cast<const TSymbolTable*>(interface_)->OfferOwnHelpers(type, callback, walk)) return true;
    return TSymbolTable::WalkHelpers(type, callback, walk);
}

} // namespace cws
