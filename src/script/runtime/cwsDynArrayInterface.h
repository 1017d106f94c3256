// What nodes and the host see of a dynamic array: a shared, reference-counted array object.
#pragma once

#include <cstdint>

#include "script/util/cwsInterfacedSelf.h"
#include "script/util/cwsVariant.h"

namespace cws {

class IDataContext;
class TcwsExecution;
class TTypedExpr;
class TTypeSymbol;

// Lengths and indices are 32-bit. The operations take script integers as they come and refuse what
// does not fit, so no caller can reach outside the storage by handing over an unchecked value.
inline constexpr int64_t kMaxDynArrayLength = INT32_MAX;

// Indices are 0-based. An index or range outside the array raises EScriptOutOfBounds with the
// bound messages; the nodes test first and raise the same messages with their position.
class IScriptDynArray : public virtual IGetSelf {
public:
    virtual TTypeSymbol* ElementType() const = 0;
    virtual int32_t ElementSize() const = 0;
    virtual int32_t ArrayLength() const = 0;
    // New elements are the element type's default. A negative length, or one beyond
    // kMaxDynArrayLength, raises EScriptOutOfBounds "Array length is incorrect (%d)".
    virtual void SetArrayLength(int64_t length) = 0;
    bool BoundsCheckPassed(int64_t index) const { return index >= 0 && index < ArrayLength(); }

    // Opens a default element at 0 <= index <= length.
    virtual void Insert(int64_t index) = 0;
    virtual void Delete(int64_t index, int64_t count) = 0;
    // Takes the element out at `from` and puts it back at `to`.
    virtual void MoveItem(int64_t from, int64_t to) = 0;
    virtual void Swap(int64_t i, int64_t j) = 0;
    virtual void Reverse() = 0;
    // Ascending: integers by value, floats by <, strings by code units. Only the integer, float and
    // string arrays sort without a comparer; the others raise EScriptError.
    virtual void NaturalSort() = 0;
    // Appends source's elements from..from+count-1, count clipped to what source has from `from` on.
    // The source may be this very array.
    virtual void AppendRangeOf(const IScriptDynArray& source, int64_t from, int64_t count) = 0;
    // A new empty array of the same class and element type.
    virtual Ref<IScriptDynArray> NewEmpty() const = 0;

    // The first index at or after `from` (a negative one counts as 0) whose element equals the
    // value, or -1.
    virtual int64_t IndexOfValue(const Variant& value, int64_t from) const = 0;
    // The same for a value of ElementSize cells, read from `value`'s base on.
    virtual int64_t IndexOfData(const IDataContext& value, int64_t from) const = 0;

    // Typed access converts as the value conversions do: a float into an integer array rounds
    // half to even, a string into a number array is parsed and fails with the conversion error.
    // Elements of more than one cell are read and written through their first cell.
    virtual int64_t AsInteger(int64_t index) const = 0;
    virtual double AsFloat(int64_t index) const = 0;
    virtual UnicodeString AsString(int64_t index) const = 0;
    virtual bool AsBoolean(int64_t index) const = 0;
    virtual Variant AsVariant(int64_t index) const = 0;
    virtual Ref<IInterface> AsInterface(int64_t index) const = 0;
    virtual void SetAsInteger(int64_t index, int64_t value) = 0;
    virtual void SetAsFloat(int64_t index, double value) = 0;
    virtual void SetAsString(int64_t index, const UnicodeString& value) = 0;
    virtual void SetAsBoolean(int64_t index, bool value) = 0;
    virtual void SetAsVariant(int64_t index, const Variant& value) = 0;
    virtual void SetAsInterface(int64_t index, IInterface* value) = 0;

    // Copies one element from ElementSize cells of `source` starting at `addr`.
    virtual void SetFromData(int64_t index, const IDataContext& source, int64_t addr) = 0;
    // Copies one element into ElementSize cells of `target` starting at `addr`.
    virtual void CopyElementTo(int64_t index, IDataContext& target, int64_t addr) const = 0;

    // When the index is within bounds, evaluates the node and stores its value; answers false,
    // without evaluating it, otherwise (and also when evaluating it shrank the array past the index).
    virtual bool SetFromExpr(TcwsExecution& exec, int64_t index, TTypedExpr& expr) = 0;
    // Appends one element evaluated from the node.
    virtual void AddFromExpr(TcwsExecution& exec, TTypedExpr& expr) = 0;
};

} // namespace cws
