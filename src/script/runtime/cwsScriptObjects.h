// Script objects at run time: an instance of a script class is a reference-counted data context
// whose cells are its fields, laid out by the class (inherited fields first).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "script/runtime/cwsDataContext.h"
#include "script/runtime/cwsScriptObjInterface.h"

namespace cws {

class TClassSymbol;
class TFieldSymbol;
class TcwsExecution;

// The cells of an object as a data context. The cells belong to the object alone; views taken of
// them (ViewAt) share the array, so they stay valid after the object is gone.
class TScriptObj : public RefCounted, public virtual IDataContext {
public:
    explicit TScriptObj(int64_t cellCount) : cells_(cellCount) {}

    void _AddRef() noexcept override { Retain(); }
    void _Release() noexcept override { Release(); }
    RefCounted* GetSelf() noexcept override { return this; }

    Variant ReadVariant(int64_t addr) const override { return cells_.ReadVariant(addr); }
    void WriteVariant(int64_t addr, const Variant& value) override { cells_.WriteVariant(addr, value); }
    int64_t ReadInteger(int64_t addr) const override { return cells_.ReadInteger(addr); }
    void WriteInteger(int64_t addr, int64_t value) override { cells_.WriteInteger(addr, value); }
    double ReadFloat(int64_t addr) const override { return cells_.ReadFloat(addr); }
    void WriteFloat(int64_t addr, double value) override { cells_.WriteFloat(addr, value); }
    bool ReadBoolean(int64_t addr) const override { return cells_.ReadBoolean(addr); }
    void WriteBoolean(int64_t addr, bool value) override { cells_.WriteBoolean(addr, value); }
    void WriteString(int64_t addr, const UnicodeString& value) override { cells_.WriteString(addr, value); }
    Ref<IInterface> ReadInterface(int64_t addr) const override { return cells_.ReadInterface(addr); }
    void WriteInterface(int64_t addr, IInterface* value) override { cells_.WriteInterface(addr, value); }
    int64_t BaseOffset() const override { return cells_.BaseOffset(); }
    int64_t CellCapacity() const override { return cells_.CellCapacity(); }
    TData* RawCells() const override { return cells_.RawCells(); }
    Ref<IDataContext> ViewAt(int64_t offset) const override { return cells_.ViewAt(offset); }
    void ClearToInteger(int64_t addr) override { cells_.ClearToInteger(addr); }
    void ClearToFloat(int64_t addr) override { cells_.ClearToFloat(addr); }
    void ClearToString(int64_t addr) override { cells_.ClearToString(addr); }
    void ClearToUnassigned(int64_t addr) override { cells_.ClearToUnassigned(addr); }
    void ClearToNull(int64_t addr) override { cells_.ClearToNull(addr); }
    void ClearToNil(int64_t addr) override { cells_.ClearToNil(addr); }
    void ClearToFalse(int64_t addr) override { cells_.ClearToFalse(addr); }
    void CopyCellTo(int64_t addr, Variant& target) const override { cells_.CopyCellTo(addr, target); }
    UnicodeString ReadString(int64_t addr) const override { return cells_.ReadString(addr); }
    void ReadInterfaceTo(int64_t addr, Ref<IInterface>& target) const override { cells_.ReadInterfaceTo(addr, target); }
    bool IsNilOrEmpty(int64_t addr) const override { return cells_.IsNilOrEmpty(addr); }
    uint16_t CellKind(int64_t addr) const override { return cells_.CellKind(addr); }
    void CopyCellsInto(TData& target, int64_t targetIndex, int64_t count) const override {
        cells_.CopyCellsInto(target, targetIndex, count);
    }
    void WriteCells(const IDataContext& source, int64_t count) override { cells_.WriteCells(source, count); }
    void WriteCellsFrom(int64_t addr, const IDataContext& source, int64_t sourceAddr, int64_t count) override {
        cells_.WriteCellsFrom(addr, source, sourceAddr, count);
    }
    bool SameCellsAt(int64_t addr, const IDataContext& other, int64_t otherAddr, int64_t count) const override {
        return cells_.SameCellsAt(addr, other, otherAddr, count);
    }
    bool SameCells(const IDataContext& other) const override { return cells_.SameCells(other); }
    int64_t AddToInteger(int64_t addr, int64_t delta) override { return cells_.AddToInteger(addr, delta); }
    void AppendToString(int64_t addr, std::u16string_view text) override { cells_.AppendToString(addr, text); }
    uint32_t CellsHash(int64_t count) const override { return cells_.CellsHash(count); }

    // The execution an object is live in; nothing by default.
    virtual void AttachExecution(TcwsExecution* execution) { (void)execution; }
    // Empties every cell, releasing what the fields held: an object cleared at the end of a run.
    virtual void ClearCells();

    // The links of the execution's live list.
    TScriptObj* NextLive = nullptr;
    TScriptObj* PrevLive = nullptr;

protected:
    TDataContext cells_;
};

// An instance of a script class. It is made without an execution: nothing outside the references
// to it keeps it alive.
class TScriptObjInstance final : public TScriptObj, public IScriptObj {
public:
    // DataSize cells; every field of the class and its ancestors gets its declared initial value or
    // its type's default.
    // Made during a run, the object is live in that execution until it goes or the run ends.
    explicit TScriptObjInstance(TClassSymbol* objectClass, TcwsExecution* execution = nullptr);
    ~TScriptObjInstance() override;

    TScriptObjInstance* ScriptObject() noexcept override { return this; }
    // The last reference going during a run runs the class's destructor override first (on the
    // object itself, held for that long); a reference the destructor keeps keeps a destroyed
    // object.
    void _Release() noexcept override;

    void AttachExecution(TcwsExecution* execution) override { execution_ = execution; }
    // Also forgets the class.
    void ClearCells() override;
    TcwsExecution* Execution() const noexcept { return execution_; }

    // Both texts are the class's name.
    UnicodeString ScriptTypeName() const override;
    UnicodeString ToString() const override;

    TClassSymbol* ObjectClass() const override { return class_; }
    THostObject* ExternalObject() const override { return externalObject_; }
    void SetExternalObject(THostObject* object) override { externalObject_ = object; }
    // A host object that lives exactly as long as this object (an exception's calls).
    void AdoptExternalObject(std::unique_ptr<THostObject> object) noexcept {
        ownedExternal_ = std::move(object);
        externalObject_ = ownedExternal_.get();
    }
    bool IsDestroyed() const override { return destroyed_; }
    // The flag only matters to stand-ins for an object whose implicit destructor runs; an
    // instance is destroyed once and for all.
    void MarkDestroyed(bool) override { destroyed_ = true; }

    UnicodeString FieldText(std::u16string_view name) const override;
    void SetFieldText(std::u16string_view name, const UnicodeString& value);
    int64_t FieldInt(std::u16string_view name) const override;
    double FieldFloat(std::u16string_view name) const override;
    bool FieldBool(std::u16string_view name) const override;
    Ref<IScriptDynArray> FieldDynArray(std::u16string_view name) const override;

private:
    const TFieldSymbol& fieldNamed(std::u16string_view name) const;

    THostObject* externalObject_ = nullptr;
    std::unique_ptr<THostObject> ownedExternal_;
    TcwsExecution* execution_ = nullptr;
    bool destroyed_ = false;
    TClassSymbol* class_;
};

// A class reference is held as an integer: the class symbol's address, 0 for nil.
int64_t ClassReference(const TClassSymbol* objectClass) noexcept;
TClassSymbol* ClassFromReference(int64_t reference) noexcept;

} // namespace cws
