// The dynamic array objects. The class is chosen from the element type when an array is made:
// integers, floats, strings and booleans are stored unboxed, objects and inner arrays as references,
// any other one-cell type as a variant cell, and larger types as consecutive cells.
#pragma once

#include <type_traits>
#include <vector>

#include "script/runtime/cwsDataContext.h"
#include "script/runtime/cwsDynArrayInterface.h"
#include "script/util/cwsPodVector.h"

namespace cws {

class TDynamicArraySymbol;

// A new empty array for elements of `elementType` (resolved to its core type to choose the class).
Ref<IScriptDynArray> NewDynamicArray(TTypeSymbol* elementType);
// Whether arrays of that element type keep their elements as cells (records, variants, ...)
// rather than natively.
bool DynamicArrayHoldsCells(TTypeSymbol* elementType);
// Lets dynamic array types make their default value (a new empty array). Idempotent.
void RegisterDynamicArrayFactory();

// Raise EScriptOutOfBounds / EScriptError with the messages the array nodes use, without position.
[[noreturn]] void FailArrayIndex(int64_t index);
[[noreturn]] void FailArrayLength(int64_t length);
[[noreturn]] void FailArrayCount(int64_t count);

// What every class shares: the element type, the text forms, the checks, and typed access derived
// from AsVariant and SetAsVariant.
class TScriptDynamicArray : public TInterfacedSelfObject, public IScriptDynArray {
public:
    explicit TScriptDynamicArray(TTypeSymbol* elementType) : elementType_(elementType) {}
    IScriptDynArray* DynArray() noexcept override { return this; }

    // "array of " and the element type.
    UnicodeString ToString() const override;

    TTypeSymbol* ElementType() const override { return elementType_; }
    int32_t ElementSize() const override { return 1; }
    void NaturalSort() override;

    int64_t AsInteger(int64_t index) const override { return AsVariant(index).toInt64(); }
    double AsFloat(int64_t index) const override { return AsVariant(index).toFloat(); }
    UnicodeString AsString(int64_t index) const override { return AsVariant(index).toText(); }
    bool AsBoolean(int64_t index) const override { return AsVariant(index).toBoolean(); }
    Ref<IInterface> AsInterface(int64_t index) const override { return Ref<IInterface>(AsVariant(index).toInterface()); }
    void SetAsInteger(int64_t index, int64_t value) override { SetAsVariant(index, Variant(value)); }
    void SetAsFloat(int64_t index, double value) override { SetAsVariant(index, Variant(value)); }
    void SetAsString(int64_t index, const UnicodeString& value) override { SetAsVariant(index, Variant(value)); }
    void SetAsBoolean(int64_t index, bool value) override { SetAsVariant(index, Variant(value)); }
    void SetAsInterface(int64_t index, IInterface* value) override { SetAsVariant(index, Variant(value)); }

    int64_t IndexOfData(const IDataContext& value, int64_t from) const override;
    void SetFromData(int64_t index, const IDataContext& source, int64_t addr) override;
    void CopyElementTo(int64_t index, IDataContext& target, int64_t addr) const override;

protected:
    void requireIndex(int64_t index) const {
        if (!BoundsCheckPassed(index)) FailArrayIndex(index);
    }
    // The length after adding `count` elements; raises when it would pass kMaxDynArrayLength.
    int64_t grownLength(int64_t count) const;
    // [from, from + count) of an array of `length`, count clipped; raises for a negative from or count.
    static int64_t clippedCount(int64_t length, int64_t from, int64_t count);

private:
    TTypeSymbol* elementType_;
};

// Unboxed storage in a vector. The integer, float and string classes keep spare room (KeepsSpare):
// when full it grows to capacity + capacity div 4 + 8; a SetArrayLength that leaves the length
// below three quarters of the capacity trims it to the length, a deletion below half. The others
// hold exactly their length.
template <class T, bool KeepsSpare>
class TScriptDynamicNativeArray : public TScriptDynamicArray {
public:
    using TScriptDynamicArray::TScriptDynamicArray;

    int32_t ArrayLength() const override { return int32_t(items_.size()); }
    // The room kept for elements; for the classes without spare room, what the vector holds.
    int32_t Capacity() const noexcept { return KeepsSpare ? capacity_ : int32_t(items_.capacity()); }
    void SetArrayLength(int64_t length) override;
    void Insert(int64_t index) override;
    void Delete(int64_t index, int64_t count) override;
    void MoveItem(int64_t from, int64_t to) override;
    void Swap(int64_t i, int64_t j) override;
    void Reverse() override;
    void AppendRangeOf(const IScriptDynArray& source, int64_t from, int64_t count) override;
    void AddFromExpr(TcwsExecution& exec, TTypedExpr& expr) override;
    bool SetFromExpr(TcwsExecution& exec, int64_t index, TTypedExpr& expr) override;

protected:
    // An element's value as the node gives it, in the storage's type.
    virtual T computeItem(TcwsExecution& exec, TTypedExpr& expr) const = 0;
    // The default of a new element; inner arrays are new empty arrays, not one shared array.
    virtual T newItem() const { return T{}; }
    void append(T value);
    T& item(int64_t index) {
        requireIndex(index);
        return items_[size_t(index)];
    }
    const T& item(int64_t index) const {
        requireIndex(index);
        return items_[size_t(index)];
    }

    // Plain values grow in place (see TPodVector); strings and references in a vector.
    std::conditional_t<std::is_trivially_copyable_v<T>, TPodVector<T>, std::vector<T>> items_;

private:
    void reserveFor(int64_t length);
    void setCapacity(int64_t capacity);

    int32_t capacity_ = 0;
};

extern template class TScriptDynamicNativeArray<int64_t, true>;
extern template class TScriptDynamicNativeArray<double, true>;
extern template class TScriptDynamicNativeArray<UnicodeString, true>;
extern template class TScriptDynamicNativeArray<uint8_t, false>;
extern template class TScriptDynamicNativeArray<Ref<IInterface>, false>;

class TScriptDynamicNativeIntegerArray final : public TScriptDynamicNativeArray<int64_t, true> {
public:
    using TScriptDynamicNativeArray::TScriptDynamicNativeArray;
    std::u16string_view ClassName() const noexcept override { return u"TScriptDynamicNativeIntegerArray"; }
    Ref<IScriptDynArray> NewEmpty() const override;
    void NaturalSort() override;
    // A float finds only an integral element; a string is converted to an integer first.
    int64_t IndexOfValue(const Variant& value, int64_t from) const override;
    int64_t AsInteger(int64_t index) const override { return item(index); }
    Variant AsVariant(int64_t index) const override { return Variant(item(index)); }
    void SetAsInteger(int64_t index, int64_t value) override { item(index) = value; }
    void SetAsVariant(int64_t index, const Variant& value) override;
    void SetFromData(int64_t index, const IDataContext& source, int64_t addr) override;

protected:
    int64_t computeItem(TcwsExecution& exec, TTypedExpr& expr) const override;
};

class TScriptDynamicNativeFloatArray final : public TScriptDynamicNativeArray<double, true> {
public:
    using TScriptDynamicNativeArray::TScriptDynamicNativeArray;
    std::u16string_view ClassName() const noexcept override { return u"TScriptDynamicNativeFloatArray"; }
    Ref<IScriptDynArray> NewEmpty() const override;
    void NaturalSort() override;
    int64_t IndexOfValue(const Variant& value, int64_t from) const override;
    double AsFloat(int64_t index) const override { return item(index); }
    Variant AsVariant(int64_t index) const override { return Variant(item(index)); }
    void SetAsFloat(int64_t index, double value) override { item(index) = value; }
    void SetAsInteger(int64_t index, int64_t value) override { item(index) = double(value); }
    void SetAsVariant(int64_t index, const Variant& value) override;
    void SetFromData(int64_t index, const IDataContext& source, int64_t addr) override;

protected:
    double computeItem(TcwsExecution& exec, TTypedExpr& expr) const override;
};

class TScriptDynamicNativeStringArray final : public TScriptDynamicNativeArray<UnicodeString, true> {
public:
    using TScriptDynamicNativeArray::TScriptDynamicNativeArray;
    std::u16string_view ClassName() const noexcept override { return u"TScriptDynamicNativeStringArray"; }
    Ref<IScriptDynArray> NewEmpty() const override;
    void NaturalSort() override;
    int64_t IndexOfValue(const Variant& value, int64_t from) const override;
    UnicodeString AsString(int64_t index) const override { return item(index); }
    Variant AsVariant(int64_t index) const override { return Variant(item(index)); }
    void SetAsString(int64_t index, const UnicodeString& value) override { item(index) = value; }
    void SetAsVariant(int64_t index, const Variant& value) override;
    void SetFromData(int64_t index, const IDataContext& source, int64_t addr) override;

protected:
    UnicodeString computeItem(TcwsExecution& exec, TTypedExpr& expr) const override;
};

// Booleans as bytes: a vector<bool> would hand out proxies instead of elements.
class TScriptDynamicNativeBooleanArray final : public TScriptDynamicNativeArray<uint8_t, false> {
public:
    using TScriptDynamicNativeArray::TScriptDynamicNativeArray;
    std::u16string_view ClassName() const noexcept override { return u"TScriptDynamicNativeBooleanArray"; }
    Ref<IScriptDynArray> NewEmpty() const override;
    int64_t IndexOfValue(const Variant& value, int64_t from) const override;
    bool AsBoolean(int64_t index) const override { return item(index) != 0; }
    Variant AsVariant(int64_t index) const override { return Variant(item(index) != 0); }
    void SetAsBoolean(int64_t index, bool value) override { item(index) = value ? 1 : 0; }
    void SetAsVariant(int64_t index, const Variant& value) override { SetAsBoolean(index, value.toBoolean()); }

protected:
    uint8_t computeItem(TcwsExecution& exec, TTypedExpr& expr) const override;
};

// References (objects, inner arrays), compared by identity. New elements are nil.
class TScriptDynamicNativeBaseInterfaceArray : public TScriptDynamicNativeArray<Ref<IInterface>, false> {
public:
    using TScriptDynamicNativeArray::TScriptDynamicNativeArray;
    int64_t IndexOfValue(const Variant& value, int64_t from) const override;
    Ref<IInterface> AsInterface(int64_t index) const override { return item(index); }
    Variant AsVariant(int64_t index) const override { return Variant(item(index).get()); }
    void SetAsInterface(int64_t index, IInterface* value) override;
    void SetAsVariant(int64_t index, const Variant& value) override { SetAsInterface(index, value.toInterface()); }

protected:
    Ref<IInterface> computeItem(TcwsExecution& exec, TTypedExpr& expr) const override;
};

class TScriptDynamicNativeObjectArray final : public TScriptDynamicNativeBaseInterfaceArray {
public:
    using TScriptDynamicNativeBaseInterfaceArray::TScriptDynamicNativeBaseInterfaceArray;
    std::u16string_view ClassName() const noexcept override { return u"TScriptDynamicNativeObjectArray"; }
    Ref<IScriptDynArray> NewEmpty() const override;
};

// Elements are arrays themselves; a new element is a new empty array, the inner type's default.
class TScriptDynamicNativeDynArrayArray final : public TScriptDynamicNativeBaseInterfaceArray {
public:
    using TScriptDynamicNativeBaseInterfaceArray::TScriptDynamicNativeBaseInterfaceArray;
    std::u16string_view ClassName() const noexcept override { return u"TScriptDynamicNativeDynArrayArray"; }
    Ref<IScriptDynArray> NewEmpty() const override;

protected:
    Ref<IInterface> newItem() const override;
};

// Elements as consecutive cells of a shared cell array, ElementSize cells each. The cells are
// reached through a data context (Data), which stays valid while the array grows and shrinks.
class TScriptDynamicCellArray : public TScriptDynamicArray {
public:
    TScriptDynamicCellArray(TTypeSymbol* elementType, int32_t elementSize);

    int32_t ElementSize() const override { return elementSize_; }
    int32_t ArrayLength() const override { return length_; }
    void SetArrayLength(int64_t length) override;
    void Insert(int64_t index) override;
    void Delete(int64_t index, int64_t count) override;
    void MoveItem(int64_t from, int64_t to) override;
    void Swap(int64_t i, int64_t j) override;
    void Reverse() override;
    void AppendRangeOf(const IScriptDynArray& source, int64_t from, int64_t count) override;
    int64_t IndexOfData(const IDataContext& value, int64_t from) const override;
    // Elements of no cells read as empty and ignore writes.
    Variant AsVariant(int64_t index) const override;
    void SetAsVariant(int64_t index, const Variant& value) override;
    void SetFromData(int64_t index, const IDataContext& source, int64_t addr) override;
    void CopyElementTo(int64_t index, IDataContext& target, int64_t addr) const override;
    bool SetFromExpr(TcwsExecution& exec, int64_t index, TTypedExpr& expr) override;
    void AddFromExpr(TcwsExecution& exec, TTypedExpr& expr) override;

    // The element cells from cell 0 on.
    IDataContext& Data() const noexcept { return *data_; }

private:
    // The node's value as cells: a data node's own cells, or one cell holding its value.
    Ref<IDataContext> computeCells(TcwsExecution& exec, TTypedExpr& expr) const;
    void writeDefaults(int64_t fromElement, int64_t toElement);
    // Exchanges the cells of two elements without releasing anything.
    void swapElements(int64_t i, int64_t j);
    Variant* cellsAt(int64_t element) const { return cells_->Cells() + element * elementSize_; }

    int32_t elementSize_;
    int32_t length_ = 0;
    Ref<TData> cells_;
    Ref<TDataContext> data_;
};

class TScriptDynamicValueArray final : public TScriptDynamicCellArray {
public:
    explicit TScriptDynamicValueArray(TTypeSymbol* elementType) : TScriptDynamicCellArray(elementType, 1) {}
    std::u16string_view ClassName() const noexcept override { return u"TScriptDynamicValueArray"; }
    Ref<IScriptDynArray> NewEmpty() const override;
    // Cell equality: same kind and same value, objects by identity; never a conversion error.
    int64_t IndexOfValue(const Variant& value, int64_t from) const override;
};

class TScriptDynamicDataArray final : public TScriptDynamicCellArray {
public:
    using TScriptDynamicCellArray::TScriptDynamicCellArray;
    std::u16string_view ClassName() const noexcept override { return u"TScriptDynamicDataArray"; }
    Ref<IScriptDynArray> NewEmpty() const override;
    // A single value cannot equal an element of several cells: raises EScriptError.
    int64_t IndexOfValue(const Variant& value, int64_t from) const override;
};

} // namespace cws
