// The registration tables of the Classes unit's classes, one family per source file.
#pragma once

#include <vector>

#include "api/HostClass.h"

namespace plumet {

// TList, TStack, TQueue and TStringBuilder.
std::vector<THostClass> ObjectListClasses();
// TStrings and TStringList.
std::vector<THostClass> StringListClasses();
// THashtable, TIntegerHashtable and TStringHashtable.
std::vector<THostClass> HashtableClasses();

// Destroy of a class whose Create gave the object a host container: the container goes.
cws::Variant DestroyOwnHostObject(cws::TcwsExecution&, const cws::TExprBase&, cws::IScriptObj* self, cws::Variant*, size_t);

} // namespace plumet
