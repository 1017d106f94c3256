// Interface values: an object seen through one interface, with the methods its class resolved
// for that interface. Each cast makes a new value; the value keeps the object alive.
#pragma once

#include <vector>

#include "script/runtime/cwsScriptObjects.h"

namespace cws {

class TClassSymbol;
class TInterfaceSymbol;
class TMethodSymbol;

class IScriptObjInterface : public virtual IInterface {
public:
    virtual IScriptObj* UnderlyingObject() const = 0;
    virtual TInterfaceSymbol* Interface() const = 0;
    // The implementing method for each method slot of the interface.
    virtual TMethodSymbol* MethodAt(int32_t slot) const = 0;
};

class TScriptInterface final : public TScriptObj, public IScriptObjInterface {
public:
    TScriptInterface(Ref<IScriptObj> object, TInterfaceSymbol* intf, const std::vector<TMethodSymbol*>* methods);

    void _AddRef() noexcept override { Retain(); }
    void _Release() noexcept override { Release(); }
    // Both texts name the kind of symbol an interface is, whatever the interface.
    UnicodeString ScriptTypeName() const override { return u"TInterfaceSymbol"; }
    UnicodeString ToString() const override { return u"TInterfaceSymbol"; }

    IScriptObj* UnderlyingObject() const override { return object_.get(); }
    TInterfaceSymbol* Interface() const override { return interface_; }
    TMethodSymbol* MethodAt(int32_t slot) const override;

private:
    Ref<IScriptObj> object_;
    TInterfaceSymbol* interface_;
    const std::vector<TMethodSymbol*>* methods_;
};

// The methods the class (or an ancestor) resolved for the interface or for an interface that
// descends from it; nil when the class does not implement it.
const std::vector<TMethodSymbol*>* InterfaceMethodsOf(const TClassSymbol* cls, const TInterfaceSymbol* intf);

// The interface value behind a cell's interface, nil for anything else.
IScriptObjInterface* AsScriptInterface(IInterface* value);

} // namespace cws
