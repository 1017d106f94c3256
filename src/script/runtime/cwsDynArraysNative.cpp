/*
 * Keeps array elements as native values in items_ instead of variant cells. The template handles
 * storage, structural edits and assignment from expressions, while the classes below it supply
 * conversion, search and new elements for their type. Values are computed before the target
 * element is looked up, because evaluation may change the array. Where KeepsSpare is set,
 * capacity_ tracks the room reserved, so repeated appends seldom reallocate and large cuts give
 * memory back.
 */
#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>

#include "script/runtime/cwsDynArrays.h"
#include "script/runtime/cwsExprs.h"
#include "script/symbols/cwsTypeSymbols.h"
#include "script/util/cwsSort.h"

namespace cws {

namespace {

// A negative start counts as 0, and a start at or past the end finds nothing.
template <class Items, class Matches>
int64_t findFrom(const Items& items, int64_t from, Matches matches) {
    for (size_t i = size_t(std::max<int64_t>(from, 0)); i < items.size(); ++i)
        if (matches(items[i])) return int64_t(i);
    return -1;
}

} // namespace

// ---- storage ----

template <class T, bool KeepsSpare>
void TScriptDynamicNativeArray<T, KeepsSpare>::setCapacity(int64_t capacity) {
    if (capacity > capacity_) {
        items_.reserve(size_t(capacity));
    } else if constexpr (std::is_trivially_copyable_v<T>) {
        items_.setCapacity(size_t(capacity));
    } else if (capacity < capacity_) {
        // A vector's reserve never shrinks it, so the elements move into a new vector with the
        // exact capacity. The capacity asked for must not be below the current size; the callers
        // here keep to that.
        std::vector<T> exact;
        exact.reserve(size_t(capacity));
        std::move(items_.begin(), items_.end(), std::back_inserter(exact));
        items_.swap(exact);
    }
    capacity_ = int32_t(capacity);
}

template <class T, bool KeepsSpare>
void TScriptDynamicNativeArray<T, KeepsSpare>::reserveFor(int64_t length) {
    if (!KeepsSpare || length <= capacity_) return;
    // Grows by a quarter plus 8: capacity 0 becomes 8, 8 becomes 18, 100 becomes 133. A longer
    // requested length wins, and the result is capped at the maximum array length.
    const int64_t grown = int64_t(capacity_) + capacity_ / 4 + 8;
    setCapacity(std::min(kMaxDynArrayLength, std::max(length, grown)));
}

template <class T, bool KeepsSpare>
void TScriptDynamicNativeArray<T, KeepsSpare>::SetArrayLength(int64_t length) {
    if (length < 0 || length > kMaxDynArrayLength) FailArrayLength(length);
    const size_t old = items_.size();
    if (size_t(length) >= old) {
        reserveFor(length);
        items_.resize(size_t(length));
        // Resizing leaves null references, so each added slot gets its value from newItem, which
        // for arrays of arrays makes a nested array.
        if constexpr (std::is_same_v<T, Ref<IInterface>>)
            for (size_t i = old; i < items_.size(); ++i) items_[i] = newItem();
        return;
    }
    // Elements cut off are released last: releasing an object may run code that uses this array.
    std::vector<T> dropped(std::make_move_iterator(items_.begin() + length), std::make_move_iterator(items_.end()));
    items_.resize(size_t(length));
    // Spare room is given up once the length falls below three quarters of the capacity: with
    // capacity 100, length 74 shrinks it and 75 does not.
    if (KeepsSpare && length * 4 < int64_t(capacity_) * 3) setCapacity(length);
}

// Taking the value by copy or move means it cannot refer into storage that reserveFor is about to
// move.
template <class T, bool KeepsSpare>
void TScriptDynamicNativeArray<T, KeepsSpare>::append(T value) {
    reserveFor(grownLength(1));
    items_.push_back(std::move(value));
}

template <class T, bool KeepsSpare>
void TScriptDynamicNativeArray<T, KeepsSpare>::Insert(int64_t index) {
    if (index < 0 || index > ArrayLength()) FailArrayIndex(index);
    // The item is made before anything changes, so a failure there leaves the array as it was. The
    // insert position is computed only after reserveFor, which can invalidate iterators.
    T value = newItem();
    reserveFor(grownLength(1));
    items_.insert(items_.begin() + index, std::move(value));
}

template <class T, bool KeepsSpare>
void TScriptDynamicNativeArray<T, KeepsSpare>::Delete(int64_t index, int64_t count) {
    const int64_t length = ArrayLength();
    if (count < 0) FailArrayCount(count);
    if (index < 0 || index > length) FailArrayIndex(index);
    if (count > length - index) FailArrayIndex(int64_t(uint64_t(index) + uint64_t(count) - 1));
    const auto first = items_.begin() + index, last = first + count;
    // The removed elements are held here until the method returns, so their release finds the
    // array already closed up and its capacity settled.
    std::vector<T> dropped(std::make_move_iterator(first), std::make_move_iterator(last));
    items_.erase(first, last);
    // Deleting shrinks later than SetArrayLength does, at under half: with capacity 100, 49
    // remaining elements trigger it and 50 do not.
    if (KeepsSpare && int64_t(items_.size()) * 2 < capacity_) setCapacity(int64_t(items_.size()));
}

template <class T, bool KeepsSpare>
void TScriptDynamicNativeArray<T, KeepsSpare>::MoveItem(int64_t from, int64_t to) {
    requireIndex(from);
    requireIndex(to);
    const auto begin = items_.begin();
    // Moving 1 to 3 turns [a, b, c, d, e] into [a, c, d, b, e]. Both indexes are checked above, so
    // the range ends at most at end().
    if (from < to) std::rotate(begin + from, begin + from + 1, begin + to + 1);
    else if (to < from) std::rotate(begin + to, begin + from, begin + from + 1);
}

template <class T, bool KeepsSpare>
void TScriptDynamicNativeArray<T, KeepsSpare>::Swap(int64_t i, int64_t j) {
    requireIndex(i);
    requireIndex(j);
    std::swap(items_[size_t(i)], items_[size_t(j)]);
}

template <class T, bool KeepsSpare>
void TScriptDynamicNativeArray<T, KeepsSpare>::Reverse() {
    std::reverse(items_.begin(), items_.end());
}

template <class T, bool KeepsSpare>
void TScriptDynamicNativeArray<T, KeepsSpare>::AppendRangeOf(const IScriptDynArray& source, int64_t from,
                                                             int64_t count) {
    const int64_t n = clippedCount(source.ArrayLength(), from, count);
    if (n == 0) return;
    const int64_t length = grownLength(n);
    if (auto* same = dynamic_cast<const TScriptDynamicNativeArray*>(&source)) {
        // Copied out first: the source may be this array, whose storage the append can move.
        std::vector<T> slice(same->items_.begin() + from, same->items_.begin() + from + n);
        reserveFor(length);
        std::move(slice.begin(), slice.end(), std::back_inserter(items_));
        return;
    }
    // A source of another kind is converted element by element through variants. This array itself
    // cannot arrive here, since the cast above matches it.
    const int64_t start = ArrayLength();
    SetArrayLength(length);
    for (int64_t k = 0; k < n; ++k) SetAsVariant(start + k, source.AsVariant(from + k));
}

template <class T, bool KeepsSpare>
void TScriptDynamicNativeArray<T, KeepsSpare>::AddFromExpr(TcwsExecution& exec, TTypedExpr& expr) {
    // The item is fully computed before append runs, so it lands behind anything the evaluation
    // itself added.
    append(computeItem(exec, expr));
}

template <class T, bool KeepsSpare>
bool TScriptDynamicNativeArray<T, KeepsSpare>::SetFromExpr(TcwsExecution& exec, int64_t index, TTypedExpr& expr) {
    // The first check skips evaluation for a bad index; the second is needed because evaluation
    // may have shortened the array.
    if (!BoundsCheckPassed(index)) return false;
    T value = computeItem(exec, expr);
    if (!BoundsCheckPassed(index)) return false;
    items_[size_t(index)] = std::move(value);
    return true;
}

// The template bodies live in this source file, so other files can link only against the
// combinations instantiated here. Integers, floats and strings keep spare room; bytes and
// references leave growth to the container.
template class TScriptDynamicNativeArray<int64_t, true>;
template class TScriptDynamicNativeArray<double, true>;
template class TScriptDynamicNativeArray<UnicodeString, true>;
template class TScriptDynamicNativeArray<uint8_t, false>;
template class TScriptDynamicNativeArray<Ref<IInterface>, false>;

// ---- integers ----

Ref<IScriptDynArray> TScriptDynamicNativeIntegerArray::NewEmpty() const {
    return makeRef<TScriptDynamicNativeIntegerArray>(ElementType());
}

void TScriptDynamicNativeIntegerArray::NaturalSort() { quickSort(std::span<int64_t>(items_)); }

int64_t TScriptDynamicNativeIntegerArray::IndexOfValue(const Variant& value, int64_t from) const {
    int64_t wanted;
    if (value.tag() == varDouble) {
        // A fraction equals no integer, so 2.5 finds nothing while 3.0 searches for 3. The upper
        // bound is strict because 2^63 does not fit in Int64, whereas -2^63 does.
        const double d = value.doublePayload();
        // Also keeps the conversion below defined: NaN and values outside Int64 find nothing.
        if (!(d >= -0x1p63 && d < 0x1p63) || std::trunc(d) != d) return -1;
        wanted = int64_t(d);
    } else {
        wanted = value.toInt64();
    }
    return findFrom(items_, from, [wanted](int64_t v) { return v == wanted; });
}

void TScriptDynamicNativeIntegerArray::SetAsVariant(int64_t index, const Variant& value) {
    // Converting first means a failed conversion leaves the element untouched, and no reference
    // into items_ is held meanwhile. The float and string setters keep the same order.
    const int64_t v = value.toInt64();
    item(index) = v;
}

void TScriptDynamicNativeIntegerArray::SetFromData(int64_t index, const IDataContext& source, int64_t addr) {
    const int64_t v = source.ReadInteger(addr);
    item(index) = v;
}

int64_t TScriptDynamicNativeIntegerArray::computeItem(TcwsExecution& exec, TTypedExpr& expr) const {
    return expr.ComputeInt(exec);
}

// ---- floats ----

Ref<IScriptDynArray> TScriptDynamicNativeFloatArray::NewEmpty() const {
    return makeRef<TScriptDynamicNativeFloatArray>(ElementType());
}

void TScriptDynamicNativeFloatArray::NaturalSort() { quickSort(std::span<double>(items_)); }

int64_t TScriptDynamicNativeFloatArray::IndexOfValue(const Variant& value, int64_t from) const {
    const double wanted = value.toFloat();
    // Plain floating-point equality: there is no tolerance, NaN is never found, and 0.0 matches
    // -0.0.
    return findFrom(items_, from, [wanted](double v) { return v == wanted; });
}

void TScriptDynamicNativeFloatArray::SetAsVariant(int64_t index, const Variant& value) {
    const double v = value.toFloat();
    item(index) = v;
}

void TScriptDynamicNativeFloatArray::SetFromData(int64_t index, const IDataContext& source, int64_t addr) {
    const double v = source.ReadFloat(addr);
    item(index) = v;
}

double TScriptDynamicNativeFloatArray::computeItem(TcwsExecution& exec, TTypedExpr& expr) const {
    return expr.ComputeFloat(exec);
}

// ---- strings ----

Ref<IScriptDynArray> TScriptDynamicNativeStringArray::NewEmpty() const {
    return makeRef<TScriptDynamicNativeStringArray>(ElementType());
}

void TScriptDynamicNativeStringArray::NaturalSort() { quickSort(std::span<UnicodeString>(items_)); }

int64_t TScriptDynamicNativeStringArray::IndexOfValue(const Variant& value, int64_t from) const {
    const UnicodeString wanted = value.toText();
    // Compares the exact characters, so a difference in case is a mismatch.
    return findFrom(items_, from, [&wanted](const UnicodeString& v) { return v.view() == wanted.view(); });
}

void TScriptDynamicNativeStringArray::SetAsVariant(int64_t index, const Variant& value) {
    UnicodeString v = value.toText();
    item(index) = std::move(v);
}

void TScriptDynamicNativeStringArray::SetFromData(int64_t index, const IDataContext& source, int64_t addr) {
    UnicodeString v = source.ReadString(addr);
    item(index) = std::move(v);
}

UnicodeString TScriptDynamicNativeStringArray::computeItem(TcwsExecution& exec, TTypedExpr& expr) const {
    return expr.ComputeText(exec);
}

// ---- booleans ----

Ref<IScriptDynArray> TScriptDynamicNativeBooleanArray::NewEmpty() const {
    return makeRef<TScriptDynamicNativeBooleanArray>(ElementType());
}

int64_t TScriptDynamicNativeBooleanArray::IndexOfValue(const Variant& value, int64_t from) const {
    // Reduced to 0 or 1, the same two values computeItem produces, so comparing bytes is enough.
    const uint8_t wanted = value.toBoolean() ? 1 : 0;
    return findFrom(items_, from, [wanted](uint8_t v) { return v == wanted; });
}

uint8_t TScriptDynamicNativeBooleanArray::computeItem(TcwsExecution& exec, TTypedExpr& expr) const {
    return expr.ComputeBool(exec) ? 1 : 0;
}

// ---- references ----

int64_t TScriptDynamicNativeBaseInterfaceArray::IndexOfValue(const Variant& value, int64_t from) const {
    // Searches by identity: only the very same object matches, and a null reference finds the
    // first null element.
    const IInterface* wanted = value.toInterface();
    return findFrom(items_, from, [wanted](const Ref<IInterface>& v) { return v.get() == wanted; });
}

void TScriptDynamicNativeBaseInterfaceArray::SetAsInterface(int64_t index, IInterface* value) {
    // The old reference goes after the element holds the new one.
    Ref<IInterface> old = std::exchange(item(index), Ref<IInterface>(value));
}

Ref<IInterface> TScriptDynamicNativeBaseInterfaceArray::computeItem(TcwsExecution& exec, TTypedExpr& expr) const {
    return expr.ComputeIntf(exec);
}

Ref<IScriptDynArray> TScriptDynamicNativeObjectArray::NewEmpty() const {
    return makeRef<TScriptDynamicNativeObjectArray>(ElementType());
}

Ref<IScriptDynArray> TScriptDynamicNativeDynArrayArray::NewEmpty() const {
    return makeRef<TScriptDynamicNativeDynArrayArray>(ElementType());
}

// Gives every new slot its own empty array, so elements added together do not share one. If the
// element type is not a dynamic array symbol, the nested array is created with a null element
// type.
Ref<IInterface> TScriptDynamicNativeDynArrayArray::newItem() const {
    auto* arrayType = dynamic_cast<TDynamicArraySymbol*>(CoreTypeOf(ElementType()));
    return Ref<IInterface>(NewDynamicArray(arrayType ? arrayType->TypeRef : nullptr));
}

} // namespace cws
