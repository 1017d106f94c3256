// Dynamic arrays in expressions: a[i] and the pseudo-methods (Length, Add, Delete, ...). The array
// is always evaluated first, then the index or the arguments.
#pragma once

#include <optional>
#include <vector>

#include "script/runtime/cwsArrayExprs.h"
#include "script/runtime/cwsExprs.h"

namespace cws {

class IScriptDynArray;
class TVarExpr;

// a[i]: one element, checked against the length at every access.
class TDynamicArrayExpr final : public TDataExpr {
public:
    TDynamicArrayExpr(const TScriptPos& pos, TTypeSymbol* elementType, TTypedExpr* base, TTypedExpr* index);

    int64_t ComputeInt(TcwsExecution& exec) override;
    double ComputeFloat(TcwsExecution& exec) override;
    UnicodeString ComputeText(TcwsExecution& exec) override;
    bool ComputeBool(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override;
    Ref<IInterface> ComputeIntf(TcwsExecution& exec) override;
    void StoreVariant(TcwsExecution& exec, const Variant& value) override;
    void StoreInt(TcwsExecution& exec, int64_t value) override;
    void StoreFloat(TcwsExecution& exec, double value) override;
    void StoreText(TcwsExecution& exec, const UnicodeString& value) override;
    void StoreBool(TcwsExecution& exec, bool value) override;
    void StoreIntf(TcwsExecution& exec, IInterface* value) override;
    // a[i] := v: the array, the index and its check, then the value.
    void StoreFromNode(TcwsExecution& exec, TTypedExpr& source) override;
    int64_t AddToInt(TcwsExecution& exec, int64_t delta) override;
    // A reference to the element (records and variants reached in the array's own cells, native
    // elements through a scratch cell written back), tested against the length at every access.
    Ref<IDataContext> LocateData(TcwsExecution& exec) override;
    bool CanStore() const override { return true; }
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Base : i == 1 ? Index : nullptr; }
    size_t ChildCount() const override { return 2; }
    std::u16string_view ClassName() const noexcept override { return u"TDynamicArrayExpr"; }

    TTypedExpr* Base;
    TTypedExpr* Index;
    // Set when the base is a variable and the index runs no script code: the array is then read
    // from the variable's cell without taking a reference, since nothing can replace it before the
    // access is done. StoreFromNode borrows too when the stored value runs no script code either.
    TVarExpr* BaseVar = nullptr;
    bool PureStoreValue = false;

private:
    // The array, borrowed from BaseVar's cell or held in `held`.
    IScriptDynArray* array(TcwsExecution& exec, bool borrow, Ref<IScriptDynArray>& held);
    // use(array, checked index), on a borrowed array when the base allows it.
    template <class Use>
    auto withElement(TcwsExecution& exec, Use use);
};

// Length and High (delta 0 and -1) of a dynamic array.
class TArrayLengthExpr final : public TTypedExpr {
public:
    TArrayLengthExpr(const TScriptPos& pos, TTypeSymbol* integerType, TTypedExpr* base, int64_t delta)
        : TTypedExpr(integerType), Pos(pos), Base(base), Delta(delta) {}
    TScriptPos SourcePos() const override { return Pos; }
    int64_t ComputeInt(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override { return Variant(ComputeInt(exec)); }
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Base : nullptr; }
    size_t ChildCount() const override { return 1; }
    std::u16string_view ClassName() const noexcept override { return u"TArrayLengthExpr"; }

    TScriptPos Pos;
    TTypedExpr* Base;
    int64_t Delta;
};

enum class TArrayOperation : uint8_t {
    aoAdd, aoPop, aoPeek, aoDelete, aoInsert, aoSetLength, aoClear, aoSwap, aoMove, aoCopy, aoReverse, aoSort,
    aoIndexOf, aoContains, aoRemove
};

// A pseudo-method of a dynamic array; typed by what it answers (nothing, an element, an index,
// a Boolean or an array).
class TArrayMethodExpr final : public TTypedExpr {
public:
    TArrayMethodExpr(const TScriptPos& pos, TTypeSymbol* type, TArrayOperation operation, TTypedExpr* base,
                     std::vector<TTypedExpr*> args)
        : TTypedExpr(type), Pos(pos), Operation(operation), Base(base), Args(std::move(args)) {}
    TScriptPos SourcePos() const override { return Pos; }
    Variant ComputeVariant(TcwsExecution& exec) override;
    int64_t ComputeInt(TcwsExecution& exec) override;
    bool ComputeBool(TcwsExecution& exec) override;
    Ref<IInterface> ComputeIntf(TcwsExecution& exec) override;
    Ref<IScriptDynArray> ComputeDynArray(TcwsExecution& exec) override;
    void Perform(TcwsExecution& exec) override;
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Base : i <= Args.size() ? Args[i - 1] : nullptr; }
    size_t ChildCount() const override { return 1 + Args.size(); }
    std::u16string_view ClassName() const noexcept override { return u"TArrayMethodExpr"; }

    TScriptPos Pos;
    TArrayOperation Operation;
    TTypedExpr* Base;
    std::vector<TTypedExpr*> Args;
    // Add: the arguments that are arrays whose elements are added, by position.
    std::vector<bool> Spread;
    // Add on a variable whose arguments run no script code: see Perform.
    TVarExpr* BaseVar = nullptr;

private:
    Variant run(TcwsExecution& exec);
    void appendArgs(TcwsExecution& exec, IScriptDynArray& a);
    Ref<IScriptDynArray> array(TcwsExecution& exec);
    int64_t checked(TcwsExecution& exec, const IScriptDynArray& a, int64_t index) const;
    int64_t indexOf(TcwsExecution& exec, IScriptDynArray& a, size_t valueArg);
};

} // namespace cws

namespace cws {

// a[i] of a static array: the element at (i - low) × element size inside the base's cells; an
// index outside the bounds raises the lower or upper bound error.
class TStaticArrayExpr final : public TDataExpr {
public:
    TStaticArrayExpr(const TScriptPos& pos, TTypeSymbol* elementType, TDataExpr* base, TTypedExpr* index, int64_t low,
                     int64_t count, int32_t elementSize)
        : TDataExpr(pos, elementType), Base(base), Index(index), Low(low), Count(count), ElementSize(elementSize) {}

    int64_t ComputeInt(TcwsExecution& exec) override;
    double ComputeFloat(TcwsExecution& exec) override;
    UnicodeString ComputeText(TcwsExecution& exec) override;
    bool ComputeBool(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override;
    Ref<IInterface> ComputeIntf(TcwsExecution& exec) override;
    void StoreVariant(TcwsExecution& exec, const Variant& value) override;
    void StoreInt(TcwsExecution& exec, int64_t value) override;
    void StoreFloat(TcwsExecution& exec, double value) override;
    void StoreText(TcwsExecution& exec, const UnicodeString& value) override;
    void StoreBool(TcwsExecution& exec, bool value) override;
    void StoreIntf(TcwsExecution& exec, IInterface* value) override;
    int64_t AddToInt(TcwsExecution& exec, int64_t delta) override;
    Ref<IDataContext> LocateData(TcwsExecution& exec) override;
    bool CanStore() const override { return Base->CanStore(); }
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Base : i == 1 ? Index : nullptr; }
    size_t ChildCount() const override { return 2; }
    std::u16string_view ClassName() const noexcept override { return u"TStaticArrayExpr"; }

    TDataExpr* Base;
    TTypedExpr* Index;
    int64_t Low;
    int64_t Count;
    int32_t ElementSize;

private:
    // The base's data and the element's offset in it.
    Ref<IDataContext> element(TcwsExecution& exec, int64_t& offset);
};

} // namespace cws

namespace cws {

class TFuncPtrExpr;

enum class TArrayCallbackOperation : uint8_t { acSort, acMap, acFilter, acForEach };

// Sort with a comparer, Map, Filter and ForEach: for each element (each comparison for Sort) the
// element is copied into a hidden variable that is the argument of the call node (two for Sort).
// The loops run over the length taken at their start.
class TArrayCallbackExpr final : public TDynArrayValueExpr {
public:
    TArrayCallbackExpr(const TScriptPos& pos, TTypeSymbol* type, TArrayCallbackOperation operation, TTypedExpr* base,
                       TFuncPtrExpr* call, TDataExpr* first, TDataExpr* second, TTypeSymbol* resultElementType)
        : TDynArrayValueExpr(type), Pos(pos), Operation(operation), Base(base), Call(call), First(first), Second(second),
          ResultElementType(resultElementType) {}
    TScriptPos SourcePos() const override { return Pos; }
    Ref<IScriptDynArray> ComputeDynArray(TcwsExecution& exec) override;
    void Perform(TcwsExecution& exec) override { (void)ComputeDynArray(exec); }
    TExprBase* ChildAt(size_t i) const override;
    size_t ChildCount() const override { return 2; }
    std::u16string_view ClassName() const noexcept override { return u"TArrayCallbackExpr"; }

    TScriptPos Pos;
    TArrayCallbackOperation Operation;
    TTypedExpr* Base;
    TFuncPtrExpr* Call;
    TDataExpr* First;
    TDataExpr* Second;
    TTypeSymbol* ResultElementType;

private:
    void sort(TcwsExecution& exec, IScriptDynArray& a);
};

} // namespace cws

namespace cws {

// new T[len1, len2, ...]: each further dimension fills every element with a new array, its length
// evaluated again for each element.
class TNewArrayExpr final : public TDynArrayValueExpr {
public:
    TNewArrayExpr(const TScriptPos& pos, TTypeSymbol* type, std::vector<TTypeSymbol*> levelTypes, std::vector<TTypedExpr*> lengths)
        : TDynArrayValueExpr(type), Pos(pos), LevelTypes(std::move(levelTypes)), Lengths(std::move(lengths)) {}
    TScriptPos SourcePos() const override { return Pos; }
    Ref<IScriptDynArray> ComputeDynArray(TcwsExecution& exec) override { return build(exec, 0); }
    TExprBase* ChildAt(size_t i) const override { return i < Lengths.size() ? Lengths[i] : nullptr; }
    size_t ChildCount() const override { return Lengths.size(); }
    std::u16string_view ClassName() const noexcept override { return u"TNewArrayExpr"; }

    TScriptPos Pos;
    // The element type of the array made at each dimension.
    std::vector<TTypeSymbol*> LevelTypes;
    std::vector<TTypedExpr*> Lengths;

private:
    Ref<IScriptDynArray> build(TcwsExecution& exec, size_t dimension);
};

// a + b + ... on dynamic arrays: a new array, every operand added in order (an array operand with
// all its elements).
// What Add and + do with one operand: with `spread`, a dynamic or static array appends its elements
// (its length taken first, so that an array added to itself doubles once); otherwise the operand is
// one element.
void AppendOperand(TcwsExecution& exec, IScriptDynArray& target, TTypedExpr& operand, bool spread);

class TArrayConcatExpr final : public TDynArrayValueExpr {
public:
    TArrayConcatExpr(const TScriptPos& pos, TTypeSymbol* type, TTypeSymbol* elementType, std::vector<TTypedExpr*> operands);
    TScriptPos SourcePos() const override { return Pos; }
    Ref<IScriptDynArray> ComputeDynArray(TcwsExecution& exec) override;
    TExprBase* ChildAt(size_t i) const override { return i < Operands.size() ? Operands[i] : nullptr; }
    size_t ChildCount() const override { return Operands.size(); }
    std::u16string_view ClassName() const noexcept override { return u"TArrayConcatExpr"; }

    TScriptPos Pos;
    TTypeSymbol* ElementType;
    std::vector<TTypedExpr*> Operands;

private:
    std::vector<bool> spread_;
};

} // namespace cws

namespace cws {

// IndexOf and Contains on a static array of one-cell elements: from (the low bound when not given
// or lower) to the high bound; the index found, or -1 (IndexOf), or whether one was (Contains).
class TStaticArrayIndexOfExpr final : public TTypedExpr {
public:
    TStaticArrayIndexOfExpr(const TScriptPos& pos, TTypeSymbol* type, TDataExpr* base, TTypedExpr* value, TTypedExpr* from,
                            int64_t low, int64_t count, bool contains)
        : TTypedExpr(type), Pos(pos), Base(base), Value(value), From(from), Low(low), Count(count), Contains(contains) {}
    TScriptPos SourcePos() const override { return Pos; }
    int64_t ComputeInt(TcwsExecution& exec) override { return ComputeVariant(exec).toInt64(); }
    bool ComputeBool(TcwsExecution& exec) override { return find(exec).has_value(); }
    Variant ComputeVariant(TcwsExecution& exec) override;
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Base : i == 1 ? Value : i == 2 ? From : nullptr; }
    size_t ChildCount() const override { return From ? 3 : 2; }
    std::u16string_view ClassName() const noexcept override { return u"TStaticArrayIndexOfExpr"; }

    TScriptPos Pos;
    TDataExpr* Base;
    TTypedExpr* Value;
    TTypedExpr* From;
    int64_t Low;
    int64_t Count;
    bool Contains;

private:
    std::optional<int64_t> find(TcwsExecution& exec);
};

} // namespace cws
