/*
 * Tests contract clauses in their given order and throws for the first one that is false, so later
 * clauses are not evaluated.
 */
#include "script/runtime/cwsExprs.h"
#include "script/runtime/cwsProgram.h"
#include "script/runtime/cwsScriptErrors.h"
#include "script/util/cwsFormat.h"
#include "script/util/cwsVariant.h"

namespace cws {

// A failed clause is reported like an assertion at the clause, without a failing statement.
void CheckContract(TcwsExecution& exec, const std::vector<TContractClause>& clauses, const char16_t* format,
                   const UnicodeString& routineName) {
    for (const TContractClause& clause : clauses) {
        if (clause.Test->ComputeBool(exec)) continue;
        // The message expression runs only once its clause has failed; a clause without one
        // reports an empty text.
        UnicodeString message = clause.Message ? clause.Message->ComputeText(exec) : UnicodeString();
        UnicodeString positionText = clause.Pos.InfoText();
        // The format receives its arguments in this order: routine name, position, message.
        const Variant args[] = {Variant(routineName), Variant(positionText), Variant(message)};
        EScriptAssertionFailed failure(Format(format, args));
        failure.ScriptPos = clause.Pos;
        failure.ScriptProgram = exec.ActiveProgram();
        failure.ScriptCallStack = exec.CallStackList();
        failure.AddedPositionText = positionText;
        throw failure;
    }
}

} // namespace cws
