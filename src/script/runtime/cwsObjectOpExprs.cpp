/*
 * Evaluates comparisons, type tests and checked casts on objects, interface values and class
 * references. Apart from the identity comparison, a node computes its operands and finds the class
 * concerned, either from the object behind a value or from an integer class reference. Questions
 * about ancestry walk the parent chain in ClassIsOrInherits, while questions about interfaces ask
 * InterfaceMethodsOf for a method table. Tests answer with a Boolean, whereas casts hand on a
 * reference or report through FailWith with the names of both sides.
 */
#include "script/runtime/cwsObjectOpExprs.h"

#include "script/runtime/cwsScriptInterfaces.h"
#include "script/runtime/cwsScriptObjects.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsInterfaceSymbols.h"

namespace cws {

namespace {

// An empty cell, a nil interface and the class reference 0 all stand for nil.
bool isNilReference(const Variant& v) {
    return v.isEmpty() || (v.tag() == varUnknown && !v.interfacePayload()) || (v.tag() == varInt64 && v.int64Payload() == 0);
}

// nil and an empty cell are the same reference; otherwise interfaces by identity, class
// references by value.
bool sameReference(const Variant& a, const Variant& b) {
    // When either side is nil the answer is settled before tags are compared, so an empty cell
    // equals class reference 0, and nil differs from class reference 5.
    const bool aNil = isNilReference(a);
    const bool bNil = isNilReference(b);
    if (aNil || bNil) return aNil == bNil;
    if (a.tag() == varUnknown && b.tag() == varUnknown) return a.interfacePayload() == b.interfacePayload();
    if (a.tag() == varInt64 && b.tag() == varInt64) return a.int64Payload() == b.int64Payload();
    return false;
}

} // namespace

bool ClassIsOrInherits(const TClassSymbol* cls, const TClassSymbol* ancestor) noexcept {
    // A null cls or a null ancestor gives false, since the walk ends at null without comparing it.
    for (; cls; cls = cls->Parent())
        if (cls == ancestor) return true;
    return false;
}

bool TObjCmpExpr::ComputeBool(TcwsExecution& exec) {
    const Variant left = Left->ComputeVariant(exec);
    const Variant right = Right->ComputeVariant(exec);
    // Comparing with Equal serves both operators: two nils give true for equality, and true ==
    // false, hence false, for inequality.
    return sameReference(left, right) == Equal;
}

bool TIsOpExpr::ComputeBool(TcwsExecution& exec) {
    Ref<IInterface> value = Object->ComputeIntf(exec);
    TScriptObjInstance* object = value ? value->ScriptObject() : nullptr;
    // The class operand is computed even when the object is nil, so its side effects still happen.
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

std::u16string_view TInterfaceCastExpr::ClassName() const noexcept {
    switch (Cast) {
    case TInterfaceCast::icObjectToInterface: return u"TObjAsIntfExpr";
    case TInterfaceCast::icInterfaceToInterface: return u"TIntfAsIntfExpr";
    case TInterfaceCast::icInterfaceToClass: return u"TIntfAsClassExpr";
    }
    return u"TInterfaceCastExpr";
}

Ref<IInterface> TInterfaceCastExpr::ComputeIntf(TcwsExecution& exec) {
    Ref<IInterface> value = Operand->ComputeIntf(exec);
    if (!value) return value;
    if (Cast == TInterfaceCast::icObjectToInterface) {
        TScriptObjInstance* object = value->ScriptObject();
        if (!object) return nullptr;
        auto* target = static_cast<TInterfaceSymbol*>(Typ->ResolvedType());
        // The table belongs to this pairing of class and interface, and the new wrapper is built
        // from it together with a counted reference to the object.
        const std::vector<TMethodSymbol*>* methods = InterfaceMethodsOf(object->ObjectClass(), target);
        if (!methods)
            FailWith(exec, u"Class \"" + object->ScriptTypeName() + u"\" does not implement interface \"" + target->Name + u"\"");
        return Ref<IInterface>(static_cast<IScriptObjInterface*>(new TScriptInterface(Ref<IScriptObj>(object), target, methods)));
    }
    IScriptObjInterface* intf = AsScriptInterface(value.get());
    IScriptObj* object = intf ? intf->UnderlyingObject() : nullptr;
    TClassSymbol* cls = object ? object->ObjectClass() : nullptr;
    // With no object behind the interface, cls stays null and the name empty; the cast to a class
    // then fails the ClassIsOrInherits test instead of reading through null.
    const UnicodeString className = cls ? cls->Name : UnicodeString();
    if (Cast == TInterfaceCast::icInterfaceToClass) {
        auto* target = static_cast<TClassSymbol*>(Typ->ResolvedType());
        if (!ClassIsOrInherits(cls, target))
            FailWith(exec, u"Cannot cast interface of \"" + className + u"\" to class \"" + target->Name + u"\"");
        return Ref<IInterface>(object);
    }
    // The lookup uses the object's class, not the interface the value came from, so a cast between
    // unrelated interfaces works if the class implements both.
    auto* target = static_cast<TInterfaceSymbol*>(Typ->ResolvedType());
    const std::vector<TMethodSymbol*>* methods = InterfaceMethodsOf(cls, target);
    if (!methods) FailWith(exec, u"Cannot cast interface of \"" + className + u"\" to interface \"" + target->Name + u"\"");
    return Ref<IInterface>(static_cast<IScriptObjInterface*>(new TScriptInterface(Ref<IScriptObj>(object), target, methods)));
}

int64_t TClassAsClassExpr::ComputeInt(TcwsExecution& exec) {
    const int64_t reference = ClassRef->ComputeInt(exec);
    const TClassSymbol* cls = ClassFromReference(reference);
    if (cls && !ClassIsOrInherits(cls, Target))
        FailWith(exec, u"Cannot cast \"" + cls->Name + u"\" to class \"" + Target->Name + u"\"");
    return reference;
}

bool TImplementsIntfExpr::ComputeBool(TcwsExecution& exec) {
    if (FromClassReference) {
        const TClassSymbol* cls = ClassFromReference(Object->ComputeInt(exec));
        // Only whether a method table exists matters here; the null test comes first so that no
        // lookup is made without a class.
        return cls && InterfaceMethodsOf(cls, Intf);
    }
    Ref<IInterface> value = Object->ComputeIntf(exec);
    TScriptObjInstance* object = value ? value->ScriptObject() : nullptr;
    return object && InterfaceMethodsOf(object->ObjectClass(), Intf);
}

} // namespace cws
