/*
 * Carries what compilation shares, and creates on first request a single execution, already reset
 * and marked running, for evaluating constant expressions such as a foldable "in" test.
 */
#include "script/runtime/cwsCompilerContext.h"

#include "script/runtime/cwsExecution.h"
#include "script/runtime/cwsProgram.h"

namespace cws {

TcwsCompilerContext::TcwsCompilerContext(TcwsMainProgram& program, TNodeArena& arena, TcwsCompileMessageList& messages)
    : Program(program), Arena(arena), Messages(messages) {}

TcwsCompilerContext::~TcwsCompilerContext() = default;

TcwsExecution& TcwsCompilerContext::CompileTimeExecution() {
    // Later calls get the same execution back without another reset.
    if (!execution_) {
        execution_ = std::make_unique<TcwsExecution>(Program.StackLimits, &Program);
        execution_->Stack().Reset();
        execution_->SetProgramState(TProgramState::psRunning);
    }
    return *execution_;
}

} // namespace cws
