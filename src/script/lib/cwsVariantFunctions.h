// The variant library's built-in routines and its TVarType type.
#pragma once

namespace cws {

void RegisterVariantFunctions();

} // namespace cws
