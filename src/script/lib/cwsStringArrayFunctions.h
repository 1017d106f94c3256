// The string routines that take or give arrays: Format over an array of const, macro replacement,
// splitting, joining and packing arrays of strings.
#pragma once

#include "script/runtime/cwsMagicFuncExprs.h"

namespace cws {

Ref<TInternalMagicFunction> MakeFormatFunction();
Ref<TInternalMagicFunction> MakeStrReplaceMacrosFunction();
Ref<TInternalMagicFunction> MakeStrSplitFunction();
Ref<TInternalMagicFunction> MakeStrJoinFunction();
Ref<TInternalMagicFunction> MakeStrArrayPackFunction();

} // namespace cws
