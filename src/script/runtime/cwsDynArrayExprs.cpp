/*
 * These nodes evaluate array work in scripts: element access, array methods, callbacks such as
 * sort and map, creation, concatenation and searching. Element access resolves the array, computes
 * the index, tests the bounds and only then touches the element. Script code may run in the middle
 * of an operation and replace or resize the array, so arrays are held by reference, or borrowed
 * from a variable's cell where nothing can replace them meanwhile. Loops that call script code
 * test the length again. Method arguments and concatenation operands share AppendOperand, which
 * decides between adding one element and adding all elements of an array.
 */
#include "script/runtime/cwsDynArrayExprs.h"

#include "script/runtime/cwsArrayElementContext.h"
#include "script/runtime/cwsDataContext.h"
#include "script/runtime/cwsDataExprs.h"
#include "script/runtime/cwsDynArrays.h"
#include "script/runtime/cwsExecution.h"
#include "script/runtime/cwsScriptErrors.h"
#include "script/symbols/cwsTypeSymbols.h"
#include "script/util/cwsNumberText.h"

namespace cws {

TDynamicArrayExpr::TDynamicArrayExpr(const TScriptPos& pos, TTypeSymbol* elementType, TTypedExpr* base, TTypedExpr* index)
    : TDataExpr(pos, elementType), Base(base), Index(index) {}

// A borrowed pointer skips the reference count and leaves held empty. Otherwise held owns the
// array, so the caller must keep held alive for as long as it uses the pointer.
IScriptDynArray* TDynamicArrayExpr::array(TcwsExecution& exec, bool borrow, Ref<IScriptDynArray>& held) {
    if (borrow) return BaseVar->BorrowDynArray(exec);
    held = Base->ComputeDynArray(exec);
    return held.get();
}

// Common path of the element reads and writes: array first, index second, bounds test last. With
// BaseVar set, no reference is held while the index is computed, so that index must not replace
// the variable's array.
template <class Use>
auto TDynamicArrayExpr::withElement(TcwsExecution& exec, Use use) {
    Ref<IScriptDynArray> held;
    IScriptDynArray* a = array(exec, BaseVar != nullptr, held);
    const int64_t i = Index->ComputeInt(exec);
    // An unassigned array fails like a bad index. The call must not return, because the next line
    // dereferences the array.
    if (!a || !a->BoundsCheckPassed(i)) FailOutOfRange(exec, i);
    return use(*a, i);
}

// Each typed read forwards to the array's accessor of the same kind, so the value is not converted
// through a Variant on the way.
#define CWS_ELEMENT_READ(Type, Name, Read)                                                   \
    Type TDynamicArrayExpr::Name(TcwsExecution& exec) {                                        \
        return withElement(exec, [](IScriptDynArray& a, int64_t i) { return a.Read(i); });   \
    }
CWS_ELEMENT_READ(int64_t, ComputeInt, AsInteger)
CWS_ELEMENT_READ(double, ComputeFloat, AsFloat)
CWS_ELEMENT_READ(UnicodeString, ComputeText, AsString)
CWS_ELEMENT_READ(bool, ComputeBool, AsBoolean)
CWS_ELEMENT_READ(Variant, ComputeVariant, AsVariant)
CWS_ELEMENT_READ(Ref<IInterface>, ComputeIntf, AsInterface)
#undef CWS_ELEMENT_READ

#define CWS_ELEMENT_WRITE(Type, Name, Write)                                                   \
    void TDynamicArrayExpr::Name(TcwsExecution& exec, Type value) {                            \
        withElement(exec, [&](IScriptDynArray& a, int64_t i) { a.Write(i, value); });          \
    }
CWS_ELEMENT_WRITE(const Variant&, StoreVariant, SetAsVariant)
CWS_ELEMENT_WRITE(int64_t, StoreInt, SetAsInteger)
CWS_ELEMENT_WRITE(double, StoreFloat, SetAsFloat)
CWS_ELEMENT_WRITE(const UnicodeString&, StoreText, SetAsString)
CWS_ELEMENT_WRITE(bool, StoreBool, SetAsBoolean)
CWS_ELEMENT_WRITE(IInterface*, StoreIntf, SetAsInterface)
#undef CWS_ELEMENT_WRITE

void TDynamicArrayExpr::StoreFromNode(TcwsExecution& exec, TTypedExpr& source) {
    Ref<IScriptDynArray> held;
    // The source is evaluated inside SetFromExpr, while the array is in use. The array is
    // therefore borrowed only when PureStoreValue is set; otherwise a reference keeps it alive
    // even if the source assigns the variable anew.
    IScriptDynArray* a = array(exec, BaseVar && PureStoreValue, held);
    const int64_t index = Index->ComputeInt(exec);
    // SetFromExpr reports a bad index by returning false, so there is no separate bounds test
    // before it.
    if (!a || !a->SetFromExpr(exec, index, source)) FailOutOfRange(exec, index);
}

int64_t TDynamicArrayExpr::AddToInt(TcwsExecution& exec, int64_t delta) {
    return withElement(exec, [&](IScriptDynArray& a, int64_t i) {
        // Wraps on overflow like TIntVarExpr::AddToInt, and the new value is the result.
        const int64_t value = int64_t(uint64_t(a.AsInteger(i)) + uint64_t(delta));
        a.SetAsInteger(i, value);
        return value;
    });
}

// An element reference, not a view: the array may shrink while it is held (a var parameter whose
// callee clears the array, an assignment whose value does), and every access tests the index again.
Ref<IDataContext> TDynamicArrayExpr::LocateData(TcwsExecution& exec) {
    return withElement(exec, [&](IScriptDynArray& a, int64_t i) {
        // The context takes its own reference, so the array outlives this call even when it was
        // only borrowed here. The node and the execution go along for the later index tests.
        return Ref<IDataContext>(makeRef<TArrayElementDataContext>(Ref<IScriptDynArray>(&a), i, 0, this, &exec).get());
    });
}

// An unassigned array counts as length 0, so with a Delta of -1 it gives -1, the same as an empty
// array.
int64_t TArrayLengthExpr::ComputeInt(TcwsExecution& exec) {
    Ref<IScriptDynArray> array = Base->ComputeDynArray(exec);
    return (array ? array->ArrayLength() : 0) + Delta;
}

// Unlike the length, a method call needs an array, so null fails here and callers can dereference
// the result.
Ref<IScriptDynArray> TArrayMethodExpr::array(TcwsExecution& exec) {
    Ref<IScriptDynArray> a = Base->ComputeDynArray(exec);
    if (!a) FailWith(exec, u"Array not assigned");
    return a;
}

// Returns the index unchanged so that a test can wrap an argument where it is computed.
int64_t TArrayMethodExpr::checked(TcwsExecution& exec, const IScriptDynArray& a, int64_t index) const {
    if (!a.BoundsCheckPassed(index)) FailOutOfRange(exec, index);
    return index;
}

// The argument after the value, if there is one, is the index to start from; without it the search
// starts at 0. That start index is computed before the value.
int64_t TArrayMethodExpr::indexOf(TcwsExecution& exec, IScriptDynArray& a, size_t valueArg) {
    const int64_t from = Args.size() > valueArg + 1 ? Args[valueArg + 1]->ComputeInt(exec) : 0;
    return a.IndexOfValue(Args[valueArg]->ComputeVariant(exec), from);
}

// Add as a statement on a variable with arguments that run no script code: the array is borrowed
// from the variable's cell (adding releases nothing, so nothing can replace it meanwhile) and no
// result is made.
void TArrayMethodExpr::Perform(TcwsExecution& exec) {
    if (!BaseVar) {
        (void)run(exec);
        // The general path produces a result, which a statement drops.
        return;
    }
    IScriptDynArray* a = BaseVar->BorrowDynArray(exec);
    if (!a) FailWith(exec, u"Array not assigned");
    appendArgs(exec, *a);
}

void TArrayMethodExpr::appendArgs(TcwsExecution& exec, IScriptDynArray& a) {
    // Spread may be shorter than Args; arguments beyond its end are added as single elements.
    for (size_t i = 0; i < Args.size(); ++i) AppendOperand(exec, a, *Args[i], i < Spread.size() && Spread[i]);
}

// Holds a reference to the array for the whole operation, since an argument may run script code
// that assigns the variable. Operations that give the array back return this same object, not a
// copy, so calls can be chained on it.
Variant TArrayMethodExpr::run(TcwsExecution& exec) {
    Ref<IScriptDynArray> a = array(exec);
    const int64_t length = a->ArrayLength();
    switch (Operation) {
    case TArrayOperation::aoAdd:
        appendArgs(exec, *a);
        return Variant(static_cast<IInterface*>(a.get()));
    case TArrayOperation::aoPeek:
    case TArrayOperation::aoPop: {
        // Peek and Pop on an empty array fail, reporting index 0.
        if (length == 0) FailAboveBound(exec, 0);
        // The value is taken before Pop deletes its slot.
        Variant last = a->AsVariant(length - 1);
        if (Operation == TArrayOperation::aoPop) a->Delete(length - 1, 1);
        return last;
    }
    case TArrayOperation::aoDelete: {
        const int64_t index = checked(exec, *a, Args[0]->ComputeInt(exec));
        const int64_t count = Args.size() > 1 ? Args[1]->ComputeInt(exec) : 1;
        if (count < 0) FailWith(exec, u"Positive count expected (got " + intToText(count) + u")");
        // Testing the last index covers the range: index 2 with count 3 tests 4. The unsigned sum
        // wraps for a huge count to a negative index, which fails the test. A count of 0 is
        // skipped, because index 0 would give -1.
        if (count > 0) checked(exec, *a, int64_t(uint64_t(index) + uint64_t(count) - 1));
        a->Delete(index, count);
        return {};
    }
    case TArrayOperation::aoInsert: {
        const int64_t index = Args[0]->ComputeInt(exec);
        // An index equal to the length is allowed and appends: with three elements, 0 to 3 are
        // accepted.
        if (index < 0 || index > length) FailOutOfRange(exec, index);
        // The slot is opened first and the value is then evaluated straight into it, so the value
        // expression already sees the longer array.
        a->Insert(index);
        a->SetFromExpr(exec, index, *Args[1]);
        return {};
    }
    case TArrayOperation::aoSetLength: {
        const int64_t n = Args[0]->ComputeInt(exec);
        // Raises EScriptOutOfBounds; the upper limit is tested before the length reaches the
        // array.
        if (n < 0 || n > kMaxDynArrayLength) FailWith<EScriptOutOfBounds>(exec, u"Array length is incorrect (" + intToText(n) + u")");
        a->SetArrayLength(n);
        return {};
    }
    case TArrayOperation::aoClear: a->SetArrayLength(0); return {};
    case TArrayOperation::aoSwap: {
        const int64_t i = Args[0]->ComputeInt(exec);
        const int64_t j = Args[1]->ComputeInt(exec);
        // Both indexes are computed before either is tested, so the tests see the array as the
        // arguments left it.
        checked(exec, *a, i);
        checked(exec, *a, j);
        a->Swap(i, j);
        return Variant(static_cast<IInterface*>(a.get()));
    }
    case TArrayOperation::aoMove: {
        const int64_t from = checked(exec, *a, Args[0]->ComputeInt(exec));
        const int64_t to = checked(exec, *a, Args[1]->ComputeInt(exec));
        if (from != to) a->MoveItem(from, to);
        return {};
    }
    case TArrayOperation::aoCopy: {
        // The default start of 0 is not tested, so copying an empty array without arguments works,
        // while an explicit 0 on an empty array fails.
        const int64_t index = Args.empty() ? 0 : checked(exec, *a, Args[0]->ComputeInt(exec));
        // Without a count the rest of the array is requested by this large number, so
        // AppendRangeOf has to stop at the end of the source.
        const int64_t count = Args.size() > 1 ? Args[1]->ComputeInt(exec) : INT32_MAX;
        if (count < 0) FailWith(exec, u"Positive count expected (got " + intToText(count) + u")");
        // NewEmpty is called on the source, so the copy is a separate array and the original is
        // left as it was.
        Ref<IScriptDynArray> copy = a->NewEmpty();
        copy->AppendRangeOf(*a, index, count);
        return Variant(static_cast<IInterface*>(copy.get()));
    }
    case TArrayOperation::aoReverse: a->Reverse(); return Variant(static_cast<IInterface*>(a.get()));
    case TArrayOperation::aoSort: a->NaturalSort(); return Variant(static_cast<IInterface*>(a.get()));
    case TArrayOperation::aoIndexOf: return Variant(indexOf(exec, *a, 0));
    case TArrayOperation::aoContains: return Variant(indexOf(exec, *a, 0) >= 0);
    case TArrayOperation::aoRemove: {
        // Only the first match is removed, and its index is returned; a negative result means that
        // nothing was found or deleted.
        const int64_t index = indexOf(exec, *a, 0);
        if (index >= 0) a->Delete(index, 1);
        return Variant(index);
    }
    }
    return {};
}

Variant TArrayMethodExpr::ComputeVariant(TcwsExecution& exec) { return run(exec); }
int64_t TArrayMethodExpr::ComputeInt(TcwsExecution& exec) { return run(exec).toInt64(); }
bool TArrayMethodExpr::ComputeBool(TcwsExecution& exec) { return run(exec).toBoolean(); }
Ref<IInterface> TArrayMethodExpr::ComputeIntf(TcwsExecution& exec) { return Ref<IInterface>(run(exec).toInterface()); }
Ref<IScriptDynArray> TArrayMethodExpr::ComputeDynArray(TcwsExecution& exec) {
    // The interface reference keeps the result alive until the array reference has been taken from
    // it.
    Ref<IInterface> value = ComputeIntf(exec);
    return Ref<IScriptDynArray>(value ? value->DynArray() : nullptr);
}

} // namespace cws

namespace cws {

// Returns the base's data and sets offset to the element's first cell within it. The offset is set
// only after the bounds test has passed.
Ref<IDataContext> TStaticArrayExpr::element(TcwsExecution& exec, int64_t& offset) {
    Ref<IDataContext> data = Base->LocateData(exec);
    const int64_t index = Index->ComputeInt(exec);
    // One unsigned comparison covers both ends. With Low -2 and Count 5, index 1 gives 3 and
    // passes, while index -3 wraps to a huge number and fails. Bounds near the ends of the 64-bit
    // range cannot overflow either.
    const uint64_t d = uint64_t(index) - uint64_t(Low);
    if (d >= uint64_t(Count)) {
        // Reached only on failure, to report which bound was crossed; neither call may return, or
        // the offset below would lie outside the array.
        if (index < Low) FailBelowBound(exec, index);
        FailAboveBound(exec, index);
    }
    // The distance counts elements and the offset counts cells: distance 3 with two-cell elements
    // gives 6.
    offset = int64_t(d) * ElementSize;
    return data;
}

// The reference to the base's data is held in a local until the typed read is done.
#define CWS_STATIC_READ(Type, Name, Read)              \
    Type TStaticArrayExpr::Name(TcwsExecution& exec) {  \
        int64_t at = 0;                                 \
        Ref<IDataContext> data = element(exec, at);     \
        return data->Read(at);                          \
    }
CWS_STATIC_READ(int64_t, ComputeInt, ReadInteger)
CWS_STATIC_READ(double, ComputeFloat, ReadFloat)
CWS_STATIC_READ(UnicodeString, ComputeText, ReadString)
CWS_STATIC_READ(bool, ComputeBool, ReadBoolean)
CWS_STATIC_READ(Variant, ComputeVariant, ReadVariant)
CWS_STATIC_READ(Ref<IInterface>, ComputeIntf, ReadInterface)
#undef CWS_STATIC_READ

#define CWS_STATIC_WRITE(Type, Name, Write)                             \
    void TStaticArrayExpr::Name(TcwsExecution& exec, Type value) {      \
        int64_t at = 0;                                                 \
        Ref<IDataContext> data = element(exec, at);                     \
        data->Write(at, value);                                         \
    }
CWS_STATIC_WRITE(const Variant&, StoreVariant, WriteVariant)
CWS_STATIC_WRITE(int64_t, StoreInt, WriteInteger)
CWS_STATIC_WRITE(double, StoreFloat, WriteFloat)
CWS_STATIC_WRITE(const UnicodeString&, StoreText, WriteString)
CWS_STATIC_WRITE(bool, StoreBool, WriteBoolean)
CWS_STATIC_WRITE(IInterface*, StoreIntf, WriteInterface)
#undef CWS_STATIC_WRITE

int64_t TStaticArrayExpr::AddToInt(TcwsExecution& exec, int64_t delta) {
    int64_t at = 0;
    Ref<IDataContext> data = element(exec, at);
    return data->AddToInteger(at, delta);
}

Ref<IDataContext> TStaticArrayExpr::LocateData(TcwsExecution& exec) {
    int64_t at = 0;
    Ref<IDataContext> data = element(exec, at);
    // Gives a context that starts at the element, so for nested arrays and records the next level
    // counts its offsets from 0.
    return data->ViewAt(at);
}

} // namespace cws

#include "script/runtime/cwsFuncPtrExprs.h"

namespace cws {

// Only the array and the call are children; the hidden variables First and Second are not listed.
// An index above 1 gives null.
TExprBase* TArrayCallbackExpr::ChildAt(size_t i) const {
    if (i == 0) return Base;
    return i == 1 ? static_cast<TExprBase*>(Call) : nullptr;
}

// Quicksort over the array's own elements (exchanges through Swap), the comparer called on copies
// in the hidden variables. A comparer that contradicts itself gives some order, never a fault: every
// step stays within the range. A comparer that changes the array's length ends the sort there.
void TArrayCallbackExpr::sort(TcwsExecution& exec, IScriptDynArray& a) {
    // Fetched once for the whole sort; later copies overwrite the same two variables, which the
    // comparer call reads as its arguments.
    Ref<IDataContext> left = First->LocateData(exec);
    Ref<IDataContext> right = Second->LocateData(exec);
    const int32_t length = a.ArrayLength();
    // Ranges still to be sorted, with inclusive ends. Keeping them in a vector instead of
    // recursing means that uneven splits do not deepen the native stack.
    std::vector<std::pair<int64_t, int64_t>> ranges{{0, int64_t(length) - 1}};
    while (!ranges.empty()) {
        auto [lo, hi] = ranges.back();
        ranges.pop_back();
        // Drops empty and one-element ranges, including the {0, -1} that an empty array starts
        // with.
        if (lo >= hi) continue;
        // Moves the middle element to the end as pivot, so input that is already sorted splits
        // evenly. [3, 1, 2] becomes [3, 2, 1] with pivot 1; nothing is less, so the pivot swaps
        // into slot 0 and gives [1, 2, 3], and the range 1 to 2 is handled next.
        a.Swap(lo + (hi - lo) / 2, hi);
        // One copy serves the whole pass, because the exchanges in the loop below stay under hi.
        a.CopyElementTo(hi, *right, 0);
        // Slots from lo up to store - 1 hold the elements found less than the pivot.
        int64_t store = lo;
        for (int64_t k = lo; k < hi; ++k) {
            a.CopyElementTo(k, *left, 0);
            const int64_t order = Call->ComputeInt(exec);
            // Tested before any exchange, as k, store and hi may no longer be valid indexes.
            if (a.ArrayLength() != length) return;
            // Elements equal to the pivot stay on its right, and exchanges can reorder them, so
            // the sort is not stable.
            if (order < 0) {
                if (k != store) a.Swap(k, store);
                ++store;
            }
        }
        // Puts the pivot in its final place; both new ranges leave it out, so each pass shrinks
        // the work.
        a.Swap(store, hi);
        ranges.push_back({lo, store - 1});
        ranges.push_back({store + 1, hi});
    }
}

// Sort and ForEach return the array itself, while Map and Filter return a new one. The element
// goes into the variable behind First, and Call then reads it as its argument.
Ref<IScriptDynArray> TArrayCallbackExpr::ComputeDynArray(TcwsExecution& exec) {
    Ref<IScriptDynArray> a = Base->ComputeDynArray(exec);
    if (!a) FailWith(exec, u"Array not assigned");
    const int64_t length = a->ArrayLength();
    switch (Operation) {
    case TArrayCallbackOperation::acSort: sort(exec, *a); return a;
    case TArrayCallbackOperation::acMap: {
        Ref<IScriptDynArray> result = NewDynamicArray(ResultElementType);
        // Sized in advance, so if the callback shortens the source, the result keeps its full
        // length and the remaining elements stay as SetArrayLength made them.
        result->SetArrayLength(length);
        Ref<IDataContext> arg = First->LocateData(exec);
        // Bounded by both the old and the current length: elements the callback appends are not
        // visited, and if it clears the array the loop ends after that call.
        for (int64_t i = 0; i < length && i < a->ArrayLength(); ++i) {
            a->CopyElementTo(i, *arg, 0);
            // The callback runs inside SetFromExpr, which stores its result directly as an
            // element.
            result->SetFromExpr(exec, i, *Call);
        }
        return result;
    }
    case TArrayCallbackOperation::acFilter: {
        // Starts empty and grows by one for each accepted element, so the order of the source is
        // kept.
        Ref<IScriptDynArray> result = a->NewEmpty();
        Ref<IDataContext> arg = First->LocateData(exec);
        for (int64_t i = 0; i < length && i < a->ArrayLength(); ++i) {
            a->CopyElementTo(i, *arg, 0);
            // The element kept is the one the predicate saw, whatever it did to the array.
            if (Call->ComputeBool(exec)) {
                const int64_t at = result->ArrayLength();
                result->SetArrayLength(at + 1);
                result->SetFromData(at, *arg, 0);
            }
        }
        return result;
    }
    case TArrayCallbackOperation::acForEach: {
        Ref<IDataContext> arg = First->LocateData(exec);
        for (int64_t i = 0; i < length && i < a->ArrayLength(); ++i) {
            a->CopyElementTo(i, *arg, 0);
            Call->Perform(exec);
            // Tested after each call, so a raised script exception ends the loop before the next
            // element is visited.
            exec.ThrowIfRaising();
        }
        return a;
    }
    }
    return a;
}



} // namespace cws

namespace cws {

// Builds one dimension and calls itself for the next. For lengths 2 and 3 the outer array gets two
// elements, each a separate array of length 3, so changing one row leaves the other alone.
Ref<IScriptDynArray> TNewArrayExpr::build(TcwsExecution& exec, size_t dimension) {
    Ref<IScriptDynArray> array = NewDynamicArray(LevelTypes[dimension]);
    // Without lengths the result is an empty array; LevelTypes still needs its first entry, which
    // was read above.
    if (Lengths.empty()) return array;
    const int64_t length = Lengths[dimension]->ComputeInt(exec);
    // Tested before the array is resized; the message counts dimensions from 0.
    if (length < 0 || length > kMaxDynArrayLength)
        FailWith(exec, u"Array length is incorrect (" + intToText(length) + u") for dimension " + intToText(int64_t(dimension)));
    array->SetArrayLength(length);
    if (dimension + 1 < Lengths.size())
        for (int64_t i = 0; i < length; ++i) {
            Ref<IScriptDynArray> inner = build(exec, dimension + 1);
            // The outer array must hold the inner one by itself, since the local reference ends
            // with this iteration.
            array->SetAsInterface(i, inner.get());
        }
    return array;
}



// Adds an operand either as one element or, when spread is set, element by element. Spreading
// covers dynamic arrays and fixed-size arrays whose cells can be located; other operands are added
// as one element even with spread set.
void AppendOperand(TcwsExecution& exec, IScriptDynArray& target, TTypedExpr& operand, bool spread) {
    if (!spread) {
        target.AddFromExpr(exec, operand);
        return;
    }
    // The resolved type is used for the test, not the declared one; an operand without a type
    // fails both casts and ends in the last branch.
    TTypeSymbol* type = operand.Typ ? operand.Typ->ResolvedType() : nullptr;
    auto* fixed = dynamic_cast<TStaticArraySymbol*>(type);
    if (dynamic_cast<TDynamicArraySymbol*>(type)) {
        Ref<IScriptDynArray> part = operand.ComputeDynArray(exec);
        // An unassigned array adds nothing. The length is read before the call, so appending an
        // array to itself asks only for the elements it had at the start.
        if (part) target.AppendRangeOf(*part, 0, part->ArrayLength());
    } else if (auto* data = dynamic_cast<TDataExpr*>(&operand); fixed && data) {
        Ref<IDataContext> cells = data->LocateData(exec);
        const int64_t count = fixed->SlotCount;
        const int32_t size = target.ElementSize();
        const int64_t start = target.ArrayLength();
        // Grown once for the whole operand, then filled from the old length on: three elements
        // added to an array of two go to slots 2 to 4.
        target.SetArrayLength(start + count);
        for (int64_t k = 0; k < count; ++k) {
            // One-cell elements convert on the way (integers into a float array).
            if (size == 1) target.SetAsVariant(start + k, cells->ReadVariant(k));
            else target.SetFromData(start + k, *cells, k * size);
        }
    } else {
        // Reached when the operand is not a dynamic array and is not a fixed-size one with cells
        // to locate.
        target.AddFromExpr(exec, operand);
    }
}

// The operands that are dynamic arrays add their elements; the compiler let nothing else through
// as an array.
TArrayConcatExpr::TArrayConcatExpr(const TScriptPos& pos, TTypeSymbol* type, TTypeSymbol* elementType,
                                   std::vector<TTypedExpr*> operands)
    : TDynArrayValueExpr(type), Pos(pos), ElementType(elementType), Operands(std::move(operands)) {
    // The choice between spreading and adding one element depends only on the operand's type, so
    // it is made once here. The two vectors run in parallel.
    for (TTypedExpr* operand : Operands)
        spread_.push_back(dynamic_cast<TDynamicArraySymbol*>(operand->Typ ? operand->Typ->ResolvedType() : nullptr) != nullptr);
}

Ref<IScriptDynArray> TArrayConcatExpr::ComputeDynArray(TcwsExecution& exec) {
    // The result is a new array each time, so the operands are not modified; with no operands it
    // is empty.
    Ref<IScriptDynArray> result = NewDynamicArray(ElementType);
    for (size_t i = 0; i < Operands.size(); ++i) AppendOperand(exec, *result, *Operands[i], spread_[i]);
    return result;
}



} // namespace cws

#include "script/util/cwsVariantOps.h"

namespace cws {

// Linear search that returns the script index of the first match, or nothing. The distance from
// Low is used directly as the cell number, so elements must be one cell each.
std::optional<int64_t> TStaticArrayIndexOfExpr::find(TcwsExecution& exec) {
    Ref<IDataContext> data = Base->LocateData(exec);
    const int64_t from = From ? From->ComputeInt(exec) : Low;
    const Variant value = Value->ComputeVariant(exec);
    // Offsets from the low bound, so that no bound near the ends of the 64-bit range overflows.
    const uint64_t start = from <= Low ? 0 : uint64_t(from) - uint64_t(Low);
    // A start beyond the last element skips the loop and finds nothing. With Low 5, a start of 7
    // begins at cell 2, and a match there gives 7 again.
    for (uint64_t d = start; d < uint64_t(Count); ++d)
        if (VarSameStrict(data->ReadVariant(int64_t(d)), value)) return int64_t(uint64_t(Low) + d);
    return std::nullopt;
}

Variant TStaticArrayIndexOfExpr::ComputeVariant(TcwsExecution& exec) {
    const std::optional<int64_t> found = find(exec);
    // Answered from the optional and not from -1, because -1 can be a real index when the low
    // bound is negative.
    if (Contains) return Variant(found.has_value());
    return Variant(found.value_or(int64_t(-1)));
}

} // namespace cws
