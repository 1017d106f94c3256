/*
 * Appends print arguments, left to right, to the execution's result; constant text and integer
 * variables take direct paths, and other arguments go through ComputeText.
 */
#include "script/runtime/cwsPrintExprs.h"

#include "script/runtime/cwsDataExprs.h"
#include "script/runtime/cwsProgram.h"

namespace cws {

void TPrintExpr::Perform(TcwsExecution& exec) {
    TcwsResult* out = exec.OutputResult();
    for (TTypedExpr* arg : Args) {
        if (auto* text = dynamic_cast<TConstStringExpr*>(arg)) {
            if (out) out->AppendText(text->Value.view());
        } else if (auto* integer = dynamic_cast<TIntVarExpr*>(arg)) {
            int64_t value = integer->ComputeInt(exec);
            if (out) out->AppendInteger(value);
        } else {
            // Evaluated even when out is null, so the argument's side effects still happen.
            UnicodeString value = arg->ComputeText(exec);
            if (out) out->AppendText(value.view());
        }
    }
    if (LineBreak && out) out->AppendLineBreak();
}

} // namespace cws
