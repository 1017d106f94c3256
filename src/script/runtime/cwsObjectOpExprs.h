// Operators on objects and class references: identity comparison, is, and the checked cast as.
#pragma once

#include "script/runtime/cwsExprs.h"

namespace cws {

class TClassSymbol;
class TInterfaceSymbol;

// Two objects (or an object and nil) compared by identity; class references by value.
class TObjCmpExpr final : public TTypedExpr {
public:
    TObjCmpExpr(const TScriptPos& pos, TTypeSymbol* boolean, TTypedExpr* left, TTypedExpr* right, bool equal)
        : TTypedExpr(boolean), Pos(pos), Left(left), Right(right), Equal(equal) {}
    bool ComputeBool(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override { return Variant(ComputeBool(exec)); }
    TScriptPos SourcePos() const override { return Pos; }
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Left : i == 1 ? Right : nullptr; }
    size_t ChildCount() const override { return 2; }
    std::u16string_view ClassName() const noexcept override { return Equal ? u"TObjCmpEqualExpr" : u"TObjCmpNotEqualExpr"; }

    TScriptPos Pos;
    TTypedExpr* Left;
    TTypedExpr* Right;
    bool Equal;
};

// obj is TClass: false for nil.
class TIsOpExpr final : public TTypedExpr {
public:
    TIsOpExpr(const TScriptPos& pos, TTypeSymbol* boolean, TTypedExpr* object, TTypedExpr* classRef)
        : TTypedExpr(boolean), Pos(pos), Object(object), ClassRef(classRef) {}
    bool ComputeBool(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override { return Variant(ComputeBool(exec)); }
    TScriptPos SourcePos() const override { return Pos; }
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Object : i == 1 ? ClassRef : nullptr; }
    size_t ChildCount() const override { return 2; }
    std::u16string_view ClassName() const noexcept override { return u"TIsOpExpr"; }

    TScriptPos Pos;
    TTypedExpr* Object;
    TTypedExpr* ClassRef;
};

// obj as TClass and TClass(obj): nil passes; any other object must be of the class or below it.
class TObjAsClassExpr final : public TTypedExpr {
public:
    TObjAsClassExpr(const TScriptPos& pos, TClassSymbol* target, TTypedExpr* object);
    Ref<IInterface> ComputeIntf(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override { return Variant(ComputeIntf(exec).get()); }
    TScriptPos SourcePos() const override { return Pos; }
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Object : nullptr; }
    size_t ChildCount() const override { return 1; }
    std::u16string_view ClassName() const noexcept override { return u"TObjAsClassExpr"; }

    TScriptPos Pos;
    TClassSymbol* Target;
    TTypedExpr* Object;
};

// k as TClass, TMetaClass(k): 0 passes; any other class must be the target or inherit from it.
class TClassAsClassExpr final : public TTypedExpr {
public:
    TClassAsClassExpr(const TScriptPos& pos, TTypeSymbol* metaclass, TClassSymbol* target, TTypedExpr* classRef)
        : TTypedExpr(metaclass), Pos(pos), Target(target), ClassRef(classRef) {}
    int64_t ComputeInt(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override { return Variant(ComputeInt(exec)); }
    TScriptPos SourcePos() const override { return Pos; }
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? ClassRef : nullptr; }
    size_t ChildCount() const override { return 1; }
    std::u16string_view ClassName() const noexcept override { return u"TClassAsClassExpr"; }

    TScriptPos Pos;
    TClassSymbol* Target;
    TTypedExpr* ClassRef;
};

// The conversions between objects and interface values; nil stays nil.
enum class TInterfaceCast : uint8_t { icObjectToInterface, icInterfaceToInterface, icInterfaceToClass };

class TInterfaceCastExpr final : public TTypedExpr {
public:
    TInterfaceCastExpr(const TScriptPos& pos, TTypeSymbol* target, TInterfaceCast cast, TTypedExpr* operand)
        : TTypedExpr(target), Pos(pos), Cast(cast), Operand(operand) {}
    Ref<IInterface> ComputeIntf(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override { return Variant(ComputeIntf(exec).get()); }
    TScriptPos SourcePos() const override { return Pos; }
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Operand : nullptr; }
    size_t ChildCount() const override { return 1; }
    std::u16string_view ClassName() const noexcept override;

    TScriptPos Pos;
    TInterfaceCast Cast;
    TTypedExpr* Operand;
};

// obj implements IFoo: false for nil.
class TImplementsIntfExpr final : public TTypedExpr {
public:
    TImplementsIntfExpr(const TScriptPos& pos, TTypeSymbol* boolean, TTypedExpr* object, TInterfaceSymbol* intf)
        : TTypedExpr(boolean), Pos(pos), Object(object), Intf(intf) {}
    bool ComputeBool(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override { return Variant(ComputeBool(exec)); }
    TScriptPos SourcePos() const override { return Pos; }
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Object : nullptr; }
    size_t ChildCount() const override { return 1; }
    std::u16string_view ClassName() const noexcept override {
        return FromClassReference ? u"TClassImplementsIntfOpExpr" : u"TImplementsIntfOpExpr";
    }

    TScriptPos Pos;
    TTypedExpr* Object;  // an object, or a class reference when FromClassReference
    TInterfaceSymbol* Intf;
    bool FromClassReference = false;
};

// The class of an object or a class reference descends from (or is) the ancestor.
bool ClassIsOrInherits(const TClassSymbol* cls, const TClassSymbol* ancestor) noexcept;

} // namespace cws
