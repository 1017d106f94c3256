// A routine that makes its own call node from the arguments the compiler read: output routines
// taking any number of values of any type, and host routines whose calls are not ordinary calls.
#pragma once

#include <vector>

#include "script/symbols/cwsSymbols.h"

namespace cws {

class TExprBase;
class TNodeArena;
class TTypedExpr;
struct TScriptPos;

class TCallBuilderSymbol : public TSymbol {
public:
    using TSymbol::TSymbol;
    // The call at pos with the arguments as written (none without parentheses).
    virtual TExprBase* BuildCall(TNodeArena& arena, const TScriptPos& pos, std::vector<TTypedExpr*> args) const = 0;
};

} // namespace cws
