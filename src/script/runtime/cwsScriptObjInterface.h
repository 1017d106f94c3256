// What nodes and the host see of a script object: its cells (the object's fields) and, as the
// object model grows, its class, host object and destroyed mark.
#pragma once

#include "cwsDataContext.h"

namespace cws {

class IScriptObj : public virtual IDataContext {};

} // namespace cws
