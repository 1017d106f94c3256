#include "cwsMagicExprs.h"

namespace cws {

int64_t TIncDecVarFuncExpr::ComputeInt(TcwsExecution& exec) {
    int64_t amount = Amount ? Amount->ComputeInt(exec) : 1;
    return Variable->AddToInt(exec, Decrement ? int64_t(0 - uint64_t(amount)) : amount);
}

TExprBase* TIncDecVarFuncExpr::ChildAt(size_t i) const {
    if (i == 0) return Variable;
    return i == 1 ? Amount : nullptr;
}

int64_t TOrdExpr::ComputeInt(TcwsExecution& exec) {
    Variant v = Expr->ComputeVariant(exec);
    if (v.isString()) return v.stringPayload().isEmpty() ? 0 : int64_t(v.stringPayload()[0]);
    return v.toInt64();
}

} // namespace cws
