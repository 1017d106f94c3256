#include "api/HostClass.h"

#include <cassert>

#include "script/base/cwsErrors.h"
#include "script/lib/cwsSystemUnit.h"
#include "script/runtime/cwsDataContext.h"
#include "script/runtime/cwsScriptObjects.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsHostDeclarations.h"
#include "script/symbols/cwsMemberSymbols.h"
#include "script/symbols/cwsRecordSymbols.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/util/cwsExceptions.h"

namespace plumet {

using cws::UnicodeString;

void FailNoHostObject() { throw cws::Exception(u"Object not instantiated"); }

void AdoptHostObject(cws::IScriptObj* self, std::unique_ptr<cws::THostObject> host) {
    cws::TScriptObjInstance* object = self ? self->ScriptObject() : nullptr;
    if (!object) FailNoHostObject();
    object->AdoptExternalObject(std::move(host));
}

cws::Variant THostValue<TPoint>::ToScript(TPoint value) {
    auto cells = cws::makeRef<cws::TDataContext>(2);
    cells->WriteInteger(0, value.X);
    cells->WriteInteger(1, value.Y);
    return cws::Variant(static_cast<cws::IInterface*>(cells.get()));
}

void DeclarePointRecord(cws::TSystemSymbols& system, cws::TStaticSymbolTable& table) {
    auto record = cws::makeRef<cws::TRecordSymbol>(UnicodeString(u"TPoint"));
    for (const char16_t* name : {u"X", u"Y"})
        record->AdoptField(cws::makeRef<cws::TFieldSymbol>(name, system.Types().TypInteger, cws::TcwsVisibility::cvPublic));
    table.Adopt(record.get());
    cws::TcwsCompileMessageList unused;
    record->VerifyComplete(unused);
}

namespace {

cws::TMethodSymbol* declareMethod(cws::TStaticSymbolTable& table, cws::TClassSymbol& owner, cws::TMethodKind kind,
                                  const UnicodeString& name, const THostMember& member) {
    assert(member.ParamNames.size() == member.ParamTypes.size());
    cws::TParamArray params;
    for (size_t i = 0; i < member.ParamNames.size(); ++i) {
        cws::TParamRec param;
        param.DeclName = member.ParamNames[i];
        param.DeclType = UnicodeString(member.ParamTypes[i]);
        params.push_back(std::move(param));
    }
    cws::Ref<cws::TMethodSymbol> method = cws::MethodFromDeclaration<cws::TMethodSymbol>(
        table, kind, {}, name, params, member.ResultType ? member.ResultType : u"", &owner, cws::TcwsVisibility::cvPublic, false);
    method->Native = member.Call;
    owner.AdoptMethod(method);
    return method.get();
}

cws::TMethodKind kindOf(const THostMember& member) {
    return member.ResultType ? cws::TMethodKind::mkFunction : cws::TMethodKind::mkProcedure;
}

} // namespace

cws::TClassSymbol* DeclareHostClass(cws::TSystemSymbols& system, cws::TStaticSymbolTable& table, const THostClass& host) {
    auto cls = cws::makeRef<cws::TClassSymbol>(host.Name);
    cls->SetParent(*static_cast<cws::TClassSymbol*>(system.Table().LookupOwn(u"TObject")));
    if (host.Create) {
        THostMember create{UnicodeString(u"Create"), {}, {}, nullptr, host.Create};
        declareMethod(table, *cls, cws::TMethodKind::mkConstructor, create.Name, create);
    }
    for (const THostMember& member : host.Methods) declareMethod(table, *cls, kindOf(member), member.Name, member);
    for (const THostProperty& property : host.Properties) {
        cws::TMethodSymbol* getter =
            declareMethod(table, *cls, kindOf(property.Getter), u"eGet_" + property.Name, property.Getter);
        cws::TMethodSymbol* setter = property.Setter.Call ? declareMethod(table, *cls, kindOf(property.Setter),
                                                                          u"eSet_" + property.Name, property.Setter)
                                                          : nullptr;
        auto symbol = cws::makeRef<cws::TPropertySymbol>(property.Name, getter->ResultType(), cws::TcwsVisibility::cvPublic);
        symbol->Reader = getter;
        symbol->Writer = setter;
        cls->AdoptProperty(symbol);
    }
    table.Adopt(cls.get());
    cws::TcwsCompileMessageList unused;
    cls->VerifyComplete(unused);
    return cls.get();
}

} // namespace plumet
