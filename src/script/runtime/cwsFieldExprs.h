// Object variables and the fields reached through an object reference. Every access checks the
// object first: nil and destroyed objects are script errors at the field's position.
#pragma once

#include "script/runtime/cwsAssignExprs.h"
#include "script/runtime/cwsDataExprs.h"

namespace cws {

class TFieldSymbol;

// A variable holding an object, a dynamic array or another interface reference.
class TObjectVarExpr : public TBaseTypeVarExpr {
public:
    using TBaseTypeVarExpr::TBaseTypeVarExpr;
    Ref<IInterface> ComputeIntf(TcwsExecution& exec) override { return exec.Stack().ReadInterface(CellIndex(exec)); }
    Ref<IScriptObj> ComputeObject(TcwsExecution& exec) override;
    void StoreIntf(TcwsExecution& exec, IInterface* value) override { exec.Stack().WriteInterface(CellIndex(exec), value); }
    std::u16string_view ClassName() const noexcept override { return u"TObjectVarExpr"; }

    // The object in the cell without a reference of its own, for callers that take one.
    IScriptObj* PeekObject(TcwsExecution& exec) const;
};

enum class TFieldWriteMode : uint8_t { fwmAsField = 0, fwmWritable = 1, fwmReadOnly = 2 };

// obj.Field: the cell at the field's offset inside the object's data. The offset is read from the
// field symbol at each access, since class completion may still move it after the node is made.
class TFieldExpr : public TDataExpr {
public:
    TFieldExpr(const TScriptPos& pos, TTypedExpr* objectExpr, TFieldSymbol* field,
               TFieldWriteMode writeMode = TFieldWriteMode::fwmAsField);

    Variant ComputeVariant(TcwsExecution& exec) override;
    int64_t ComputeInt(TcwsExecution& exec) override;
    bool ComputeBool(TcwsExecution& exec) override;
    double ComputeFloat(TcwsExecution& exec) override;
    UnicodeString ComputeText(TcwsExecution& exec) override;
    Ref<IInterface> ComputeIntf(TcwsExecution& exec) override;
    Ref<IScriptObj> ComputeObject(TcwsExecution& exec) override;
    Ref<IScriptDynArray> ComputeDynArray(TcwsExecution& exec) override;

    void StoreVariant(TcwsExecution& exec, const Variant& value) override;
    void StoreInt(TcwsExecution& exec, int64_t value) override;
    void StoreBool(TcwsExecution& exec, bool value) override;
    void StoreFloat(TcwsExecution& exec, double value) override;
    void StoreText(TcwsExecution& exec, const UnicodeString& value) override;
    void StoreIntf(TcwsExecution& exec, IInterface* value) override;
    void StoreFromNode(TcwsExecution& exec, TTypedExpr& source) override;
    int64_t AddToInt(TcwsExecution& exec, int64_t delta) override;
    // In place into the object's cell; a cell that a host write left holding another kind
    // becomes its text first.
    void AppendText(IScriptObj& object, std::u16string_view text) const;

    bool CanStore() const override;
    bool DenotesSame(const TDataExpr* other) const override;
    Ref<IDataContext> LocateData(TcwsExecution& exec) override;
    TExprBase* ChildAt(size_t index) const override { return index == 0 ? ObjectExpr : nullptr; }
    size_t ChildCount() const override { return 1; }
    std::u16string_view ClassName() const noexcept override { return u"TFieldExpr"; }

    // The object, checked: a reference is kept for the access, so a store that releases the
    // last other reference cannot free the cells being written.
    virtual Ref<IScriptObj> RequiredObject(TcwsExecution& exec);
    // The object for a read: borrowed where something else holds it for certain, else kept.
    virtual IScriptObj* ObjectForRead(TcwsExecution& exec, Ref<IScriptObj>& keep);
    // The object exists, is not destroyed, and holds the field's cells.
    void RequireField(TcwsExecution& exec, const IScriptObj* object) const;

    TTypedExpr* ObjectExpr;
    TFieldSymbol* Field;
    TFieldWriteMode WriteMode;

protected:
    int32_t offset() const noexcept;

private:
    template <class Read>
    auto read(TcwsExecution& exec, Read readCell);
};

// A field of an object held in a variable of the current frame: the reference is taken straight
// from the variable's cell.
class TFieldVarExpr final : public TFieldExpr {
public:
    TFieldVarExpr(const TScriptPos& pos, TObjectVarExpr* objectVar, TFieldSymbol* field,
                  TFieldWriteMode writeMode = TFieldWriteMode::fwmAsField)
        : TFieldExpr(pos, objectVar, field, writeMode) {}
    Ref<IScriptObj> RequiredObject(TcwsExecution& exec) override;
    IScriptObj* ObjectForRead(TcwsExecution& exec, Ref<IScriptObj>& keep) override;
    std::u16string_view ClassName() const noexcept override { return u"TFieldVarExpr"; }
};

// obj.s += x, s a string field: appended in place.
class TAppendStringFieldExpr final : public TAssignExpr {
public:
    TAppendStringFieldExpr(const TScriptPos& pos, TFieldExpr* left, TTypedExpr* right) : TAssignExpr(pos, left, right) {}
    void Perform(TcwsExecution& exec) override;
    TExprBase* Simplify(TcwsCompilerContext&) override { return this; }
    std::u16string_view ClassName() const noexcept override { return u"TAppendStringFieldExpr"; }
};

} // namespace cws
