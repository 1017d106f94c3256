// The operator a generic template cannot resolve until its parameters are known. Templates are
// never run: each specialisation is compiled with the real types, so this node only carries the
// template's type checks.
#pragma once

#include "script/runtime/cwsOperatorExprs.h"

namespace cws {

class TGenericBinaryOpExpr final : public TBinaryOpExpr {
public:
    using TBinaryOpExpr::TBinaryOpExpr;
    bool IsFoldable() const override { return false; }
    Variant ComputeVariant(TcwsExecution& exec) override { FailWith(exec, u"Generic operator executed"); }
    std::u16string_view ClassName() const noexcept override { return u"TGenericBinaryOpExpr"; }
};

} // namespace cws
