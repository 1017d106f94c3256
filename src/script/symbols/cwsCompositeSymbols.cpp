/*
 * Keeps the members of a composite type in two forms: MemberTable owns them and serves lookup by
 * name, while declared_ lists them in declaration order for layout, matching and checks. The Adopt
 * methods set the owner and then go through adoptMember, which fills both. Inherited members are
 * not copied; SetParent links the ancestor and its table before any member exists, and searches
 * climb that link. The field chain is built from declared_ once and then kept, so fields must all
 * be adopted before its first use.
 */
#include "script/symbols/cwsCompositeSymbols.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "script/base/cwsErrors.h"
#include "script/util/cwsUnicode.h"
#include "script/util/cwsVariant.h"

namespace cws {

namespace {

// The largest rank, so that a type reached by any number of parent steps still ranks closer.
constexpr int32_t kUnrelatedRank = std::numeric_limits<int32_t>::max();

// The declaration with the owner's name before the method's, "()" blanked out, as the body to
// add: "\nprocedure TFoo.Bar;\nbegin\n\t|\nend;\n". An unnamed owner leaves the name alone.
UnicodeString implementationCode(const TMethodSymbol& method, const UnicodeString& ownerName) {
    std::u16string text(method.LongText().view());
    if (!ownerName.isEmpty()) {
        // The name starts after the kind word and one blank, and after "class " when present: in
        // "class procedure Bar()" that is 9 + 1 + 6 = 16, which gives "class procedure
        // TFoo.Bar()".
        size_t nameAt = RoutineKindWord(method.Kind).size() + 1;
        if (method.IsClassMethod()) nameAt += std::u16string_view(u"class ").size();
        // Inserting beyond the end of the string would throw, hence the limit.
        text.insert(std::min(nameAt, text.size()), std::u16string(ownerName.view()) + u".");
    }
    // Each "()" becomes one blank, so "Bar(): Integer" turns into "Bar : Integer". A blank left at
    // the end is trimmed below, before the semicolon is added.
    for (size_t at = text.find(u"()"); at != std::u16string::npos; at = text.find(u"()", at))
        text.replace(at, 2, u" ");
    while (!text.empty() && text.back() == u' ') text.pop_back();
    return UnicodeString(u"\n" + text + u";\nbegin\n\t|\nend;\n");
}

} // namespace

// ---- TCompositeTypeSymbol

TCompositeTypeSymbol::TCompositeTypeSymbol(UnicodeString name, TUnitMainSymbol* declaringUnit)
    : TTypeSymbol(std::move(name), nullptr),
      MemberTable(makeRef<TMembersSymbolTable>(this)),
      declaringUnit_(declaringUnit) {}

TCompositeTypeSymbol::~TCompositeTypeSymbol() = default;

TMemberClass TCompositeTypeSymbol::MemberClassOf(const TSymbol& member) const {
    if (dynamic_cast<const TFieldSymbol*>(&member)) return TMemberClass::mcField;
    if (dynamic_cast<const TPropertySymbol*>(&member)) return TMemberClass::mcProperty;
    return TMemberClass::mcOther;
}

// Strict: a type does not descend from itself, so callers that allow equality test it separately.
// Types are compared by pointer, so an alias has to be resolved beforehand.
bool TCompositeTypeSymbol::DescendsFrom(const TTypeSymbol* ancestor) const {
    if (!ancestor) return false;
    for (const TCompositeTypeSymbol* type = ancestor_; type; type = type->ancestor_)
        if (type == ancestor) return true;
    return false;
}

// Visits in the table's order, which may be by name after a search; DeclaredMembers gives the
// declaration order.
void TCompositeTypeSymbol::EachNestedSymbol(const std::function<void(TSymbol*)>& visit) const {
    for (int i = 0; i < MemberTable->Count(); ++i) visit(MemberTable->Entry(i));
}

Ref<TMembersSymbolTable> TCompositeTypeSymbol::MakeMembersTable() { return makeRef<TMembersSymbolTable>(this); }

// Every member has to come through here. One put into MemberTable directly would be found by name
// but missed by layout, the field chain and the body check.
void TCompositeTypeSymbol::adoptMember(TSymbol& member) {
    MemberTable->Adopt(&member);
    declared_.push_back(&member);
}

void TCompositeTypeSymbol::AdoptMethod(Ref<TMethodSymbol> method) {
    assert(method);
    method->Owner = this;
    adoptMember(*method);
}

void TCompositeTypeSymbol::AdoptField(Ref<TFieldSymbol> field) {
    assert(field);
    // The chain is cached and serves as the tail of descendants' chains, so a field added later
    // would be missing from all of them.
    assert(!fieldChainBuilt_ && "no field may be added once the field chain is built");
    field->Owner = this;
    adoptMember(*field);
}

void TCompositeTypeSymbol::AdoptClassConst(Ref<TClassConstSymbol> constant) {
    assert(constant);
    constant->Owner = this;
    adoptMember(*constant);
}

void TCompositeTypeSymbol::AdoptClassVar(Ref<TClassVarSymbol> variable) {
    assert(variable);
    variable->Owner = this;
    adoptMember(*variable);
}

void TCompositeTypeSymbol::AdoptProperty(Ref<TPropertySymbol> property) {
    assert(property);
    property->Owner = this;
    adoptMember(*property);
}

// Only a field's first cell matches: a field of three cells at offset 4 is not found by 5.
TFieldSymbol* TCompositeTypeSymbol::FieldAtCell(int32_t offset) const {
    for (TSymbol* member : declared_)
        if (auto* field = dynamic_cast<TFieldSymbol*>(member); field && field->CellOffset == offset) return field;
    return nullptr;
}

TMethodSymbol* TCompositeTypeSymbol::DefaultConstructorFor(TcwsVisibility) const { return nullptr; }

Ref<TSourceMethodSymbol> TCompositeTypeSymbol::MakeMethod(TRoutineKind kind, TcwsVisibility visibility,
                                                          bool isClassMethod) {
    return makeRef<TSourceMethodSymbol>(UnicodeString(), kind, this, visibility, isClassMethod, int16_t(1));
}

// Links the fields themselves through ChainNext. With ancestor fields A, B and own fields C, D the
// chain runs D, C, B, A. The ancestor's chain is built on the way, which closes the ancestor to
// new fields as well.
TFieldSymbol* TCompositeTypeSymbol::FieldChainStart() const {
    if (fieldChainBuilt_) return fieldChain_;
    TFieldSymbol* head = ancestor_ ? ancestor_->FieldChainStart() : nullptr;
    for (TSymbol* member : declared_) {
        if (auto* field = dynamic_cast<TFieldSymbol*>(member)) {
            // Only own fields are relinked, so several descendants can share the ancestor's chain
            // as their tail.
            field->ChainNext = head;
            head = field;
        }
    }
    fieldChain_ = head;
    // A separate flag is needed because a type without any fields has a null chain that is
    // nevertheless built.
    fieldChainBuilt_ = true;
    return head;
}

void TCompositeTypeSymbol::ReportMissingBodies(TcwsCompileMessageList& messages) const {
    constexpr std::u16string_view notImplemented = u"Method \"%s\" of class \"%s\" not implemented";
    std::vector<TMethodSymbol*> declaredInSource;
    for (TSymbol* member : declared_) {
        auto* method = dynamic_cast<TMethodSymbol*>(member);
        if (!method || dynamic_cast<TAliasMethodSymbol*>(method)) continue;
        if (method->HasAttribute(TMethodAttribute::maIgnoreMissingImplementation) ||
            method->HasAttribute(TMethodAttribute::maAbstract))
            continue;
        // An existing body is prepared even for an external method; being external only excuses a
        // missing one. Methods not declared in source have no position to sort by and are reported
        // at once.
        if (method->Body) method->Body->PrepareSymbol(*method, messages);
        else if (method->IsExternal()) continue;
        else if (dynamic_cast<TSourceMethodSymbol*>(method)) declaredInSource.push_back(method);
        else messages.ReportErrorFmt(NullPos, notImplemented, {Variant(method->Name), Variant(ShortText())});
    }
    // Puts the errors in source order; the stable sort keeps declaration order for equal
    // positions.
    std::stable_sort(declaredInSource.begin(), declaredInSource.end(), [](const TMethodSymbol* a, const TMethodSymbol* b) {
        return a->DeclaredAt().CompareTo(b->DeclaredAt()) < 0;
    });
    for (TMethodSymbol* method : declaredInSource) {
        TErrorMessage* message =
            messages.ReportErrorFmt(method->DeclaredAt(), notImplemented, {Variant(method->Name), Variant(ShortText())});
        // The fix can only be attached when reporting returned a message.
        if (message)
            message->AddAutoFix(std::make_unique<TcwsAFAAddImplementation>(UnicodeString(u"Add implementation"),
                                                                          implementationCode(*method, Name)));
    }
}

// ---- TStructuredTypeSymbol

namespace {

// TClassSymbol::ClassOf casts without a check and relies on classSide giving a TClassOfSymbol.
Ref<TStructuredTypeMetaSymbol> makeMetaType(const UnicodeString& name, TTypeSymbol* type, bool classSide) {
    if (classSide) return makeRef<TClassOfSymbol>(u"class of " + name, type);
    return makeRef<TStructuredTypeMetaSymbol>(u"meta of " + name, type);
}

} // namespace

// Uses the member Name, because the parameter has already been moved into the base class.
TStructuredTypeSymbol::TStructuredTypeSymbol(UnicodeString name, TUnitMainSymbol* declaringUnit, bool classSide)
    : TCompositeTypeSymbol(std::move(name), declaringUnit), MetaType(makeMetaType(Name, this, classSide)) {}

TStructuredTypeSymbol::~TStructuredTypeSymbol() = default;

// For C below B below A, C ranks 1 against B and 2 against A, while A against C is unrelated. An
// alias of this very type also ranks 0, since the target is resolved before the walk.
int32_t TStructuredTypeSymbol::ConversionRank(const TTypeSymbol* other) const {
    if (other == this) return 0;
    const auto* target = dynamic_cast<const TStructuredTypeSymbol*>(ResolvedOf(other));
    if (!target) return kUnrelatedRank;
    int32_t steps = 0;
    for (const TCompositeTypeSymbol* type = this; type; type = type->Ancestor(), ++steps)
        if (type == target) return steps;
    return kUnrelatedRank;
}

TMethodSymbol* TStructuredTypeSymbol::MatchingMethodFor(const TMethodSymbol& method, TcwsVisibility visibility) const {
    for (TSymbol* member : DeclaredMembers()) {
        auto* candidate = dynamic_cast<TMethodSymbol*>(member);
        if (candidate && candidate->Visibility >= visibility && sameNames(candidate->Name, method.Name) &&
            candidate->AcceptsValueOf(&method))
            return candidate;
    }
    // Above this type the limit becomes cvPublic, whatever the caller asked for: a search with
    // cvPrivate can find an own private method, but not a protected one of the ancestor.
    if (const auto* ancestor = dynamic_cast<const TStructuredTypeSymbol*>(ancestor_))
        return ancestor->MatchingMethodFor(method, TcwsVisibility::cvPublic);
    return nullptr;
}

void TStructuredTypeSymbol::SetParent(TStructuredTypeSymbol& ancestor) {
    assert(!ancestor_ && "the ancestor is set once");
    assert(MemberTable->Count() == 0 && DeclaredMembers().empty() && "the ancestor is set before any member");
    // A cycle would keep the loops over ancestor_ from ending.
    assert(&ancestor != this && !ancestor.DescendsFrom(this) && "a type cannot descend from itself");
    ancestor_ = &ancestor;
    // Links the scopes rather than copying members, so names not found here can be looked up in
    // the ancestor's table.
    MemberTable->AttachParent(ancestor.MemberTable.get());
}

} // namespace cws
