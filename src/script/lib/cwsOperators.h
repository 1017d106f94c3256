// The registry of built-in operators: for each token, the operand types it applies to and the
// node that computes it, in registration order (the first match wins); and the casters.
#pragma once

#include <array>
#include <vector>

#include "script/base/cwsScriptSource.h"
#include "script/base/cwsTokenTypes.h"

namespace cws {

class TNodeArena;
class TTypedExpr;
class TDataExpr;
class TNoResultExpr;
class TTypeSymbol;

using TBinaryNodeMaker = TTypedExpr* (*)(TNodeArena& arena, const TScriptPos& pos, TTokenType op, TTypeSymbol* type,
                                         TTypedExpr* left, TTypedExpr* right);
using TUnaryNodeMaker = TTypedExpr* (*)(TNodeArena& arena, const TScriptPos& pos, TTypeSymbol* type, TTypedExpr* operand);
using TAssignNodeMaker = TNoResultExpr* (*)(TNodeArena& arena, const TScriptPos& pos, TDataExpr* target,
                                            TTypedExpr* value);

struct TOperatorEntry {
    TTypeSymbol* LeftType = nullptr;  // nil for unary operators
    TTypeSymbol* RightType = nullptr;
    TTypeSymbol* ResultType = nullptr;
    TBinaryNodeMaker MakeBinary = nullptr;
    TUnaryNodeMaker MakeUnary = nullptr;
    TAssignNodeMaker MakeAssign = nullptr;
};

class TOperators {
public:
    void RegisterBinary(TTokenType token, TBinaryNodeMaker maker, TTypeSymbol* left, TTypeSymbol* right,
                        TTypeSymbol* result);
    void RegisterUnary(TTokenType token, TUnaryNodeMaker maker, TTypeSymbol* operand, TTypeSymbol* result);
    void RegisterAssignOperator(TTokenType token, TAssignNodeMaker maker, TTypeSymbol* left, TTypeSymbol* right);
    void RegisterCaster(TTypeSymbol* target, TTypeSymbol* source, TUnaryNodeMaker maker);

    // The first entry of the token whose operand types match (the same type, or MatchesType).
    const TOperatorEntry* FindBinary(TTokenType token, const TTypeSymbol* left, const TTypeSymbol* right) const;
    const TOperatorEntry* FindUnary(TTokenType token, const TTypeSymbol* operand) const;
    const TOperatorEntry* FindAssign(TTokenType token, const TTypeSymbol* target, const TTypeSymbol* value) const;
    TUnaryNodeMaker FindCaster(const TTypeSymbol* target, const TTypeSymbol* source) const;

private:
    std::array<std::vector<TOperatorEntry>, kTokenTypeCount> entries_;
    struct Caster {
        const TTypeSymbol* Target;
        const TTypeSymbol* Source;
        TUnaryNodeMaker Maker;
    };
    std::vector<Caster> casters_;
};

class TBaseTypes;
// The operators of the language over the base types.
void RegisterSystemOperators(TOperators& operators, const TBaseTypes& types);

} // namespace cws
