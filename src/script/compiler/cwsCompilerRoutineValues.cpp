/*
 * Parses routine types and turns routine names into values or calls. routineTypeOf is the shared
 * test for whether a type stands for a routine, and the other decisions rest on it. A bare name
 * goes through routineValueFor and, when it is a value, can become a node in
 * compileRoutineReference; a variable of a routine type goes through routineValueOrCall, which
 * keeps it or hands it to compilePointerCall. In both cases the unread token matters: a "(" ahead
 * means a call, so these methods must run before the arguments are consumed.
 */
#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsCompilerState.h"
#include "script/runtime/cwsFuncPtrExprs.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/util/cwsVariant.h"

namespace cws {

TFuncSymbol* TcwsCompiler::routineTypeOf(TTypeSymbol* type) const {
    // A null type gives a null answer, so callers may pass on an absent expected type. Aliases are
    // resolved first, and a symbol for an actual routine is turned down unless it is flagged as a
    // type or is a wildcard.
    TTypeSymbol* resolved = type ? type->ResolvedType() : nullptr;
    auto* routine = dynamic_cast<TFuncSymbol*>(resolved);
    return routine && (routine->IsType || routine->WildcardForRoutines()) ? routine : nullptr;
}

// The right side of "type T = ...": [reference to] procedure|function, parameters, result,
// [of object], [calling convention].
Ref<TTypeSymbol> TcwsCompiler::compileRoutineType(const UnicodeString& name) {
    bool referenceTo = false;
    if (tok().Peek(ttREFERENCE)) {
        TScriptPos referencePos = tok().GetToken()->Pos;
        tok().Advance();
        referenceTo = true;
        if (!tok().Take(ttTO)) msgs().ReportError(tok().LastPos(), u"TO expected");
        else msgs().ReportHint(referencePos, u"REFERENCE TO modifier is legacy and ignored", TcwsHintsLevel::hlPedantic);
        if (!tok().Peek(ttPROCEDURE) && !tok().Peek(ttFUNCTION))
            msgs().ReportError(tok().LastPos(), u"PROCEDURE or FUNCTION expected");
    }
    TRoutineKind kind = tok().Take(ttPROCEDURE) ? TRoutineKind::rkProcedure : TRoutineKind::rkFunction;
    tok().Take(ttFUNCTION);
    auto routine = makeRef<TSourceFuncSymbol>(name, kind, kNoFrameLevel);
    routine->SetIsType(true);
    if (referenceTo) routine->SetRoutineFlag(rfReferenceTo);
    // For "()" the second Take consumes the ")" and the group reader is skipped, because that
    // reader needs at least one name and takes its own ")".
    if (tok().Take(ttBLEFT) && !tok().Take(ttBRIGHT)) readParameterGroups(*routine);
    readResultType(*routine);
    if (tok().Peek(ttOF)) {
        TScriptPos ofPos = tok().GetToken()->Pos;
        tok().Advance();
        if (!tok().Take(ttOBJECT)) {
            msgs().ReportError(tok().LastPos(), u"OF OBJECT expected");
        } else {
            routine->SetRoutineFlag(rfOfObject);
            msgs().ReportHint(ofPos, u"OF OBJECT modifier is legacy and ignored", TcwsHintsLevel::hlPedantic);
        }
    }
    readCallingConvention();
    return routine;
}

// The routine a name without "(" stands for as a value: the overload the expected routine type
// accepts; nil when the name is a call.
TFuncSymbol* TcwsCompiler::routineValueFor(TFuncSymbol* routine, TTypeSymbol* expected) {
    TFuncSymbol* type = routineTypeOf(expected);
    if (!type || tok().Peek(ttBLEFT)) return nullptr;
    // Without overloads there is one candidate, and a mismatch answers null just as a call does.
    if (!routine->IsOverloaded()) return type->AcceptsValueOf(routine) ? routine : nullptr;
    TFuncSymbol* chosen = nullptr;
    // The walk ends at the first overload that fits, so with several fitting ones the order of the
    // scope decides. Routine types sharing the name are passed over.
    s_->Table->EachNamedInScope(routine->Name.view(), [&](TSymbol* symbol) {
        auto* candidate = dynamic_cast<TFuncSymbol*>(symbol);
        if (candidate && !candidate->IsType && type->AcceptsValueOf(candidate)) chosen = candidate;
        return chosen != nullptr;
    });
    return chosen;
}

TTypedExpr* TcwsCompiler::compileRoutineReference(TFuncSymbol* routine, const TScriptPos& pos) {
    State& s = *s_;
    // Level 1 is a routine declared at the outermost level; one nested in it has level 2 and needs
    // the closures option. The node is made even after the error, so the caller still gets a typed
    // expression.
    if (routine->FrameLevel() > 1 && !(s.Config->CompilerOptions & coAllowClosures))
        msgs().ReportError(pos, u"Local procedure/function cannot be used as delegate");
    warnIfDeprecated(*routine, pos);
    return s.Program->Arena().New<TFuncRefExpr>(pos, routine);
}

// A variable of a routine type is called unless it is assigned to, or passed on as a value of
// that very type, or asked about as a value.
TTypedExpr* TcwsCompiler::routineValueOrCall(TTypedExpr* node, const TScriptPos& pos, TTypeSymbol* expected, bool forWrite) {
    TFuncSymbol* type = routineTypeOf(node->Typ);
    if (!type || forWrite || tok().Peek(ttBLEFT)) return node;
    // A variable holding a function that returns Integer is called where Integer is expected, but
    // kept as a value where its own type, an identical one, a wildcard or an any type is expected.
    // With no expected type it is called.
    if (expected) {
        TTypeSymbol* resolved = expected->ResolvedType();
        if (resolved == type || resolved->IdenticalTo(type) || resolved->WildcardForRoutines() ||
            dynamic_cast<TAnyTypeSymbol*>(resolved))
            return node;
    }
    return compilePointerCall(node, pos);
}

// A call through a routine value, with the arguments that follow if any.
TTypedExpr* TcwsCompiler::compilePointerCall(TTypedExpr* pointer, const TScriptPos& pos) {
    TFuncSymbol* type = routineTypeOf(pointer->Typ);
    auto* call = s_->Program->Arena().New<TFuncPtrExpr>(pos, type, pointer);
    std::vector<TScriptPos> positions;
    // The arguments are read straight into the call node, then checked against the routine type;
    // PrepareCall comes last because it needs the final list.
    readArgumentList(type, call->Args, positions);
    checkArguments(type, pos, call->Args, positions);
    call->PrepareCall();
    return call;
}

// @Name: the routine itself, whatever the expected type.
TTypedExpr* TcwsCompiler::compileAddressOf(TTypeSymbol* expected) {
    State& s = *s_;
    TScriptPos pos = tok().GetToken()->Pos;
    tok().Advance();
    // A routine type is asked for even if the context wants something else, since routineValueFor
    // answers null for any other expected type and the name would then count as a call.
    TTypeSymbol* wanted = routineTypeOf(expected) ? expected : s.Types->TypAnyFunc;
    TTypedExpr* operand = compileOperand(wanted);
    bool routineValue = dynamic_cast<TFuncRefExpr*>(operand) ||
                        (dynamic_cast<TDataExpr*>(operand) && routineTypeOf(operand->Typ));
    if (!routineValue) msgs().ReportError(pos, u"unexpected \"@\"");
    return operand;
}

// register, pascal, cdecl, safecall, stdcall: accepted and ignored.
bool TcwsCompiler::readCallingConvention() {
    static const TTokenType conventions[] = {ttREGISTER, ttPASCAL, ttCDECL, ttSAFECALL, ttSTDCALL};
    for (TTokenType convention : conventions) {
        if (!tok().Peek(convention)) continue;
        TScriptPos pos = tok().GetToken()->Pos;
        tok().Advance();
        msgs().ReportHintFmt(pos, u"Call convention \"%s\" is not supported and ignored",
                             {Variant(UnicodeString(TokenSpelling(convention)))}, TcwsHintsLevel::hlStrict);
        return true;
    }
    // False tells readRoutineDirectives that no directive is left.
    return false;
}

} // namespace cws
