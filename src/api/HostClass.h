// Host classes described to the script engine by a typed registration table, one per class next to
// it: each entry names a script member and binds a C++ member function, whose parameter and result
// types give the script types and the conversions both ways. A host Boolean is a script Variant.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "api/Point.h"
#include "script/runtime/cwsScriptObjInterface.h"
#include "script/base/cwsTokenTypes.h"
#include "script/symbols/cwsHostDeclarations.h"
#include "script/symbols/cwsMethodSymbols.h"
#include "script/util/cwsUnicodeString.h"
#include "script/util/cwsVariant.h"

namespace cws {
class TClassSymbol;
class TStaticSymbolTable;
class TcwsExecution;
} // namespace cws

namespace plumet {

// How a C++ value type appears to scripts.
template <class T>
struct THostValue;

template <>
struct THostValue<int32_t> {
    static constexpr const char16_t* ScriptType = u"Integer";
    static int32_t FromScript(const cws::Variant& v) { return int32_t(v.toInt64()); }
    static cws::Variant ToScript(int32_t value) { return cws::Variant(int64_t(value)); }
};

template <>
struct THostValue<int64_t> {
    static constexpr const char16_t* ScriptType = u"Integer";
    static int64_t FromScript(const cws::Variant& v) { return v.toInt64(); }
    static cws::Variant ToScript(int64_t value) { return cws::Variant(value); }
};

// A host Boolean that scripts see as a Boolean.
struct TScriptBoolean {
    TScriptBoolean(bool value) : Value(value) {}  // NOLINT: converts like the bool it stands for
    operator bool() const { return Value; }       // NOLINT
    bool Value;
};

template <>
struct THostValue<TScriptBoolean> {
    static constexpr const char16_t* ScriptType = u"Boolean";
    static TScriptBoolean FromScript(const cws::Variant& v) { return v.toBoolean(); }
    static cws::Variant ToScript(TScriptBoolean value) { return cws::Variant(value.Value); }
};

// A script object held by the host, nil as null.
template <>
struct THostValue<cws::Ref<cws::IInterface>> {
    static constexpr const char16_t* ScriptType = u"TObject";
    static cws::Ref<cws::IInterface> FromScript(const cws::Variant& v) {
        return cws::Ref<cws::IInterface>(v.tag() == cws::varUnknown ? v.interfacePayload() : nullptr);
    }
    static cws::Variant ToScript(const cws::Ref<cws::IInterface>& value) { return cws::Variant(value.get()); }
};

template <>
struct THostValue<bool> {
    static constexpr const char16_t* ScriptType = u"Variant";
    static bool FromScript(const cws::Variant& v) { return v.toBoolean(); }
    static cws::Variant ToScript(bool value) { return cws::Variant(value); }
};

template <>
struct THostValue<cws::UnicodeString> {
    static constexpr const char16_t* ScriptType = u"String";
    static cws::UnicodeString FromScript(const cws::Variant& v) { return v.toText(); }
    static cws::Variant ToScript(const cws::UnicodeString& value) { return cws::Variant(value); }
};

// A record answers its cells as a data context; X then Y, as the script record TPoint declares.
template <>
struct THostValue<TPoint> {
    static constexpr const char16_t* ScriptType = u"TPoint";
    static cws::Variant ToScript(TPoint value);
};


// The host object a call runs on: the script object's external object, of the class registered.
[[noreturn]] void FailNoHostObject(cws::IScriptObj* self);
template <class Host>
Host& HostObjectOf(cws::IScriptObj* self) {
    auto* host = self ? dynamic_cast<Host*>(self->ExternalObject()) : nullptr;
    if (!host) FailNoHostObject(self);
    return *host;
}

// One entry of a registration table: a method whose call runs a host handler.
struct THostMember {
    cws::UnicodeString Name;
    cws::TParamArray Params;
    cws::UnicodeString ResultType;  // empty: a procedure
    cws::TNativeMethod Call = nullptr;
};

// A method whose handler reads its arguments itself; parameters as the built-in libraries write
// them: name then type name, "@" in front of a var parameter's name.
THostMember HostHandler(const char16_t* name, std::initializer_list<const char16_t*> params, const char16_t* resultType,
                        cws::TNativeMethod call);

namespace detail {

// What a host function of R(A...) needs, whatever its form.
template <class R, class... A>
struct THostSignature {
    template <class Function, size_t... I>
    static cws::Variant invoke(Function&& function, cws::Variant* args, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            function(THostValue<std::decay_t<A>>::FromScript(args[I])...);
            return {};
        } else {
            return THostValue<std::decay_t<R>>::ToScript(function(THostValue<std::decay_t<A>>::FromScript(args[I])...));
        }
    }
    static std::vector<const char16_t*> ParamTypes() { return {THostValue<std::decay_t<A>>::ScriptType...}; }
    static const char16_t* ResultType() {
        if constexpr (std::is_void_v<R>) return nullptr;
        else return THostValue<std::decay_t<R>>::ScriptType;
    }
};

template <auto Member>
struct THostCall;

template <class Host, class R, class... A, R (Host::*Member)(A...)>
struct THostCall<Member> : THostSignature<R, A...> {
    static cws::Variant Call(cws::TcwsExecution&, const cws::TExprBase&, cws::IScriptObj* self, cws::Variant* args, size_t) {
        Host& host = HostObjectOf<Host>(self);
        return THostCall::invoke([&](auto&&... a) { return (host.*Member)(a...); }, args, std::index_sequence_for<A...>{});
    }
};

template <class Host, class R, class... A, R (Host::*Member)(A...) const>
struct THostCall<Member> : THostSignature<R, A...> {
    static cws::Variant Call(cws::TcwsExecution&, const cws::TExprBase&, cws::IScriptObj* self, cws::Variant* args, size_t) {
        const Host& host = HostObjectOf<Host>(self);
        return THostCall::invoke([&](auto&&... a) { return (host.*Member)(a...); }, args, std::index_sequence_for<A...>{});
    }
};

// A free function whose first parameter is the host object.
template <class Host, class R, class... A, R (*Function)(Host&, A...)>
struct THostCall<Function> : THostSignature<R, A...> {
    static cws::Variant Call(cws::TcwsExecution&, const cws::TExprBase&, cws::IScriptObj* self, cws::Variant* args, size_t) {
        Host& host = HostObjectOf<Host>(self);
        return THostCall::invoke([&](auto&&... a) { return Function(host, a...); }, args, std::index_sequence_for<A...>{});
    }
};

} // namespace detail

cws::TParamArray HostParams(const std::vector<cws::UnicodeString>& names, const std::vector<const char16_t*>& types);

// A method entry: the script name and one parameter name per C++ parameter (after the host
// object, for a free function).
template <auto Member>
THostMember HostMethod(cws::UnicodeString name, const std::vector<cws::UnicodeString>& paramNames = {}) {
    using Call = detail::THostCall<Member>;
    const char16_t* result = Call::ResultType();
    return {std::move(name), HostParams(paramNames, Call::ParamTypes()), cws::UnicodeString(result ? result : u""),
            &Call::Call};
}

// A property read and written through methods of its class, named; indexed when it has index
// parameters (the accessors take them first).
struct THostProperty {
    cws::UnicodeString Name;
    cws::UnicodeString Type;
    cws::TParamArray IndexParams;
    cws::UnicodeString ReadAccess;
    cws::UnicodeString WriteAccess;  // empty: read-only
    bool IsDefault = false;
};

// An operator of the class's objects, carried out by one of its methods.
struct THostOperator {
    cws::TTokenType Token;
    cws::UnicodeString OperandType;
    cws::UnicodeString UsesAccess;
};

struct THostClass {
    explicit THostClass(cws::UnicodeString name) : Name(std::move(name)) {}
    cws::UnicodeString Name;
    cws::UnicodeString Ancestor = cws::UnicodeString(u"TObject");
    // The parameterless constructor Create: it gives the new script object a host object of its
    // own, which goes with it.
    cws::TNativeMethod Create = nullptr;
    // An override of the virtual destructor Destroy.
    cws::TNativeMethod Destroy = nullptr;
    std::vector<THostMember> Methods;
    std::vector<THostProperty> Properties;
    std::vector<THostOperator> Operators;
};

// A property whose accessors are the host's getter (and setter): hidden methods "eGet_" and
// "eSet_" plus its name.
template <auto Getter>
void AddHostProperty(THostClass& host, const char16_t* name) {
    host.Methods.push_back(HostMethod<Getter>(u"eGet_" + cws::UnicodeString(name)));
    host.Properties.push_back({cws::UnicodeString(name), host.Methods.back().ResultType, {}, host.Methods.back().Name, {}});
}
template <auto Getter, auto Setter>
void AddHostProperty(THostClass& host, const char16_t* name) {
    AddHostProperty<Getter>(host, name);
    host.Methods.push_back(HostMethod<Setter>(u"eSet_" + cws::UnicodeString(name), {cws::UnicodeString(u"v")}));
    host.Properties.back().WriteAccess = host.Methods.back().Name;
}

void AdoptHostObject(cws::IScriptObj* self, std::unique_ptr<cws::THostObject> host);

// A Create for a host class made by its default constructor.
template <class Host>
cws::Variant CreateOwnHostObject(cws::TcwsExecution&, const cws::TExprBase&, cws::IScriptObj* self, cws::Variant*, size_t) {
    AdoptHostObject(self, std::make_unique<Host>());
    return {};
}

// The members of a host class, added to its class symbol once the symbol has its ancestor.
void DeclareHostClassMembers(cws::TStaticSymbolTable& table, cws::TClassSymbol& cls, const THostClass& host);

} // namespace plumet
