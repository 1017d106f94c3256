// Macros run on a thread of their own with a stack chosen here, not the default of whatever thread
// starts them: the interpreter recurses along the macro's calls and nesting, and a run at the
// recursion limit must end in the engine's own error, never in a stack overflow. The window runs
// macros this way off its user-interface thread; plumet-run does the same, so both see one limit.
#pragma once

#include <cstddef>
#include <functional>

namespace plumet {

// Address space reserved, not memory used: pages are taken as the stack grows.
inline constexpr size_t kMacroStackBytes = size_t(512) << 20;

// Runs `body` on a new thread with a stack of `stackBytes` and waits for it; what `body` raises is
// raised here. When no such thread can be made, `body` runs on the calling thread.
void RunOnOwnStack(size_t stackBytes, const std::function<void()>& body);

} // namespace plumet
