// Calls of script routines: the arguments are written into the callee's frame (parameters below
// its base), the frame is entered, the body runs, and the result is read from its cell.
#pragma once

#include <vector>

#include "script/runtime/cwsExprs.h"

namespace cws {

class TFuncSymbol;
class TcwsProcedure;

// How an argument reaches its parameter cell; chosen once when the call is complete.
enum class TPushKind : uint8_t {
    pkInteger, pkFloat, pkBoolean, pkString, pkVariant, pkReference, pkTemporaryReference, pkLazy, pkDataCopy
};

struct TPushEntry {
    int32_t Offset;  // relative to the callee's frame base, negative
    TPushKind Kind;
    int32_t Cells = 1;  // what a data copy copies
};

class TParamSymbol;
TPushKind PushKindFor(const TParamSymbol& param, const TTypedExpr* arg);

class TFuncExpr : public TTypedExpr {
public:
    TFuncExpr(const TScriptPos& pos, TFuncSymbol* routine);
    TScriptPos SourcePos() const override { return Pos; }
    TExprBase* ChildAt(size_t i) const override { return i < Args.size() ? Args[i] : nullptr; }
    size_t ChildCount() const override { return Args.size(); }
    UnicodeString RoutineTitle() const override;

    // Builds the push list; the arguments must be complete.
    void PrepareCall();

    int64_t ComputeInt(TcwsExecution& exec) override;
    double ComputeFloat(TcwsExecution& exec) override;
    UnicodeString ComputeText(TcwsExecution& exec) override;
    bool ComputeBool(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override;
    void Perform(TcwsExecution& exec) override;
    std::u16string_view ClassName() const noexcept override { return u"TFuncExpr"; }
    // A result of several cells (a record) is copied into the target's cells.
    virtual void ComputeInto(TcwsExecution& exec, TDataExpr& target);

    TScriptPos Pos;
    TFuncSymbol* Routine;
    std::vector<TTypedExpr*> Args;

protected:
    void pushArguments(TcwsExecution& exec, int32_t calleeBase) const;

private:
    // Runs the call and answers the index of the result cell, valid until the frame is popped;
    // the frame is popped by the guard the caller holds.
    template <class ReadResult>
    auto call(TcwsExecution& exec, ReadResult read) -> decltype(read(exec, 0));

protected:

    std::vector<TPushEntry> pushList_;
    int32_t frameSize_ = 0;
    int32_t resultOffset_ = 0;
    bool hasResult_ = false;
    Variant resultDefault_;
    // Set for a result of several cells, whose defaults the type writes.
    TTypeSymbol* multiCellResult_ = nullptr;
    // Every argument is a by-value integer, float or Boolean: pushed without the general switch.
    bool scalarArguments_ = false;
};

// A call whose result has several cells, used as data: the result is copied into a temporary of
// the calling frame, which the node then stands for.
class TCallResultDataExpr final : public TDataExpr {
public:
    TCallResultDataExpr(const TScriptPos& pos, TFuncExpr* call, TDataExpr* temporary);
    Ref<IDataContext> LocateData(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override;
    void Perform(TcwsExecution& exec) override { Call->ComputeInto(exec, *Temporary); }
    bool CanStore() const override { return false; }
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Call : nullptr; }
    size_t ChildCount() const override { return 1; }
    std::u16string_view ClassName() const noexcept override { return u"TCallResultDataExpr"; }

    TFuncExpr* Call;
    TDataExpr* Temporary;
};

// A parameter passed by reference: its cell holds a data context on the caller's data.
class TByRefParamExpr : public TDataExpr {
public:
    TByRefParamExpr(const TScriptPos& pos, TDataSymbol* symbol);
    Ref<IDataContext> LocateData(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override;
    void StoreVariant(TcwsExecution& exec, const Variant& value) override;
    int64_t ComputeInt(TcwsExecution& exec) override;
    void StoreInt(TcwsExecution& exec, int64_t value) override;
    UnicodeString ComputeText(TcwsExecution& exec) override;
    void StoreText(TcwsExecution& exec, const UnicodeString& value) override;
    TDataSymbol* VariableSymbol() const override { return Symbol; }
    bool UsesSymbol(const TDataSymbol* symbol) const override { return symbol == Symbol; }
    std::u16string_view ClassName() const noexcept override { return u"TByRefParamExpr"; }

    int32_t StackAddr;
    TDataSymbol* Symbol;
};

class TVarParamExpr final : public TByRefParamExpr {
public:
    using TByRefParamExpr::TByRefParamExpr;
    std::u16string_view ClassName() const noexcept override { return u"TVarParamExpr"; }
};

class TConstParamExpr final : public TByRefParamExpr {
public:
    using TByRefParamExpr::TByRefParamExpr;
    bool CanStore() const override { return false; }
    std::u16string_view ClassName() const noexcept override { return u"TConstParamExpr"; }
};

// A lazy parameter read in the callee: its cell holds the caller's argument node and frame base,
// and every read evaluates the argument again in the caller's frame.
class TLazyParamExpr final : public TTypedExpr {
public:
    TLazyParamExpr(const TScriptPos& pos, TDataSymbol* symbol);
    Variant ComputeVariant(TcwsExecution& exec) override;
    int64_t ComputeInt(TcwsExecution& exec) override;
    double ComputeFloat(TcwsExecution& exec) override;
    bool ComputeBool(TcwsExecution& exec) override;
    UnicodeString ComputeText(TcwsExecution& exec) override;
    TScriptPos SourcePos() const override { return Pos; }
    std::u16string_view ClassName() const noexcept override { return u"TLazyParamExpr"; }

    TScriptPos Pos;
    TDataSymbol* Symbol;
    int32_t StackAddr;
    int32_t Level;

private:
    template <class Compute>
    auto evaluate(TcwsExecution& exec, Compute compute) -> decltype(compute(static_cast<TTypedExpr*>(nullptr)));
};

} // namespace cws
