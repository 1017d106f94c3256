// Record values: a member is a cell at a fixed offset inside whatever holds the record (a frame, an
// object field, an array element, another record); resets and anonymous record values.
#pragma once

#include "script/runtime/cwsDataExprs.h"

namespace cws {

class TFieldSymbol;
class TRecordSymbol;

// base.Member: the base's data moved by the member's offset.
class TRecordExpr : public TDataExpr {
public:
    // The offset is the member's place inside the base's type (nested members add up); the
    // member must lie within the base's cells.
    TRecordExpr(const TScriptPos& pos, TDataExpr* base, TFieldSymbol* member, int32_t memberOffset);
    TRecordExpr(const TScriptPos& pos, TDataExpr* base, TFieldSymbol* member);

    Variant ComputeVariant(TcwsExecution& exec) override;
    int64_t ComputeInt(TcwsExecution& exec) override;
    bool ComputeBool(TcwsExecution& exec) override;
    double ComputeFloat(TcwsExecution& exec) override;
    UnicodeString ComputeText(TcwsExecution& exec) override;
    Ref<IInterface> ComputeIntf(TcwsExecution& exec) override;

    void StoreVariant(TcwsExecution& exec, const Variant& value) override;
    void StoreInt(TcwsExecution& exec, int64_t value) override;
    void StoreBool(TcwsExecution& exec, bool value) override;
    void StoreFloat(TcwsExecution& exec, double value) override;
    void StoreText(TcwsExecution& exec, const UnicodeString& value) override;
    void StoreIntf(TcwsExecution& exec, IInterface* value) override;
    void StoreFromNode(TcwsExecution& exec, TTypedExpr& source) override;
    int64_t AddToInt(TcwsExecution& exec, int64_t delta) override;

    bool IsFoldable() const override { return Base->IsFoldable(); }
    bool CanStore() const override;
    Ref<IDataContext> LocateData(TcwsExecution& exec) override;
    TExprBase* ChildAt(size_t index) const override { return index == 0 ? Base : nullptr; }
    size_t ChildCount() const override { return 1; }
    std::u16string_view ClassName() const noexcept override { return u"TRecordExpr"; }

    TDataExpr* Base;
    int32_t MemberOffset;
    TFieldSymbol* Member;
};

// A member of a record held in a variable of the current frame: its cell is reached directly.
class TRecordVarExpr final : public TRecordExpr {
public:
    TRecordVarExpr(const TScriptPos& pos, TVarExpr* base, TFieldSymbol* member, int32_t memberOffset);
    TRecordVarExpr(const TScriptPos& pos, TVarExpr* base, TFieldSymbol* member);

    Variant ComputeVariant(TcwsExecution& exec) override { return exec.Stack().ReadVariant(cellIndex(exec)); }
    int64_t ComputeInt(TcwsExecution& exec) override { return exec.Stack().ReadInteger(cellIndex(exec)); }
    bool ComputeBool(TcwsExecution& exec) override { return exec.Stack().ReadBoolean(cellIndex(exec)); }
    double ComputeFloat(TcwsExecution& exec) override { return exec.Stack().ReadFloat(cellIndex(exec)); }
    UnicodeString ComputeText(TcwsExecution& exec) override { return exec.Stack().ReadString(cellIndex(exec)); }
    Ref<IInterface> ComputeIntf(TcwsExecution& exec) override { return exec.Stack().ReadInterface(cellIndex(exec)); }

    void StoreVariant(TcwsExecution& exec, const Variant& value) override;
    void StoreInt(TcwsExecution& exec, int64_t value) override;
    void StoreBool(TcwsExecution& exec, bool value) override;
    void StoreFloat(TcwsExecution& exec, double value) override;
    void StoreText(TcwsExecution& exec, const UnicodeString& value) override;
    void StoreIntf(TcwsExecution& exec, IInterface* value) override;
    void StoreFromNode(TcwsExecution& exec, TTypedExpr& source) override;
    int64_t AddToInt(TcwsExecution& exec, int64_t delta) override;

    Ref<IDataContext> LocateData(TcwsExecution& exec) override { return exec.Stack().FrameViewAt(StackOffset); }
    std::u16string_view ClassName() const noexcept override { return u"TRecordVarExpr"; }

    // The base variable's address plus the member's offset, from the frame base.
    int32_t StackOffset;

private:
    int32_t cellIndex(TcwsExecution& exec) const { return exec.Stack().BaseIndexOfFrame() + StackOffset; }
};

// Resets a node's data to its type's default value.
class TInitDataExpr final : public TNoResultExpr {
public:
    TInitDataExpr(const TScriptPos& pos, TDataExpr* expr) : TNoResultExpr(pos), Expr(expr) {}
    void Perform(TcwsExecution& exec) override;
    TExprBase* ChildAt(size_t index) const override { return index == 0 ? Expr : nullptr; }
    size_t ChildCount() const override { return 1; }
    std::u16string_view ClassName() const noexcept override { return u"TInitDataExpr"; }

    TDataExpr* Expr;
};

// An anonymous record value, built in a temporary of the frame each time it is located: fields
// with an initializer take its value, the others their type's default.
class TDynamicRecordExpr final : public TDataExpr {
public:
    TDynamicRecordExpr(const TScriptPos& pos, TRecordSymbol* type, int32_t tempAddr);

    Ref<IDataContext> LocateData(TcwsExecution& exec) override;
    // The fields' initializers, in declaration order.
    TExprBase* ChildAt(size_t index) const override;
    size_t ChildCount() const override;
    std::u16string_view ClassName() const noexcept override { return u"TDynamicRecordExpr"; }

    int32_t TempAddr;
};

} // namespace cws
