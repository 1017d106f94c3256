/*
 * Builds instances of script classes, finds their fields by name and takes them down again.
 * Construction sizes the cells from the class and fills them along the field chain; the host's
 * named accessors then go through one lookup that turns a name into a cell offset. Teardown
 * depends on the execution the object is attached to: the last release may run a script destructor
 * first, and the C++ destructor leaves the live list.
 */
#include "script/runtime/cwsScriptObjects.h"

#include "script/runtime/cwsExecution.h"
#include "script/runtime/cwsMethodExprs.h"

#include <cassert>
#include <cstdint>

#include "script/runtime/cwsDynArrayInterface.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/util/cwsExceptions.h"
#include "script/util/cwsFormat.h"

namespace cws {

namespace {

// Runs before the constructor body, to size the base's cells; with asserts compiled out, a null
// class gives an object with no cells.
int64_t cellCountOf(const TClassSymbol* objectClass) {
    assert(objectClass && "an object has a class");
    return objectClass ? objectClass->DataSize : 0;
}

} // namespace

TScriptObjInstance::TScriptObjInstance(TClassSymbol* objectClass, TcwsExecution* execution)
    : TScriptObj(cellCountOf(objectClass)), class_(objectClass) {
    // execution_ is not set in this constructor but only through AttachExecution, and the release
    // and destructor logic depend on that field.
    if (execution) execution->AddLiveObject(*this);
    if (!objectClass) return;
    // The chain holds the fields of the class and of every ancestor.
    for (const TFieldSymbol* field = objectClass->FieldChainStart(); field; field = field->ChainNext) {
        if (field->InitialValue)
            cells_.WriteCellsFrom(field->CellOffset, *field->InitialValue, 0, field->TypeRef->CellCount);
        else
            field->TypeRef->WriteDefaults(cells_, field->CellOffset);
    }
}

void TScriptObj::ClearCells() {
    for (int64_t addr = 0; addr < cells_.CellCapacity(); ++addr) cells_.WriteVariant(addr, Variant());
}

void TScriptObjInstance::_Release() noexcept {
    // A count of 1 means this call drops the last reference. The destructor runs before Release,
    // while the object still exists, and destroyed_ then keeps it from running again if the script
    // stored a new reference.
    if (RefCount() == 1 && execution_ && !destroyed_ && class_ && !class_->DescendsFromHostType()) {
        if (TMethodSymbol* destructor = DestructorOverride(*class_)) {
            execution_->RunImplicitDestructor(*destructor, *this);
            destroyed_ = true;
        }
    }
    Release();
}

TScriptObjInstance::~TScriptObjInstance() {
    if (execution_) execution_->RemoveLiveObject(*this);
}

void TScriptObjInstance::ClearCells() {
    TScriptObj::ClearCells();
    // A host container of the object may hold objects too (a list holding itself).
    ownedExternal_.reset();
    externalObject_ = nullptr;
    // Without a class, a later _Release skips the script destructor, the type name is empty and
    // every lookup by field name raises.
    class_ = nullptr;
}

UnicodeString TScriptObjInstance::ScriptTypeName() const { return class_ ? class_->Name : UnicodeString(); }

UnicodeString TScriptObjInstance::ToString() const { return ScriptTypeName(); }

const TFieldSymbol& TScriptObjInstance::fieldNamed(std::u16string_view name) const {
    for (const TClassSymbol* type = class_; type; type = type->Parent()) {
        TFieldSymbol* found = nullptr;
        type->MemberTable->EachLocalNamed(name, [&](TSymbol* member) {
            // A member of another kind with this name leaves found null, so the search goes on to
            // the parent class.
            found = dynamic_cast<TFieldSymbol*>(member);
            return found != nullptr;
        });
        if (found) return *found;
    }
    const Variant args[] = {Variant(UnicodeString(name)), Variant(ScriptTypeName())};
    throw Exception(Format(u"Field \"%s\" not found in class \"%s\"", args));
}

void TScriptObjInstance::SetFieldText(std::u16string_view name, const UnicodeString& value) {
    WriteString(fieldNamed(name).CellOffset, value);
}

UnicodeString TScriptObjInstance::FieldText(std::u16string_view name) const {
    return ReadString(fieldNamed(name).CellOffset);
}

int64_t TScriptObjInstance::FieldInt(std::u16string_view name) const { return ReadInteger(fieldNamed(name).CellOffset); }

double TScriptObjInstance::FieldFloat(std::u16string_view name) const { return ReadFloat(fieldNamed(name).CellOffset); }

bool TScriptObjInstance::FieldBool(std::u16string_view name) const { return ReadBoolean(fieldNamed(name).CellOffset); }

Ref<IScriptDynArray> TScriptObjInstance::FieldDynArray(std::u16string_view name) const {
    return queryInterface<IScriptDynArray>(ReadInterface(fieldNamed(name).CellOffset));
}

int64_t ClassReference(const TClassSymbol* objectClass) noexcept {
    return int64_t(reinterpret_cast<intptr_t>(objectClass));
}

// The integer holds no ownership, so a reference is usable only while the class symbol lives.
TClassSymbol* ClassFromReference(int64_t reference) noexcept {
    return reinterpret_cast<TClassSymbol*>(intptr_t(reference));
}

} // namespace cws
