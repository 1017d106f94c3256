/*
 * Executes case statements and the "in" operator over a shared list of conditions, where the first
 * match decides. Each construct looks for constant conditions ahead of execution, TCaseExpr in
 * Simplify and TInOpExpr in its constructor, and picks an integer, string or variant way of
 * matching. The integer matchers read constant nodes through unchecked casts, so they may be used
 * only after every condition has answered IsConstantInteger with true. Child enumeration flattens
 * the conditions' own children behind those of the owning node.
 */
#include "script/runtime/cwsCaseExprs.h"

#include <algorithm>

#include "script/runtime/cwsCompilerContext.h"
#include "script/runtime/cwsDataExprs.h"
#include "script/runtime/cwsNodeArena.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/util/cwsVariantOps.h"

namespace cws {

namespace {

bool isIntConst(const TTypedExpr* e) { return dynamic_cast<const TConstIntExpr*>(e) != nullptr; }
bool isStrConst(const TTypedExpr* e) { return dynamic_cast<const TConstStringExpr*>(e) != nullptr; }
// The cast is unchecked: callers must have established isIntConst for this node.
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

// Both bounds are inclusive. The upper bound is not evaluated when the value fails the lower one,
// and a comparison that yields neither an order nor equality counts as no match.
bool TRangeCaseCondition::Matches(TcwsExecution& exec, const Variant& value) {
    TVariantRelationship low = VarCompareValue(value, Lower->ComputeVariant(exec));
    if (low != TVariantRelationship::vrGreaterThan && low != TVariantRelationship::vrEqual) return false;
    TVariantRelationship high = VarCompareValue(value, Upper->ComputeVariant(exec));
    return high == TVariantRelationship::vrLessThan || high == TVariantRelationship::vrEqual;
}

// Order is that of the text views, with both ends included: 'a'..'c' accepts "bz" but not "cz",
// which sorts after "c".
bool TRangeCaseCondition::MatchesString(TcwsExecution& exec, const UnicodeString& value) {
    return Lower->ComputeText(exec).view() <= value.view() && value.view() <= Upper->ComputeText(exec).view();
}

// A reversed range such as 5..3 matches nothing.
bool TRangeCaseCondition::MatchesInteger(int64_t value) const {
    return intConst(Lower) <= value && value <= intConst(Upper);
}

bool TRangeCaseCondition::IsConstantInteger() const { return isIntConst(Lower) && isIntConst(Upper); }
bool TRangeCaseCondition::IsConstantString() const { return isStrConst(Lower) && isStrConst(Upper); }

void TCaseExpr::run(TcwsExecution& exec, TCaseCondition* matched) {
    // A matched condition without a statement does nothing; it does not fall back to Else, which
    // is for the unmatched case only.
    TExprBase* branch = matched ? matched->Statement : Else;
    if (!branch) return;
    exec.Step(*branch);
    branch->Perform(exec);
}

void TCaseExpr::Perform(TcwsExecution& exec) {
    Variant value = Value->ComputeVariant(exec);
    // Conditions after the match are never evaluated, so any side effects of their expressions do
    // not happen.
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
    // No execution is passed because the bounds are constants, which Simplify checked before it
    // built this node.
    for (auto& condition : Conditions)
        if (condition->MatchesInteger(value)) return run(exec, condition.get());
    run(exec, nullptr);
}

namespace {

size_t conditionChildCount(const std::vector<std::unique_ptr<TCaseCondition>>& conditions) {
    size_t count = 0;
    for (const auto& c : conditions) count += c->ChildCount();
    return count;
}

// The index is reduced by the size of each condition passed over. With a single value (2 children)
// followed by a range (3 children), index 3 becomes 1 within the range and gives its lower bound.
// An index past the end gives nullptr.
TExprBase* conditionChildAt(const std::vector<std::unique_ptr<TCaseCondition>>& conditions, size_t i) {
    for (const auto& c : conditions) {
        if (i < c->ChildCount()) return c->ChildAt(i);
        i -= c->ChildCount();
    }
    return nullptr;
}

} // namespace

TExprBase* TCompareCaseCondition::ChildAt(size_t i) const { return i == 0 ? Statement : i == 1 ? Value : nullptr; }

TExprBase* TRangeCaseCondition::ChildAt(size_t i) const {
    if (i == 0) return Statement;
    return i == 1 ? Lower : i == 2 ? Upper : nullptr;
}

// Else keeps index 1 even when it is null, so the positions of the conditions stay fixed and
// whoever walks the children must accept null.
TExprBase* TCaseExpr::ChildAt(size_t i) const {
    if (i == 0) return Value;
    if (i == 1) return Else;
    return conditionChildAt(Conditions, i - 2);
}

size_t TCaseExpr::ChildCount() const { return 2 + conditionChildCount(Conditions); }

TLoopExitable TCaseExpr::ExitKind() const {
    // Without an Else, a value that matches nothing runs on past the statement.
    if (!Else) return TLoopExitable::leNotExitable;
    TLoopExitable result = Else->ExitKind();
    for (const auto& c : Conditions) {
        TLoopExitable kind = c->Statement ? c->Statement->ExitKind() : TLoopExitable::leNotExitable;
        if (kind == TLoopExitable::leNotExitable) return TLoopExitable::leNotExitable;
        if (kind == TLoopExitable::leBreak) result = TLoopExitable::leBreak;
    }
    return result;
}

// The type of the value must agree with the constants: a variant value with all-integer conditions
// keeps the general form. With no conditions at all both flags stay true, and the typed node just
// runs Else.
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
    // The conditions have a single owner and move to the new node, leaving this one without any;
    // from here on only the returned node may be executed.
    typed->Conditions = std::move(Conditions);
    typed->Else = Else;
    return typed;
}

} // namespace cws

namespace cws {

TInOpExpr::TInOpExpr(const TScriptPos& pos, TTypeSymbol* boolean, TTypedExpr* left,
                     std::vector<std::unique_ptr<TCaseCondition>> conditions)
    : TTypedExpr(boolean), Pos(pos), Left(left), Conditions(std::move(conditions)) {
    const TTypeSymbol* type = left->Typ ? left->Typ->ResolvedType() : nullptr;
    const bool isString = dynamic_cast<const TBaseStringSymbol*>(type) != nullptr;
    const bool isOrdinal = type && (dynamic_cast<const TBaseIntegerSymbol*>(type) || CoreTypeOf(left->Typ) != type);
    bool allIntegers = true, allStrings = true, allSmall = true;
    for (const auto& c : Conditions) {
        allIntegers = allIntegers && c->IsConstantInteger();
        auto* compare = dynamic_cast<const TCompareCaseCondition*>(c.get());
        // Ranges are excluded because the sorted list can only answer equality; a string range
        // leads to ioString instead.
        allStrings = allStrings && compare && isStrConst(compare->Value);
        if (!allIntegers) continue;
        int64_t low, high;
        if (compare) low = high = intConst(compare->Value);
        else {
            auto* range = static_cast<const TRangeCaseCondition*>(c.get());
            low = intConst(range->Lower);
            high = intConst(range->Upper);
        }
        // The bounds test keeps the shift below 32 and the loop short. For [1, 3..5] bits 1, 3, 4
        // and 5 are set, giving a mask of 58. A mask left partly filled is harmless, since
        // allSmall is then false and ioBitwise is not chosen.
        if (low < 0 || high > 31) allSmall = false;
        else for (int64_t v = low; v <= high; ++v) mask_ |= uint32_t(1) << v;
    }
    if (isOrdinal && allIntegers) {
        Form = allSmall ? TInOpForm::ioBitwise : TInOpForm::ioInteger;
    } else if (isString && allStrings) {
        Form = TInOpForm::ioStringSet;
        for (const auto& c : Conditions)
            sorted_.push_back(static_cast<const TConstStringExpr*>(static_cast<const TCompareCaseCondition*>(c.get())->Value)->Value);
        // Must use the same ordering as the binary search in ComputeBool, or members would be
        // missed.
        std::sort(sorted_.begin(), sorted_.end(), [](const UnicodeString& a, const UnicodeString& b) { return a.view() < b.view(); });
    } else if (isString) {
        Form = TInOpForm::ioString;
    }
}

TExprBase* TInOpExpr::ChildAt(size_t i) const { return i == 0 ? Left : conditionChildAt(Conditions, i - 1); }

size_t TInOpExpr::ChildCount() const { return 1 + conditionChildCount(Conditions); }

bool TInOpExpr::ComputeBool(TcwsExecution& exec) {
    switch (Form) {
    case TInOpForm::ioBitwise: {
        const int64_t v = Left->ComputeInt(exec);
        // The range check precedes the shift, which is undefined for negative counts or counts of
        // 32 and up. With mask 58, 4 gives 58 >> 4 = 3, an odd number, so it is a member; 2 gives
        // 14, so it is not.
        return v >= 0 && v < 32 && ((mask_ >> v) & 1u);
    }
    case TInOpForm::ioInteger: {
        const int64_t v = Left->ComputeInt(exec);
        for (auto& c : Conditions)
            if (c->MatchesInteger(v)) return true;
        return false;
    }
    case TInOpForm::ioStringSet: {
        const UnicodeString v = Left->ComputeText(exec);
        return std::binary_search(sorted_.begin(), sorted_.end(), v,
                                  [](const UnicodeString& a, const UnicodeString& b) { return a.view() < b.view(); });
    }
    case TInOpForm::ioString: {
        const UnicodeString v = Left->ComputeText(exec);
        for (auto& c : Conditions)
            if (c->MatchesString(exec, v)) return true;
        return false;
    }
    case TInOpForm::ioVariant: break;
    }
    const Variant v = Left->ComputeVariant(exec);
    for (auto& c : Conditions)
        if (c->Matches(exec, v)) return true;
    return false;
}

bool TInOpExpr::IsFoldable() const {
    // These three forms guarantee constant conditions; the string and variant forms may contain
    // expressions that need a running program.
    return Left->IsFoldable() && (Form == TInOpForm::ioBitwise || Form == TInOpForm::ioInteger || Form == TInOpForm::ioStringSet);
}

TExprBase* TInOpExpr::Simplify(TcwsCompilerContext& context) {
    if (!IsFoldable()) return this;
    return context.Arena.New<TConstBooleanExpr>(Pos, Typ, ComputeBool(context.CompileTimeExecution()));
}

std::u16string_view TInOpExpr::ClassName() const noexcept {
    switch (Form) {
    case TInOpForm::ioInteger: return u"TIntegerInOpExpr";
    case TInOpForm::ioBitwise: return u"TBitwiseInOpExpr";
    case TInOpForm::ioString: return u"TStringInOpExpr";
    case TInOpForm::ioStringSet: return u"TStringInOpStaticSetExpr";
    case TInOpForm::ioVariant: break;
    }
    return u"TInOpExpr";
}

} // namespace cws
