// The node protocol: a compiled macro is a tree of nodes evaluated in place. Each node family
// implements its natural typed evaluation and boxes into a Variant only when asked for one.
#pragma once

#include <cstdint>
#include <string_view>

#include "script/base/cwsScriptSource.h"
#include "script/runtime/cwsDynArrayInterface.h"
#include "script/runtime/cwsExecution.h"
#include "script/runtime/cwsScriptErrors.h"
#include "script/runtime/cwsScriptObjInterface.h"
#include "script/util/cwsUnicodeString.h"
#include "script/util/cwsVariant.h"

namespace cws {

class IDataContext;
class TDataSymbol;
class TTypeSymbol;
class TcwsCompilerContext;
class TcwsProgram;

enum class TLoopExitable : uint8_t { leNotExitable, leBreak, leExit };

class TExprBase {
public:
    TExprBase() = default;
    TExprBase(const TExprBase&) = delete;
    TExprBase& operator=(const TExprBase&) = delete;
    virtual ~TExprBase();

    virtual TExprBase* ChildAt(size_t index) const { (void)index; return nullptr; }
    virtual size_t ChildCount() const { return 0; }
    virtual bool IsFoldable() const { return false; }

    virtual int64_t ComputeInt(TcwsExecution& exec);
    virtual bool ComputeBool(TcwsExecution& exec);
    virtual double ComputeFloat(TcwsExecution& exec);
    virtual UnicodeString ComputeText(TcwsExecution& exec);
    virtual Variant ComputeVariant(TcwsExecution& exec) = 0;
    // The variant must hold an interface (an engine invariant, not a script error).
    virtual Ref<IInterface> ComputeIntf(TcwsExecution& exec);
    // ComputeIntf seen as an object or a dynamic array; nil stays nil.
    virtual Ref<IScriptObj> ComputeObject(TcwsExecution& exec);
    virtual Ref<IScriptDynArray> ComputeDynArray(TcwsExecution& exec);
    virtual void Perform(TcwsExecution& exec);

    // Raises "Cannot assign to <class name>" without position.
    virtual void StoreVariant(TcwsExecution& exec, const Variant& value);
    virtual void StoreInt(TcwsExecution& exec, int64_t value) { StoreVariant(exec, Variant(value)); }
    virtual void StoreBool(TcwsExecution& exec, bool value) { StoreVariant(exec, Variant(value)); }
    virtual void StoreFloat(TcwsExecution& exec, double value) { StoreVariant(exec, Variant(value)); }
    virtual void StoreText(TcwsExecution& exec, const UnicodeString& value) { StoreVariant(exec, Variant(value)); }
    virtual void StoreIntf(TcwsExecution& exec, IInterface* value) { StoreVariant(exec, Variant(value)); }
    virtual void StoreObject(TcwsExecution& exec, IScriptObj* value) { StoreIntf(exec, value); }
    virtual void StoreDynArray(TcwsExecution& exec, IScriptDynArray* value) { StoreIntf(exec, value); }

    virtual TScriptPos SourcePos() const { return NullPos; }
    // The position text, prefixed by the routine's name when the program is a routine.
    virtual UnicodeString LocationText(const TcwsProgram* program) const;
    virtual bool IsStatementList() const { return false; }
    virtual UnicodeString RoutineTitle() const { return {}; }
    virtual bool UsesSymbol(const TDataSymbol* symbol) const;
    // Compile-time rewrite; answers this node or its replacement (allocated in the same arena).
    virtual TExprBase* Simplify(TcwsCompilerContext& context) { (void)context; return this; }
    virtual TLoopExitable ExitKind() const { return TLoopExitable::leNotExitable; }
    virtual std::u16string_view ClassName() const noexcept = 0;

    // Run-time errors: each carries this node's position and the execution's call stack.
    template <class E = EScriptError>
    [[noreturn]] void FailWith(TcwsExecution& exec, const UnicodeString& message) const {
        E e(message);
        PlaceFailure(e, exec);
        throw e;
    }
    // This node as the place of a failure, in the running routine, with the calls that led there.
    void PlaceFailure(TScriptFailurePlace& place, TcwsExecution& exec) const;
    [[noreturn]] void FailWithFmt(TcwsExecution& exec, std::u16string_view format,
                                  std::initializer_list<Variant> args) const;
    void RequireObject(TcwsExecution& exec, const IScriptObj* object) const {
        if (!object) FailWith(exec, UnicodeString(u"Object not instantiated"));
        if (object->IsDestroyed()) FailWith(exec, UnicodeString(u"Object already destroyed"));
    }
    void RequireIntf(TcwsExecution& exec, const IInterface* intf) const {
        if (!intf) FailWith(exec, UnicodeString(u"Interface is nil"));
    }
    [[noreturn]] void FailAboveBound(TcwsExecution& exec, int64_t index) const;
    [[noreturn]] void FailBelowBound(TcwsExecution& exec, int64_t index) const;
    [[noreturn]] void FailOutOfRange(TcwsExecution& exec, int64_t index) const {
        if (index < 0) FailBelowBound(exec, index);
        FailAboveBound(exec, index);
    }
    // From inside a catch block: script errors go on unchanged, anything else becomes an
    // EScriptError carrying the host exception's message and class name, at this node.
    [[noreturn]] void ConvertHostError(TcwsExecution& exec) const;
};

class TProgramExpr : public TExprBase {};

class TTypedExpr : public TProgramExpr {
public:
    explicit TTypedExpr(TTypeSymbol* type) : Typ(type) {}
    TTypeSymbol* Typ;
};

// A statement: does its work in Perform.
class TNoResultExpr : public TProgramExpr {
public:
    explicit TNoResultExpr(const TScriptPos& pos) : Pos(pos) {}
    Variant ComputeVariant(TcwsExecution& exec) override;
    TScriptPos SourcePos() const override { return Pos; }
    TScriptPos Pos;
};

class TNullExpr final : public TNoResultExpr {
public:
    using TNoResultExpr::TNoResultExpr;
    void Perform(TcwsExecution&) override {}
    std::u16string_view ClassName() const noexcept override { return u"TNullExpr"; }
};

// A value whose result is dropped, used as a statement.
class TNoResultWrapperExpr final : public TNoResultExpr {
public:
    TNoResultWrapperExpr(const TScriptPos& pos, TExprBase* expr) : TNoResultExpr(pos), Expr(expr) {}
    void Perform(TcwsExecution& exec) override { Expr->Perform(exec); }
    bool IsFoldable() const override { return Expr->IsFoldable(); }
    TScriptPos SourcePos() const override { return Expr->SourcePos(); }
    TExprBase* ChildAt(size_t index) const override { return index == 0 ? Expr : nullptr; }
    size_t ChildCount() const override { return 1; }
    std::u16string_view ClassName() const noexcept override { return u"TNoResultWrapperExpr"; }
    TExprBase* Expr;
};

// A node that stands for data in cells: variables, fields, constants, record members.
class TDataExpr : public TTypedExpr {
public:
    TDataExpr(const TScriptPos& pos, TTypeSymbol* type) : TTypedExpr(type), Pos(pos) {}
    TScriptPos SourcePos() const override { return Pos; }

    Variant ComputeVariant(TcwsExecution& exec) override;
    void StoreVariant(TcwsExecution& exec, const Variant& value) override;

    virtual bool CanStore() const { return true; }
    virtual bool DenotesSame(const TDataExpr* other) const { (void)other; return false; }
    virtual void CopyFromContext(TcwsExecution& exec, const IDataContext& source);
    virtual void CopyFromNode(TcwsExecution& exec, TDataExpr& source);
    virtual void StoreFromNode(TcwsExecution& exec, TTypedExpr& source);
    virtual bool IsOutside() const { return false; }
    virtual TDataSymbol* VariableSymbol() const { return nullptr; }
    virtual Ref<IDataContext> LocateData(TcwsExecution& exec) = 0;
    // A view that stays valid when the stack grows.
    virtual Ref<IDataContext> LocateDataFollowing(TcwsExecution& exec) { return LocateData(exec); }
    virtual int64_t AddToInt(TcwsExecution& exec, int64_t delta);

    TScriptPos Pos;
};

} // namespace cws
