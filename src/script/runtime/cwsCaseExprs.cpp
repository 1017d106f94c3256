#include "script/runtime/cwsCaseExprs.h"

#include "script/runtime/cwsCompilerContext.h"
#include "script/runtime/cwsDataExprs.h"
#include "script/runtime/cwsNodeArena.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/util/cwsVariantOps.h"

namespace cws {

namespace {

bool isIntConst(const TTypedExpr* e) { return dynamic_cast<const TConstIntExpr*>(e) != nullptr; }
bool isStrConst(const TTypedExpr* e) { return dynamic_cast<const TConstStringExpr*>(e) != nullptr; }
int64_t intConst(const TTypedExpr* e) { return static_cast<const TConstIntExpr*>(e)->Value; }

} // namespace

bool TCompareCaseCondition::Matches(TcwsExecution& exec, const Variant& value) {
    return VarCompareValue(value, Value->ComputeVariant(exec)) == TVariantRelationship::vrEqual;
}

bool TCompareCaseCondition::MatchesString(TcwsExecution& exec, const UnicodeString& value) {
    return value == Value->ComputeText(exec);
}

bool TCompareCaseCondition::MatchesInteger(int64_t value) const { return value == intConst(Value); }
bool TCompareCaseCondition::IsConstantInteger() const { return isIntConst(Value); }
bool TCompareCaseCondition::IsConstantString() const { return isStrConst(Value); }

bool TRangeCaseCondition::Matches(TcwsExecution& exec, const Variant& value) {
    TVariantRelationship low = VarCompareValue(value, Lower->ComputeVariant(exec));
    if (low != TVariantRelationship::vrGreaterThan && low != TVariantRelationship::vrEqual) return false;
    TVariantRelationship high = VarCompareValue(value, Upper->ComputeVariant(exec));
    return high == TVariantRelationship::vrLessThan || high == TVariantRelationship::vrEqual;
}

bool TRangeCaseCondition::MatchesString(TcwsExecution& exec, const UnicodeString& value) {
    return Lower->ComputeText(exec).view() <= value.view() && value.view() <= Upper->ComputeText(exec).view();
}

bool TRangeCaseCondition::MatchesInteger(int64_t value) const {
    return intConst(Lower) <= value && value <= intConst(Upper);
}

bool TRangeCaseCondition::IsConstantInteger() const { return isIntConst(Lower) && isIntConst(Upper); }
bool TRangeCaseCondition::IsConstantString() const { return isStrConst(Lower) && isStrConst(Upper); }

void TCaseExpr::run(TcwsExecution& exec, TCaseCondition* matched) {
    TExprBase* branch = matched ? matched->Statement : Else;
    if (!branch) return;
    exec.Step(*branch);
    branch->Perform(exec);
}

void TCaseExpr::Perform(TcwsExecution& exec) {
    Variant value = Value->ComputeVariant(exec);
    for (auto& condition : Conditions)
        if (condition->Matches(exec, value)) return run(exec, condition.get());
    run(exec, nullptr);
}

void TCaseStringExpr::Perform(TcwsExecution& exec) {
    UnicodeString value = Value->ComputeText(exec);
    for (auto& condition : Conditions)
        if (condition->MatchesString(exec, value)) return run(exec, condition.get());
    run(exec, nullptr);
}

void TCaseIntegerExpr::Perform(TcwsExecution& exec) {
    int64_t value = Value->ComputeInt(exec);
    for (auto& condition : Conditions)
        if (condition->MatchesInteger(value)) return run(exec, condition.get());
    run(exec, nullptr);
}

TExprBase* TCaseExpr::ChildAt(size_t i) const {
    if (i == 0) return Value;
    if (i == 1) return Else;
    i -= 2;
    for (const auto& c : Conditions) {
        if (i == 0) return c->Statement;
        --i;
    }
    return nullptr;
}

size_t TCaseExpr::ChildCount() const { return 2 + Conditions.size(); }

TLoopExitable TCaseExpr::ExitKind() const {
    if (!Else) return TLoopExitable::leNotExitable;
    TLoopExitable result = Else->ExitKind();
    for (const auto& c : Conditions) {
        TLoopExitable kind = c->Statement ? c->Statement->ExitKind() : TLoopExitable::leNotExitable;
        if (kind == TLoopExitable::leNotExitable) return TLoopExitable::leNotExitable;
        if (kind == TLoopExitable::leBreak) result = TLoopExitable::leBreak;
    }
    return result;
}

TExprBase* TCaseExpr::Simplify(TcwsCompilerContext& context) {
    TTypeSymbol* type = Value->Typ ? Value->Typ->ResolvedType() : nullptr;
    bool allInt = true, allStr = true;
    for (const auto& c : Conditions) {
        allInt = allInt && c->IsConstantInteger();
        allStr = allStr && c->IsConstantString();
    }
    TCaseExpr* typed = nullptr;
    if (allInt && dynamic_cast<TBaseIntegerSymbol*>(type)) typed = context.Arena.New<TCaseIntegerExpr>(Pos, Value);
    else if (allStr && dynamic_cast<TBaseStringSymbol*>(type)) typed = context.Arena.New<TCaseStringExpr>(Pos, Value);
    if (!typed) return this;
    typed->Conditions = std::move(Conditions);
    typed->Else = Else;
    return typed;
}

} // namespace cws
