/*
 * Evaluates reads and writes of one UTF-16 code unit at a 1-based string index. Reads go through
 * codeUnitAt, whether the result is wanted as text or as a number. Stores either let the variable
 * change its own character or rebuild the string and store it back, and they report a bad index or
 * a value that is not one code unit as a script error.
 */
#include "script/runtime/cwsStringExprs.h"

namespace cws {

char16_t TStringArrayOpExpr::codeUnitAt(TcwsExecution& exec) {
    UnicodeString s = Str->ComputeText(exec);
    int64_t i = Index->ComputeInt(exec);
    // Index 3 of a three-character string is the last valid one and reads s[2]; an empty string
    // fails for every index.
    if (i > int64_t(s.length())) FailAboveBound(exec, i);
    if (i < 1) FailBelowBound(exec, i);
    return s[size_t(i - 1)];
}

UnicodeString TStringArrayOpExpr::ComputeText(TcwsExecution& exec) {
    char16_t c = codeUnitAt(exec);
    return UnicodeString(&c, 1);
}

int64_t TStringArrayOpExpr::ComputeInt(TcwsExecution& exec) { return codeUnitAt(exec); }

void TStringSetExprBase::failSize(TcwsExecution& exec, int64_t size) const {
    FailWithFmt(exec, u"Input data of invalid size: %d instead of %d", {Variant(size), Variant(int64_t(1))});
}

char16_t TStringSetExprBase::oneCharValue(TcwsExecution& exec) const {
    UnicodeString value = Value->ComputeText(exec);
    if (value.length() != 1) failSize(exec, int64_t(value.length()));
    return value[0];
}

void TVarStringArraySetExpr::Perform(TcwsExecution& exec) {
    int64_t i = Index->ComputeInt(exec);
    if (i <= 0) FailBelowBound(exec, i);
    char16_t c = oneCharValue(exec);
    // SetChar checks the upper bound after the value has been evaluated, so the string's length at
    // that moment counts. Too low an index was ruled out above, which leaves only the upper bound
    // to report.
    if (!static_cast<TStrVarExpr*>(Str)->SetChar(exec, i, c)) FailAboveBound(exec, i);
}

void TVarStringArraySetChrExpr::Perform(TcwsExecution& exec) {
    int64_t i = Index->ComputeInt(exec);
    if (i <= 0) FailBelowBound(exec, i);
    int64_t code = Value->ComputeInt(exec);
    // One code unit holds 0..$FFFF; anything else would need two.
    if (code < 0 || code >= 0x10000) failSize(exec, 2);
    if (!static_cast<TStrVarExpr*>(Str)->SetChar(exec, i, char16_t(code))) FailAboveBound(exec, i);
}

void TStringArraySetExpr::Perform(TcwsExecution& exec) {
    UnicodeString s = Str->ComputeText(exec);
    int64_t i = Index->ComputeInt(exec);
    if (i > int64_t(s.length())) FailAboveBound(exec, i);
    if (i < 1) FailBelowBound(exec, i);
    char16_t c = oneCharValue(exec);
    // `s` is a local copy, so the target changes only when the whole string is stored below.
    s.mutableData()[i - 1] = c;
    Str->StoreVariant(exec, Variant(std::move(s)));
}

} // namespace cws
