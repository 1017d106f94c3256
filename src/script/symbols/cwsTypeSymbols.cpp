/*
 * Describes the compound types of the script language to the compiler: how many data cells a value
 * takes, what its default is and which other types it is compatible with. A caller asks
 * PseudoMethod for a built-in method; the base class keeps a cache and calls the type's
 * InitPseudoMethod, which assembles the signature with the small builder below. Size limits are
 * checked while a set or static array type is being set up, so an oversized type raises a compile
 * error before data is laid out for it. Default values of dynamic and associative arrays come from
 * the shared factory table, which has to be filled before WriteDefaults can create real arrays;
 * until then their cells are set to nil.
 */
#include "script/symbols/cwsTypeSymbols.h"

#include <typeinfo>

#include "script/base/cwsErrors.h"
#include "script/runtime/cwsDataContext.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsFuncSymbols.h"
#include "script/util/cwsFormat.h"
#include "script/util/cwsNumberText.h"
#include "script/util/cwsUnicode.h"

namespace cws {

namespace {

// Indexed by the integer value of TArrayMethodKind, so the order must follow that enumeration
// exactly. A new kind needs its name at the same position: a missing tail entry would be a null
// pointer, which ArrayMethodName cannot turn into a string view.
const char16_t* const kMethodNames[kArrayMethodKindCount] = {
    u"None", u"Add", u"Push", u"Pop", u"Peek", u"Delete", u"Insert", u"IndexOf", u"Remove", u"Sort",
    u"Map", u"High", u"Low", u"Length", u"Count", u"SetLength", u"Clear", u"Swap", u"Copy", u"Reverse",
    u"Move", u"Contains", u"Filter", u"ForEach", u"Include", u"Exclude", u"Keys", u"ByName",
};

// The format needs two %d places, first for the requested cells and then for the limit. A type
// does not know where it was declared, so the exception carries no source position.
[[noreturn]] void failTooLarge(std::u16string_view format, int64_t cells) {
    Variant args[] = {Variant(cells), Variant(kMaxTypeCells)};
    throw ECompileException(Format(format, args), NullPos);
}

// Builds pseudo-method symbols: a routine kind, parameters and a result.
class MethodBuilder {
public:
    MethodBuilder(TArrayMethodKind kind, TFuncKind funcKind) : method_(makeRef<TPseudoMethodSymbol>(kind, funcKind)) {}
    MethodBuilder& Param(const char16_t* name, TTypeSymbol* type) {
        method_->AddParam(makeRef<TParamSymbol>(name, type));
        return *this;
    }
    // An optional integer parameter and its declared default.
    MethodBuilder& OptionalInt(const char16_t* name, TTypeSymbol* integerType, int64_t defaultValue) {
        // The default sits in a one-cell context of its own, the form in which the parameter
        // symbol takes it.
        Ref<TDataContext> value = makeRef<TDataContext>(1);
        value->WriteInteger(0, defaultValue);
        method_->AddParam(makeRef<TParamSymbolWithDefaultValue>(name, integerType, value.get()));
        return *this;
    }
    // Ends a chain for a function. The result type is set last, after the parameters have been
    // added in call order.
    Ref<TPseudoMethodSymbol> Returns(TTypeSymbol* type) {
        method_->SetResultType(type);
        return method_;
    }
    // Ends a chain for a procedure and leaves the result type unset.
    Ref<TPseudoMethodSymbol> Done() { return method_; }

private:
    Ref<TPseudoMethodSymbol> method_;
};

MethodBuilder function(TArrayMethodKind kind) { return MethodBuilder(kind, TFuncKind::rkFunction); }
MethodBuilder procedure(TArrayMethodKind kind) { return MethodBuilder(kind, TFuncKind::rkProcedure); }

// Makes an unnamed routine symbol flagged as a type, used to declare callback parameters. The list
// order is the parameter order, and a procedure passes a null result.
Ref<TFuncSymbol> routineType(TFuncKind kind, TTypeSymbol* result, std::initializer_list<std::pair<const char16_t*, TTypeSymbol*>> params) {
    auto type = makeRef<TFuncSymbol>(UnicodeString(), kind);
    type->IsType = true;
    for (auto [name, paramType] : params) type->AddParam(makeRef<TParamSymbol>(name, paramType));
    type->SetResultType(result);
    return type;
}

// The factory hands over a reference that is already counted. The local Ref takes it over and
// releases it on return, after the cell has been written; wrapping it without adopt would count it
// twice and leak the array.
void writeEmptyArray(IDataContext& data, int64_t offset, IInterface* array) {
    Ref<IInterface> keep = Ref<IInterface>::adopt(array);
    data.WriteInterface(offset, array);
}

} // namespace

std::u16string_view ArrayMethodName(TArrayMethodKind kind) noexcept { return kMethodNames[int(kind)]; }

TArrayFactories& ArrayFactories() noexcept {
    // A local static is created on first use, so registration works even from another file's
    // static initialiser. Everyone gets the same table by reference and may change it.
    static TArrayFactories factories;
    return factories;
}

// --- pseudo-methods ---

TTypeWithPseudoMethodsSymbol::~TTypeWithPseudoMethodsSymbol() = default;

// The base types matter only when a method is first built; later calls return the cached symbol
// whatever they pass. A null result is not remembered, so an unsupported kind asks
// InitPseudoMethod again each time. The returned pointer is owned by the cache and must not
// outlive this type.
TPseudoMethodSymbol* TTypeWithPseudoMethodsSymbol::PseudoMethod(TArrayMethodKind kind, const TBaseTypes& baseTypes) {
    Ref<TPseudoMethodSymbol>& slot = pseudoMethods_[size_t(kind)];
    if (!slot && kind != TArrayMethodKind::amkNone) {
        slot = InitPseudoMethod(kind, baseTypes);
        if (slot) slot->Owner = this;
    }
    return slot.get();
}

// By default a type offers no pseudo-methods; each derived type overrides this for the kinds it
// supports.
Ref<TPseudoMethodSymbol> TTypeWithPseudoMethodsSymbol::InitPseudoMethod(TArrayMethodKind, const TBaseTypes&) {
    return nullptr;
}

// --- enumerations ---

TElementSymbol::TElementSymbol(UnicodeString name, TTypeSymbol* enumeration, int64_t value, bool explicitValue)
    : TConstSymbol(std::move(name), enumeration), ExplicitValue(explicitValue) {
    CellCount = 1;
    // Reuses the cells the base constructor may have made and allocates only if there is no room
    // for one value.
    if (!ValueCells || ValueCells->CellCapacity() < 1) ValueCells = makeRef<TDataContext>(1);
    ValueCells->WriteInteger(0, value);
}

int64_t TElementSymbol::Value() const { return ValueCells->ReadInteger(0); }

// Only a value written out in the declaration is shown, as in "Red = 5"; an implied one gives just
// the name.
UnicodeString TElementSymbol::LongText() const {
    return ExplicitValue ? Name + u" = " + intToText(Value()) : Name;
}

UnicodeString TElementSymbol::FullName() const {
    return Owner ? Owner->Name + u"." + Name : Name;
}

UnicodeString TElementSymbol::DisplayName() const {
    return Owner && Owner->StyleKind != TEnumerationSymbolStyle::enumClassic ? FullName() : Name;
}

TEnumerationSymbol::TEnumerationSymbol(UnicodeString name, TTypeSymbol* integerType, TEnumerationSymbolStyle style)
    : TTypeWithPseudoMethodsSymbol(std::move(name), integerType), StyleKind(style) {
    CellCount = 1;
}

TEnumerationSymbol::~TEnumerationSymbol() = default;

// Gives the declaration form, such as "(Red, Green = 5, Blue)", and "()" for an enumeration
// without elements.
UnicodeString TEnumerationSymbol::LongText() const {
    UnicodeString text(u"(");
    for (size_t i = 0; i < elements_.size(); ++i) {
        if (i) text += u", ";
        text += elements_[i]->LongText();
    }
    return text + u")";
}

// Matching is wider than assignment: an enumeration also matches whatever its underlying integer
// type matches. AcceptsValueOf below takes only this very enumeration.
bool TEnumerationSymbol::MatchesType(const TTypeSymbol* other) const {
    return TTypeSymbol::MatchesType(other) || (TypeRef && TypeRef->MatchesType(other));
}

bool TEnumerationSymbol::AcceptsValueOf(const TTypeSymbol* other) const {
    return other && other->ResolvedType() == this;
}

// The default is the first declared element, not the lowest. For (B = 5, A = 2) it is 5, and 0 if
// there are no elements.
void TEnumerationSymbol::WriteDefaults(IDataContext& data, int64_t offset) const {
    data.WriteInteger(offset, elements_.empty() ? 0 : elements_.front()->Value());
}

// Keeps the rule that ElementWithValue relies on: while Dense holds, the element at index i has
// the value Lowest + i. Values 3, 4, 5 stay dense; a gap, a repeat or a step back clears the flag
// for good.
void TEnumerationSymbol::AppendElement(Ref<TElementSymbol> element) {
    int64_t v = element->Value();
    if (elements_.empty()) {
        // The bounds start at the first element: 64-bit values have no fixed sentinel.
        Lowest = Highest = v;
    } else {
        // This must run before Highest is updated, since it compares with the previous maximum.
        // Testing for INT64_MAX first keeps Highest + 1 from overflowing.
        if (Dense && (Highest == INT64_MAX || v != Highest + 1)) Dense = false;
        if (v < Lowest) Lowest = v;
        if (v > Highest) Highest = v;
    }
    element->Owner = this;
    elements_.push_back(std::move(element));
}

// A dense enumeration is indexed directly: with Lowest 3, the value 5 gives index 2. Otherwise the
// elements are scanned in declaration order, so of several with the same value the first declared
// is returned.
TElementSymbol* TEnumerationSymbol::ElementWithValue(int64_t value) const {
    if (elements_.empty() || value < Lowest || value > Highest) return nullptr;
    if (Dense) {
        // Unsigned subtraction gives the right distance even where the signed difference would
        // overflow.
        uint64_t index = uint64_t(value) - uint64_t(Lowest);
        return index < elements_.size() ? elements_[index].get() : nullptr;
    }
    for (const auto& e : elements_)
        if (e->Value() == value) return e.get();
    return nullptr;
}

TElementSymbol* TEnumerationSymbol::ElementNamed(std::u16string_view name) const {
    for (const auto& e : elements_)
        if (sameNames(e->Name.view(), name)) return e.get();
    return nullptr;
}

Ref<TPseudoMethodSymbol> TEnumerationSymbol::InitPseudoMethod(TArrayMethodKind kind, const TBaseTypes& base) {
    if (kind != TArrayMethodKind::amkByName) return nullptr;
    return function(kind).Param(u"name", base.TypString).Returns(this);
}

// --- sets ---

TSetOfSymbol::TSetOfSymbol(UnicodeString name, TTypeSymbol* elementType, int64_t lowest, int64_t highest)
    : TTypeWithPseudoMethodsSymbol(std::move(name), elementType), FirstOrdinal(lowest) {
    // The distance is taken unsigned so that extreme bounds do not overflow. An inverted range
    // wraps to a huge number, and the test below also refuses it explicitly.
    uint64_t span = uint64_t(highest) - uint64_t(lowest);
    if (highest < lowest || span >= uint64_t(kMaxTypeCells) * 64)
        failTooLarge(u"Set type too large (%d cells, at most %d)", int64_t(span / 64 + 1));
    OrdinalCount = int64_t(span + 1);
    // The division rounds down before one is added, so 63 ordinals take one cell and 64 take two.
    CellCount = int32_t(OrdinalCount / 64 + 1);
}

UnicodeString TSetOfSymbol::ShortText() const {
    return Name.isEmpty() ? u"set of " + ShortTextOf(TypeRef) : Name;
}

// Identical element types are enough. If they merely match, the first ordinal and the count must
// agree too, because bits are stored relative to FirstOrdinal and would otherwise stand for
// different values.
bool TSetOfSymbol::AcceptsValueOf(const TTypeSymbol* other) const {
    auto* set = other ? dynamic_cast<const TSetOfSymbol*>(other->ResolvedType()) : nullptr;
    if (!set || !TypeRef) return false;
    if (TypeRef->IdenticalTo(set->TypeRef)) return true;
    return TypeRef->MatchesType(set->TypeRef) && FirstOrdinal == set->FirstOrdinal &&
           OrdinalCount == set->OrdinalCount;
}

bool TSetOfSymbol::IdenticalTo(const TTypeSymbol* other) const {
    auto* set = dynamic_cast<const TSetOfSymbol*>(other);
    return set && TypeRef && TypeRef->IdenticalTo(set->TypeRef);
}

// Every cell is cleared, which is the empty set.
void TSetOfSymbol::WriteDefaults(IDataContext& data, int64_t offset) const {
    for (int32_t i = 0; i < CellCount; ++i) data.WriteInteger(offset + i, 0);
}

Ref<TPseudoMethodSymbol> TSetOfSymbol::InitPseudoMethod(TArrayMethodKind kind, const TBaseTypes&) {
    if (kind != TArrayMethodKind::amkInclude && kind != TArrayMethodKind::amkExclude) return nullptr;
    return procedure(kind).Param(u"element", TypeRef).Done();
}

// Walks the ordinals upwards, so elements appear in value order, not in the order they were added.
// With FirstOrdinal 10, k = 70 reads bit 6 of the second cell and stands for the value 80.
UnicodeString SetText(const TSetOfSymbol& setType, const IDataContext& data, int64_t offset) {
    auto* enumeration = dynamic_cast<const TEnumerationSymbol*>(ResolvedOf(setType.TypeRef));
    UnicodeString items;
    bool any = false;
    for (int64_t k = 0; k < setType.OrdinalCount; ++k) {
        uint64_t word = uint64_t(data.ReadInteger(offset + k / 64));
        if (!((word >> (k % 64)) & 1)) continue;
        int64_t value = int64_t(uint64_t(setType.FirstOrdinal) + uint64_t(k));
        if (any) items += u", ";
        any = true;
        // Null when the element type is no enumeration or the value falls in a gap; the text then
        // becomes the type name with the number, such as "Color(7)".
        TElementSymbol* element = enumeration ? enumeration->ElementWithValue(value) : nullptr;
        if (element) {
            items += element->DisplayName();
        } else {
            UnicodeString owner = enumeration ? enumeration->Name : ShortTextOf(setType.TypeRef);
            items += owner + u"(" + intToText(value) + u")";
        }
    }
    if (!any) return UnicodeString(u"[]");
    return u"[ " + items + u" ]";
}

// --- arrays ---

TArraySymbol::TArraySymbol(UnicodeString name, TTypeSymbol* elementType, TTypeSymbol* indexingType)
    : TTypeWithPseudoMethodsSymbol(std::move(name), elementType), IndexingType(indexingType) {}

// The four routine types are built once per array type and then shared, so the base types of the
// first request stay in use. This one takes two elements and returns an integer.
TFuncSymbol* TArraySymbol::SortFunctionType(const TBaseTypes& base) {
    if (!sortType_)
        sortType_ = routineType(TFuncKind::rkFunction, base.TypInteger, {{u"left", TypeRef}, {u"right", TypeRef}});
    return sortType_.get();
}

// The result is the any-type, so the callback's result is not tied to the element type.
TFuncSymbol* TArraySymbol::MapFunctionType(const TBaseTypes& base) {
    if (!mapType_) mapType_ = routineType(TFuncKind::rkFunction, base.TypAnyType, {{u"v", TypeRef}});
    return mapType_.get();
}

TFuncSymbol* TArraySymbol::FilterFunctionType(const TBaseTypes& base) {
    if (!filterType_) filterType_ = routineType(TFuncKind::rkFunction, base.TypBoolean, {{u"v", TypeRef}});
    return filterType_.get();
}

TFuncSymbol* TArraySymbol::ForEachProcedureType(const TBaseTypes&) {
    if (!forEachType_) forEachType_ = routineType(TFuncKind::rkProcedure, nullptr, {{u"v", TypeRef}});
    return forEachType_.get();
}

// A value takes one cell whatever its length, because that cell holds an interface to the array
// object.
TDynamicArraySymbol::TDynamicArraySymbol(UnicodeString name, TTypeSymbol* elementType, TTypeSymbol* integerType)
    : TArraySymbol(std::move(name), elementType, integerType) {
    CellCount = 1;
}

UnicodeString TDynamicArraySymbol::ShortText() const { return Name.isEmpty() ? LongText() : Name; }

UnicodeString TDynamicArraySymbol::LongText() const { return u"array of " + ShortTextOf(TypeRef); }

bool TDynamicArraySymbol::MatchesType(const TTypeSymbol* other) const {
    if (TTypeSymbol::MatchesType(other)) return true;
    auto* dynamic = other ? dynamic_cast<const TDynamicArraySymbol*>(other->ResolvedType()) : nullptr;
    return dynamic && TypeRef && TypeRef->MatchesType(dynamic->TypeRef);
}

// Besides arrays with acceptable elements, this takes the two forms of an empty array: a dynamic
// array whose element type is nil, and a static array whose last index lies below its first, such
// as 0..-1.
bool TDynamicArraySymbol::AcceptsValueOf(const TTypeSymbol* other) const {
    TTypeSymbol* resolved = ResolvedOf(other);
    if (auto* dynamic = dynamic_cast<const TDynamicArraySymbol*>(resolved)) {
        if (dynamic_cast<TNilSymbol*>(ResolvedOf(dynamic->TypeRef))) return true;  // the empty literal
        return AcceptsValueOfNilSafe(TypeRef, dynamic->TypeRef);
    }
    auto* staticArray = dynamic_cast<const TStaticArraySymbol*>(resolved);
    return staticArray && staticArray->LastIndex < staticArray->FirstIndex;
}

// The exact class is compared and the other type is not resolved first, so an alias is not
// identical here although MatchesType may accept it.
bool TDynamicArraySymbol::IdenticalTo(const TTypeSymbol* other) const {
    if (!other || typeid(*other) != typeid(TDynamicArraySymbol)) return false;
    auto* dynamic = static_cast<const TDynamicArraySymbol*>(other);
    return TypeRef == dynamic->TypeRef || (TypeRef && TypeRef->IdenticalTo(dynamic->TypeRef));
}

// Each call asks the factory for a new array, so two variables never start out sharing one.
void TDynamicArraySymbol::WriteDefaults(IDataContext& data, int64_t offset) const {
    auto factory = ArrayFactories().NewDynamicArray;
    if (factory) writeEmptyArray(data, offset, factory(*this));
    else data.ClearToNil(offset);
}

// Kinds that change or rearrange the array mostly return the array type itself, which lets calls
// be chained. A kind missing from the switch gives null, which PseudoMethod reports as not
// offered. Callback parameters use the cached routine types above.
Ref<TPseudoMethodSymbol> TDynamicArraySymbol::InitPseudoMethod(TArrayMethodKind kind, const TBaseTypes& base) {
    using K = TArrayMethodKind;
    TTypeSymbol* item = TypeRef;
    TTypeSymbol* index = IndexingType;
    switch (kind) {
    case K::amkAdd:
    case K::amkPush: return function(kind).Param(u"item", item).Returns(this);
    case K::amkRemove:
    case K::amkIndexOf: return function(kind).Param(u"item", item).Returns(index);
    case K::amkSort: return function(kind).Param(u"func", SortFunctionType(base)).Returns(this);
    case K::amkMap: return function(kind).Param(u"func", MapFunctionType(base)).Returns(this);
    case K::amkHigh:
    case K::amkLow: return function(kind).Returns(index);
    case K::amkLength:
    case K::amkCount: return function(kind).Returns(base.TypInteger);
    case K::amkPop:
    case K::amkPeek: return function(kind).Returns(item);
    case K::amkDelete:
        // Leaving out count passes 1.
        return procedure(kind).Param(u"index", index).OptionalInt(u"count", base.TypInteger, 1).Done();
    case K::amkInsert: return procedure(kind).Param(u"index", base.TypInteger).Param(u"item", item).Done();
    case K::amkSetLength: return procedure(kind).Param(u"newLength", base.TypInteger).Done();
    case K::amkClear: return procedure(kind).Done();
    case K::amkSwap: return function(kind).Param(u"index1", index).Param(u"index2", index).Returns(this);
    case K::amkCopy:
        // The largest count means "to the end", as copying does at run time.
        return function(kind).Param(u"startIndex", index).OptionalInt(u"count", base.TypInteger, INT64_MAX).Returns(this);
    case K::amkReverse: return function(kind).Returns(this);
    case K::amkMove: return function(kind).Param(u"fromIndex", index).Param(u"toIndex", index).Returns(this);
    case K::amkContains: return function(kind).Param(u"item", item).Returns(base.TypBoolean);
    case K::amkFilter: return function(kind).Param(u"func", FilterFunctionType(base)).Returns(this);
    case K::amkForEach: return function(kind).Param(u"func", ForEachProcedureType(base)).Returns(this);
    default: return nullptr;
    }
}

TStaticArraySymbol::TStaticArraySymbol(UnicodeString name, TTypeSymbol* elementType, TTypeSymbol* indexingType,
                                       int64_t lowBound, int64_t highBound)
    : TArraySymbol(std::move(name), elementType, indexingType), FirstIndex(lowBound), LastIndex(highBound) {
    // Bounds -5..5 give 11 slots, and an inverted range gives 0. A range too long for a signed
    // count comes out as zero or negative and is raised to the maximum on the next line, so the
    // size check can refuse it.
    SlotCount = highBound >= lowBound ? int64_t(uint64_t(highBound) - uint64_t(lowBound) + 1) : 0;
    if (highBound >= lowBound && SlotCount <= 0) SlotCount = INT64_MAX;  // the full 64-bit range
    updateCellCount();
}

void TStaticArraySymbol::updateCellCount() {
    int64_t elementCells = TypeRef ? TypeRef->CellCount : 0;
    // Dividing the limit avoids a product that could overflow. With three-cell elements at most
    // 16777216 / 3 = 5592405 slots pass.
    if (SlotCount > 0 && elementCells > 0 && SlotCount > kMaxTypeCells / elementCells) {
        uint64_t cells = uint64_t(SlotCount) * uint64_t(elementCells);
        // Only the error text needs the real product. If dividing back does not return SlotCount,
        // the multiplication wrapped, and the largest number is reported instead.
        if (cells / uint64_t(elementCells) != uint64_t(SlotCount)) cells = UINT64_MAX;
        failTooLarge(u"Static array type too large (%d cells, at most %d)",
                     cells > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(cells));
    }
    CellCount = int32_t(SlotCount * elementCells);
}

UnicodeString TStaticArraySymbol::ShortText() const {
    return u"array [" + intToText(FirstIndex) + u".." + intToText(LastIndex) + u"] of " + ShortTextOf(TypeRef);
}

bool TStaticArraySymbol::MatchesType(const TTypeSymbol* other) const {
    if (TTypeSymbol::MatchesType(other)) return true;
    TTypeSymbol* resolved = ResolvedOf(other);
    // Must come before the static array test, because an open array is also a TStaticArraySymbol.
    // Only an array without slots matches it.
    if (dynamic_cast<const TOpenArraySymbol*>(resolved)) return SlotCount == 0;
    auto* array = dynamic_cast<const TStaticArraySymbol*>(resolved);
    return array && array->FirstIndex == FirstIndex && array->LastIndex == LastIndex &&
           AcceptsValueOfNilSafe(TypeRef, array->TypeRef);
}

// Compares the size in cells and not the bounds, so an array 0..4 takes a value of type 1..5 with
// the same elements. MatchesType insists on equal bounds.
bool TStaticArraySymbol::AcceptsValueOf(const TTypeSymbol* other) const {
    auto* array = dynamic_cast<const TStaticArraySymbol*>(ResolvedOf(other));
    return array && array->CellCount == CellCount && AcceptsValueOfNilSafe(TypeRef, array->TypeRef);
}

// The exact class counts, so an open array is never identical to a plain static one with the same
// bounds.
bool TStaticArraySymbol::IdenticalTo(const TTypeSymbol* other) const {
    if (!other || typeid(*other) != typeid(*this)) return false;
    auto* array = static_cast<const TStaticArraySymbol*>(other);
    bool sameElements = TypeRef == array->TypeRef || (TypeRef && TypeRef->IdenticalTo(array->TypeRef));
    return sameElements && array->FirstIndex == FirstIndex && array->LastIndex == LastIndex;
}

// Lets the element type fill each slot, stepping by its cell count, so nested arrays get their own
// defaults. Without an element type nothing is written.
void TStaticArraySymbol::WriteDefaults(IDataContext& data, int64_t offset) const {
    if (!TypeRef) return;
    int64_t step = TypeRef->CellCount;
    for (int64_t i = 0; i < SlotCount; ++i) TypeRef->WriteDefaults(data, offset + i * step);
}

// Both counters move together to keep SlotCount equal to the index range: 0..-1 becomes 0..0 with
// one slot. CellCount changes as well, so a size read earlier is out of date, and growth past the
// limit raises the compile error.
void TStaticArraySymbol::AddElement() {
    ++LastIndex;
    ++SlotCount;
    updateCellCount();
}

// The length is part of the type, so only queries are offered and nothing that resizes.
Ref<TPseudoMethodSymbol> TStaticArraySymbol::InitPseudoMethod(TArrayMethodKind kind, const TBaseTypes& base) {
    using K = TArrayMethodKind;
    switch (kind) {
    case K::amkHigh:
    case K::amkLow: return function(kind).Returns(IndexingType);
    case K::amkLength:
    case K::amkCount: return function(kind).Returns(base.TypInteger);
    case K::amkIndexOf:
        return function(kind).Param(u"item", TypeRef).OptionalInt(u"index", base.TypInteger, 0).Returns(base.TypInteger);
    case K::amkContains: return function(kind).Param(u"item", TypeRef).Returns(base.TypBoolean);
    default: return nullptr;
    }
}

TOpenArraySymbol::TOpenArraySymbol(UnicodeString name, TTypeSymbol* elementType, TTypeSymbol* integerType)
    : TStaticArraySymbol(std::move(name), elementType, integerType, 0, -1) {
    // Bounds 0..-1 make the base constructor compute zero cells; this replaces them with the
    // single cell an open array value takes. It has to follow the base constructor.
    CellCount = 1;
}

// Bounds and size play no part: a static array of any length fits if its elements do. A dynamic
// array is not accepted.
bool TOpenArraySymbol::AcceptsValueOf(const TTypeSymbol* other) const {
    auto* array = dynamic_cast<const TStaticArraySymbol*>(CoreTypeOf(other));
    return array && AcceptsValueOfNilSafe(TypeRef, array->TypeRef);
}

TAssociativeArraySymbol::TAssociativeArraySymbol(UnicodeString name, TTypeSymbol* elementType, TTypeSymbol* keyType)
    : TTypeWithPseudoMethodsSymbol(std::move(name), elementType), KeyingType(keyType) {
    CellCount = 1;
}

UnicodeString TAssociativeArraySymbol::ShortText() const {
    return u"array [" + ShortTextOf(KeyingType) + u"] of " + ShortTextOf(TypeRef);
}

// Stricter than for dynamic arrays: once the other type is resolved, both key and element types
// must be identical.
bool TAssociativeArraySymbol::MatchesType(const TTypeSymbol* other) const { return IdenticalTo(ResolvedOf(other)); }

bool TAssociativeArraySymbol::AcceptsValueOf(const TTypeSymbol* other) const {
    auto* array = dynamic_cast<const TAssociativeArraySymbol*>(ResolvedOf(other));
    return array && AcceptsValueOfNilSafe(TypeRef, array->TypeRef) &&
           AcceptsValueOfNilSafe(KeyingType, array->KeyingType);
}

bool TAssociativeArraySymbol::IdenticalTo(const TTypeSymbol* other) const {
    if (!other || typeid(*other) != typeid(*this)) return false;
    auto* array = static_cast<const TAssociativeArraySymbol*>(other);
    // Pointer equality is tested first, which also makes two missing types count as identical and
    // avoids a call on null.
    auto identical = [](const TTypeSymbol* a, const TTypeSymbol* b) { return a == b || (a && a->IdenticalTo(b)); };
    return identical(TypeRef, array->TypeRef) && identical(KeyingType, array->KeyingType);
}

void TAssociativeArraySymbol::WriteDefaults(IDataContext& data, int64_t offset) const {
    auto factory = ArrayFactories().NewAssociativeArray;
    if (factory) writeEmptyArray(data, offset, factory(*this));
    else data.ClearToNil(offset);
}

// The unnamed array type is made once and owned by this symbol, so repeated requests return the
// same type.
TDynamicArraySymbol* TAssociativeArraySymbol::KeysArrayType(const TBaseTypes& base) {
    if (!keysType_) keysType_ = makeRef<TDynamicArraySymbol>(UnicodeString(), KeyingType, base.TypInteger);
    return keysType_.get();
}

Ref<TPseudoMethodSymbol> TAssociativeArraySymbol::InitPseudoMethod(TArrayMethodKind kind, const TBaseTypes& base) {
    using K = TArrayMethodKind;
    switch (kind) {
    case K::amkLength:
    case K::amkCount: return function(kind).Returns(base.TypInteger);
    // Unlike Delete on a dynamic array, this takes a key instead of a position and is a function
    // with a Boolean result.
    case K::amkDelete: return function(kind).Param(u"key", KeyingType).Returns(base.TypBoolean);
    case K::amkClear: return procedure(kind).Done();
    case K::amkKeys: return function(kind).Returns(KeysArrayType(base));
    default: return nullptr;
    }
}

// --- metaclasses ---

UnicodeString TStructuredTypeMetaSymbol::ShortText() const { return Name.isEmpty() ? LongText() : Name; }

UnicodeString TStructuredTypeMetaSymbol::LongText() const {
    return TypeRef ? u"class of " + TypeRef->Name : UnicodeString(u"class of ???");
}

// Accepts only a metaclass of the same core type, with no allowance for descendants;
// TClassOfSymbol overrides this.
bool TStructuredTypeMetaSymbol::AcceptsValueOf(const TTypeSymbol* other) const {
    auto* meta = dynamic_cast<const TStructuredTypeMetaSymbol*>(other);
    return meta && CoreTypeOf(meta->TypeRef) == CoreTypeOf(TypeRef);
}

void TStructuredTypeMetaSymbol::WriteDefaults(IDataContext& data, int64_t offset) const { data.WriteInteger(offset, 0); }

// For another metaclass the answer depends on the two classes alone; the general rule is used only
// for other types.
bool TClassOfSymbol::MatchesType(const TTypeSymbol* other) const {
    if (auto* meta = dynamic_cast<const TClassOfSymbol*>(ResolvedOf(other)))
        return TypeRef && TypeRef->MatchesType(meta->TypeRef);
    return TTypeSymbol::MatchesType(other);
}

// Nil is always accepted. Otherwise the question passes to the classes, so a metaclass fits
// wherever this class accepts a value of the other one.
bool TClassOfSymbol::AcceptsValueOf(const TTypeSymbol* other) const {
    TTypeSymbol* core = CoreTypeOf(other);
    if (dynamic_cast<TNilSymbol*>(core)) return true;
    auto* meta = dynamic_cast<const TClassOfSymbol*>(core);
    return meta && AcceptsValueOfNilSafe(TypeRef, meta->TypeRef);
}

// The other type is not resolved first, so the caller must do that if an alias should count.
bool TClassOfSymbol::IdenticalTo(const TTypeSymbol* other) const {
    auto* meta = dynamic_cast<const TClassOfSymbol*>(other);
    return meta && (TypeRef == meta->TypeRef || (TypeRef && TypeRef->IdenticalTo(meta->TypeRef)));
}

} // namespace cws
