/*
 * Supplies the default behaviour of symbols and types: display text, type matching, value
 * acceptance and conversion ranking. Types compare by object identity after ResolvedType, while
 * acceptance is delegated through CoreType to an override in a concrete type. The free functions
 * at the end extend these queries to null types.
 */
#include "script/symbols/cwsSymbols.h"

#include <cassert>

#include "script/runtime/cwsDataContext.h"
#include "script/util/cwsVariant.h"

namespace cws {

// The cell count is copied here once; a later change to the type's count does not reach this
// symbol.
TSymbol::TSymbol(UnicodeString name, TTypeSymbol* type)
    : Name(std::move(name)), TypeRef(type), CellCount(type ? type->CellCount : 0) {}

TSymbol::~TSymbol() = default;

void TSymbol::Rename(UnicodeString newName, bool force) {
    assert((force || Name.isEmpty()) && "renaming a named symbol needs force");
    (void)force;
    Name = std::move(newName);
}

UnicodeString TSymbol::ShortText() const {
    return Name.isEmpty() ? UnicodeString(ClassName()) : Name;
}

UnicodeString TSymbol::LongText() const {
    return Name.isEmpty() ? ShortText() : Name;
}

bool TSymbol::HasTypeParameters() const { return TypeRef && TypeRef->HasTypeParameters(); }


// Only the other side is resolved, so a type that resolves to a different object does not match
// even itself here.
bool TTypeSymbol::MatchesType(const TTypeSymbol* other) const {
    if (!other) return false;
    return this == other->ResolvedType();
}

bool TTypeSymbol::AcceptsValueOf(const TTypeSymbol* other) const {
    TTypeSymbol* core = CoreType();
    if (!other) return false;
    // Without this stop, a type that is its own core would call itself endlessly.
    if (core == this) return false;  // concrete types answer for themselves
    return core && core->AcceptsValueOf(other->CoreType());
}

void TTypeSymbol::WriteDefaults(IDataContext&, int64_t) const {
    assert(false && "this type has no default value");
}

void TTypeSymbol::DefaultAsVariant(Variant& value) const {
    assert(CellCount == 1 && "only one-cell types have a default variant");
    Ref<TDataContext> cell = makeRef<TDataContext>(1);
    WriteDefaults(*cell, 0);
    value = cell->ReadVariant(0);
}

// Lower is closer: two distinct types resolving to the same object rank 1, even if AcceptsValueOf
// would refuse.
int32_t TTypeSymbol::ConversionRank(const TTypeSymbol* other) const {
    if (other == this) return 0;
    if (other && ResolvedType() == other->ResolvedType()) return 1;
    if (AcceptsValueOf(other)) return 2;
    return 3;
}

UnicodeString ShortTextOf(const TSymbol* symbol) {
    return symbol ? symbol->ShortText() : UnicodeString(u"void");
}

TTypeSymbol* ResolvedOf(const TTypeSymbol* type) { return type ? type->ResolvedType() : nullptr; }

TTypeSymbol* CoreTypeOf(const TTypeSymbol* type) { return type ? type->CoreType() : nullptr; }

bool AcceptsValueOfNilSafe(const TTypeSymbol* type, const TTypeSymbol* other) {
    // A null type accepts only another null.
    if (!type) return !other;
    return type->AcceptsValueOf(other);
}

bool MatchesTypeOf(const TTypeSymbol* type, const TTypeSymbol* other) {
    if (!type) return !other;
    return type->MatchesType(other);
}

} // namespace cws
