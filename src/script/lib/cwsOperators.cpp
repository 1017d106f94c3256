/*
 * Keeps the tables that map an operator token and its operand types to a function that builds the
 * matching expression node. Registration appends rows to a per-token list, and casters go to a
 * separate list keyed by target and source type. The Find methods scan those lists from the front
 * and return the first row that fits, or null, so registration order decides between overlapping
 * rows. RegisterSystemOperators fills the tables for the integer, float, string, boolean and
 * variant base types, and its rows must be in place before a lookup can find them.
 */
#include "script/lib/cwsOperators.h"

#include "script/runtime/cwsAssignExprs.h"
#include "script/runtime/cwsNodeArena.h"
#include "script/runtime/cwsOperatorExprs.h"
#include "script/symbols/cwsTypeSymbols.h"

namespace cws {

namespace {

// Pointer identity is tried first, then the declared type decides through MatchesType, so the test
// is directional: swapping the arguments may change the answer. A null declared type matches only
// a null actual type.
bool operandMatches(const TTypeSymbol* declared, const TTypeSymbol* actual) {
    return declared == actual || (declared && declared->MatchesType(actual));
}

// Each instantiation has the plain function signature that the tables store, so one pointer stands
// for one node class. The node is created in the arena passed at call time. The operator token is
// handed on to the node, which lets one maker be registered under several tokens, such as ttEQ and
// ttEQ_EQ.
template <class T>
TTypedExpr* binary(TNodeArena& arena, const TScriptPos& pos, TTokenType op, TTypeSymbol* type, TTypedExpr* left,
                   TTypedExpr* right) {
    return arena.New<T>(pos, op, type, left, right);
}

// No token is passed here, so the node class alone determines the operation. That is why casters
// and unary minus can share this template.
template <class T>
TTypedExpr* unary(TNodeArena& arena, const TScriptPos& pos, TTypeSymbol* type, TTypedExpr* operand) {
    return arena.New<T>(pos, type, operand);
}

// The target is a TDataExpr rather than any typed expression, and the node yields no result, which
// is why assignment rows carry no result type.
template <class T>
TNoResultExpr* assign(TNodeArena& arena, const TScriptPos& pos, TDataExpr* target, TTypedExpr* value) {
    return arena.New<T>(pos, target, value);
}

} // namespace

// Duplicates are not rejected: a second row for the same types is appended and stays hidden behind
// the first. The token is used directly as an index, so it must lie within the range of entries_.
void TOperators::RegisterBinary(TTokenType token, TBinaryNodeMaker maker, TTypeSymbol* left, TTypeSymbol* right,
                                TTypeSymbol* result) {
    TOperatorEntry e;
    e.LeftType = left;
    e.RightType = right;
    e.ResultType = result;
    e.MakeBinary = maker;
    entries_[token].push_back(e);
}

// The operand goes into RightType and LeftType is left alone, because FindUnary takes an empty
// LeftType as the mark of a prefix operator.
void TOperators::RegisterUnary(TTokenType token, TUnaryNodeMaker maker, TTypeSymbol* operand, TTypeSymbol* result) {
    TOperatorEntry e;
    e.RightType = operand;
    e.ResultType = result;
    e.MakeUnary = maker;
    entries_[token].push_back(e);
}

void TOperators::RegisterAssignOperator(TTokenType token, TAssignNodeMaker maker, TTypeSymbol* left, TTypeSymbol* right) {
    TOperatorEntry e;
    e.LeftType = left;
    e.RightType = right;
    e.MakeAssign = maker;
    entries_[token].push_back(e);
}

void TOperators::RegisterCaster(TTypeSymbol* target, TTypeSymbol* source, TUnaryNodeMaker maker) {
    casters_.push_back({target, source, maker});
}

// Rows of all kinds share one list per token, so the maker check skips those that cannot build a
// binary node. The returned pointer refers to an element of that list, so registering more
// operators for the token may invalidate it.
const TOperatorEntry* TOperators::FindBinary(TTokenType token, const TTypeSymbol* left, const TTypeSymbol* right) const {
    for (const TOperatorEntry& e : entries_[token])
        if (e.MakeBinary && operandMatches(e.LeftType, left) && operandMatches(e.RightType, right)) return &e;
    return nullptr;
}

const TOperatorEntry* TOperators::FindUnary(TTokenType token, const TTypeSymbol* operand) const {
    for (const TOperatorEntry& e : entries_[token])
        if (!e.LeftType && e.MakeUnary && operandMatches(e.RightType, operand)) return &e;
    return nullptr;
}

const TOperatorEntry* TOperators::FindAssign(TTokenType token, const TTypeSymbol* target,
                                            const TTypeSymbol* value) const {
    for (const TOperatorEntry& e : entries_[token])
        if (e.MakeAssign && operandMatches(e.LeftType, target) && operandMatches(e.RightType, value)) return &e;
    return nullptr;
}

// Types are compared by identity only, without MatchesType, so a derived or alias type symbol
// finds no caster unless it was registered itself. Null means that no conversion is registered for
// the pair.
TUnaryNodeMaker TOperators::FindCaster(const TTypeSymbol* target, const TTypeSymbol* source) const {
    for (const Caster& c : casters_)
        if (c.Target == target && c.Source == source) return c.Maker;
    return nullptr;
}

void RegisterSystemOperators(TOperators& ops, const TBaseTypes& t) {
    TTypeSymbol* I = t.TypInteger;
    TTypeSymbol* F = t.TypFloat;
    TTypeSymbol* S = t.TypString;
    TTypeSymbol* B = t.TypBoolean;
    TTypeSymbol* V = t.TypVariant;
    using Pair = std::pair<TTypeSymbol*, TTypeSymbol*>;
    auto each = [&](TTokenType token, TBinaryNodeMaker maker, TTypeSymbol* result, std::initializer_list<Pair> pairs) {
        for (auto [l, r] : pairs) ops.RegisterBinary(token, maker, l, r, result);
    };
    auto eachAssign = [&](TTokenType token, TAssignNodeMaker maker, std::initializer_list<Pair> pairs) {
        for (auto [l, r] : pairs) ops.RegisterAssignOperator(token, maker, l, r);
    };

    // Casters run one way: integer widens to float and a variant converts to each of the four
    // others, but no row here turns float into integer or a plain type into a variant.
    ops.RegisterCaster(F, I, &unary<TConvIntToFloatExpr>);
    ops.RegisterCaster(I, V, &unary<TConvVarToIntegerExpr>);
    ops.RegisterCaster(F, V, &unary<TConvVarToFloatExpr>);
    ops.RegisterCaster(B, V, &unary<TConvVarToBoolExpr>);
    ops.RegisterCaster(S, V, &unary<TConvVarToStringExpr>);

    ops.RegisterUnary(ttMINUS, &unary<TNegIntExpr>, I, I);
    ops.RegisterUnary(ttMINUS, &unary<TNegFloatExpr>, F, F);
    ops.RegisterUnary(ttMINUS, &unary<TNegVariantExpr>, V, V);

    // These two lists split mixed arithmetic: a float on either side gives a float, even against a
    // variant, while integer with variant stays variant. For example, F + V builds TAddFloatExpr
    // and I + V builds TAddVariantExpr.
    const std::initializer_list<Pair> floatPairs = {{I, F}, {F, I}, {F, F}, {F, V}, {V, F}};
    const std::initializer_list<Pair> variantPairs = {{I, V}, {V, I}, {V, V}};
    each(ttPLUS, &binary<TAddIntExpr>, I, {{I, I}});
    each(ttPLUS, &binary<TAddStrExpr>, S, {{S, S}, {S, V}, {V, S}});
    each(ttPLUS, &binary<TAddFloatExpr>, F, floatPairs);
    each(ttPLUS, &binary<TAddVariantExpr>, V, variantPairs);
    each(ttMINUS, &binary<TSubIntExpr>, I, {{I, I}});
    each(ttMINUS, &binary<TSubFloatExpr>, F, floatPairs);
    each(ttMINUS, &binary<TSubVariantExpr>, V, variantPairs);
    each(ttTIMES, &binary<TMultIntExpr>, I, {{I, I}});
    each(ttTIMES, &binary<TMultFloatExpr>, F, floatPairs);
    each(ttTIMES, &binary<TMultVariantExpr>, V, variantPairs);
    // Division gives a float for every pair, including integer by integer, whereas ttDIV below
    // always gives an integer.
    each(ttDIVIDE, &binary<TDivideExpr>, F, {{I, I}, {I, F}, {I, V}, {F, I}, {F, F}, {F, V}, {V, I}, {V, F}, {V, V}});
    each(ttDIV, &binary<TDivExpr>, I, {{I, I}, {I, V}, {V, I}, {V, V}});
    each(ttMOD, &binary<TModExpr>, I, {{I, I}, {I, V}, {V, I}, {V, V}});
    each(ttMOD, &binary<TModFloatExpr>, F, floatPairs);
    const std::initializer_list<Pair> boolPairs = {{B, B}, {B, V}, {V, B}};
    const std::initializer_list<Pair> intPairs = {{I, I}, {I, V}, {V, I}};
    each(ttOR, &binary<TBoolOrExpr>, B, boolPairs);
    each(ttAND, &binary<TBoolAndExpr>, B, boolPairs);
    each(ttXOR, &binary<TBoolXorExpr>, B, boolPairs);
    each(ttOR, &binary<TIntOrExpr>, I, intPairs);
    each(ttAND, &binary<TIntAndExpr>, I, intPairs);
    each(ttXOR, &binary<TIntXorExpr>, I, intPairs);
    each(ttOR, &binary<TVariantOrExpr>, V, {{V, V}});
    each(ttAND, &binary<TVariantAndExpr>, V, {{V, V}});
    each(ttXOR, &binary<TVariantXorExpr>, V, {{V, V}});
    each(ttIMPLIES, &binary<TBoolImpliesExpr>, B, {{B, B}, {V, B}, {B, V}, {V, V}});
    const std::initializer_list<Pair> shiftPairs = {{I, I}, {I, V}, {V, I}, {V, V}};
    each(ttSHL, &binary<TShlExpr>, I, shiftPairs);
    each(ttSHR, &binary<TShrExpr>, I, shiftPairs);
    each(ttSAR, &binary<TSarExpr>, I, shiftPairs);
    for (TTokenType eq : {ttEQ, ttEQ_EQ}) each(eq, &binary<TRelEqualBoolExpr>, B, {{B, B}, {V, B}, {B, V}});
    for (TTokenType ne : {ttNOT_EQ, ttEXCL_EQ}) each(ne, &binary<TRelNotEqualBoolExpr>, B, {{B, B}, {V, B}, {B, V}});

    // One row of comparison operators: up to two token spellings sharing the same four makers.
    // ttNone fills the second slot when there is only one spelling, and the loop skips it.
    struct Family {
        TTokenType tokens[2];
        TBinaryNodeMaker intMaker, floatMaker, stringMaker, variantMaker;
    };
    const Family families[] = {
        {{ttEQ, ttEQ_EQ}, &binary<TRelEqualIntExpr>, &binary<TRelEqualFloatExpr>, &binary<TRelEqualStringExpr>,
         &binary<TRelEqualVariantExpr>},
        {{ttNOT_EQ, ttEXCL_EQ}, &binary<TRelNotEqualIntExpr>, &binary<TRelNotEqualFloatExpr>,
         &binary<TRelNotEqualStringExpr>, &binary<TRelNotEqualVariantExpr>},
        {{ttLESS, ttNone}, &binary<TRelLessIntExpr>, &binary<TRelLessFloatExpr>, &binary<TRelLessStringExpr>,
         &binary<TRelLessVariantExpr>},
        {{ttLESS_EQ, ttNone}, &binary<TRelLessEqualIntExpr>, &binary<TRelLessEqualFloatExpr>,
         &binary<TRelLessEqualStringExpr>, &binary<TRelLessEqualVariantExpr>},
        {{ttGTR, ttNone}, &binary<TRelGreaterIntExpr>, &binary<TRelGreaterFloatExpr>, &binary<TRelGreaterStringExpr>,
         &binary<TRelGreaterVariantExpr>},
        {{ttGTR_EQ, ttNone}, &binary<TRelGreaterEqualIntExpr>, &binary<TRelGreaterEqualFloatExpr>,
         &binary<TRelGreaterEqualStringExpr>, &binary<TRelGreaterEqualVariantExpr>},
    };
    for (const Family& f : families) {
        for (TTokenType token : f.tokens) {
            if (token == ttNone) continue;
            each(token, f.intMaker, B, {{I, I}});
            each(token, f.floatMaker, B, {{F, F}, {F, I}, {I, F}});
            each(token, f.stringMaker, B, {{S, S}, {S, V}, {V, S}});
            // Unlike arithmetic, comparing a float with a variant uses the variant node, so F + V
            // is a float addition but F < V is a variant comparison.
            each(token, f.variantMaker, B, {{V, V}, {F, V}, {I, V}, {V, I}, {V, F}});
        }
    }
    // Strict equality lists only pairs of the same type, with no mixed rows such as {I, F}, and
    // two variants use a separate strict node instead of the one behind ttEQ.
    each(ttEQ_EQ_EQ, &binary<TRelEqualBoolExpr>, B, {{B, B}});
    each(ttEQ_EQ_EQ, &binary<TRelEqualIntExpr>, B, {{I, I}});
    each(ttEQ_EQ_EQ, &binary<TRelEqualFloatExpr>, B, {{F, F}});
    each(ttEQ_EQ_EQ, &binary<TRelEqualStringExpr>, B, {{S, S}});
    each(ttEQ_EQ_EQ, &binary<TRelEqualVariantStrictExpr>, B, {{V, V}});
    each(ttIN, &binary<TStringInStringExpr>, B, {{S, S}});
    each(ttIS, &binary<TRelEqualBoolExpr>, B, {{B, B}, {V, B}});

    // Compound assignments follow the pair lists of the plain operators, with the target on the
    // left. A variant target with a string value therefore picks the string node, and one with an
    // integer value picks the general TPlusAssignExpr.
    eachAssign(ttPLUS_ASSIGN, &assign<TPlusAssignIntExpr>, {{I, I}});
    eachAssign(ttPLUS_ASSIGN, &assign<TPlusAssignFloatExpr>, floatPairs);
    eachAssign(ttPLUS_ASSIGN, &assign<TPlusAssignStrExpr>, {{S, S}, {S, V}, {V, S}});
    eachAssign(ttPLUS_ASSIGN, &assign<TPlusAssignExpr>, variantPairs);
    eachAssign(ttMINUS_ASSIGN, &assign<TMinusAssignIntExpr>, {{I, I}});
    eachAssign(ttMINUS_ASSIGN, &assign<TMinusAssignFloatExpr>, floatPairs);
    eachAssign(ttMINUS_ASSIGN, &assign<TMinusAssignExpr>, variantPairs);
    eachAssign(ttTIMES_ASSIGN, &assign<TMultAssignIntExpr>, {{I, I}});
    eachAssign(ttTIMES_ASSIGN, &assign<TMultAssignFloatExpr>, floatPairs);
    eachAssign(ttTIMES_ASSIGN, &assign<TMultAssignExpr>, variantPairs);
    eachAssign(ttDIVIDE_ASSIGN, &assign<TDivideAssignExpr>,
               {{I, I}, {I, F}, {I, V}, {F, I}, {F, F}, {F, V}, {V, I}, {V, F}, {V, V}});
}

} // namespace cws
