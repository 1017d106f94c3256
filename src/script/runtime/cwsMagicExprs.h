// Built-in functions evaluated directly by their nodes: Inc, Dec, Succ, Pred, Assert, Length of a
// string, Ord.
#pragma once

#include "script/runtime/cwsOperatorExprs.h"

namespace cws {

// Inc(x[, n]) and Dec(x[, n]): change the variable in place and answer its new value.
class TIncDecVarFuncExpr final : public TTypedExpr {
public:
    TIncDecVarFuncExpr(const TScriptPos& pos, TTypeSymbol* type, TDataExpr* variable, TTypedExpr* amount, bool decrement)
        : TTypedExpr(type), Pos(pos), Variable(variable), Amount(amount), Decrement(decrement) {}
    int64_t ComputeInt(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override { return Variant(ComputeInt(exec)); }
    void Perform(TcwsExecution& exec) override { (void)ComputeInt(exec); }
    TScriptPos SourcePos() const override { return Pos; }
    TExprBase* ChildAt(size_t i) const override;
    size_t ChildCount() const override { return Amount ? 2 : 1; }
    std::u16string_view ClassName() const noexcept override { return Decrement ? u"TDecVarFuncExpr" : u"TIncVarFuncExpr"; }

    TScriptPos Pos;
    TDataExpr* Variable;
    TTypedExpr* Amount;  // nil: 1
    bool Decrement;
};

// Succ(x[, n]) and Pred(x[, n]): x + n and x - n, wrapping, no range check.
class TSuccPredFuncExpr final : public TTypedExpr {
public:
    TSuccPredFuncExpr(const TScriptPos& pos, TTypeSymbol* type, TTypedExpr* value, TTypedExpr* amount, bool predecessor)
        : TTypedExpr(type), Pos(pos), Value(value), Amount(amount), Predecessor(predecessor) {}
    int64_t ComputeInt(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override { return Variant(ComputeInt(exec)); }
    double ComputeFloat(TcwsExecution& exec) override { return double(ComputeInt(exec)); }
    TScriptPos SourcePos() const override { return Pos; }
    TExprBase* ChildAt(size_t i) const override;
    size_t ChildCount() const override { return Amount ? 2 : 1; }
    std::u16string_view ClassName() const noexcept override { return Predecessor ? u"TPredFuncExpr" : u"TSuccFuncExpr"; }

    TScriptPos Pos;
    TTypedExpr* Value;
    TTypedExpr* Amount;  // nil: 1
    bool Predecessor;
};

// Assert(condition[, message]): a false condition ends the run with the assertion's text.
class TAssertExpr final : public TNoResultExpr {
public:
    TAssertExpr(const TScriptPos& pos, TTypedExpr* condition, TTypedExpr* message)
        : TNoResultExpr(pos), Condition(condition), Message(message) {}
    void Perform(TcwsExecution& exec) override;
    TExprBase* ChildAt(size_t i) const override;
    size_t ChildCount() const override { return Message ? 2 : 1; }
    std::u16string_view ClassName() const noexcept override { return u"TAssertExpr"; }

    TTypedExpr* Condition;
    TTypedExpr* Message;  // may be nil
};

class TStringLengthExpr final : public TUnaryOpIntExpr {
public:
    using TUnaryOpIntExpr::TUnaryOpIntExpr;
    int64_t ComputeInt(TcwsExecution& exec) override { return int64_t(Expr->ComputeText(exec).length()); }
    std::u16string_view ClassName() const noexcept override { return u"TStringLengthExpr"; }
};

// Ord of a string: the code point of the first character (a surrogate pair combined), 0 for the
// empty string.
class TOrdStrExpr final : public TUnaryOpIntExpr {
public:
    using TUnaryOpIntExpr::TUnaryOpIntExpr;
    int64_t ComputeInt(TcwsExecution& exec) override;
    std::u16string_view ClassName() const noexcept override { return u"TOrdStrExpr"; }
};

class TOrdIntExpr final : public TUnaryOpIntExpr {
public:
    using TUnaryOpIntExpr::TUnaryOpIntExpr;
    int64_t ComputeInt(TcwsExecution& exec) override { return Expr->ComputeInt(exec); }
    std::u16string_view ClassName() const noexcept override { return u"TOrdIntExpr"; }
};

class TOrdBoolExpr final : public TUnaryOpIntExpr {
public:
    using TUnaryOpIntExpr::TUnaryOpIntExpr;
    int64_t ComputeInt(TcwsExecution& exec) override { return Expr->ComputeBool(exec) ? 1 : 0; }
    std::u16string_view ClassName() const noexcept override { return u"TOrdBoolExpr"; }
};

class TOrdExpr final : public TUnaryOpIntExpr {
public:
    using TUnaryOpIntExpr::TUnaryOpIntExpr;
    int64_t ComputeInt(TcwsExecution& exec) override;
    std::u16string_view ClassName() const noexcept override { return u"TOrdExpr"; }
};

} // namespace cws
