// Calls on objects and classes: the one call sequence of script routines, with Self placed in the
// callee's frame and the routine found as the call form says (statically, or through the
// virtual table of the object's class).
#pragma once

#include "script/runtime/cwsFuncExprs.h"

namespace cws {

class TClassSymbol;
class TMethodSymbol;
class TScriptObjInstance;

enum class TMethodCallForm : uint8_t {
    mcStatic,                // nil Self allowed
    mcVirtual,
    mcClassStatic,           // Self is a class reference
    mcClassVirtual,
    mcConstructorStatic,     // base is a class reference; a new object is Self and the result
    mcConstructorVirtual,
    mcConstructorOnObject,   // inherited Create inside a constructor: Self is the object at hand
    mcDestructorStatic,
    mcDestructorVirtual,
    mcInterface,             // base is an interface value: its object is Self, its table the routine
};

class TMethodExpr final : public TFuncExpr {
public:
    // base: the object, or the class reference for class methods and constructors.
    TMethodExpr(const TScriptPos& pos, TMethodSymbol* method, TMethodCallForm form, TTypedExpr* base);

    int64_t ComputeInt(TcwsExecution& exec) override;
    double ComputeFloat(TcwsExecution& exec) override;
    UnicodeString ComputeText(TcwsExecution& exec) override;
    bool ComputeBool(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override;
    Ref<IInterface> ComputeIntf(TcwsExecution& exec) override;
    void Perform(TcwsExecution& exec) override;
    // A result of several cells, with Self like every other call; a host method answers such a
    // value as a data context holding the cells.
    void ComputeInto(TcwsExecution& exec, TDataExpr& target) override;
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Base : TFuncExpr::ChildAt(i - 1); }
    size_t ChildCount() const override { return TFuncExpr::ChildCount() + 1; }
    std::u16string_view ClassName() const noexcept override;

    bool IsConstructor() const noexcept {
        return Form == TMethodCallForm::mcConstructorStatic || Form == TMethodCallForm::mcConstructorVirtual ||
               Form == TMethodCallForm::mcConstructorOnObject;
    }

    TTypedExpr* Base;
    TMethodCallForm Form;

private:
    // A class method called on an object takes the object's class; otherwise the base is a class
    // reference.
    bool baseIsObject_;
    // The base is a variable of the current frame, whose object a plain call can borrow.
    bool baseIsVariable_;
    struct Target;
    Target resolveTarget(TcwsExecution& exec) const;
    // A built-in method: its arguments' values, with this call on the call stack.
    Variant runNative(TcwsExecution& exec, Target& target);
    template <class ReadResult>
    auto callMethod(TcwsExecution& exec, ReadResult read) -> decltype(read(exec, 0));
    template <class ReadResult>
    auto runTarget(TcwsExecution& exec, Target& target, ReadResult read) -> decltype(read(exec, 0));
    Ref<IInterface> construct(TcwsExecution& exec);
};

// The root class's information about an object or a class reference.
enum class TClassInfoKind : uint8_t { ciClassName, ciClassType, ciClassParent };

class TClassInfoExpr final : public TTypedExpr {
public:
    // fromObject: the base is an object (nil gives "Object not instantiated"), else a class reference.
    TClassInfoExpr(const TScriptPos& pos, TTypeSymbol* type, TClassInfoKind kind, TTypedExpr* base, bool fromObject);
    int64_t ComputeInt(TcwsExecution& exec) override;
    UnicodeString ComputeText(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override;
    TScriptPos SourcePos() const override { return Pos; }
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Base : nullptr; }
    size_t ChildCount() const override { return 1; }
    std::u16string_view ClassName() const noexcept override { return u"TClassInfoExpr"; }

    TScriptPos Pos;
    TClassInfoKind Kind;
    TTypedExpr* Base;
    bool FromObject;

private:
    TClassSymbol* classOf(TcwsExecution& exec) const;
};

// obj.Free: nothing for nil, otherwise the destructor through the object's virtual table.
class TFreeObjectExpr final : public TTypedExpr {
public:
    TFreeObjectExpr(const TScriptPos& pos, TTypedExpr* object) : TTypedExpr(nullptr), Pos(pos), Object(object) {}
    void Perform(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override {
        Perform(exec);
        return {};
    }
    TScriptPos SourcePos() const override { return Pos; }
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Object : nullptr; }
    size_t ChildCount() const override { return 1; }
    std::u16string_view ClassName() const noexcept override { return u"TFreeObjectExpr"; }
    TScriptPos Pos;
    TTypedExpr* Object;
};

// The override of the root destructor that the class's virtual table holds; nil when the class
// keeps the root's, whose only work is marking the object destroyed.
TMethodSymbol* DestructorOverride(const TClassSymbol& objectClass);
// Runs a destructor body with the object as Self; the object is marked destroyed afterwards,
// whatever happens.
void RunDestructor(TcwsExecution& exec, const TExprBase* callNode, TMethodSymbol& destructor, TScriptObjInstance& object);

} // namespace cws
