/*
 * Evaluates two special assignments directly into the target, one through its data context and the
 * other through its store methods.
 */
#include "script/runtime/cwsObjectAssignExprs.h"

#include "script/runtime/cwsDataContext.h"
#include "script/runtime/cwsScriptObjects.h"
#include "script/symbols/cwsSymbols.h"

namespace cws {

void TAssignNilAsResetExpr::Perform(TcwsExecution& exec) {
    Ref<IDataContext> data = Left->LocateData(exec);
    Left->Typ->WriteDefaults(*data, 0);
}

void TAssignClassOfExpr::Perform(TcwsExecution& exec) {
    Variant value = Right->ComputeVariant(exec);
    if (value.tag() == varInt64 || value.tag() == varBoolean) {
        Left->StoreVariant(exec, value);
        return;
    }
    // Any other value without a script object behind it, an empty one included, ends up as 0 in
    // the target.
    auto* object = value.tag() == varUnknown ? dynamic_cast<IScriptObj*>(value.interfacePayload()) : nullptr;
    Left->StoreInt(exec, object ? ClassReference(object->ObjectClass()) : 0);
}

} // namespace cws
