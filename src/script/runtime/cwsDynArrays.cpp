#include "script/runtime/cwsDynArrays.h"

#include <algorithm>
#include <mutex>

#include "script/runtime/cwsScriptErrors.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsTypeSymbols.h"
#include "script/util/cwsNumberText.h"

namespace cws {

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

int64_t TScriptDynamicArray::IndexOfData(const IDataContext& value, int64_t from) const {
    return IndexOfValue(value.ReadVariant(0), from);
}

void TScriptDynamicArray::SetFromData(int64_t index, const IDataContext& source, int64_t addr) {
    SetAsVariant(index, source.ReadVariant(addr));
}

void TScriptDynamicArray::CopyElementTo(int64_t index, IDataContext& target, int64_t addr) const {
    target.WriteVariant(addr, AsVariant(index));
}

int64_t TScriptDynamicArray::grownLength(int64_t count) const {
    const int64_t length = int64_t(ArrayLength()) + count;
    if (length > kMaxDynArrayLength) FailArrayLength(length);
    return length;
}

int64_t TScriptDynamicArray::clippedCount(int64_t length, int64_t from, int64_t count) {
    if (count < 0) FailArrayCount(count);
    if (from < 0) FailArrayIndex(from);
    return from >= length ? 0 : std::min(count, length - from);
}

// ---- choosing the class ----

Ref<IScriptDynArray> NewDynamicArray(TTypeSymbol* elementType) {
    TTypeSymbol* core = CoreTypeOf(elementType);
    if (dynamic_cast<TBaseStringSymbol*>(core)) return makeRef<TScriptDynamicNativeStringArray>(elementType);
    if (dynamic_cast<TBaseFloatSymbol*>(core)) return makeRef<TScriptDynamicNativeFloatArray>(elementType);
    if (dynamic_cast<TBaseIntegerSymbol*>(core)) return makeRef<TScriptDynamicNativeIntegerArray>(elementType);
    if (dynamic_cast<TBaseBooleanSymbol*>(core)) return makeRef<TScriptDynamicNativeBooleanArray>(elementType);
    if (dynamic_cast<TClassSymbol*>(core)) return makeRef<TScriptDynamicNativeObjectArray>(elementType);
    if (dynamic_cast<TDynamicArraySymbol*>(core)) return makeRef<TScriptDynamicNativeDynArrayArray>(elementType);
    const int32_t cells = core ? core->CellCount : 1;
    if (cells == 1) return makeRef<TScriptDynamicValueArray>(elementType);
    return makeRef<TScriptDynamicDataArray>(elementType, cells);
}

void RegisterDynamicArrayFactory() {
    static std::once_flag once;
    std::call_once(once, [] {
        ArrayFactories().NewDynamicArray = [](const TDynamicArraySymbol& type) -> IInterface* {
            // The factory hands over one reference, which the caller adopts.
            return NewDynamicArray(type.TypeRef).detach();
        };
    });
}

} // namespace cws
