// The string library's built-in routines.
#pragma once

namespace cws {

void RegisterStringFunctions();

} // namespace cws
