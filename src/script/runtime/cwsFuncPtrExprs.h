// Routine values: a routine used as a value, calls through such values, and the test for nil.
// A value names the routine only; each call through it keeps its arguments and frame on the
// execution, so a routine may call itself through the very variable it was called through.
#pragma once

#include <vector>

#include "script/runtime/cwsExprs.h"
#include "script/runtime/cwsFuncExprs.h"

namespace cws {

class TFuncSymbol;
class TcwsProcedure;
class TInternalMagicFunction;
class TDataSymbol;

class TFuncPointer final : public RefCounted, public IInterface {
public:
    explicit TFuncPointer(TFuncSymbol* routine);
    // A method taken from an object (or a class method from a class): calls run on it.
    TFuncPointer(TFuncSymbol* routine, Ref<IInterface> object, int64_t classRef);
    void _AddRef() noexcept override { Retain(); }
    void _Release() noexcept override { Release(); }
    TFuncPointer* FuncPointer() noexcept override { return this; }

    TFuncSymbol* Routine;  // lives as long as the program
    Ref<IInterface> Object;
    int64_t ClassRef = 0;
    bool BoundToSelf = false;
    // What runs, found once: a script body, or a built-in evaluated from the argument nodes.
    TcwsProcedure* Procedure = nullptr;
    TInternalMagicFunction* Builtin = nullptr;
    // The hidden Self cell of a bound method's frame, nil otherwise.
    const TDataSymbol* SelfSymbol = nullptr;

private:
    void findBody();
};

// obj.Method (or TClass.Method) used as a routine value: the object is evaluated now, and a
// virtual method is looked up in its class now.
class TMethodRefExpr final : public TTypedExpr {
public:
    TMethodRefExpr(const TScriptPos& pos, TFuncSymbol* method, TTypedExpr* base, bool classSide);
    Variant ComputeVariant(TcwsExecution& exec) override { return Variant(ComputeIntf(exec).get()); }
    Ref<IInterface> ComputeIntf(TcwsExecution& exec) override;
    TScriptPos SourcePos() const override { return Pos; }
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Base : nullptr; }
    size_t ChildCount() const override { return 1; }
    std::u16string_view ClassName() const noexcept override { return u"TAnonymousFuncRefExpr"; }

    TScriptPos Pos;
    TFuncSymbol* Method;
    TTypedExpr* Base;
    bool ClassSide;
};

// The routine value a cell holds; nil for nil, an empty cell or anything else.
TFuncPointer* FuncPointerOf(const Variant& value) noexcept;

// A routine named where a routine value is expected. Typed with the routine itself, which the
// routine types accept by signature.
class TFuncRefExpr final : public TTypedExpr {
public:
    TFuncRefExpr(const TScriptPos& pos, TFuncSymbol* routine);
    Variant ComputeVariant(TcwsExecution& exec) override;
    Ref<IInterface> ComputeIntf(TcwsExecution& exec) override;
    TScriptPos SourcePos() const override { return Pos; }
    std::u16string_view ClassName() const noexcept override { return u"TFuncRefExpr"; }

    TScriptPos Pos;
    TFuncSymbol* Routine;

private:
    Ref<TFuncPointer> pointer_;  // values never change, so every evaluation shares one
};

// A call through a routine value. The push kinds follow the routine type; the frame layout
// comes from the routine the value names, whose parameters match the type's one for one.
class TFuncPtrExpr final : public TTypedExpr {
public:
    TFuncPtrExpr(const TScriptPos& pos, TFuncSymbol* routineType, TTypedExpr* pointer);
    TScriptPos SourcePos() const override { return Pos; }
    TExprBase* ChildAt(size_t i) const override;
    size_t ChildCount() const override { return Args.size() + 1; }
    UnicodeString RoutineTitle() const override;

    // Chooses the push kinds; the arguments must be complete.
    void PrepareCall();

    int64_t ComputeInt(TcwsExecution& exec) override;
    double ComputeFloat(TcwsExecution& exec) override;
    UnicodeString ComputeText(TcwsExecution& exec) override;
    bool ComputeBool(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override;
    void Perform(TcwsExecution& exec) override;
    std::u16string_view ClassName() const noexcept override { return u"TFuncPtrExpr"; }

    TScriptPos Pos;
    TFuncSymbol* RoutineType;
    TTypedExpr* Pointer;
    std::vector<TTypedExpr*> Args;

private:
    TFuncPointer* target(TcwsExecution& exec, Variant& holder);
    template <class ReadResult, class Magic>
    auto call(TcwsExecution& exec, ReadResult read, Magic magic) -> decltype(read(exec, 0));

    std::vector<TPushKind> pushKinds_;
    bool hasResult_ = false;
    Variant resultDefault_;
};

// Assigned(f) for a routine value.
class TAssignedFuncPtrExpr final : public TTypedExpr {
public:
    TAssignedFuncPtrExpr(const TScriptPos& pos, TTypeSymbol* type, TTypedExpr* operand)
        : TTypedExpr(type), Pos(pos), Operand(operand) {}
    bool ComputeBool(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override { return Variant(ComputeBool(exec)); }
    TScriptPos SourcePos() const override { return Pos; }
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Operand : nullptr; }
    size_t ChildCount() const override { return 1; }
    std::u16string_view ClassName() const noexcept override { return u"TAssignedFuncPtrExpr"; }

    TScriptPos Pos;
    TTypedExpr* Operand;
};

} // namespace cws
