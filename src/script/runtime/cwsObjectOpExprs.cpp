#include "script/runtime/cwsObjectOpExprs.h"

#include "script/runtime/cwsScriptObjects.h"
#include "script/symbols/cwsClassSymbols.h"

namespace cws {

namespace {

// An empty cell, a nil interface and the class reference 0 all stand for nil.
bool isNilReference(const Variant& v) {
    return v.isEmpty() || (v.tag() == varUnknown && !v.interfacePayload()) || (v.tag() == varInt64 && v.int64Payload() == 0);
}

// nil and an empty cell are the same reference; otherwise interfaces by identity, class
// references by value.
bool sameReference(const Variant& a, const Variant& b) {
    const bool aNil = isNilReference(a);
    const bool bNil = isNilReference(b);
    if (aNil || bNil) return aNil == bNil;
    if (a.tag() == varUnknown && b.tag() == varUnknown) return a.interfacePayload() == b.interfacePayload();
    if (a.tag() == varInt64 && b.tag() == varInt64) return a.int64Payload() == b.int64Payload();
    return false;
}

} // namespace

bool ClassIsOrInherits(const TClassSymbol* cls, const TClassSymbol* ancestor) noexcept {
    for (; cls; cls = cls->Parent())
        if (cls == ancestor) return true;
    return false;
}

bool TObjCmpExpr::ComputeBool(TcwsExecution& exec) {
    const Variant left = Left->ComputeVariant(exec);
    const Variant right = Right->ComputeVariant(exec);
    return sameReference(left, right) == Equal;
}

bool TIsOpExpr::ComputeBool(TcwsExecution& exec) {
    Ref<IInterface> value = Object->ComputeIntf(exec);
    TScriptObjInstance* object = value ? value->ScriptObject() : nullptr;
    const TClassSymbol* target = ClassFromReference(ClassRef->ComputeInt(exec));
    return object && ClassIsOrInherits(object->ObjectClass(), target);
}

TObjAsClassExpr::TObjAsClassExpr(const TScriptPos& pos, TClassSymbol* target, TTypedExpr* object)
    : TTypedExpr(target), Pos(pos), Target(target), Object(object) {}

Ref<IInterface> TObjAsClassExpr::ComputeIntf(TcwsExecution& exec) {
    Ref<IInterface> value = Object->ComputeIntf(exec);
    TScriptObjInstance* object = value ? value->ScriptObject() : nullptr;
    if (!object) return value;
    if (!ClassIsOrInherits(object->ObjectClass(), Target))
        FailWith(exec, u"Cannot cast instance of type \"" + object->ScriptTypeName() + u"\" to class \"" + Target->Name + u"\"");
    return value;
}

} // namespace cws
