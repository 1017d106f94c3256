/*
 * Builds a class type in two phases. While the declaration is read, SetParent takes over the
 * ancestor's flags and size, and the Adopt methods add members, raise flags and give provisional
 * field offsets. VerifyComplete later lays out fields and virtual slots afresh from the ancestor's
 * finished state, which is why ancestors are completed first. Interface bindings name concrete
 * methods, so completion rebinds inherited ones to the overrides found in VirtualTable. Lookups of
 * fields, constructors, operators and bindings try this class first and then climb through Parent.
 */
#include "script/symbols/cwsClassSymbols.h"

#include <algorithm>
#include <cassert>

#include "script/base/cwsErrors.h"
#include "script/runtime/cwsDataContext.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsInterfaceSymbols.h"
#include "script/util/cwsUnicode.h"

namespace cws {

// ---- TResolvedInterfaces

bool TResolvedInterfaces::Add(TResolvedInterface resolved) {
    // The first record for an interface stays. carryInheritedInterfaces depends on this: a binding
    // the class made itself is not replaced by one derived from an ancestor.
    if (Find(resolved.BoundInterface)) return false;
    items_.push_back(std::move(resolved));
    return true;
}

const TResolvedInterface* TResolvedInterfaces::Find(const TInterfaceSymbol* intf) const noexcept {
    for (const TResolvedInterface& item : items_)
        if (item.BoundInterface == intf) return &item;
    return nullptr;
}

// ---- TClassSymbol

TClassSymbol::TClassSymbol(UnicodeString name, TUnitMainSymbol* declaringUnit)
    : TStructuredTypeSymbol(std::move(name), declaringUnit, true) {
    // A value of class type is a reference and takes one cell; the cells of the instance itself
    // are counted in DataSize.
    CellCount = 1;
}

TClassSymbol::~TClassSymbol() = default;

// The unchecked cast relies on SetParent being given a class.
TClassSymbol* TClassSymbol::Parent() const noexcept { return static_cast<TClassSymbol*>(ancestor_); }

// The cast holds because the constructor passes true for classSide, which makes the meta type a
// TClassOfSymbol.
TClassOfSymbol* TClassSymbol::ClassOf() const noexcept { return static_cast<TClassOfSymbol*>(MetaType.get()); }

void TClassSymbol::SetClassFlag(TClassFlag flag, bool on) noexcept {
    ClassFlags = on ? uint16_t(ClassFlags | flag) : uint16_t(ClassFlags & ~flag);
}

UnicodeString TClassSymbol::LongText() const {
    UnicodeString text = Name;
    if (const TClassSymbol* parent = Parent()) text += u" = class (" + parent->Name + u")\r\n";
    else text += u" = class\r\n";
    for (TSymbol* member : DeclaredMembers()) text += u"   " + member->LongText() + u";\r\n";
    return text + u"end";
}

// Looks upward from this class: with TDog below TAnimal, TDog matches TAnimal but not the reverse.
// AcceptsValueOf looks the other way. Both resolve the other type first, because DescendsFrom
// compares pointers.
bool TClassSymbol::MatchesType(const TTypeSymbol* other) const {
    const TTypeSymbol* target = ResolvedOf(other);
    return target && (target == this || DescendsFrom(target));
}

// Accepts nil, this class and its descendants: a TAnimal variable takes a TDog value, while a TDog
// variable refuses a TAnimal.
bool TClassSymbol::AcceptsValueOf(const TTypeSymbol* other) const {
    const TTypeSymbol* value = ResolvedOf(other);
    if (dynamic_cast<const TNilSymbol*>(value)) return true;
    const auto* valueClass = dynamic_cast<const TClassSymbol*>(value);
    return valueClass && (valueClass == this || valueClass->DescendsFrom(this));
}

void TClassSymbol::WriteDefaults(IDataContext& data, int64_t offset) const { data.ClearToNil(offset); }

void TClassSymbol::MakeSelf(TMethodSymbol& method) {
    // In a class method Self is the metaclass, since there is no instance to refer to.
    TTypeSymbol* selfType = method.IsClassMethod() ? static_cast<TTypeSymbol*>(MetaType.get()) : this;
    method.InstallSelf(makeRef<TSelfSymbol>(u"Self", selfType));
}

bool TClassSymbol::DescendsFromHostType() const {
    return HasClassFlag(csfExternal) || HasClassFlag(csfDescendsFromExternal);
}

void TClassSymbol::SetParent(TStructuredTypeSymbol& ancestor) {
    auto* parent = dynamic_cast<TClassSymbol*>(&ancestor);
    assert(parent && "a class descends from a class");
    TStructuredTypeSymbol::SetParent(ancestor);
    if (!parent) return;
    // Flags not listed here, such as sealed, partial or external, stay with the parent. The
    // abstract flag is provisional until completeLayout recomputes it from the table.
    constexpr uint16_t inherited = csfHasAbstractMethods | csfStatic | csfAttribute;
    ClassFlags = uint16_t(ClassFlags | (parent->ClassFlags & inherited));
    // A provisional start for AdoptField; completeLayout reads the parent's size again.
    DataSize = parent->DataSize;
    // This must come before the next test, which reads csfDescendsFromExternal. With E external
    // and script classes A below E and B below A, both A and B get both flags.
    if (parent->HasClassFlag(csfExternal) || parent->HasClassFlag(csfDescendsFromExternal))
        SetClassFlag(csfDescendsFromExternal);
    // IsExternal is read as it stands now, so an external class must carry csfExternal before its
    // parent is set, or it is taken for a script class.
    if (parent->HasClassFlag(csfBelowExternalRoot) || (HasClassFlag(csfDescendsFromExternal) && !IsExternal()))
        SetClassFlag(csfBelowExternalRoot);
}

void TClassSymbol::AdoptMethod(Ref<TMethodSymbol> method) {
    TStructuredTypeSymbol::AdoptMethod(method);
    // Lets IsAbstract answer before completion, when no virtual table exists yet.
    if (method->HasAttribute(TMethodAttribute::maAbstract)) SetClassFlag(csfHasAbstractMethods);
    SetClassFlag(csfHasMethods);
}

namespace {

// A typed field takes its type's cells; only a field without a type uses its own count.
int32_t fieldCells(const TFieldSymbol& field) { return field.TypeRef ? field.TypeRef->CellCount : field.CellCount; }

bool isVirtual(const TMethodSymbol* method) { return method && method->HasAttribute(TMethodAttribute::maVirtual); }

} // namespace

void TClassSymbol::AdoptField(Ref<TFieldSymbol> field) {
    TStructuredTypeSymbol::AdoptField(field);
    // The field goes into the next free cell: with DataSize 3, a field of two cells gets offset 3
    // and DataSize becomes 5.
    field->CellOffset = DataSize;
    DataSize += fieldCells(*field);
    SetClassFlag(csfHasFields);
}

TFieldSymbol* TClassSymbol::FieldAtCell(int32_t offset) const {
    if (TFieldSymbol* field = TStructuredTypeSymbol::FieldAtCell(offset)) return field;
    return Parent() ? Parent()->FieldAtCell(offset) : nullptr;
}

// A constructor marked default ends the search at once, even after a Create was seen, while each
// further Create replaces the one before. Either result keeps the ancestors from being asked.
TMethodSymbol* TClassSymbol::DefaultConstructorFor(TcwsVisibility visibility) const {
    TMethodSymbol* lastCreate = nullptr;
    for (TSymbol* member : DeclaredMembers()) {
        auto* method = dynamic_cast<TMethodSymbol*>(member);
        if (!method || method->Kind != TRoutineKind::rkConstructor || method->Visibility < visibility) continue;
        if (method->HasAttribute(TMethodAttribute::maDefault)) return method;
        if (sameNames(method->Name, u"Create")) lastCreate = method;
    }
    if (lastCreate || !Parent()) return lastCreate;
    // Private constructors of an ancestor are out of reach.
    if (visibility == TcwsVisibility::cvPrivate) visibility = TcwsVisibility::cvProtected;
    return Parent()->DefaultConstructorFor(visibility);
}

void TClassSymbol::AppendPublishedMembers(std::vector<TSymbol*>& list) const {
    for (TSymbol* member : DeclaredMembers()) {
        bool kind = dynamic_cast<TFieldSymbol*>(member) || dynamic_cast<TPropertySymbol*>(member) ||
                    dynamic_cast<TMethodSymbol*>(member);
        if (kind && member->VisibleAt(TcwsVisibility::cvPublished)) list.push_back(member);
    }
}

// ---- completion

void TClassSymbol::VerifyComplete(TcwsCompileMessageList& messages) {
    // The ancestors first, root down, without recursion: a macro may chain any number of classes.
    std::vector<TClassSymbol*> pending;
    // The walk stops at the first completed class, as its ancestors were completed before it. For
    // C below B below A, pending holds C, B, A and the reverse loop completes A, B, C.
    for (TClassSymbol* cls = this; cls && !cls->IsCompleted(); cls = cls->Parent()) pending.push_back(cls);
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) (*it)->completeOnce(messages);
}

void TClassSymbol::completeOnce(TcwsCompileMessageList& messages) {
    // Set before any work, so that a class stopped by the forward error below also counts as
    // completed and reports the error only once.
    SetClassFlag(csfCompleted);
    if (ForwardPosition) {
        messages.ReportErrorFmt(*ForwardPosition, u"Class \"%s\" isn't defined completely", {Variant(Name)});
        return;
    }
    // The layout comes first because carryInheritedInterfaces looks up overrides in the finished
    // VirtualTable.
    completeLayout();
    carryInheritedInterfaces();
    ReportMissingBodies(messages);
}

// Field offsets follow the ancestor's fields (which may have grown since the ancestor was set, a
// partial class for instance); virtual methods take their overridden method's slot or a new one.
void TClassSymbol::completeLayout() {
    const TClassSymbol* parent = Parent();
    int32_t cells = parent ? parent->DataSize : 0;
    // A copy, so that overrides entered below leave the parent's table alone. With a parent of 2
    // cells and 3 slots, the first own field gets offset 2 and the first new virtual method slot
    // 3.
    VirtualTable = parent ? parent->VirtualTable : TMethodSymbolArray();
    auto slotCount = int32_t(VirtualTable.size());
    bool sawVirtual = false;
    for (TSymbol* member : DeclaredMembers()) {
        if (auto* field = dynamic_cast<TFieldSymbol*>(member)) {
            field->CellOffset = cells;
            cells += fieldCells(*field);
        } else if (auto* method = dynamic_cast<TMethodSymbol*>(member); isVirtual(method)) {
            sawVirtual = true;
            // ParentMethod already has its final slot because the ancestors are complete. An
            // override without a ParentMethod is given a new slot like any other virtual method.
            if (method->HasAttribute(TMethodAttribute::maOverride) && method->ParentMethod)
                method->VirtualSlot = method->ParentMethod->VirtualSlot;
            else
                method->VirtualSlot = slotCount++;
        }
    }
    DataSize = cells;
    // The table is filled in a second pass, since its size is known only when all slots are handed
    // out. Without own virtual methods the inherited copy stands as it is.
    if (sawVirtual) {
        VirtualTable.resize(size_t(slotCount));
        for (TSymbol* member : DeclaredMembers()) {
            auto* method = dynamic_cast<TMethodSymbol*>(member);
            if (!isVirtual(method)) continue;
            bool inTable = method->VirtualSlot >= 0 && method->VirtualSlot < slotCount;
            assert(inTable && "a virtual slot beyond the table");
            if (inTable) VirtualTable[size_t(method->VirtualSlot)] = method;
        }
    }
    // The table says it all: an abstract entry that nothing overrode. This also holds when an
    // abstract method got its attribute only after it was adopted.
    bool abstractEntry = std::any_of(VirtualTable.begin(), VirtualTable.end(), [](const TMethodSymbol* method) {
        return method && method->HasAttribute(TMethodAttribute::maAbstract);
    });
    // Passing the result as the second argument also clears the flag inherited in SetParent once
    // every abstract entry is overridden.
    SetClassFlag(csfHasAbstractMethods, abstractEntry);

    // The root is the class below the hidden Object; its Destroy gives the destructor's slot.
    const TClassSymbol* root = this;
    while (root->Parent() && root->Parent()->Parent()) root = root->Parent();
    auto* rootDestroy = dynamic_cast<TMethodSymbol*>(root->Members()->LookupOwn(u"Destroy"));
    TMethodSymbol* entry = rootDestroy ? VirtualMethodAt(rootDestroy->VirtualSlot) : nullptr;
    // Null means that the root's own Destroy still fills the slot, or that there is no such slot.
    // An override made by a class in between is found too, because it came with the copied table.
    DestroyOverride = entry != rootDestroy ? entry : nullptr;
}

// An ancestor's interface tables point to the ancestor's virtual methods; where this class
// overrides one, its own table for that interface uses the override.
void TClassSymbol::carryInheritedInterfaces() {
    for (const TClassSymbol* ancestor = Parent(); ancestor; ancestor = ancestor->Parent()) {
        if (!ancestor->ResolvedInterfaces) continue;
        for (const TResolvedInterface& inherited : *ancestor->ResolvedInterfaces) {
            // Work on a copy: the ancestor's record must go on naming the ancestor's methods for
            // its own instances.
            TResolvedInterface updated = inherited;
            bool changed = false;
            for (TMethodSymbol*& implementation : updated.Implementations) {
                // Calls to a method that is not virtual cannot be redirected by a descendant, so
                // its entry stays.
                if (!isVirtual(implementation)) continue;
                TMethodSymbol* own = VirtualMethodAt(implementation->VirtualSlot);
                if (own && own != implementation) {
                    implementation = own;
                    changed = true;
                }
            }
            // Without a change no record is made, and InterfaceBinding finds the ancestor's
            // instead.
            if (changed) resolvedInterfaces().Add(std::move(updated));
        }
    }
}

TMethodSymbol* TClassSymbol::VirtualMethodAt(int32_t index) const noexcept {
    return index >= 0 && size_t(index) < VirtualTable.size() ? VirtualTable[size_t(index)] : nullptr;
}

// ---- interfaces and operators

TResolvedInterfaces& TClassSymbol::resolvedInterfaces() {
    if (!ResolvedInterfaces) ResolvedInterfaces = std::make_unique<TResolvedInterfaces>();
    return *ResolvedInterfaces;
}

bool TClassSymbol::BindInterface(TInterfaceSymbol& intf, TcwsVisibility visibility, TMethodSymbol*& missing) {
    missing = nullptr;
    // The table is indexed by the interface's slots, not the class's. The clamp matters because a
    // negative count would turn into a huge size.
    TMethodSymbolArray table(size_t(std::max(intf.MethodCount, 0)), nullptr);
    for (const TInterfaceSymbol* level = &intf; level; level = level->Parent()) {
        for (TSymbol* member : level->DeclaredMembers()) {
            auto* required = dynamic_cast<TMethodSymbol*>(member);
            // An unnamed method cannot be looked up by name; its slot stays null.
            if (!required || required->Name.isEmpty()) continue;
            TMethodSymbol* implementation = MatchingMethodFor(*required, visibility);
            if (!implementation) {
                missing = required;
                // Leaving here, before any method is marked or a record added, keeps the class
                // unchanged after a failure.
                return false;
            }
            bool inTable = required->VirtualSlot >= 0 && size_t(required->VirtualSlot) < table.size();
            assert(inTable && "an interface method outside its interface's table");
            if (inTable) table[size_t(required->VirtualSlot)] = implementation;
        }
    }
    for (TMethodSymbol* implementation : table)
        if (implementation) implementation->SetAttribute(TMethodAttribute::maInterfaced);
    // If the interface already has a record, Add keeps that one, and the result is still true
    // because all methods were found.
    resolvedInterfaces().Add(TResolvedInterface{&intf, std::move(table)});
    return true;
}

const TResolvedInterface* TClassSymbol::InterfaceBinding(const TInterfaceSymbol& intf) const {
    // The nearest record wins, so one made by carryInheritedInterfaces hides the ancestor's older
    // table.
    for (const TClassSymbol* type = this; type; type = type->Parent())
        if (type->ResolvedInterfaces)
            if (const TResolvedInterface* resolved = type->ResolvedInterfaces->Find(&intf)) return resolved;
    return nullptr;
}

void TClassSymbol::AdoptOperator(Ref<TClassOperatorSymbol> op) {
    assert(op);
    op->Owner = this;
    adoptMember(*op);
    // A plain pointer, valid because adoptMember has just given the operator to MemberTable.
    OperatorList.push_back(op.get());
}

TClassOperatorSymbol* TClassSymbol::ClassOperatorExact(TTokenType token, const TTypeSymbol* type,
                                                       bool withAncestors) const {
    // Types are compared by pointer, without resolving or converting either one.
    for (TClassOperatorSymbol* op : OperatorList)
        if (op->OperatorToken() == token && op->TypeRef == type) return op;
    if (withAncestors && Parent()) return Parent()->ClassOperatorExact(token, type, true);
    return nullptr;
}

// Each pass covers all own operators before a looser one starts, so declaration order decides only
// within a pass. The ancestor comes last: an own operator that merely accepts the type hides an
// exact one further up.
TClassOperatorSymbol* TClassSymbol::ClassOperatorFor(TTokenType token, const TTypeSymbol* type) const {
    if (TClassOperatorSymbol* op = ClassOperatorExact(token, type, false)) return op;
    for (TClassOperatorSymbol* op : OperatorList)
        if (op->OperatorToken() == token && MatchesTypeOf(type, op->TypeRef)) return op;
    for (TClassOperatorSymbol* op : OperatorList)
        if (op->OperatorToken() == token && AcceptsValueOfNilSafe(op->TypeRef, type)) return op;
    return Parent() ? Parent()->ClassOperatorFor(token, type) : nullptr;
}

} // namespace cws
