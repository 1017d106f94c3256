// What a macro runs with, in the window and in plumet-run alike: the Editor object over a page
// control, the RegEx object, and the engine offering the Api and Classes units.
#pragma once

#include "api/ApiUnit.h"
#include "api/EditorApi.h"
#include "api/RegExApi.h"
#include "api/cwsComp.h"

namespace plumet {

struct TMacroHost {
    // The page control is not owned and outlives the host.
    explicit TMacroHost(TEditorControl& page);
    TMacroHost(const TMacroHost&) = delete;
    TMacroHost& operator=(const TMacroHost&) = delete;

    TEditorApi Editor;
    TRegExApi RegEx;
    TApiUnit Api;
    TCorvidWebScript Engine;
};

} // namespace plumet
