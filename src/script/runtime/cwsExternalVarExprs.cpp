/*
 * Reads and assigns script variables whose value lives behind a host handler, not in a stack cell.
 * Each access goes straight to the handler, and a missing handler ends in the same exception as
 * one that returns false.
 */
#include "script/runtime/cwsExternalVarExprs.h"

#include "script/runtime/cwsDataContext.h"

namespace cws {

namespace {

// No position is attached: the variable itself is fine, nothing serves it.
[[noreturn]] void unsupported(const char16_t* message) {
    throw EcwsExternalFuncHandler(UnicodeString(message));
}

} // namespace

Variant TExternalVarExpr::ComputeVariant(TcwsExecution& exec) {
    Variant value;
    if (!Variable->Handler || !Variable->Handler->Read(exec, *Variable, value)) unsupported(u"Unsupported external variable access");
    return value;
}

void TExternalVarExpr::StoreVariant(TcwsExecution& exec, const Variant& value) {
    if (!Variable->Handler || !Variable->Handler->Write(exec, *Variable, value))
        unsupported(u"Unsupported external variable assignment");
}

// The one-cell context is filled by a read at this point, so a handler that refuses the read makes
// this throw before a context is returned.
Ref<IDataContext> TExternalVarExpr::LocateData(TcwsExecution& exec) {
    auto data = makeRef<TDataContext>(1);
    data->WriteVariant(0, ComputeVariant(exec));
    return Ref<IDataContext>(data.get());
}

bool TExternalVarExpr::CanStore() const { return Variable->AcceptsWrites(); }

} // namespace cws
