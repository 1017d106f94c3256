// What nodes and the host see of a dynamic array: a shared, reference-counted array object.
#pragma once

#include "cwsRefCounted.h"

namespace cws {

class IScriptDynArray : public virtual IInterface {};

} // namespace cws
