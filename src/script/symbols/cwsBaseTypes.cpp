/*
 * Decides which types the built-in types accept values from and writes their initial values into
 * data cells. Plain scalars compare resolved types, so an alias matches its target; Integer,
 * Variant and nil widen or replace that test. An alias forwards these questions to its target and
 * keeps only its naming to itself.
 */
#include "script/symbols/cwsBaseTypes.h"

#include "script/runtime/cwsDataContext.h"
#include "script/symbols/cwsTypeSymbols.h"

namespace cws {

bool TBaseSymbol::AcceptsValueOf(const TTypeSymbol* other) const {
    return other && ResolvedType() == other->ResolvedType();
}

bool TBaseIntegerSymbol::AcceptsValueOf(const TTypeSymbol* other) const {
    if (TBaseSymbol::AcceptsValueOf(other)) return true;
    auto* enumeration = other ? dynamic_cast<const TEnumerationSymbol*>(other->ResolvedType()) : nullptr;
    // The enumeration's underlying type goes through the same test, so one based on an alias of
    // Integer is accepted too. A null TypeRef ends the recursion with False.
    return enumeration && AcceptsValueOf(enumeration->TypeRef);
}

void TBaseIntegerSymbol::WriteDefaults(IDataContext& data, int64_t offset) const { data.WriteInteger(offset, 0); }
void TBaseFloatSymbol::WriteDefaults(IDataContext& data, int64_t offset) const { data.WriteFloat(offset, 0.0); }
void TBaseStringSymbol::WriteDefaults(IDataContext& data, int64_t offset) const { data.WriteString(offset, {}); }
void TBaseBooleanSymbol::WriteDefaults(IDataContext& data, int64_t offset) const { data.WriteBoolean(offset, false); }
void TBaseVariantSymbol::WriteDefaults(IDataContext& data, int64_t offset) const { data.ClearToUnassigned(offset); }

bool TBaseVariantSymbol::AcceptsValueOf(const TTypeSymbol* other) const {
    if (!other) return false;
    TTypeSymbol* resolved = other->ResolvedType();
    // Nil is tested separately because TNilSymbol does not derive from TBaseSymbol. Types outside
    // this list are refused, even though the target is a Variant.
    return dynamic_cast<TBaseSymbol*>(resolved) || dynamic_cast<TEnumerationSymbol*>(resolved) ||
           dynamic_cast<TNilSymbol*>(resolved) || resolved->DenotesClass() || resolved->DenotesInterface();
}

bool TNilSymbol::AcceptsValueOf(const TTypeSymbol* other) const {
    TTypeSymbol* core = CoreTypeOf(other);
    // Nil pairs with class types and with itself; interfaces are not part of this test.
    return core && (core->DenotesClass() || dynamic_cast<TNilSymbol*>(core));
}

void TNilSymbol::WriteDefaults(IDataContext& data, int64_t offset) const { data.ClearToNil(offset); }

// An unnamed alias shows its target's text instead of an empty name.
UnicodeString TAliasSymbol::ShortText() const { return Name.isEmpty() ? ShortTextOf(TypeRef) : Name; }

// Gives "A = B"; without a target the right side stays empty.
UnicodeString TAliasSymbol::LongText() const { return Name + u" = " + (TypeRef ? TypeRef->Name : UnicodeString()); }

TFuncSymbol* TAliasSymbol::AsRoutine() const { return TypeRef ? TypeRef->AsRoutine() : nullptr; }

bool TAliasSymbol::HasReferenceSemantics() const { return TypeRef && TypeRef->HasReferenceSemantics(); }

TTypeSymbol* TAliasSymbol::CoreType() const { return CoreTypeOf(TypeRef); }

bool TAliasSymbol::AcceptsValueOf(const TTypeSymbol* other) const {
    return TypeRef && TypeRef->AcceptsValueOf(other);
}

TTypeSymbol* TAliasSymbol::ResolvedType() const { return ResolvedOf(TypeRef); }

// A target must be set before defaults are written, since an alias has no initial value of its
// own.
void TAliasSymbol::WriteDefaults(IDataContext& data, int64_t offset) const { TypeRef->WriteDefaults(data, offset); }

bool TAliasSymbol::NeedsFreshInstance() const { return TypeRef && TypeRef->NeedsFreshInstance(); }

} // namespace cws
