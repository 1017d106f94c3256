/*
 * Adds the Api and Classes units to the engine's own; Api is built on Editor and RegEx, so those
 * are declared first.
 */
#include "app/MacroHost.h"

#include "api/ClassesUnit.h"

namespace plumet {

TMacroHost::TMacroHost(TEditorControl& page) : Editor(page), Api(Editor, RegEx) {
    Engine.Config.Units.push_back(Api.HostUnit());
    Engine.Config.Units.push_back(ClassesHostUnit());
}

} // namespace plumet
