// Assignments of nil and of class references.
#pragma once

#include "script/runtime/cwsAssignExprs.h"

namespace cws {

// x := nil where nil means the type's default value: every cell of Left is reset.
class TAssignNilAsResetExpr final : public TAssignExpr {
public:
    using TAssignExpr::TAssignExpr;
    void Perform(TcwsExecution& exec) override;
    TExprBase* Simplify(TcwsCompilerContext&) override { return this; }
    std::u16string_view ClassName() const noexcept override { return u"TAssignNilAsResetExpr"; }
};

// A class reference target: an object on the right gives its class, nil gives 0, and a value that
// already is a class reference (an integer, or a Boolean) is stored as it is.
class TAssignClassOfExpr final : public TAssignExpr {
public:
    using TAssignExpr::TAssignExpr;
    void Perform(TcwsExecution& exec) override;
    TExprBase* Simplify(TcwsCompilerContext&) override { return this; }
    std::u16string_view ClassName() const noexcept override { return u"TAssignClassOfExpr"; }
};

} // namespace cws
