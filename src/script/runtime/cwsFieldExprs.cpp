/*
 * Reads and writes object fields as cells inside the object's own data. An access finds the
 * object, checks that it is usable and large enough for the field, and then touches the cell at
 * the field's offset. Reads and plain scalar stores look the object up through ObjectForRead,
 * which may borrow it; stores of variants, text and interfaces, and the integer add, go through
 * RequiredObject, which holds a reference. TFieldVarExpr replaces both lookups with a peek at the
 * variable's cell.
 */
#include "script/runtime/cwsFieldExprs.h"

#include <cassert>
#include <typeinfo>

#include "script/runtime/cwsScriptObjects.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsMemberSymbols.h"

namespace cws {

// Gives null for a cell not tagged varUnknown, for a null interface and for an interface with no
// script object behind it. ComputeObject turns that null into an empty reference, while
// TFieldVarExpr hands it to RequireField.
IScriptObj* TObjectVarExpr::PeekObject(TcwsExecution& exec) const {
    const Variant& cell = exec.Stack().Cell(CellIndex(exec));
    IInterface* held = cell.tag() == varUnknown ? cell.interfacePayload() : nullptr;
    return held ? held->ScriptObject() : nullptr;
}

Ref<IScriptObj> TObjectVarExpr::ComputeObject(TcwsExecution& exec) { return Ref<IScriptObj>(PeekObject(exec)); }

TFieldExpr::TFieldExpr(const TScriptPos& pos, TTypedExpr* objectExpr, TFieldSymbol* field, TFieldWriteMode writeMode)
    : TDataExpr(pos, field->TypeRef), ObjectExpr(objectExpr), Field(field), WriteMode(writeMode) {
    assert(objectExpr);
}

int32_t TFieldExpr::offset() const noexcept { return Field->CellOffset; }

// An array of a derived class seen as an array of its base can be given a base object: the field
// then lies beyond that object's cells and is never read.
void TFieldExpr::RequireField(TcwsExecution& exec, const IScriptObj* object) const {
    // Must come first, since the lines below dereference the object.
    RequireObject(exec, object);
    // The whole field has to fit: a two-cell field at offset 3 uses cells 3 and 4, so a capacity
    // of 5 passes and 4 fails.
    if (offset() + Field->TypeRef->CellCount <= object->CellCapacity()) return;
    const TClassSymbol* cls = object->ObjectClass();
    FailWith(exec, u"Cannot cast instance of type \"" + (cls ? cls->Name : UnicodeString()) + u"\" to class \"" +
                       (Field->Owner ? Field->Owner->Name : UnicodeString()) + u"\"");
}

Ref<IScriptObj> TFieldExpr::RequiredObject(TcwsExecution& exec) {
    Ref<IScriptObj> object = ObjectExpr->ComputeObject(exec);
    RequireField(exec, object.get());
    return object;
}

Ref<IScriptObj> TFieldVarExpr::RequiredObject(TcwsExecution& exec) {
    // The cast relies on the constructor, which accepts nothing but a TObjectVarExpr; ObjectExpr
    // must not be replaced later by another kind of node.
    Ref<IScriptObj> object(static_cast<TObjectVarExpr*>(ObjectExpr)->PeekObject(exec));
    RequireField(exec, object.get());
    return object;
}

IScriptObj* TFieldExpr::ObjectForRead(TcwsExecution& exec, Ref<IScriptObj>& keep) {
    // The raw pointer returned is good for as long as the caller's keep holds its reference.
    keep = RequiredObject(exec);
    return keep.get();
}

// Reading a field releases nothing, so the variable's own reference keeps the object.
IScriptObj* TFieldVarExpr::ObjectForRead(TcwsExecution& exec, Ref<IScriptObj>&) {
    IScriptObj* object = static_cast<TObjectVarExpr*>(ObjectExpr)->PeekObject(exec);
    RequireField(exec, object);
    return object;
}

template <class Read>
auto TFieldExpr::read(TcwsExecution& exec, Read readCell) {
    // Declared here so that it outlives readCell: an object that only the object expression's
    // result refers to stays alive until its cell has been read.
    Ref<IScriptObj> keep;
    IScriptObj* object = ObjectForRead(exec, keep);
    return readCell(*object, offset());
}

Variant TFieldExpr::ComputeVariant(TcwsExecution& exec) {
    return read(exec, [](IScriptObj& o, int32_t at) { return o.ReadVariant(at); });
}
int64_t TFieldExpr::ComputeInt(TcwsExecution& exec) {
    return read(exec, [](IScriptObj& o, int32_t at) { return o.ReadInteger(at); });
}
bool TFieldExpr::ComputeBool(TcwsExecution& exec) {
    return read(exec, [](IScriptObj& o, int32_t at) { return o.ReadBoolean(at); });
}
double TFieldExpr::ComputeFloat(TcwsExecution& exec) {
    return read(exec, [](IScriptObj& o, int32_t at) { return o.ReadFloat(at); });
}
UnicodeString TFieldExpr::ComputeText(TcwsExecution& exec) {
    return read(exec, [](IScriptObj& o, int32_t at) { return o.ReadString(at); });
}
Ref<IInterface> TFieldExpr::ComputeIntf(TcwsExecution& exec) {
    return read(exec, [](IScriptObj& o, int32_t at) { return o.ReadInterface(at); });
}

Ref<IScriptObj> TFieldExpr::ComputeObject(TcwsExecution& exec) {
    Ref<IInterface> value = ComputeIntf(exec);
    return Ref<IScriptObj>(value ? value->ScriptObject() : nullptr);
}

Ref<IScriptDynArray> TFieldExpr::ComputeDynArray(TcwsExecution& exec) {
    Ref<IInterface> value = ComputeIntf(exec);
    return Ref<IScriptDynArray>(value ? value->DynArray() : nullptr);
}

void TFieldExpr::StoreVariant(TcwsExecution& exec, const Variant& value) {
    RequiredObject(exec)->WriteVariant(offset(), value);
}
// A scalar written releases nothing the base does not hold, so the object is found as for a read.
void TFieldExpr::StoreInt(TcwsExecution& exec, int64_t value) {
    Ref<IScriptObj> keep;
    ObjectForRead(exec, keep)->WriteInteger(offset(), value);
}
void TFieldExpr::StoreBool(TcwsExecution& exec, bool value) {
    Ref<IScriptObj> keep;
    ObjectForRead(exec, keep)->WriteBoolean(offset(), value);
}
void TFieldExpr::StoreFloat(TcwsExecution& exec, double value) {
    Ref<IScriptObj> keep;
    ObjectForRead(exec, keep)->WriteFloat(offset(), value);
}
void TFieldExpr::StoreText(TcwsExecution& exec, const UnicodeString& value) {
    RequiredObject(exec)->WriteString(offset(), value);
}
void TFieldExpr::StoreIntf(TcwsExecution& exec, IInterface* value) {
    RequiredObject(exec)->WriteInterface(offset(), value);
}

// The source runs before the object is looked up. In o.F := g(), where g assigns another object to
// o, the value lands in the new object.
void TFieldExpr::StoreFromNode(TcwsExecution& exec, TTypedExpr& source) {
    Variant value = source.ComputeVariant(exec);
    RequiredObject(exec)->WriteVariant(offset(), value);
}

int64_t TFieldExpr::AddToInt(TcwsExecution& exec, int64_t delta) {
    // One lookup serves both the read and the write, so the object expression and its side effects
    // run once.
    Ref<IScriptObj> object = RequiredObject(exec);
    // The sum is made unsigned because signed overflow is undefined in C++; 9223372036854775807
    // plus 1 wraps to -9223372036854775808.
    const int64_t sum = int64_t(uint64_t(object->ReadInteger(offset())) + uint64_t(delta));
    object->WriteInteger(offset(), sum);
    return sum;
}

void TFieldExpr::AppendText(IScriptObj& object, std::u16string_view text) const {
    if (object.CellKind(offset()) != varUString) object.WriteString(offset(), object.ReadString(offset()));
    object.AppendToString(offset(), text);
}

// An explicit mode on the node overrides the field symbol in both directions; fwmAsField falls to
// the default case and follows the field's own ReadOnly flag.
bool TFieldExpr::CanStore() const {
    switch (WriteMode) {
    case TFieldWriteMode::fwmWritable: return true;
    case TFieldWriteMode::fwmReadOnly: return false;
    default: return !Field->ReadOnly;
    }
}

// False means "not shown to be the same", not "different". The typeid test keeps a TFieldExpr and
// a TFieldVarExpr apart even for one field, and an object expression that is not a TDataExpr never
// matches.
bool TFieldExpr::DenotesSame(const TDataExpr* other) const {
    auto* field = dynamic_cast<const TFieldExpr*>(other);
    if (!field || typeid(*field) != typeid(*this) || field->Field != Field) return false;
    auto* mine = dynamic_cast<const TDataExpr*>(ObjectExpr);
    auto* theirs = dynamic_cast<const TDataExpr*>(field->ObjectExpr);
    return mine && theirs && mine->DenotesSame(theirs);
}

// The object is checked once, when the context is made, and not by this node again when the
// context is used.
Ref<IDataContext> TFieldExpr::LocateData(TcwsExecution& exec) {
    Ref<IScriptObj> object = RequiredObject(exec);
    return exec.Stack().ViewOnto(*object, offset());
}

void TAppendStringFieldExpr::Perform(TcwsExecution& exec) {
    auto* field = static_cast<TFieldExpr*>(Left);
    // The object is checked before the right side runs, as the unrewritten s := s + x would,
    // and again after it, since the right side may have destroyed it.
    Ref<IScriptObj> object = field->RequiredObject(exec);
    UnicodeString text = Right->ComputeText(exec);
    // RequireObject is enough here: the same object is still held, and its capacity was tested
    // against the field in RequiredObject.
    field->RequireObject(exec, object.get());
    field->AppendText(*object, text.view());
}

} // namespace cws
