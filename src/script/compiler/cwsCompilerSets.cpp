/*
 * Turns the set parts of a script into symbols and expression nodes: set types over an
 * enumeration, array literals read as sets, the set operators, and Include and Exclude. The set
 * type found on an operand leads the rest: it decides which element values fit, how a literal is
 * converted and how many cells a comparison covers. Nodes are made in the program's arena, and a
 * literal or a computed set gets a hidden temporary for its cells. Type mismatches are reported
 * and reading goes on, while Include and Exclude abort on missing punctuation or a first argument
 * that is no set.
 */
#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsCompilerState.h"
#include "script/runtime/cwsArrayExprs.h"
#include "script/runtime/cwsSetExprs.h"
#include "script/symbols/cwsTypeSymbols.h"
#include "script/util/cwsUnicode.h"
#include "script/util/cwsVariant.h"

namespace cws {

namespace {

// Looks through aliases to the set type, and answers nullptr for a null node, an untyped one or a
// value of another type, so callers can test and use the result in one step.
TSetOfSymbol* setTypeOf(const TTypedExpr* node) {
    return dynamic_cast<TSetOfSymbol*>(node && node->Typ ? node->Typ->ResolvedType() : nullptr);
}

} // namespace

// After "set": "of" and an enumeration, whose range sizes the set.
Ref<TTypeSymbol> TcwsCompiler::compileSetType(const UnicodeString& name) {
    State& s = *s_;
    if (!tok().Take(ttOF)) msgs().ReportError(tok().LastPos(), u"OF expected");
    const TScriptPos pos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
    TTypeSymbol* element = readTypeName();
    auto* enumeration = dynamic_cast<TEnumerationSymbol*>(element ? element->ResolvedType() : nullptr);
    // Both cases give a set over the ordinals 0 to 0, so that the declaration still yields a set
    // type; an enumeration without elements comes here without a message.
    if (!enumeration || enumeration->ElementCount() == 0) {
        if (!enumeration) msgs().ReportError(pos, u"Enumeration expected");
        return makeRef<TSetOfSymbol>(name, element ? element : s.Types->TypInteger, 0, 0);
    }
    return makeRef<TSetOfSymbol>(name, enumeration, enumeration->Lowest, enumeration->Highest);
}

// [a, b] where a set is wanted: its elements must be of the set's element type.
TTypedExpr* TcwsCompiler::setLiteral(TSetOfSymbol& type, TArrayConstantExpr& literal) {
    std::vector<TTypedExpr*> elements;
    for (TTypedExpr* element : literal.Elements) {
        if (element->Typ && !type.TypeRef->AcceptsValueOf(element->Typ))
            msgs().ReportErrorFmt(element->SourcePos(), u"Incompatible types: \"%s\" and \"%s\"",
                                  {Variant(typeName(element->Typ)), Variant(typeName(type.TypeRef))});
        elements.push_back(element);
    }
    // A literal has no variable behind it, so a temporary of the set type holds its cells.
    TDataExpr* temporary = makeVariableNode(literal.Pos, newTemporary(&type));
    return s_->Program->Arena().New<TSetOfLiteralExpr>(literal.Pos, &type, std::move(elements), temporary);
}

// in, +, -, *, =, <>, <= and >= where a set takes part; nil when none does.
TTypedExpr* TcwsCompiler::makeSetBinary(TTokenType op, const TScriptPos& pos, TTypedExpr* left, TTypedExpr* right) {
    TNodeArena& arena = s_->Program->Arena();
    TTypeSymbol* boolean = s_->Types->TypBoolean;
    if (op == ttIN) {
        TSetOfSymbol* type = setTypeOf(right);
        // For in, the right operand alone decides: with an array literal or another type there,
        // nullptr leaves the expression to the caller.
        if (!type) return nullptr;
        if (left->Typ && !type->TypeRef->AcceptsValueOf(left->Typ))
            msgs().ReportErrorFmt(pos, u"Incompatible types: \"%s\" and \"%s\"", {Variant(typeName(left->Typ)), Variant(typeName(type->TypeRef))});
        return arena.New<TSetOfInExpr>(pos, boolean, left, static_cast<TDataExpr*>(right), type);
    }
    // The left operand's type comes first, and the right one's serves when the left is no set: in
    // [a] + s the type comes from s, and asSet then turns [a] into that type. Two literals have no
    // set type between them and give nullptr.
    TSetOfSymbol* type = setTypeOf(left) ? setTypeOf(left) : setTypeOf(right);
    if (!type) return nullptr;
    auto asSet = [&](TTypedExpr* node) -> TDataExpr* {
        if (auto* literal = dynamic_cast<TArrayConstantExpr*>(node)) node = setLiteral(*type, *literal);
        // Types are compared by the identity of their resolved symbols, so two set types declared
        // separately over one enumeration do not mix.
        if (setTypeOf(node) != type) {
            msgs().ReportErrorFmt(pos, u"Incompatible types: \"%s\" and \"%s\"", {Variant(typeName(node->Typ)), Variant(typeName(type))});
            return nullptr;
        }
        return static_cast<TDataExpr*>(node);
    };
    TDataExpr* a = asSet(left);
    TDataExpr* b = asSet(right);
    // The error value has the type the operator would have given, the set for +, - and * and
    // Boolean otherwise, so the enclosing expression can still be checked.
    if (!a || !b) return errorValue(pos, op == ttPLUS || op == ttMINUS || op == ttTIMES ? type : boolean);
    switch (op) {
    case ttPLUS:
    case ttMINUS:
    case ttTIMES: {
        const TSetOperation operation = op == ttPLUS ? TSetOperation::soAdd : op == ttMINUS ? TSetOperation::soSub : TSetOperation::soMult;
        return arena.New<TSetOfOperationExpr>(pos, type, operation, a, b, makeVariableNode(pos, newTemporary(type)));
    }
    case ttEQ: return arena.New<TSetOfCompareExpr>(pos, boolean, TSetComparison::scEqual, a, b, type->CellCount);
    case ttNOT_EQ: return arena.New<TSetOfCompareExpr>(pos, boolean, TSetComparison::scNotEqual, a, b, type->CellCount);
    case ttLESS_EQ: return arena.New<TSetOfCompareExpr>(pos, boolean, TSetComparison::scLeftInRight, a, b, type->CellCount);
    case ttGTR_EQ: return arena.New<TSetOfCompareExpr>(pos, boolean, TSetComparison::scRightInLeft, a, b, type->CellCount);
    default: return nullptr;
    }
}

// Include(s, v) and Exclude(s, v), or s.Include(v) with the set given.
TExprBase* TcwsCompiler::compileSetInclude(const TScriptPos& pos, bool include, TTypedExpr* set) {
    // Without a set given, it is read here as the first argument, up to the comma; with one, just
    // the bracket is. Both forms then go on at the value.
    if (!set) {
        if (!tok().Take(ttBLEFT)) msgs().ReportAbort(tok().LastPos(), u"\"(\" expected");
        const TScriptPos setPos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
        set = compileExpression(nullptr);
        if (!dynamic_cast<TDataExpr*>(set)) msgs().ReportAbort(setPos, u"Variable expected");
        if (!setTypeOf(set)) msgs().ReportAbort(setPos, u"Set expected");
        if (!tok().Take(ttCOMMA)) msgs().ReportAbort(tok().LastPos(), u"\",\" expected");
    } else if (!tok().Take(ttBLEFT)) {
        msgs().ReportAbort(tok().LastPos(), u"\"(\" expected");
    }
    TSetOfSymbol* type = setTypeOf(set);
    const TScriptPos valuePos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
    TTypedExpr* value = compileExpression(type->TypeRef);
    if (value->Typ && !type->TypeRef->AcceptsValueOf(value->Typ))
        msgs().ReportErrorFmt(valuePos, u"Incompatible parameter types - \"%s\" expected (instead of \"%s\")",
                              {Variant(typeName(type->TypeRef)), Variant(typeName(value->Typ))});
    if (!tok().Take(ttBRIGHT)) msgs().ReportAbort(tok().LastPos(), u"\")\" expected");
    return s_->Program->Arena().New<TSetOfIncludeExpr>(pos, static_cast<TDataExpr*>(set), value, type, include);
}

} // namespace cws
