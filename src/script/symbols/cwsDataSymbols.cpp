/*
 * Builds the texts of constants, variables and parameters, hands out frame addresses, and copies
 * and compares parameters. A constant keeps its value in a cell block that its constructor fills
 * or adopts, and its long text reads that block back. Parameters build on the data symbol's text,
 * adding a passing word and, where present, the default value. A copied parameter starts without a
 * frame address and gets one through AssignFrameAddress, so its cell count has to be final by
 * then.
 */
#include "script/symbols/cwsDataSymbols.h"

#include <typeinfo>

#include "script/runtime/cwsDataContext.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsTypeSymbols.h"
#include "script/util/cwsUnicode.h"

namespace cws {

UnicodeString TValueSymbol::ShortText() const { return Name + u": " + ShortTextOf(TypeRef); }

TConstSymbol::TConstSymbol(UnicodeString name, TTypeSymbol* type) : TValueSymbol(std::move(name), type) {
    // CellCount comes from the base constructor, so the block can be sized here. Defaults are
    // written only when there is a type with at least one cell.
    ValueCells = makeRef<TDataContext>(CellCount);
    if (type && CellCount > 0) type->WriteDefaults(*ValueCells, 0);
}

TConstSymbol::TConstSymbol(UnicodeString name, TTypeSymbol* type, Ref<IDataContext> value)
    : TValueSymbol(std::move(name), type), ValueCells(std::move(value)) {}

TConstSymbol::~TConstSymbol() = default;

UnicodeString TConstSymbol::ShortText() const { return u"const " + TValueSymbol::ShortText(); }

UnicodeString TConstSymbol::LongText() const {
    // Calls the base text by name because this class's own ShortText already starts with "const "
    // and would double the word.
    return u"const " + TValueSymbol::ShortText() + u" = " + ValueText();
}

UnicodeString TConstSymbol::ValueText() const {
    // The adopting constructor takes whatever block it is given, so a null one is caught here
    // along with a type of no cells.
    if (CellCount < 1 || !ValueCells) return UnicodeString(u"???");
    // Reads cell 0 alone, so a value of several cells is represented by its first one.
    return ValueCells->ReadVariant(0).toText();
}

TResourceStringSymbol::TResourceStringSymbol(UnicodeString name, TTypeSymbol* stringType, const UnicodeString& value)
    : TConstSymbol(std::move(name), stringType) {
    // Relies on the base constructor having allocated the block, so stringType has to occupy at
    // least one cell.
    ValueCells->WriteString(0, value);
}

UnicodeString TResourceStringSymbol::Value() const { return ValueCells->ReadString(0); }

UnicodeString TResourceStringSymbol::ShortText() const { return u"resourcestring " + Name; }

UnicodeString TResourceStringSymbol::LongText() const {
    UnicodeString quoted;
    for (char16_t c : Value().view()) {
        quoted += c;
        // Doubles an embedded quote as Pascal literals do: the value it's prints as 'it''s'.
        if (c == u'\'') quoted += c;
    }
    return u"resourcestring " + Name + u" = '" + quoted + u"'";
}

UnicodeString TDataSymbol::LongText() const {
    if (!TypeRef) return Name + u": ???";
    // A named type prints by name; an anonymous one has to spell out its whole text.
    return Name + u": " + (TypeRef->Name.isEmpty() ? TypeRef->LongText() : TypeRef->Name);
}

void AssignFrameAddress(TSymbol& symbol, TCellAllocator& allocator) {
    auto* data = dynamic_cast<TDataSymbol*>(&symbol);
    // Symbols that are not data symbols, such as constants and external variables, are left
    // untouched and consume no cells.
    if (!data) return;
    data->FrameLevel = allocator.FrameLevel;
    // Reserves as many cells as the symbol reports at this moment; a later change of CellCount
    // would not alter the reservation.
    data->FrameOffset = allocator.Allocate(data->CellCount);
}

UnicodeString TParamSymbol::ParamText() const {
    // The qualified call avoids endless recursion, since the virtual LongText of a parameter leads
    // back here.
    UnicodeString text = TDataSymbol::LongText();
    if (ParamFlags & kParamFlagTypeWord) {
        size_t colon = text.view().find(u": ");
        // With the type word, "a: Integer" has its colon at 1, so the text becomes "a" + ": type "
        // + "Integer". The passing word is put in front afterwards, giving for instance "const a:
        // type Integer".
        if (colon != std::u16string_view::npos)
            text = text.substr(0, colon) + u": type " + text.view().substr(colon + 2);
    }
    switch (PassingMode()) {
    case TParamPassing::ppConst: return u"const " + text;
    case TParamPassing::ppVar: return u"var " + text;
    case TParamPassing::ppLazy: return u"lazy " + text;
    case TParamPassing::ppByValue: break;
    }
    return text;
}

UnicodeString TParamSymbol::LongText() const { return ParamText(); }

// The copy shares the type but has no frame address until a table adopts it. Derived classes
// override this to keep their dynamic class, which MatchesParameter compares.
Ref<TParamSymbol> TParamSymbol::Duplicate() const { return makeRef<TParamSymbol>(Name, TypeRef, ParamFlags); }

bool TParamSymbol::MatchesParameter(const TParamSymbol* other) const {
    if (!other) return false;
    // The test is one-sided: a plain parameter matches one that has a default, but called on the
    // parameter with the default and given a plain one, it fails.
    bool sameClass = typeid(*this) == typeid(*other) ||
                     (typeid(*this) == typeid(TParamSymbol) && typeid(*other) == typeid(TParamSymbolWithDefaultValue));
    if (!sameClass) return false;
    bool sameType = TypeRef == other->TypeRef || (TypeRef && TypeRef->IdenticalTo(other->TypeRef));
    return sameType && sameNames(Name.view(), other->Name.view()) && ParamFlags == other->ParamFlags;
}

TParamSymbolWithDefaultValue::TParamSymbolWithDefaultValue(UnicodeString name, TTypeSymbol* type,
                                                           const IDataContext* defaultValue, uint8_t flags)
    : TParamSymbol(std::move(name), type, flags) {
    DefaultData = makeRef<TDataContext>(CellCount);
    // The test looks at this parameter's own cell count, so the source block must hold at least
    // that many cells from index 0. Without a source the new block stays as created.
    if (defaultValue && CellCount > 0) DefaultData->WriteCellsFrom(0, *defaultValue, 0, CellCount);
}

UnicodeString TParamSymbolWithDefaultValue::LongText() const {
    UnicodeString text = ParamText();
    if (CellCount < 1 || !DefaultData) return text;
    TTypeSymbol* core = CoreTypeOf(TypeRef);
    // The core type picks the notation: strings are quoted, both array kinds print as [] whatever
    // they hold, sets list their contents, and the rest print cell 0.
    if (dynamic_cast<TBaseStringSymbol*>(core)) return text + u" = '" + DefaultData->ReadString(0) + u"'";
    if (dynamic_cast<TArraySymbol*>(core) || dynamic_cast<TAssociativeArraySymbol*>(core)) return text + u" = []";
    if (auto* set = dynamic_cast<TSetOfSymbol*>(core)) return text + u" = " + SetText(*set, *DefaultData);
    return text + u" = " + DefaultData->ReadVariant(0).toText();
}

Ref<TParamSymbol> TParamSymbolWithDefaultValue::Duplicate() const {
    // Passing the block through the constructor copies the cells, so the duplicate has a default
    // block of its own.
    return makeRef<TParamSymbolWithDefaultValue>(Name, TypeRef, DefaultData.get(), ParamFlags);
}

bool TParamSymbolWithDefaultValue::MatchesParameter(const TParamSymbol* other) const {
    // Must come first: it rejects null and any other class, which is what makes the static_cast
    // below valid.
    if (!TParamSymbol::MatchesParameter(other)) return false;
    // Defaults of dynamic arrays are not compared; matching name, type and flags is enough.
    if (dynamic_cast<TDynamicArraySymbol*>(CoreTypeOf(TypeRef))) return true;
    auto* withDefault = static_cast<const TParamSymbolWithDefaultValue*>(other);
    return CellCount < 1 || DefaultData->SameCellsAt(0, *withDefault->DefaultData, 0, CellCount);
}

TByRefParamSymbol::TByRefParamSymbol(UnicodeString name, TTypeSymbol* type, uint8_t flags)
    : TParamSymbol(std::move(name), type, flags) {
    // Replaces the type's cell count before any table adopts the symbol, so AssignFrameAddress
    // reserves one cell even for a large record.
    CellCount = 1;
}

Ref<TParamSymbol> TByRefParamSymbol::Duplicate() const {
    return makeRef<TByRefParamSymbol>(Name, TypeRef, ParamFlags);
}
// Without this override a copy would become a TByRefParamSymbol, losing its "var" word and failing
// the class comparison in MatchesParameter.
Ref<TParamSymbol> TVarParamSymbol::Duplicate() const { return makeRef<TVarParamSymbol>(Name, TypeRef, ParamFlags); }
Ref<TParamSymbol> TConstByRefParamSymbol::Duplicate() const {
    return makeRef<TConstByRefParamSymbol>(Name, TypeRef, ParamFlags);
}
Ref<TParamSymbol> TConstByValueParamSymbol::Duplicate() const {
    return makeRef<TConstByValueParamSymbol>(Name, TypeRef, ParamFlags);
}
Ref<TParamSymbol> TLazyParamSymbol::Duplicate() const { return makeRef<TLazyParamSymbol>(Name, TypeRef, ParamFlags); }

} // namespace cws
