// Print and PrintLn: each argument appended to the run's output.
#pragma once

#include <vector>

#include "script/runtime/cwsExprs.h"

namespace cws {

class TPrintExpr final : public TNoResultExpr {
public:
    TPrintExpr(const TScriptPos& pos, bool lineBreak) : TNoResultExpr(pos), LineBreak(lineBreak) {}
    void Perform(TcwsExecution& exec) override;
    TExprBase* ChildAt(size_t i) const override { return i < Args.size() ? Args[i] : nullptr; }
    size_t ChildCount() const override { return Args.size(); }
    // One class serves both statements, and LineBreak picks the name.
    std::u16string_view ClassName() const noexcept override { return LineBreak ? u"TPrintLnExpr" : u"TPrintExpr"; }
    // When this node is the recorded error node, reportEscaped adds the title to a general
    // exception's text, as in "x in PrintLn".
    UnicodeString RoutineTitle() const override { return UnicodeString(LineBreak ? u"PrintLn" : u"Print"); }

    bool LineBreak;
    // Evaluated and printed in this order.
    std::vector<TTypedExpr*> Args;
};

} // namespace cws
