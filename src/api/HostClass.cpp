/*
 * Turns registration tables into members of script class symbols and backs the calls bound there.
 * HostHandler and HostParams help build the table entries; DeclareHostClassMembers then declares
 * methods first and links properties and operators to them by name. At run time AdoptHostObject
 * gives a script object its C++ object, and FailNoHostObject reports a call that finds none of the
 * expected type.
 */
#include "api/HostClass.h"

#include <cassert>

#include "script/base/cwsErrors.h"
#include "script/lib/cwsSystemUnit.h"
#include "script/runtime/cwsDataContext.h"
#include "script/runtime/cwsScriptObjects.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsHostDeclarations.h"
#include "script/lib/cwsFunctions.h"
#include "script/symbols/cwsMemberSymbols.h"
#include "script/symbols/cwsOperatorSymbols.h"
#include "script/symbols/cwsRecordSymbols.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/util/cwsExceptions.h"
#include "script/util/cwsFormat.h"

namespace plumet {

using cws::UnicodeString;

// Also reached when the script object holds a C++ object of another type, since the cast in
// HostObjectOf then gives null.
void FailNoHostObject(cws::IScriptObj* self) {
    if (!self || !self->ObjectClass()) throw cws::Exception(u"Object not instantiated");
    // An object made by a constructor that gives it no host object, TObject's for instance.
    throw cws::Exception(u"Object of class \"" + self->ObjectClass()->Name + u"\" has no host object");
}

// Ownership moves to the script object only in the last step; if there is no object to take it,
// the exception destroys the host object with the parameter.
void AdoptHostObject(cws::IScriptObj* self, std::unique_ptr<cws::THostObject> host) {
    cws::TScriptObjInstance* object = self ? self->ScriptObject() : nullptr;
    if (!object) FailNoHostObject(self);
    object->AdoptExternalObject(std::move(host));
}

// The point {5, 12} becomes a context of two cells, 5 in cell 0 and 12 in cell 1.
cws::Variant THostValue<TPoint>::ToScript(TPoint value) {
    auto cells = cws::makeRef<cws::TDataContext>(2);
    cells->WriteInteger(0, value.X);
    cells->WriteInteger(1, value.Y);
    return cws::Variant(static_cast<cws::IInterface*>(cells.get()));
}

THostMember HostHandler(const char16_t* name, std::initializer_list<const char16_t*> params, const char16_t* resultType,
                        cws::TNativeMethod call) {
    return {UnicodeString(name), cws::ParseParamStrings(params), UnicodeString(resultType), call};
}

cws::TParamArray HostParams(const std::vector<UnicodeString>& names, const std::vector<const char16_t*>& types) {
    // Names come from the table and types from the C++ signature, so a mismatch is a mistake in
    // the entry. Where asserts are off, the loop stops at the shorter list, and the bound call
    // would still read an argument for every C++ parameter.
    assert(names.size() == types.size());
    cws::TParamArray params;
    for (size_t i = 0; i < names.size() && i < types.size(); ++i) {
        cws::TParamRec param;
        param.DeclName = names[i];
        param.DeclType = UnicodeString(types[i]);
        params.push_back(std::move(param));
    }
    return params;
}

namespace {

cws::TMethodSymbol* declareMethod(cws::TStaticSymbolTable& table, cws::TClassSymbol& owner, cws::TMethodKind kind,
                                  const THostMember& member, cws::TMethodAttributes attributes = {}) {
    cws::Ref<cws::TMethodSymbol> method = cws::MethodFromDeclaration<cws::TMethodSymbol>(
        table, kind, attributes, member.Name, member.Params, member.ResultType.view(), &owner,
        cws::TcwsVisibility::cvPublic, false);
    // The handler that runs when a script calls the method.
    method->Native = member.Call;
    owner.AdoptMethod(method);
    return method.get();
}

// HostMethod leaves the result type empty for a void function, so clear becomes a procedure and
// getCount, typed Integer, a function.
cws::TMethodKind kindOf(const THostMember& member) {
    return member.ResultType.isEmpty() ? cws::TMethodKind::mkProcedure : cws::TMethodKind::mkFunction;
}

// A member a property or operator names: "<format>" with the name when the class has none.
cws::TMethodSymbol* methodNamed(const cws::TClassSymbol& cls, const UnicodeString& name, const char16_t* format) {
    // Starts at the class itself, so its own method wins over an inherited one. A member of that
    // name that is not a method is passed over and the search goes on upwards.
    for (const cws::TClassSymbol* type = &cls; type; type = type->Parent())
        if (auto* method = dynamic_cast<cws::TMethodSymbol*>(type->Members()->LookupOwn(name.view()))) return method;
    const cws::Variant args[] = {cws::Variant(name)};
    throw cws::Exception(cws::Format(format, args));
}

void declareProperty(cws::TStaticSymbolTable& table, cws::TClassSymbol& cls, const THostProperty& property) {
    if (property.Type.isEmpty()) {
        const cws::Variant args[] = {cws::Variant(property.Name), cws::Variant(cls.Name)};
        throw cws::Exception(cws::Format(u"DataType not specified for property \"%s\" of class \"%s\"", args));
    }
    auto symbol = cws::makeRef<cws::TPropertySymbol>(property.Name, cws::ResolveResultType(table, property.Type.view()),
                                                     cws::TcwsVisibility::cvPublic);
    cws::BuildParams(table, property.IndexParams,
                     [&](cws::Ref<cws::TParamSymbol> param) { symbol->AppendIndexParam(std::move(param)); });
    // The reader is looked up unconditionally, so each property must name one; the writer may be
    // left empty for a read-only property.
    symbol->Reader = methodNamed(cls, property.ReadAccess, u"ReadAccess \"%s\" not found");
    if (!property.WriteAccess.isEmpty()) symbol->Writer = methodNamed(cls, property.WriteAccess, u"WriteAccess \"%s\" not found");
    cls.AdoptProperty(symbol);
    // If several properties of a class are marked, the last one declared stays the default.
    if (property.IsDefault) cls.DefaultIndexedProperty = symbol.get();
}

void declareOperator(cws::TStaticSymbolTable& table, cws::TClassSymbol& cls, const THostOperator& op) {
    auto symbol = cws::makeRef<cws::TClassOperatorSymbol>(op.Token);
    symbol->TypeRef = cws::ResolveResultType(table, op.OperandType.view());
    symbol->UsesRoutine = methodNamed(cls, op.UsesAccess, u"UsesAccess \"%s\" not found");
    cls.AdoptOperator(symbol);
}

} // namespace

// The class must already have its ancestor: the destructor is declared as an override, and
// accessor names are searched through the parents.
void DeclareHostClassMembers(cws::TStaticSymbolTable& table, cws::TClassSymbol& cls, const THostClass& host) {
    using cws::TMethodKind;
    if (host.Create) declareMethod(table, cls, TMethodKind::mkConstructor, {UnicodeString(u"Create"), {}, {}, host.Create});
    if (host.Destroy)
        declareMethod(table, cls, TMethodKind::mkDestructor, {UnicodeString(u"Destroy"), {}, {}, host.Destroy},
                      {cws::TMethodAttribute::maVirtual, cws::TMethodAttribute::maOverride});
    // Methods go before properties and operators, whose accessors are looked up among the members
    // declared so far.
    for (const THostMember& member : host.Methods) declareMethod(table, cls, kindOf(member), member);
    for (const THostProperty& property : host.Properties) declareProperty(table, cls, property);
    for (const THostOperator& op : host.Operators) declareOperator(table, cls, op);
}

} // namespace plumet
