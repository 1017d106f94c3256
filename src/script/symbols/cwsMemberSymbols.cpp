/*
 * Implements the members of composite types: how they print, how they are qualified by their
 * owner, and how a property stores its index parameters and index constant. The full names all go
 * through memberFullName, which asks the owner for its own full name, so nested types yield a
 * dotted path. Owners, accessors and types are plain pointers, while index parameters and constant
 * values are held by reference.
 */
#include "script/symbols/cwsMemberSymbols.h"

#include <cassert>

#include "script/runtime/cwsDataContext.h"
#include "script/symbols/cwsCompositeSymbols.h"

namespace cws {

namespace {

// A member not yet attached to an owner gives just its own name.
UnicodeString memberFullName(const TSymbol* owner, const UnicodeString& name) {
    return owner ? owner->FullName() + u"." + name : name;
}

// Types print by name; an anonymous one (an array written in place) by its text.
UnicodeString typeNameText(const TTypeSymbol* type) {
    if (!type) return UnicodeString(u"???");
    return type->Name.isEmpty() ? type->ShortText() : type->Name;
}

// "[a, b: Integer, s: String]": consecutive parameters of one type form a group.
UnicodeString indexParamsText(const TParamsSymbolTable& params) {
    UnicodeString text(u"[");
    for (int i = 0; i < params.Count(); ++i) {
        const TSymbol* param = params.Entry(i);
        if (i > 0) text += u", ";
        text += param->Name;
        // Groups are split by comparing type pointers, so two separate anonymous array types stay
        // apart even if their texts are equal. The test for the last parameter comes first and
        // keeps Entry from being asked for a position past the end.
        bool groupEnds = i + 1 == params.Count() || params.Entry(i + 1)->TypeRef != param->TypeRef;
        if (groupEnds) text += u": " + typeNameText(param->TypeRef);
    }
    return text + u"]";
}

// An accessor names itself; an unnamed one (an expression) leaves the directive alone.
UnicodeString accessorText(std::u16string_view directive, const TSymbol* accessor) {
    UnicodeString text(directive);
    if (!accessor->Name.isEmpty()) text += u" " + accessor->Name;
    return text;
}

} // namespace

// ---- TFieldSymbol

TFieldSymbol::TFieldSymbol(UnicodeString name, TTypeSymbol* type, TcwsVisibility visibility)
    : TValueSymbol(std::move(name), type), Visibility(visibility) {}

// Only the reference to InitialValue is released; Owner, InitialExpr and ChainNext are plain
// pointers and stay untouched.
TFieldSymbol::~TFieldSymbol() = default;

UnicodeString TFieldSymbol::FullName() const { return memberFullName(Owner, Name); }

// ---- TPropertySymbol

TPropertySymbol::TPropertySymbol(UnicodeString name, TTypeSymbol* type, TcwsVisibility visibility)
    : TValueSymbol(std::move(name), type), Visibility(visibility) {}

TPropertySymbol::~TPropertySymbol() = default;

UnicodeString TPropertySymbol::LongText() const {
    UnicodeString text = u"property " + Name;
    if (HasIndexParams()) text += indexParamsText(*IndexParameters);
    text += u": " + ShortTextOf(TypeRef);
    // Only cell 0 is printed, whatever the size of the constant. With the value 2 and a reader
    // GetItem the text goes on as " index 2 read GetItem".
    if (HasIndex() && IndexConstValue) text += u" index " + IndexConstValue->ReadVariant(0).toText();
    if (Reader) text += accessorText(u" read", Reader);
    if (Writer) text += accessorText(u" write", Writer);
    if (IsDefaultProperty()) text += u"; default;";
    return text;
}

UnicodeString TPropertySymbol::FullName() const { return memberFullName(Owner, Name); }

void TPropertySymbol::EachNestedSymbol(const std::function<void(TSymbol*)>& visit) const {
    // Reads the field directly, since IndexParams() would create an empty table just for the
    // visit.
    if (!IndexParameters) return;
    for (int i = 0; i < IndexParameters->Count(); ++i) visit(IndexParameters->Entry(i));
}

TParamsSymbolTable& TPropertySymbol::IndexParams() {
    if (!IndexParameters) IndexParameters = makeRef<TParamsSymbolTable>();
    return *IndexParameters;
}

// The caller's Ref ends with this call; from then on the symbol lives by the table's reference.
// Order matters, as the parameters are listed and printed in the order they are appended.
void TPropertySymbol::AppendIndexParam(Ref<TParamSymbol> param) {
    assert(param);
    IndexParams().Adopt(param.get());
}

// Copies type->CellCount cells from the start of value, so value must hold at least that many, and
// later changes to it don't reach the property. A type of two cells, for example, copies cells 0
// and 1.
void TPropertySymbol::SetIndexConstant(const IDataContext& value, TTypeSymbol* type) {
    assert(type);
    IndexConstType = type;
    auto copy = makeRef<TDataContext>(type->CellCount);
    copy->WriteCellsFrom(0, value, 0, type->CellCount);
    IndexConstValue = copy;
}

// The owner keeps a single pointer, so making another property the default takes the role away
// from this one without touching it.
bool TPropertySymbol::IsDefaultProperty() const { return Owner && Owner->DefaultIndexedProperty == this; }

// ---- class constants and variables

TClassConstSymbol::TClassConstSymbol(UnicodeString name, TTypeSymbol* type, TcwsVisibility visibility)
    : TConstSymbol(std::move(name), type), Visibility(visibility) {}

TClassConstSymbol::TClassConstSymbol(UnicodeString name, TTypeSymbol* type, Ref<IDataContext> value,
                                     TcwsVisibility visibility)
    : TConstSymbol(std::move(name), type, std::move(value)), Visibility(visibility) {}

TClassConstSymbol::~TClassConstSymbol() = default;

UnicodeString TClassConstSymbol::FullName() const { return memberFullName(Owner, Name); }

UnicodeString TClassVarSymbol::FullName() const { return memberFullName(Owner, Name); }

} // namespace cws
