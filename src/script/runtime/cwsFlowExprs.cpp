#include "cwsFlowExprs.h"

namespace cws {

void TBlockExprBase::performRecording(TcwsExecution& exec) {
    for (TExprBase* statement : Statements) {
        exec.Step(*statement);
        try {
            statement->Perform(exec);
        } catch (...) {
            exec.RecordErrorExpr(statement);
            throw;
        }
        if (exec.Status != TFlowStatus::esNone) return;
    }
}

void TBlockExprNoTable::Perform(TcwsExecution& exec) {
    for (TExprBase* statement : Statements) {
        exec.Step(*statement);
        statement->Perform(exec);
        if (exec.Status != TFlowStatus::esNone) return;
    }
}

} // namespace cws
