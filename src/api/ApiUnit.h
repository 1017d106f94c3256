// The Api unit: what a macro sees of the host. The classes TEditorApi and TRegExApi, and the
// instances Editor and RegEx standing for the page's objects. Its table is built anew for every
// compilation; each run gets its own script objects, all wrapping the same host objects.
#pragma once

#include "script/compiler/cwsCompiler.h"
#include "script/runtime/cwsExternalVarExprs.h"

namespace plumet {

class TEditorApi;
class TRegExApi;

class TApiUnit final : public cws::IExternalVariableHandler {
public:
    // Neither is owned; both outlive every program compiled with the unit.
    TApiUnit(TEditorApi& editor, TRegExApi& regex) : editor_(editor), regex_(regex) {}

    // The unit as the engine's configuration offers it.
    cws::TcwsHostUnit HostUnit();

    // The instances: read-only, the run's script object for the host object.
    bool Read(cws::TcwsExecution& exec, const cws::TExternalClassVarSymbol& variable, cws::Variant& value) override;
    bool Write(cws::TcwsExecution& exec, const cws::TExternalClassVarSymbol& variable, const cws::Variant& value) override;

private:
    cws::Ref<cws::TStaticSymbolTable> build(cws::TSystemSymbols& system);
    cws::THostObject* hostFor(const cws::TExternalClassVarSymbol& variable) const;

    TEditorApi& editor_;
    TRegExApi& regex_;
};

} // namespace plumet
