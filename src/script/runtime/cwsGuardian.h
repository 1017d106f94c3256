// Time limits: one process-wide thread asks executions whose deadline has passed to stop.
#pragma once

#include <cstdint>

namespace cws {

class IcwsProgramExecution;

// The execution must stay alive until it is unregistered.
void GuardianRegister(IcwsProgramExecution* execution, int64_t milliseconds);
void GuardianUnregister(IcwsProgramExecution* execution);

} // namespace cws
