// Questions a macro asks about its own program at run time: Defined, Declared and
// ConditionalDefined. The last two depend on the program, so they never fold into constants.
#pragma once

#include "script/runtime/cwsOperatorExprs.h"

namespace cws {

class TSymbol;
class TSymbolTable;

// The symbol a dotted name denotes from the table's scope: unit by unit, then member by member.
TSymbol* ResolveDottedName(TSymbolTable& table, std::u16string_view name);

// Defined(x): the value is not empty.
class TDefinedExpr final : public TUnaryOpBoolExpr {
public:
    using TUnaryOpBoolExpr::TUnaryOpBoolExpr;
    bool ComputeBool(TcwsExecution& exec) override { return !Expr->ComputeVariant(exec).isEmpty(); }
    std::u16string_view ClassName() const noexcept override { return u"TDefinedExpr"; }
};

// Declared('Name' or 'Unit.Name' or 'Type.Member'): a symbol of that name is visible at the
// program's root.
class TDeclaredExpr final : public TUnaryOpBoolExpr {
public:
    using TUnaryOpBoolExpr::TUnaryOpBoolExpr;
    bool IsFoldable() const override { return false; }
    bool ComputeBool(TcwsExecution& exec) override;
    std::u16string_view ClassName() const noexcept override { return u"TDeclaredExpr"; }
};

// ConditionalDefined('SYMBOL'): the conditional symbol was defined for the program.
class TConditionalDefinedExpr final : public TUnaryOpBoolExpr {
public:
    using TUnaryOpBoolExpr::TUnaryOpBoolExpr;
    bool IsFoldable() const override { return false; }
    bool ComputeBool(TcwsExecution& exec) override;
    std::u16string_view ClassName() const noexcept override { return u"TConditionalDefinedExpr"; }
};

} // namespace cws
