#include "api/ApiUnit.h"

#include "api/EditorApi.h"
#include "api/HostClass.h"
#include "api/RegExApi.h"
#include "script/lib/cwsSystemUnit.h"
#include "script/runtime/cwsExecution.h"
#include "script/runtime/cwsScriptObjects.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/util/cwsUnicode.h"

namespace plumet {

namespace {

using cws::UnicodeString;

THostClass editorClass() {
    using E = TEditorApi;
    return {u"TEditorApi",
            &CreateOwnHostObject<E>,
            {
                HostMethod<&E::AppendTextAtLine>(u"AppendTextAtLine", {u"Line", u"Text"}),
                HostMethod<&E::BeginUndoBlock>(u"BeginUndoBlock"),
                HostMethod<&E::DeleteLine>(u"DeleteLine", {u"Line"}),
                HostMethod<&E::EndUndoBlock>(u"EndUndoBlock"),
                HostMethod<&E::ExecuteCommand>(u"ExecuteCommand", {u"Command"}),
                HostMethod<&E::GetLine>(u"GetLine", {u"Line"}),
                HostMethod<&E::Insert>(u"Insert", {u"Text"}),
                HostMethod<&E::InsertLine>(u"InsertLine", {u"Line", u"Text"}),
                HostMethod<&E::InsertTextAtLineStart>(u"InsertTextAtLineStart", {u"Line", u"Text"}),
                HostMethod<&E::MoveCaret>(u"MoveCaret", {u"Line", u"Char"}),
                HostMethod<&E::SelectRange>(u"SelectRange", {u"StartLine", u"StartChar", u"EndLine", u"EndChar"}),
                HostMethod<&E::SetLine>(u"SetLine", {u"Line", u"Text"}),
            },
            {
                HostProperty<&E::CaretX, &E::SetCaretX>(u"CaretX"),
                HostProperty<&E::CaretY, &E::SetCaretY>(u"CaretY"),
                HostProperty<&E::LineCount>(u"LineCount"),
                HostProperty<&E::Notation>(u"Notation"),
                HostProperty<&E::SelText, &E::SetSelText>(u"SelText"),
                HostProperty<&E::Text, &E::SetText>(u"Text"),
            }};
}

THostClass regexClass() {
    using R = TRegExApi;
    return {u"TRegExApi",
            &CreateOwnHostObject<R>,
            {
                HostMethod<&R::IsMatch>(u"IsMatch", {u"Input", u"Pattern", u"IgnoreCase", u"MultiLine"}),
                HostMethod<&R::Match>(u"Match", {u"Input", u"Pattern", u"IgnoreCase", u"MultiLine"}),
                HostMethod<&R::Replace>(u"Replace", {u"Input", u"Pattern", u"Replacement", u"IgnoreCase", u"MultiLine"}),
                HostMethod<&R::Success>(u"Success"),
                HostMethod<&R::Index>(u"Index"),
                HostMethod<&R::Length>(u"Length"),
                HostMethod<&R::Value>(u"Value"),
                HostMethod<&R::GroupCount>(u"GroupCount"),
                HostMethod<&R::GroupValue>(u"GroupValue", {u"Index"}),
            },
            {}};
}

} // namespace

cws::TcwsHostUnit TApiUnit::HostUnit() {
    cws::TcwsHostUnit unit;
    unit.Name = UnicodeString(u"Api");
    unit.Build = [this](cws::TSystemSymbols& system) { return build(system); };
    return unit;
}

cws::Ref<cws::TStaticSymbolTable> TApiUnit::build(cws::TSystemSymbols& system) {
    auto table = cws::makeRef<cws::TStaticSymbolTable>(&system.Table());
    cws::TClassSymbol* editor = DeclareHostClass(system, *table, editorClass());
    cws::TClassSymbol* regex = DeclareHostClass(system, *table, regexClass());
    table->Adopt(cws::makeRef<cws::TExternalClassVarSymbol>(u"Editor", editor, this).get());
    table->Adopt(cws::makeRef<cws::TExternalClassVarSymbol>(u"RegEx", regex, this).get());
    return table;
}

cws::THostObject* TApiUnit::hostFor(const cws::TExternalClassVarSymbol& variable) const {
    if (cws::sameNames(variable.Name.view(), u"Editor")) return &editor_;
    if (cws::sameNames(variable.Name.view(), u"RegEx")) return &regex_;
    return nullptr;
}

bool TApiUnit::Read(cws::TcwsExecution& exec, const cws::TExternalClassVarSymbol& variable, cws::Variant& value) {
    cws::THostObject* host = hostFor(variable);
    if (!host) return false;
    cws::Ref<cws::IInterface>& instance = exec.HostInstance(host);
    if (!instance) {
        auto* object = new cws::TScriptObjInstance(static_cast<cws::TClassSymbol*>(variable.TypeRef), &exec);
        object->SetExternalObject(host);
        instance = cws::Ref<cws::IInterface>(static_cast<cws::IScriptObj*>(object));
    }
    value = cws::Variant(instance.get());
    return true;
}

bool TApiUnit::Write(cws::TcwsExecution&, const cws::TExternalClassVarSymbol&, const cws::Variant&) { return false; }

} // namespace plumet
