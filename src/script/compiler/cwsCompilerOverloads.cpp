#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsCompilerState.h"
#include "script/lib/cwsFunctions.h"
#include "script/runtime/cwsFuncExprs.h"
#include "script/runtime/cwsMagicFuncExprs.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsCompositeSymbols.h"
#include "script/symbols/cwsMethodSymbols.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/symbols/cwsTypeSymbols.h"
#include "script/util/cwsVariant.h"

#include <cstdint>

namespace cws {

namespace {

constexpr int64_t kRejected = -1;

// What passing an argument of argType to a parameter of paramType costs; kRejected when the
// parameter cannot take it. Only an identical type is free: a type that merely matches (an
// enumeration for an Integer) must not win over the exact overload.
int64_t argumentCost(const TBaseTypes& t, const TParamSymbol& parameter, TTypeSymbol* argType) {
    TTypeSymbol* paramType = parameter.TypeRef;
    if (!paramType || !argType) return kRejected;
    TTypeSymbol* param = paramType->ResolvedType();
    TTypeSymbol* arg = argType->ResolvedType();
    if (param == arg || param->IdenticalTo(arg)) return 0;
    if (parameter.ParamFlags & kParamFlagStrict) return kRejected;
    if (arg == t.TypVariant) {
        if (!t.TypVariant->AcceptsValueOf(param)) return kRejected;
        return param == t.TypInteger ? 256 : 1;
    }
    if (arg == t.TypInteger && param == t.TypFloat) return 1;
    if (auto* literal = dynamic_cast<TStaticArraySymbol*>(arg); literal && dynamic_cast<TDynamicArraySymbol*>(param)) {
        TTypeSymbol* wanted = static_cast<TDynamicArraySymbol*>(param)->TypeRef;
        if (literal->SlotCount == 0) return 1;
        if (!AcceptsValueOfNilSafe(wanted, literal->TypeRef)) return kRejected;
        return wanted && wanted->ResolvedType() == t.TypVariant ? 128 : 1;
    }
    if (!param->AcceptsValueOf(arg)) return kRejected;
    // An object for a class parameter costs the steps up to that class, so the nearest wins.
    if (arg->HasReferenceSemantics() && dynamic_cast<TCompositeTypeSymbol*>(arg)) {
        auto* structured = dynamic_cast<TStructuredTypeSymbol*>(arg);
        if (dynamic_cast<TStructuredTypeSymbol*>(param) && structured) {
            const int32_t distance = structured->ConversionRank(param);
            return distance >= 0 && distance != INT32_MAX ? distance : 1;
        }
        return 256;
    }
    return param == t.TypVariant ? 128 : 1;
}

// The number of classes from the method's owner up to the root: with equal argument costs the
// method of the more derived class wins.
int64_t ownerDepth(const TFuncSymbol& candidate) {
    auto* method = dynamic_cast<const TMethodSymbol*>(&candidate);
    auto* owner = method ? dynamic_cast<const TCompositeTypeSymbol*>(method->Owner) : nullptr;
    int64_t depth = 0;
    for (; owner; owner = owner->Ancestor()) ++depth;
    return depth;
}

int64_t candidateScore(const TBaseTypes& t, TFuncSymbol& candidate, const std::vector<TTypedExpr*>& args) {
    if (candidate.ParamCount() < args.size()) return kRejected;
    int64_t sum = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        int64_t cost = argumentCost(t, *candidate.Param(i), args[i]->Typ);
        if (cost == kRejected) return kRejected;
        sum += cost;
    }
    for (size_t i = args.size(); i < candidate.ParamCount(); ++i)
        if (!dynamic_cast<TParamSymbolWithDefaultValue*>(candidate.Param(i))) return kRejected;
    if (dynamic_cast<const TMethodSymbol*>(&candidate)) return (sum + 1) * 65536 - ownerDepth(candidate);
    return sum;
}

} // namespace

// The cheapest overload for these arguments; the earliest of equally cheap ones, with a hint.
TFuncSymbol* TcwsCompiler::selectOverload(const UnicodeString& name, const TScriptPos& pos,
                                          const std::vector<TFuncSymbol*>& candidates, const std::vector<TTypedExpr*>& args) {
    TFuncSymbol* best = nullptr;
    int64_t bestScore = 0;
    int tied = 0;
    for (TFuncSymbol* candidate : candidates) {
        int64_t score = candidateScore(*s_->Types, *candidate, args);
        if (score == kRejected) continue;
        if (!best || score < bestScore) {
            best = candidate;
            bestScore = score;
            tied = 1;
        } else if (score == bestScore) {
            ++tied;
        }
    }
    if (!best) {
        msgs().ReportErrorFmt(pos, u"There is no overloaded version of \"%s\" that can be called with these arguments", {Variant(name)});
        return nullptr;
    }
    if (tied > 1) msgs().ReportHintFmt(pos, u"Ambiguous matching overloads of \"%s\"", {Variant(name)});
    return best;
}

// A call of an overloaded name: the arguments are read without expected types, then the
// overload is chosen and the call checked against it.
TTypedExpr* TcwsCompiler::compileOverloadedCall(const UnicodeString& name, const TScriptPos& pos) {
    State& s = *s_;
    std::vector<TFuncSymbol*> candidates;
    s.Table->EachNamedInScope(name.view(), [&](TSymbol* symbol) {
        if (auto* routine = dynamic_cast<TFuncSymbol*>(symbol); routine && !routine->IsType && routine->IsOverloaded())
            candidates.push_back(routine);
        return false;
    });
    std::vector<TTypedExpr*> args;
    std::vector<TScriptPos> positions;
    readArgumentList(nullptr, args, positions);
    for (size_t i = 0; i < args.size(); ++i)
        if (!args[i]->Typ) msgs().ReportAbort(positions[i], u"Expression expected");
    TFuncSymbol* chosen = selectOverload(name, pos, candidates, args);
    if (!chosen) return makeConstant(pos, s.Types->TypVariant, Variant());
    warnIfDeprecated(*chosen, pos);
    return makeCall(chosen, pos, std::move(args), positions);
}

} // namespace cws
