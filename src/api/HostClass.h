// Host classes described to the script engine by a typed registration table, one per class next to
// it: each entry names a script member and binds a C++ member function, whose parameter and result
// types give the script types and the conversions both ways. A host Boolean is a script Variant.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "api/Point.h"
#include "script/runtime/cwsScriptObjInterface.h"
#include "script/symbols/cwsMethodSymbols.h"
#include "script/util/cwsUnicodeString.h"
#include "script/util/cwsVariant.h"

namespace cws {
class TClassSymbol;
class TStaticSymbolTable;
class TSystemSymbols;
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

// The record TPoint (X, Y: Integer), adopted by `table`.
void DeclarePointRecord(cws::TSystemSymbols& system, cws::TStaticSymbolTable& table);

// The host object a call runs on: the script object's external object, of the class registered.
[[noreturn]] void FailNoHostObject();
template <class Host>
Host& HostObjectOf(cws::IScriptObj* self) {
    auto* host = self ? dynamic_cast<Host*>(self->ExternalObject()) : nullptr;
    if (!host) FailNoHostObject();
    return *host;
}

// One entry of a registration table.
struct THostMember {
    cws::UnicodeString Name;
    std::vector<cws::UnicodeString> ParamNames;
    std::vector<const char16_t*> ParamTypes;
    const char16_t* ResultType = nullptr;  // nullptr: a procedure
    cws::TNativeMethod Call = nullptr;
};

namespace detail {

// What a member function of R(A...) needs, whatever its constness.
template <class R, class... A>
struct THostSignature {
    template <class Object, class Member, size_t... I>
    static cws::Variant invoke(Object& host, Member member, cws::Variant* args, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            (host.*member)(THostValue<std::decay_t<A>>::FromScript(args[I])...);
            return {};
        } else {
            return THostValue<std::decay_t<R>>::ToScript((host.*member)(THostValue<std::decay_t<A>>::FromScript(args[I])...));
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
        return THostCall::invoke(HostObjectOf<Host>(self), Member, args, std::index_sequence_for<A...>{});
    }
};

template <class Host, class R, class... A, R (Host::*Member)(A...) const>
struct THostCall<Member> : THostSignature<R, A...> {
    static cws::Variant Call(cws::TcwsExecution&, const cws::TExprBase&, cws::IScriptObj* self, cws::Variant* args, size_t) {
        return THostCall::invoke(HostObjectOf<Host>(self), Member, args, std::index_sequence_for<A...>{});
    }
};

} // namespace detail

// A method entry: the script name and one parameter name per C++ parameter.
template <auto Member>
THostMember HostMethod(const char16_t* name, std::vector<cws::UnicodeString> paramNames = {}) {
    using Call = detail::THostCall<Member>;
    return {cws::UnicodeString(name), std::move(paramNames), Call::ParamTypes(), Call::ResultType(), &Call::Call};
}

// A property: its getter, and its setter when writable.
struct THostProperty {
    cws::UnicodeString Name;
    THostMember Getter;
    THostMember Setter;  // Call nullptr: read-only
};

template <auto Getter>
THostProperty HostProperty(const char16_t* name) {
    return {cws::UnicodeString(name), HostMethod<Getter>(u""), {}};
}
template <auto Getter, auto Setter>
THostProperty HostProperty(const char16_t* name) {
    return {cws::UnicodeString(name), HostMethod<Getter>(u""), HostMethod<Setter>(u"", {cws::UnicodeString(u"v")})};
}

struct THostClass {
    cws::UnicodeString Name;
    // The parameterless constructor Create: it gives the new script object a host object of its
    // own, which goes with it.
    cws::TNativeMethod Create = nullptr;
    std::vector<THostMember> Methods;
    std::vector<THostProperty> Properties;
};

void AdoptHostObject(cws::IScriptObj* self, std::unique_ptr<cws::THostObject> host);

// A Create for a host class made by its default constructor.
template <class Host>
cws::Variant CreateOwnHostObject(cws::TcwsExecution&, const cws::TExprBase&, cws::IScriptObj* self, cws::Variant*, size_t) {
    AdoptHostObject(self, std::make_unique<Host>());
    return {};
}

// The script class for a registration table, adopted by `table`: it derives from TObject, has the
// Create given, the methods, and for each property the accessor methods "eGet_" and "eSet_" plus
// its name.
cws::TClassSymbol* DeclareHostClass(cws::TSystemSymbols& system, cws::TStaticSymbolTable& table, const THostClass& host);

} // namespace plumet
