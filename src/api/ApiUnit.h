// The Api unit: what a macro sees of the host. The classes TEditorApi and TRegExApi, and the
// instances Editor and RegEx standing for the page's objects. Its table is built anew for every
// compilation; each run gets its own script objects, all wrapping the same host objects.
#pragma once

#include "api/HostUnit.h"

namespace plumet {

class TEditorApi;
class TRegExApi;

class TApiUnit final {
public:
    // Neither is owned; both outlive every program compiled with the unit.
    TApiUnit(TEditorApi& editor, TRegExApi& regex);

    // The unit as the engine's configuration offers it.
    cws::TcwsHostUnit HostUnit() { return unit_.HostUnit(); }

private:
    THostUnit unit_;
};

} // namespace plumet
