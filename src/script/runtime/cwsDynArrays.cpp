/*
 * Chooses the storage class of a dynamic array from its element type and supplies the behaviour
 * the array classes share. A request resolves the type to its core, sorts that into a storage kind
 * and makes the matching class; array types reach the same path through the registered factory, so
 * registration must come before they make default values. The shared element operations go through
 * variants, one cell at a time, and array classes with a faster or wider form override them. Bad
 * indices, lengths and counts end in common helpers that throw.
 */
#include "script/runtime/cwsDynArrays.h"

#include <algorithm>
#include <mutex>

#include "script/runtime/cwsScriptErrors.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsTypeSymbols.h"
#include "script/util/cwsNumberText.h"

namespace cws {

// Knows no length, so call it only once a bounds check has failed: index 0 of an empty array
// reports the upper bound.
void FailArrayIndex(int64_t index) {
    if (index < 0) throw EScriptOutOfBounds(u"Lower bound exceeded! Index " + intToText(index));
    throw EScriptOutOfBounds(u"Upper bound exceeded! Index " + intToText(index));
}

void FailArrayLength(int64_t length) {
    throw EScriptOutOfBounds(u"Array length is incorrect (" + intToText(length) + u")");
}

void FailArrayCount(int64_t count) {
    throw EScriptError(u"Positive count expected (got " + intToText(count) + u")");
}

// ---- what every class shares ----

UnicodeString TScriptDynamicArray::ToString() const {
    // A named type by its name: a static array's short text would spell out its structure.
    if (elementType_ && !elementType_->Name.isEmpty()) return u"array of " + elementType_->Name;
    return u"array of " + ShortTextOf(elementType_);
}

void TScriptDynamicArray::NaturalSort() { throw EScriptError(ToString() + u" cannot be sorted without a comparer"); }

// Compares by the first cell alone, which is enough for one-cell elements; the cell arrays
// override this.
int64_t TScriptDynamicArray::IndexOfData(const IDataContext& value, int64_t from) const {
    return IndexOfValue(value.ReadVariant(0), from);
}

void TScriptDynamicArray::SetFromData(int64_t index, const IDataContext& source, int64_t addr) {
    SetAsVariant(index, source.ReadVariant(addr));
}

void TScriptDynamicArray::CopyElementTo(int64_t index, IDataContext& target, int64_t addr) const {
    target.WriteVariant(addr, AsVariant(index));
}

// The sum is made in 64 bits, so 2147483647 + 1 is refused instead of wrapping to a negative
// length.
int64_t TScriptDynamicArray::grownLength(int64_t count) const {
    const int64_t length = int64_t(ArrayLength()) + count;
    if (length > kMaxDynArrayLength) FailArrayLength(length);
    return length;
}

// Subtracting from the length avoids overflow in from + count: length 5, from 3 and the largest
// count give 2. A start at or past the end gives 0, not an error.
int64_t TScriptDynamicArray::clippedCount(int64_t length, int64_t from, int64_t count) {
    if (count < 0) FailArrayCount(count);
    if (from < 0) FailArrayIndex(from);
    return from >= length ? 0 : std::min(count, length - from);
}

// ---- choosing the class ----

namespace {

enum class TStorage : uint8_t { sString, sFloat, sInteger, sBoolean, sObject, sDynArray, sCells };

// A null core fails every cast and so ends up as cells.
TStorage storageFor(const TTypeSymbol* core) {
    if (dynamic_cast<const TBaseStringSymbol*>(core)) return TStorage::sString;
    if (dynamic_cast<const TBaseFloatSymbol*>(core)) return TStorage::sFloat;
    if (dynamic_cast<const TBaseIntegerSymbol*>(core)) return TStorage::sInteger;
    if (dynamic_cast<const TBaseBooleanSymbol*>(core)) return TStorage::sBoolean;
    if (dynamic_cast<const TClassSymbol*>(core)) return TStorage::sObject;
    if (dynamic_cast<const TDynamicArraySymbol*>(core)) return TStorage::sDynArray;
    return TStorage::sCells;
}

} // namespace

bool DynamicArrayHoldsCells(TTypeSymbol* elementType) { return storageFor(CoreTypeOf(elementType)) == TStorage::sCells; }

Ref<IScriptDynArray> NewDynamicArray(TTypeSymbol* elementType) {
    TTypeSymbol* core = CoreTypeOf(elementType);
    switch (storageFor(core)) {
    case TStorage::sString: return makeRef<TScriptDynamicNativeStringArray>(elementType);
    case TStorage::sFloat: return makeRef<TScriptDynamicNativeFloatArray>(elementType);
    case TStorage::sInteger: return makeRef<TScriptDynamicNativeIntegerArray>(elementType);
    case TStorage::sBoolean: return makeRef<TScriptDynamicNativeBooleanArray>(elementType);
    case TStorage::sObject: return makeRef<TScriptDynamicNativeObjectArray>(elementType);
    case TStorage::sDynArray: return makeRef<TScriptDynamicNativeDynArrayArray>(elementType);
    case TStorage::sCells: break;
    }
    // A missing core counts as one cell. The array gets elementType, not the core, so its text
    // keeps the declared name.
    const int32_t cells = core ? core->CellCount : 1;
    if (cells == 1) return makeRef<TScriptDynamicValueArray>(elementType);
    return makeRef<TScriptDynamicDataArray>(elementType, cells);
}

void RegisterDynamicArrayFactory() {
    static std::once_flag once;
    // Concurrent callers wait here until the factory is set.
    std::call_once(once, [] {
        ArrayFactories().NewDynamicArray = [](const TDynamicArraySymbol& type) -> IInterface* {
            // The factory hands over one reference, which the caller adopts.
            return NewDynamicArray(type.TypeRef).detach();
        };
    });
}

} // namespace cws
