// Values chosen while running: "if c then a else b" in operand position and "a ?? b".
#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsCompilerState.h"
#include "script/runtime/cwsConditionalExprs.h"
#include "script/runtime/cwsOperatorExprs.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsTypeSymbols.h"
#include "script/util/cwsVariant.h"

namespace cws {

namespace {

bool isNilType(const TTypeSymbol* type) { return type && dynamic_cast<const TNilSymbol*>(type->ResolvedType()); }

// The nearest class both are or descend from.
TClassSymbol* commonAncestor(TClassSymbol* a, TClassSymbol* b) {
    // Walks up from a and compares each class with the whole chain of b, so the first match is the
    // nearest one. A null a or b finds nothing, which makeCoalesce relies on when its right
    // operand is not a class.
    for (TClassSymbol* x = a; x; x = x->Parent())
        for (TClassSymbol* y = b; y; y = y->Parent())
            if (x == y) return x;
    return nullptr;
}

} // namespace

// if condition then value [else value]: without else the second value is the first one's default.
TTypedExpr* TcwsCompiler::compileConditionalValue(TTypeSymbol* expected) {
    State& s = *s_;
    // The IF token is still current here. Its position is kept for the new node and for errors
    // that concern both values together.
    TScriptPos pos = tok().GetToken()->Pos;
    tok().Advance();
    TTypedExpr* condition = compileCondition();
    if (!tok().Take(ttTHEN)) msgs().ReportAbort(tok().LastPos(), u"THEN expected");
    auto readValue = [&]() -> TTypedExpr* {
        TScriptPos at = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
        TTypedExpr* value = compileExpression(expected);
        // Even when nothing could be read the lambda hands back a value of a known type, so the
        // code below can use Typ without testing it.
        if (!value || !value->Typ) {
            msgs().ReportError(at, u"Expression expected");
            return errorValue(at, expected ? expected : s.Types->TypVariant);
        }
        // With an expected type each value is converted on its own, before the two are compared.
        // An expected type that is a TAnyTypeSymbol leaves the values as they were read.
        if (expected && value->Typ != expected && !dynamic_cast<TAnyTypeSymbol*>(expected))
            value = convertChecked(at, expected, value, nullptr);
        return value;
    };
    TTypedExpr* thenValue = readValue();
    TTypedExpr* elseValue;
    if (tok().Take(ttELSE)) {
        elseValue = readValue();
    } else {
        Variant value;
        thenValue->Typ->DefaultAsVariant(value);
        // The default becomes a constant only for a type of one cell; for any other size
        // errorValue supplies a node of the same type.
        elseValue = thenValue->Typ->CellCount == 1 ? makeConstant(pos, thenValue->Typ, value) : errorValue(pos, thenValue->Typ);
    }
    const TBaseTypes& t = *s.Types;
    TTypeSymbol* a = thenValue->Typ->ResolvedType();
    TTypeSymbol* b = elseValue->Typ->ResolvedType();
    TTypeSymbol* type = thenValue->Typ;
    TNodeArena& arena = s.Program->Arena();
    if (a == b) {
        type = thenValue->Typ;
    } else if (isBase(a, t.TypInteger) && isBase(b, t.TypFloat)) {
        // In "if c then 1 else 2.5" the first value is Integer and the second Float, so the 1 is
        // wrapped in a conversion and the whole is a Float. The next case mirrors this.
        thenValue = arena.New<TConvIntToFloatExpr>(thenValue->SourcePos(), t.TypFloat, thenValue);
        type = t.TypFloat;
    } else if (isBase(a, t.TypFloat) && isBase(b, t.TypInteger)) {
        elseValue = arena.New<TConvIntToFloatExpr>(elseValue->SourcePos(), t.TypFloat, elseValue);
        type = t.TypFloat;
    } else if (isNilType(a) || isNilType(b)) {
        // Nil cannot decide the type, so the other value does, provided it accepts nil.
        type = isNilType(a) ? elseValue->Typ : thenValue->Typ;
        if (!type->AcceptsValueOf(isNilType(a) ? a : b)) msgs().ReportError(pos, u"Invalid argument combination");
    } else if (a->AcceptsValueOf(b)) {
        // The THEN value is asked first, so its type wins when each type accepts the other.
        type = thenValue->Typ;
        elseValue = convertChecked(pos, type, elseValue, nullptr);
    } else if (b->AcceptsValueOf(a)) {
        type = elseValue->Typ;
        thenValue = convertChecked(pos, type, thenValue, nullptr);
    } else {
        // The type is still that of the THEN value, so a node is built after the error and
        // compiling can go on.
        msgs().ReportError(pos, u"Invalid argument combination");
    }
    return simplifyTyped(arena.New<TIfThenElseValueExpr>(pos, type, simplifyTyped(condition), thenValue, elseValue));
}

TTypedExpr* TcwsCompiler::makeCoalesce(const TScriptPos& pos, TTypedExpr* left, TTypedExpr* right) {
    State& s = *s_;
    const TBaseTypes& t = *s.Types;
    if (!right || !right->Typ) return nullptr;
    TTypeSymbol* leftType = left->Typ->ResolvedType();
    // Conversion comes first because it can hand back another node, and the type read next must be
    // that of the converted one.
    right = convertChecked(pos, left->Typ, right, nullptr);
    TTypeSymbol* rightType = right->Typ->ResolvedType();
    TCoalesceKind kind;
    TTypeSymbol* type = left->Typ;
    if (isBase(leftType, t.TypVariant)) {
        kind = TCoalesceKind::ckVariant;
    } else if (isBase(leftType, t.TypString)) {
        kind = TCoalesceKind::ckString;
    } else if (auto* leftClass = dynamic_cast<TClassSymbol*>(leftType)) {
        kind = TCoalesceKind::ckObject;
        if (!isNilType(rightType)) {
            TClassSymbol* common = commonAncestor(leftClass, dynamic_cast<TClassSymbol*>(rightType));
            // This return adds no message, so the caller must test for null. A left type with no
            // matching kind ends the same way below.
            if (!common) return nullptr;
            type = common;
        }
    } else if (dynamic_cast<TDynamicArraySymbol*>(leftType)) {
        kind = TCoalesceKind::ckDynArray;
    } else if (isBase(leftType, t.TypInteger)) {
        kind = TCoalesceKind::ckInteger;
    } else if (isBase(leftType, t.TypFloat)) {
        kind = TCoalesceKind::ckFloat;
    } else if (isBase(leftType, t.TypBoolean)) {
        kind = TCoalesceKind::ckBoolean;
    } else {
        return nullptr;
    }
    // Objects were settled by their common ancestor above. For the other kinds a mismatch is
    // reported, but the node is still built.
    if (kind != TCoalesceKind::ckObject && !leftType->AcceptsValueOf(rightType))
        msgs().ReportErrorFmt(pos, u"Incompatible types: \"%s\" and \"%s\"", {Variant(typeName(left->Typ)), Variant(typeName(right->Typ))});
    return simplifyTyped(s.Program->Arena().New<TCoalesceExpr>(pos, type, kind, left, right));
}

} // namespace cws
