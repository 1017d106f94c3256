// Sets at run time: a set is as many integer cells as its range needs, one bit per element.
// Values that make a new set (literals, +, -, *) fill a hidden variable of the calling frame and
// stand for it as data.
#pragma once

#include <vector>

#include "script/runtime/cwsExprs.h"

namespace cws {

class TSetOfSymbol;

// [a, b, c] as a set: elements outside the set's range are skipped.
class TSetOfLiteralExpr final : public TDataExpr {
public:
    TSetOfLiteralExpr(const TScriptPos& pos, TSetOfSymbol* type, std::vector<TTypedExpr*> elements, TDataExpr* temporary);
    Ref<IDataContext> LocateData(TcwsExecution& exec) override;
    // Builds the whole set but returns only its first cell; a set of more than 64 elements is
    // complete only through LocateData.
    Variant ComputeVariant(TcwsExecution& exec) override { return LocateData(exec)->ReadVariant(0); }
    // The data is a temporary that the next evaluation overwrites, so the node must not serve as
    // an assignment target.
    bool CanStore() const override { return false; }
    // The temporary is not reported as a child, so a walk over the tree meets only the element
    // expressions.
    TExprBase* ChildAt(size_t i) const override { return i < Elements.size() ? Elements[i] : nullptr; }
    size_t ChildCount() const override { return Elements.size(); }
    // The reported name differs from the C++ class name; code that compares class names has to use
    // this text.
    std::u16string_view ClassName() const noexcept override { return u"TConvStaticArrayToSetOfExpr"; }

    std::vector<TTypedExpr*> Elements;
    // Needs at least as many cells as the set type. LocateData returns this variable's own
    // context, so a result must be used or copied before the node runs again.
    TDataExpr* Temporary;
};

// TSet(i): the integer's bits are the first 64 elements (those the set has), the other cells empty.
class TConvIntegerToSetOfExpr final : public TDataExpr {
public:
    TConvIntegerToSetOfExpr(const TScriptPos& pos, TSetOfSymbol* type, TTypedExpr* value, TDataExpr* temporary);
    Ref<IDataContext> LocateData(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override { return LocateData(exec)->ReadVariant(0); }
    bool CanStore() const override { return false; }
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Value : nullptr; }
    size_t ChildCount() const override { return 1; }
    std::u16string_view ClassName() const noexcept override { return u"TConvIntegerToSetOfExpr"; }

    // Taken as a raw bit pattern: -1 selects every element among the first 64 that the set has,
    // and 5 selects the first and the third.
    TTypedExpr* Value;
    TDataExpr* Temporary;
};

// Integer(s): the set's first cell, its first 64 elements as bits.
class TConvSetOfToIntegerExpr final : public TTypedExpr {
public:
    TConvSetOfToIntegerExpr(const TScriptPos& pos, TTypeSymbol* integer, TDataExpr* set)
        : TTypedExpr(integer), Pos(pos), Set(set) {}
    // Reads the cell in place and needs no temporary. Bit 0 is the set's first ordinal, whatever
    // its value, and a set holding the element at offset 63 gives a negative integer.
    int64_t ComputeInt(TcwsExecution& exec) override { return Set->LocateData(exec)->ReadInteger(0); }
    Variant ComputeVariant(TcwsExecution& exec) override { return Variant(ComputeInt(exec)); }
    TScriptPos SourcePos() const override { return Pos; }
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Set : nullptr; }
    size_t ChildCount() const override { return 1; }
    std::u16string_view ClassName() const noexcept override { return u"TConvSetOfToIntegerExpr"; }

    TScriptPos Pos;
    TDataExpr* Set;
};

// Union, difference and intersection, in that order.
enum class TSetOperation : uint8_t { soAdd, soSub, soMult };

// Works cell by cell with the cell count of the result type, so both operands need at least that
// many cells and the same first ordinal for their bits to line up.
class TSetOfOperationExpr final : public TDataExpr {
public:
    TSetOfOperationExpr(const TScriptPos& pos, TSetOfSymbol* type, TSetOperation op, TDataExpr* left, TDataExpr* right,
                        TDataExpr* temporary);
    Ref<IDataContext> LocateData(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override { return LocateData(exec)->ReadVariant(0); }
    bool CanStore() const override { return false; }
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Left : i == 1 ? Right : nullptr; }
    size_t ChildCount() const override { return 2; }
    std::u16string_view ClassName() const noexcept override;

    TSetOperation Op;
    TDataExpr* Left;
    TDataExpr* Right;
    // Written only after both operands have been read; it is not among the children.
    TDataExpr* Temporary;
};

// v in s
class TSetOfInExpr final : public TTypedExpr {
public:
    TSetOfInExpr(const TScriptPos& pos, TTypeSymbol* boolean, TTypedExpr* value, TDataExpr* set, TSetOfSymbol* type)
        : TTypedExpr(boolean), Pos(pos), Value(value), Set(set), SetType(type) {}
    bool ComputeBool(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override { return Variant(ComputeBool(exec)); }
    TScriptPos SourcePos() const override { return Pos; }
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Value : i == 1 ? Set : nullptr; }
    size_t ChildCount() const override { return 2; }
    std::u16string_view ClassName() const noexcept override { return u"TSetOfInExpr"; }

    TScriptPos Pos;
    TTypedExpr* Value;
    TDataExpr* Set;
    // Supplies the first ordinal and the range that turn the value into a bit. It has to match the
    // layout of the data Set yields, or the wrong bit is tested.
    TSetOfSymbol* SetType;
};

// =, <>, <= and >= on sets.
enum class TSetComparison : uint8_t { scEqual, scNotEqual, scLeftInRight, scRightInLeft };

// The order comparisons test containment, so two sets can fail both: {1} and {2} are neither <=
// nor >= each other.
class TSetOfCompareExpr final : public TTypedExpr {
public:
    TSetOfCompareExpr(const TScriptPos& pos, TTypeSymbol* boolean, TSetComparison comparison, TDataExpr* left,
                      TDataExpr* right, int32_t cells)
        : TTypedExpr(boolean), Pos(pos), Comparison(comparison), Left(left), Right(right), Cells(cells) {}
    bool ComputeBool(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override { return Variant(ComputeBool(exec)); }
    TScriptPos SourcePos() const override { return Pos; }
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Left : i == 1 ? Right : nullptr; }
    size_t ChildCount() const override { return 2; }
    std::u16string_view ClassName() const noexcept override;

    TScriptPos Pos;
    TSetComparison Comparison;
    TDataExpr* Left;
    TDataExpr* Right;
    // The number of cells to compare, passed in because the node's own type is the boolean result.
    // It must not exceed what either operand holds; with 0 the sets count as equal.
    int32_t Cells;
};

// Include(s, v) and Exclude(s, v): a value outside the set's range changes nothing.
class TSetOfIncludeExpr final : public TNoResultExpr {
public:
    TSetOfIncludeExpr(const TScriptPos& pos, TDataExpr* set, TTypedExpr* value, TSetOfSymbol* type, bool include)
        : TNoResultExpr(pos), Set(set), Value(value), SetType(type), Include(include) {}
    void Perform(TcwsExecution& exec) override;
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Set : i == 1 ? Value : nullptr; }
    size_t ChildCount() const override { return 2; }
    std::u16string_view ClassName() const noexcept override { return Include ? u"TSetOfIncludeExpr" : u"TSetOfExcludeExpr"; }

    // Changed directly through the context its LocateData returns, so it should denote stored
    // data; a set built in a temporary would take the change and then be overwritten.
    TDataExpr* Set;
    TTypedExpr* Value;
    TSetOfSymbol* SetType;
    // Chooses between setting and clearing the bit, and also the class name reported. Including a
    // present element or excluding an absent one writes the same word back.
    bool Include;
};

} // namespace cws
