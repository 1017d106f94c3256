/*
 * Finds the method table a class resolved for an interface, and serves slots from such a table to
 * interface values. A value holds a counted reference to its object but plain pointers to the
 * interface and the table, so both must outlive it.
 */
#include "script/runtime/cwsScriptInterfaces.h"

#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsInterfaceSymbols.h"

namespace cws {

TScriptInterface::TScriptInterface(Ref<IScriptObj> object, TInterfaceSymbol* intf, const std::vector<TMethodSymbol*>* methods)
    : TScriptObj(0), object_(std::move(object)), interface_(intf), methods_(methods) {}

TMethodSymbol* TScriptInterface::MethodAt(int32_t slot) const {
    if (!methods_ || slot < 0 || size_t(slot) >= methods_->size()) return nullptr;
    return (*methods_)[size_t(slot)];
}

const std::vector<TMethodSymbol*>* InterfaceMethodsOf(const TClassSymbol* cls, const TInterfaceSymbol* intf) {
    if (!intf) return nullptr;
    // The nearest class wins: its own tables are tried before its parent's, and within one class
    // an exact match comes before a descendant interface's table.
    for (const TClassSymbol* type = cls; type; type = type->Parent()) {
        if (!type->ResolvedInterfaces) continue;
        if (const TResolvedInterface* exact = type->ResolvedInterfaces->Find(intf)) return &exact->Implementations;
        // A descendant interface numbers its ancestors' methods first, so its table serves.
        for (const TResolvedInterface& resolved : *type->ResolvedInterfaces)
            if (resolved.BoundInterface && resolved.BoundInterface->DescendsFromOrIs(intf)) return &resolved.Implementations;
    }
    return nullptr;
}

IScriptObjInterface* AsScriptInterface(IInterface* value) { return dynamic_cast<IScriptObjInterface*>(value); }

} // namespace cws
