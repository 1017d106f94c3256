// Values chosen at run time: "if c then a else b" as a value, and "a ?? b" (a unless it is empty).
// Each evaluates exactly the operand it answers, in every typed form.
#pragma once

#include "script/runtime/cwsExprs.h"

namespace cws {

class TIfThenElseValueExpr final : public TTypedExpr {
public:
    TIfThenElseValueExpr(const TScriptPos& pos, TTypeSymbol* type, TTypedExpr* condition, TTypedExpr* thenValue,
                         TTypedExpr* elseValue)
        : TTypedExpr(type), Pos(pos), Condition(condition), Then(thenValue), Else(elseValue) {}
    TScriptPos SourcePos() const override { return Pos; }
    int64_t ComputeInt(TcwsExecution& exec) override { return chosen(exec)->ComputeInt(exec); }
    double ComputeFloat(TcwsExecution& exec) override { return chosen(exec)->ComputeFloat(exec); }
    bool ComputeBool(TcwsExecution& exec) override { return chosen(exec)->ComputeBool(exec); }
    UnicodeString ComputeText(TcwsExecution& exec) override { return chosen(exec)->ComputeText(exec); }
    Variant ComputeVariant(TcwsExecution& exec) override { return chosen(exec)->ComputeVariant(exec); }
    Ref<IInterface> ComputeIntf(TcwsExecution& exec) override { return chosen(exec)->ComputeIntf(exec); }
    bool IsFoldable() const override { return Condition->IsFoldable() && Then->IsFoldable() && Else->IsFoldable(); }
    // A constant condition leaves the branch it takes; "not c" swaps the branches.
    TExprBase* Simplify(TcwsCompilerContext& context) override;
    TExprBase* ChildAt(size_t i) const override {
        if (i == 0) return Condition;
        if (i == 1) return Then;
        return i == 2 ? Else : nullptr;
    }
    size_t ChildCount() const override { return 3; }
    std::u16string_view ClassName() const noexcept override { return u"TIfThenElseValueExpr"; }

    TScriptPos Pos;
    TTypedExpr* Condition;
    TTypedExpr* Then;
    TTypedExpr* Else;

private:
    TTypedExpr* chosen(TcwsExecution& exec) { return Condition->ComputeBool(exec) ? Then : Else; }
};

// What "empty" means for the left operand of ??.
enum class TCoalesceKind : uint8_t { ckInteger, ckFloat, ckString, ckBoolean, ckObject, ckDynArray, ckVariant };

class TCoalesceExpr final : public TTypedExpr {
public:
    TCoalesceExpr(const TScriptPos& pos, TTypeSymbol* type, TCoalesceKind kind, TTypedExpr* left, TTypedExpr* right)
        : TTypedExpr(type), Pos(pos), Kind(kind), Left(left), Right(right) {}
    TScriptPos SourcePos() const override { return Pos; }
    int64_t ComputeInt(TcwsExecution& exec) override;
    double ComputeFloat(TcwsExecution& exec) override;
    bool ComputeBool(TcwsExecution& exec) override;
    UnicodeString ComputeText(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override;
    Ref<IInterface> ComputeIntf(TcwsExecution& exec) override;
    bool IsFoldable() const override { return Left->IsFoldable() && Right->IsFoldable(); }
    // A constant left operand decides now.
    TExprBase* Simplify(TcwsCompilerContext& context) override;
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Left : i == 1 ? Right : nullptr; }
    size_t ChildCount() const override { return 2; }
    std::u16string_view ClassName() const noexcept override;

    TScriptPos Pos;
    TCoalesceKind Kind;
    TTypedExpr* Left;
    TTypedExpr* Right;
};

// The emptiness rule of a variant: nothing, Null, 0, 0.0, '', False, nil and arrays of length 0 are
// empty; NaN is not.
bool VariantIsEmptyForCoalesce(const Variant& value);

} // namespace cws
