// The Api unit: what a macro sees of the host. The classes TEditorApi and TRegExApi, and the
// instances Editor and RegEx standing for the page's objects. Its table is built anew for every
// compilation; each run gets its own script objects, all wrapping the same host objects.
#pragma once

#include "script/compiler/cwsCompiler.h"
#include "script/runtime/cwsExternalVarExprs.h"

namespace plumet {

class TEditorApi;
class TRegExApi;

class TApiUnit final {
public:
    // Neither is owned; both outlive every program compiled with the unit.
    TApiUnit(TEditorApi& editor, TRegExApi& regex);

    // The unit as the engine's configuration offers it.
    cws::TcwsHostUnit HostUnit();

private:
    // An instance: read-only, the run's script object wrapping the one host object.
    class TInstance final : public cws::IExternalVariableHandler {
    public:
        explicit TInstance(cws::THostObject& host) : host_(host) {}
        bool Read(cws::TcwsExecution& exec, const cws::TExternalClassVarSymbol& variable, cws::Variant& value) override;
        bool Write(cws::TcwsExecution&, const cws::TExternalClassVarSymbol&, const cws::Variant&) override { return false; }

    private:
        cws::THostObject& host_;
    };

    cws::Ref<cws::TStaticSymbolTable> build(cws::TSystemSymbols& system);

    TInstance editor_;
    TInstance regex_;
};

} // namespace plumet
