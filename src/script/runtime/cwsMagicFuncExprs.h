// Built-in routines called directly with their argument nodes: no frame, no call-stack entry.
#pragma once

#include <span>
#include <vector>

#include "script/runtime/cwsDynArrayInterface.h"
#include "script/runtime/cwsExprs.h"
#include "script/symbols/cwsFuncSymbols.h"
#include "script/util/cwsInterfacedSelf.h"

namespace cws {

class TMagicFuncSymbol;

// What a built-in routine sees of its call: the argument nodes and the execution.
class TExprBaseListExec {
public:
    TExprBaseListExec(std::span<TTypedExpr* const> args, TcwsExecution& exec, TTypeSymbol* resultType = nullptr)
        : args_(args), resultType_(resultType), Exec(exec) {}

    size_t Count() const noexcept { return args_.size(); }
    TTypedExpr* Expr(size_t i) const { return args_[i]; }
    int64_t AsInteger(size_t i) const { return args_[i]->ComputeInt(Exec); }
    double AsFloat(size_t i) const { return args_[i]->ComputeFloat(Exec); }
    UnicodeString AsString(size_t i) const { return args_[i]->ComputeText(Exec); }
    bool AsBoolean(size_t i) const { return args_[i]->ComputeBool(Exec); }
    Variant AsVariant(size_t i) const { return args_[i]->ComputeVariant(Exec); }
    // Nil for a nil array.
    Ref<IScriptDynArray> AsDynArray(size_t i) const { return args_[i]->ComputeDynArray(Exec); }
    // The first character of the string argument, or the fallback when it is empty.
    char16_t AsChar(size_t i, char16_t fallback) const {
        const UnicodeString text = AsString(i);
        return text.isEmpty() ? fallback : text[0];
    }
    // For var parameters: the argument is a writable data node.
    void SetAsInteger(size_t i, int64_t value) const { args_[i]->StoreInt(Exec, value); }
    void SetAsFloat(size_t i, double value) const { args_[i]->StoreFloat(Exec, value); }
    void SetAsString(size_t i, const UnicodeString& value) const { args_[i]->StoreText(Exec, value); }

    // The element type of the array the call returns, for routines that make a new array.
    TTypeSymbol* ResultElementType() const;

private:
    std::span<TTypedExpr* const> args_;
    TTypeSymbol* resultType_;

public:
    TcwsExecution& Exec;
};

// The eight families: each decides its call node and its natural evaluation.
enum class TMagicFamily : uint8_t { mfInteger, mfFloat, mfString, mfBoolean, mfVariant, mfDynArray, mfData, mfProcedure };

class TInternalMagicFunction : public TInterfacedSelfObject, public IExecutable {
public:
    void _AddRef() noexcept override { Retain(); }
    void _Release() noexcept override { Release(); }
    void PrepareSymbol(TFuncSymbol&, TcwsCompileMessageList&) override {}
    std::u16string_view ClassName() const noexcept override { return u"TInternalMagicFunction"; }

    virtual TMagicFamily Family() const = 0;
    // Called once per call site while compiling, with the arguments as written (before they are
    // converted to the parameter types): a built-in may add hints about its use.
    virtual void CheckCall(TcwsCompileMessageList& messages, std::span<TTypedExpr* const> args,
                           std::span<const TScriptPos> positions) {
        (void)messages, (void)args, (void)positions;
    }
    virtual int64_t DoEvalAsInteger(const TExprBaseListExec& args) { return DoEvalAsVariant(args).toInt64(); }
    virtual double DoEvalAsFloat(const TExprBaseListExec& args) { return DoEvalAsVariant(args).toFloat(); }
    virtual UnicodeString DoEvalAsString(const TExprBaseListExec& args) { return DoEvalAsVariant(args).toText(); }
    virtual bool DoEvalAsBoolean(const TExprBaseListExec& args) { return DoEvalAsVariant(args).toBoolean(); }
    virtual Variant DoEvalAsVariant(const TExprBaseListExec& args);
    virtual void DoEvalProc(const TExprBaseListExec& args) { (void)DoEvalAsVariant(args); }
};

// The base of every family: the natural evaluation is the one a family overrides.
class TInternalMagicIntFunction : public TInternalMagicFunction {
public:
    TMagicFamily Family() const override { return TMagicFamily::mfInteger; }
    Variant DoEvalAsVariant(const TExprBaseListExec& args) override { return Variant(DoEvalAsInteger(args)); }
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override = 0;
};
class TInternalMagicFloatFunction : public TInternalMagicFunction {
public:
    TMagicFamily Family() const override { return TMagicFamily::mfFloat; }
    Variant DoEvalAsVariant(const TExprBaseListExec& args) override { return Variant(DoEvalAsFloat(args)); }
    double DoEvalAsFloat(const TExprBaseListExec& args) override = 0;
};
class TInternalMagicStringFunction : public TInternalMagicFunction {
public:
    TMagicFamily Family() const override { return TMagicFamily::mfString; }
    Variant DoEvalAsVariant(const TExprBaseListExec& args) override { return Variant(DoEvalAsString(args)); }
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override = 0;
};
class TInternalMagicBoolFunction : public TInternalMagicFunction {
public:
    TMagicFamily Family() const override { return TMagicFamily::mfBoolean; }
    Variant DoEvalAsVariant(const TExprBaseListExec& args) override { return Variant(DoEvalAsBoolean(args)); }
    bool DoEvalAsBoolean(const TExprBaseListExec& args) override = 0;
};
class TInternalMagicVariantFunction : public TInternalMagicFunction {
public:
    TMagicFamily Family() const override { return TMagicFamily::mfVariant; }
    Variant DoEvalAsVariant(const TExprBaseListExec& args) override = 0;
};
class TInternalMagicDynArrayFunction : public TInternalMagicFunction {
public:
    TMagicFamily Family() const override { return TMagicFamily::mfDynArray; }
    Variant DoEvalAsVariant(const TExprBaseListExec& args) override { return Variant(DoEvalAsDynArray(args).get()); }
    virtual Ref<IScriptDynArray> DoEvalAsDynArray(const TExprBaseListExec& args) = 0;
};
class TInternalMagicProcedure : public TInternalMagicFunction {
public:
    TMagicFamily Family() const override { return TMagicFamily::mfProcedure; }
    Variant DoEvalAsVariant(const TExprBaseListExec& args) override {
        DoEvalProc(args);
        return {};
    }
    void DoEvalProc(const TExprBaseListExec& args) override = 0;
};

// A call of a magic routine. Host failures become script errors at the call.
class TMagicFuncExpr : public TTypedExpr {
public:
    TMagicFuncExpr(const TScriptPos& pos, TMagicFuncSymbol* routine, TInternalMagicFunction* body);
    TScriptPos SourcePos() const override { return Pos; }
    TExprBase* ChildAt(size_t i) const override { return i < Args.size() ? Args[i] : nullptr; }
    size_t ChildCount() const override { return Args.size(); }
    bool IsFoldable() const override;
    UnicodeString RoutineTitle() const override;
    TExprBase* Simplify(TcwsCompilerContext& context) override;

    int64_t ComputeInt(TcwsExecution& exec) override;
    double ComputeFloat(TcwsExecution& exec) override;
    UnicodeString ComputeText(TcwsExecution& exec) override;
    bool ComputeBool(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override;
    void Perform(TcwsExecution& exec) override;
    std::u16string_view ClassName() const noexcept override;

    TScriptPos Pos;
    TMagicFuncSymbol* Routine;
    TInternalMagicFunction* Body;
    std::vector<TTypedExpr*> Args;

private:
    TExprBaseListExec view(TcwsExecution& exec) const { return TExprBaseListExec(Args, exec, Typ); }
};

} // namespace cws
