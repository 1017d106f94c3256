/*
 * Evaluates built-in functions straight from their child nodes on the running execution. Inc and
 * Dec share one node and Succ and Pred another, told apart by a flag, and a missing amount counts
 * as 1. A failed assertion leaves by a thrown script exception.
 */
#include "script/runtime/cwsMagicExprs.h"

#include "script/runtime/cwsExecution.h"
#include "script/runtime/cwsScriptErrors.h"

namespace cws {

int64_t TIncDecVarFuncExpr::ComputeInt(TcwsExecution& exec) {
    int64_t amount = Amount ? Amount->ComputeInt(exec) : 1;
    // Negated as unsigned, so the lowest int64 wraps instead of overflowing; Dec(x, 3) adds -3.
    return Variable->AddToInt(exec, Decrement ? int64_t(0 - uint64_t(amount)) : amount);
}

TExprBase* TIncDecVarFuncExpr::ChildAt(size_t i) const {
    if (i == 0) return Variable;
    return i == 1 ? Amount : nullptr;
}

int64_t TSuccPredFuncExpr::ComputeInt(TcwsExecution& exec) {
    uint64_t value = uint64_t(Value->ComputeInt(exec));
    uint64_t amount = Amount ? uint64_t(Amount->ComputeInt(exec)) : 1u;
    return int64_t(Predecessor ? value - amount : value + amount);
}

TExprBase* TSuccPredFuncExpr::ChildAt(size_t i) const {
    if (i == 0) return Value;
    return i == 1 ? Amount : nullptr;
}

void TAssertExpr::Perform(TcwsExecution& exec) {
    if (Condition->ComputeBool(exec)) return;
    UnicodeString suffix;
    // The message is evaluated just for a failed condition, so its side effects don't happen
    // otherwise.
    if (Message) suffix = u" : " + Message->ComputeText(exec);
    UnicodeString positionText = Pos.InfoText();
    exec.RecordErrorExpr(this);
    EScriptAssertionFailed failure(u"Assertion failed" + positionText + suffix);
    PlaceFailure(failure, exec);
    failure.AddedPositionText = positionText;
    throw failure;
}

TExprBase* TAssertExpr::ChildAt(size_t i) const {
    if (i == 0) return Condition;
    return i == 1 ? Message : nullptr;
}

int64_t TOrdStrExpr::ComputeInt(TcwsExecution& exec) {
    const UnicodeString s = Expr->ComputeText(exec);
    if (s.isEmpty()) return 0;
    const char16_t first = s[0];
    // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. An unpaired surrogate is
    // answered as it stands.
    if (first >= 0xD800 && first <= 0xDBFF && s.length() > 1 && s[1] >= 0xDC00 && s[1] <= 0xDFFF)
        return 0x10000 + (int64_t(first - 0xD800) << 10) + int64_t(s[1] - 0xDC00);
    return int64_t(first);
}

int64_t TOrdExpr::ComputeInt(TcwsExecution& exec) {
    Variant v = Expr->ComputeVariant(exec);
    if (v.isString()) return v.stringPayload().isEmpty() ? 0 : int64_t(v.stringPayload()[0]);
    return v.toInt64();
}

} // namespace cws
