// Array literals and the assignment of one.
#pragma once

#include <vector>

#include "script/runtime/cwsAssignExprs.h"

namespace cws {

class TDynamicArraySymbol;
class TStaticArraySymbol;

// [a, b, c]: typed as a static array of its element count. Every evaluation fills fresh cells,
// element by element in order, so a literal met again while its own elements are evaluated gets
// cells of its own.
class TArrayConstantExpr final : public TDataExpr {
public:
    TArrayConstantExpr(const TScriptPos& pos, TStaticArraySymbol* type, std::vector<TTypedExpr*> elements);

    bool CanStore() const override { return false; }
    Ref<IDataContext> LocateData(TcwsExecution& exec) override;
    TExprBase* ChildAt(size_t index) const override { return index < Elements.size() ? Elements[index] : nullptr; }
    size_t ChildCount() const override { return Elements.size(); }
    std::u16string_view ClassName() const noexcept override { return u"TArrayConstantExpr"; }

    int64_t ElementCount() const noexcept { return int64_t(Elements.size()); }
    int32_t ElementSize() const noexcept { return elementSize_; }

    std::vector<TTypedExpr*> Elements;

private:
    // How one element is read from its node: natively for the base types, by its cells when larger.
    enum class TElementKind : uint8_t { ekInteger, ekFloat, ekString, ekBoolean, ekVariant, ekCells };

    void fillElement(TcwsExecution& exec, TTypedExpr& element, IDataContext& cells, int64_t at) const;

    TElementKind kind_;
    int32_t elementSize_;
};

// target := [a, b, c]. A dynamic array target gets a new array holding the elements, so the
// variables that shared its previous array keep that array unchanged; a static array target
// receives the cells.
class TAssignArrayConstantExpr final : public TAssignExpr {
public:
    TAssignArrayConstantExpr(const TScriptPos& pos, TDataExpr* left, TArrayConstantExpr* right)
        : TAssignExpr(pos, left, right) {}
    void Perform(TcwsExecution& exec) override;
    TExprBase* Simplify(TcwsCompilerContext&) override { return this; }
    std::u16string_view ClassName() const noexcept override { return u"TAssignArrayConstantExpr"; }
};

// A node whose value is a dynamic array: its other forms come from ComputeDynArray.
class TDynArrayValueExpr : public TTypedExpr {
public:
    using TTypedExpr::TTypedExpr;
    Variant ComputeVariant(TcwsExecution& exec) override;
    Ref<IInterface> ComputeIntf(TcwsExecution& exec) override;
    Ref<IScriptDynArray> ComputeDynArray(TcwsExecution& exec) override = 0;
};

// An array literal where a dynamic array is wanted: a new array of the target's element type,
// filled from the elements in order, on every evaluation.
class TConvArrayConstantToDynamicExpr final : public TDynArrayValueExpr {
public:
    TConvArrayConstantToDynamicExpr(const TScriptPos& pos, TDynamicArraySymbol* type, TArrayConstantExpr* literal);
    TScriptPos SourcePos() const override { return Pos; }
    TExprBase* ChildAt(size_t index) const override { return index == 0 ? Literal : nullptr; }
    size_t ChildCount() const override { return 1; }
    Ref<IScriptDynArray> ComputeDynArray(TcwsExecution& exec) override;
    std::u16string_view ClassName() const noexcept override { return u"TConvArrayConstantToDynamicExpr"; }

    TScriptPos Pos;
    TArrayConstantExpr* Literal;
};

// nil assigned to a dynamic or associative array: a new empty one of the type, so that arrays the
// variable shared keep their elements.
class TNewEmptyArrayExpr final : public TTypedExpr {
public:
    TNewEmptyArrayExpr(const TScriptPos& pos, TTypeSymbol* type) : TTypedExpr(type), Pos(pos) {}
    TScriptPos SourcePos() const override { return Pos; }
    Variant ComputeVariant(TcwsExecution& exec) override;
    std::u16string_view ClassName() const noexcept override { return u"TNewEmptyArrayExpr"; }

    TScriptPos Pos;
};

} // namespace cws
