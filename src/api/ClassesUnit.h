// The Classes unit: general-purpose containers for macros (object lists, a stack and a queue,
// string lists, hash tables, a string builder), each a script class whose methods work on a host
// container that belongs to the script object. Its symbols are built once per system table and
// shared by every compilation.
#pragma once

#include "script/compiler/cwsCompiler.h"

namespace plumet {

cws::TcwsHostUnit ClassesHostUnit();

} // namespace plumet
