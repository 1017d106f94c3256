#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsCompilerState.h"
#include "script/runtime/cwsCaseExprs.h"
#include "script/runtime/cwsSetExprs.h"
#include "script/runtime/cwsArrayExprs.h"
#include "script/runtime/cwsAssignExprs.h"
#include "script/runtime/cwsDynArrayExprs.h"
#include "script/runtime/cwsEnumerationExprs.h"
#include "script/runtime/cwsExternalVarExprs.h"
#include "script/runtime/cwsDataContext.h"
#include "script/runtime/cwsDataExprs.h"
#include "script/runtime/cwsFieldExprs.h"
#include "script/runtime/cwsFuncExprs.h"
#include "script/runtime/cwsFuncPtrExprs.h"
#include "script/runtime/cwsMagicExprs.h"
#include "script/runtime/cwsMagicFuncExprs.h"
#include "script/runtime/cwsObjectOpExprs.h"
#include "script/runtime/cwsOperatorExprs.h"
#include "script/runtime/cwsStringExprs.h"
#include "script/runtime/cwsSymbolQueryExprs.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsInterfaceSymbols.h"
#include "script/symbols/cwsCallBuilderSymbol.h"
#include "script/symbols/cwsFuncSymbols.h"
#include "script/symbols/cwsMemberSymbols.h"
#include "script/symbols/cwsRecordSymbols.h"
#include "script/symbols/cwsMethodSymbols.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/symbols/cwsTypeSymbols.h"
#include "script/util/cwsUnicode.h"
#include "script/util/cwsVariant.h"

#include <utility>

namespace cws {

namespace {

// The loosest binding operators, read by compileExpression. The doubled signs stand here and not
// with the single ones, so a ++ b + c is read as a + (b + c).
const TTokenTypes kLevel1 = {ttEQ, ttNOT_EQ, ttEQ_EQ, ttEXCL_EQ, ttEQ_EQ_EQ, ttLESS, ttLESS_EQ, ttGTR, ttGTR_EQ,
                             ttIS, ttIMPLEMENTS, ttIN, ttIMPLIES, ttPLUS_PLUS, ttMINUS_MINUS};
// The word not is listed for the form x not in y; the prefix not is handled in compileOperand.
const TTokenTypes kLevel2 = {ttPLUS, ttMINUS, ttOR, ttXOR, ttNOT};
// The tightest binding operators. Since and belongs here, a = 1 and b = 2 is read as (a = (1 and
// b)) = 2, and scripts need parentheses around the comparisons.
const TTokenTypes kLevel3 = {ttTIMES, ttDIVIDE, ttDIV, ttMOD, ttAND, ttSHL, ttSHR, ttSAR, ttLESS_LESS,
                             ttGTR_GTR, ttCARET, ttAS, ttQUESTION_QUESTION};

const char16_t* const kCannotAssign = u"Incompatible types: Cannot assign \"%s\" to \"%s\"";

} // namespace

// Builds a constant holding the default of the type, mainly to stand in after a reported error so
// that the surrounding expression still has a typed node. It also serves without an error, for T()
// in compileCast and for Default on types that do not take exactly one cell. A null type becomes
// Variant.
TTypedExpr* TcwsCompiler::errorValue(const TScriptPos& pos, TTypeSymbol* type) {
    if (!type) type = s_->Types->TypVariant;
    // A type without cells still gets a context of one cell, and its defaults are then not
    // written.
    Ref<TDataContext> defaults = makeRef<TDataContext>(type->CellCount > 0 ? type->CellCount : 1);
    if (type->CellCount > 0) type->WriteDefaults(*defaults, 0);
    return s_->Program->Arena().New<TConstExpr>(pos, type, *defaults);
}

TTypedExpr* TcwsCompiler::makeConstant(const TScriptPos& pos, TTypeSymbol* type, const Variant& value) {
    TNodeArena& arena = s_->Program->Arena();
    const TBaseTypes& t = *s_->Types;
    // The node class is chosen by the resolved type, but the node keeps the type that was passed
    // in, so a constant of a derived or renamed type still reports that type. Enumerations are
    // stored as their integer value, and what matches no case gets the general TConstExpr.
    TTypeSymbol* resolved = type ? type->ResolvedType() : nullptr;
    if (isBase(resolved, t.TypInteger) || dynamic_cast<TEnumerationSymbol*>(resolved))
        return arena.New<TConstIntExpr>(pos, type, value.toInt64());
    if (isBase(resolved, t.TypFloat)) return arena.New<TConstFloatExpr>(pos, type, value.toFloat());
    if (isBase(resolved, t.TypString)) return arena.New<TConstStringExpr>(pos, type, value.toText());
    if (isBase(resolved, t.TypBoolean)) return arena.New<TConstBooleanExpr>(pos, type, value.toBoolean());
    return arena.New<TConstExpr>(pos, type, value);
}

TTypedExpr* TcwsCompiler::makeValueNode(const TScriptPos& pos, TDataSymbol* symbol) {
    // Lazy parameters must be picked out before makeVariableNode is asked, because that method
    // does not look for the lazy mode and would read the parameter like a plain variable.
    if (auto* param = dynamic_cast<TParamSymbol*>(symbol); param && param->PassingMode() == TParamPassing::ppLazy)
        return s_->Program->Arena().New<TLazyParamExpr>(pos, symbol);
    return makeVariableNode(pos, symbol);
}

// Picks the most specific node for a variable, and the order of the tests matters. External
// variables and by-reference parameters are recognised before the frame level is compared, so such
// a parameter keeps its own node even when it belongs to an enclosing routine. After that come the
// nodes for single base types, then any other one-cell type, and at last TVarExpr for the rest.
TDataExpr* TcwsCompiler::makeVariableNode(const TScriptPos& pos, TDataSymbol* symbol) {
    TNodeArena& arena = s_->Program->Arena();
    if (auto* external = dynamic_cast<TExternalClassVarSymbol*>(symbol)) return arena.New<TExternalVarExpr>(pos, external);
    if (auto* param = dynamic_cast<TParamSymbol*>(symbol); param && param->PassingMode() == TParamPassing::ppVar)
        return arena.New<TVarParamExpr>(pos, symbol);
    if (dynamic_cast<TConstByRefParamSymbol*>(symbol)) return arena.New<TConstParamExpr>(pos, symbol);
    // A variable of another frame: the main program's globals from a routine, or an enclosing
    // routine's locals.
    if (symbol->FrameLevel != s_->Level) return arena.New<TVarParentExpr>(pos, symbol, symbol->FrameLevel);
    const TBaseTypes& t = *s_->Types;
    TTypeSymbol* type = symbol->TypeRef ? symbol->TypeRef->ResolvedType() : nullptr;
    if (isBase(type, t.TypInteger) || dynamic_cast<TEnumerationSymbol*>(type)) return arena.New<TIntVarExpr>(pos, symbol);
    if (isBase(type, t.TypFloat)) return arena.New<TFloatVarExpr>(pos, symbol);
    // compileStringIndex looks for exactly this node class to use its shorter element store, so a
    // string held in another frame or passed by reference takes the general store there.
    if (isBase(type, t.TypString)) return arena.New<TStrVarExpr>(pos, symbol);
    if (isBase(type, t.TypBoolean)) return arena.New<TBoolVarExpr>(pos, symbol);
    if (dynamic_cast<TClassSymbol*>(type)) return arena.New<TObjectVarExpr>(pos, symbol);
    if (type && type->CellCount == 1) return arena.New<TBaseTypeVarExpr>(pos, symbol);
    return arena.New<TVarExpr>(pos, symbol);
}

// The message, when given, is formatted with the source and the target type names.
TTypedExpr* TcwsCompiler::convertChecked(const TScriptPos& pos, TTypeSymbol* target, TTypedExpr* node,
                                         const char16_t* message) {
    // The node is handed back unchanged when there is nothing to convert. A mismatch further down
    // is reported, yet the node is still returned, so callers cannot read a non-null result as
    // proof that the types fit.
    if (!node || !target || node->Typ == target) return node;
    // Kept from before the conversions, because a caster may replace the node with one of another
    // type and the interface test below asks about the original class.
    TTypeSymbol* source = node->Typ;
    if (source) {
        if (TUnaryNodeMaker caster = s_->Operators->FindCaster(target->ResolvedType(), source->ResolvedType()))
            node = simplifyTyped(caster(s_->Program->Arena(), node->SourcePos(), target, node));
    }
    // An array literal has no fixed meaning until its target is known: for a set it becomes a set
    // literal and is done, for other targets its elements are converted and the result still
    // passes the checks below.
    if (auto* literal = dynamic_cast<TArrayConstantExpr*>(node)) {
        if (auto* set = dynamic_cast<TSetOfSymbol*>(target->ResolvedType())) return setLiteral(*set, *literal);
        node = convertArrayLiteral(target, literal);
    }
    // An object given where an interface is wanted needs a node of its own, so this case is
    // settled before the plain acceptance test could let the object through as it is.
    if (target->DenotesInterface() && dynamic_cast<TClassSymbol*>(source ? source->ResolvedType() : nullptr))
        return objectAsInterface(pos, node, target);
    if (node->Typ && target->AcceptsValueOf(node->Typ)) return node;
    if (dynamic_cast<TAnyTypeSymbol*>(target) || dynamic_cast<TAnyTypeSymbol*>(node->Typ)) return node;
    // A template's values of parameter types are checked when each specialisation is compiled.
    if (target->HasTypeParameters() || (node->Typ && node->Typ->HasTypeParameters())) return node;
    // A null message makes the check silent: the mismatch is then left to the caller.
    if (message) msgs().ReportErrorFmt(pos, message, {Variant(typeName(node->Typ)), Variant(typeName(target))});
    return node;
}

TExprBase* TcwsCompiler::makeAssignment(const TScriptPos& pos, TTokenType op, TDataExpr* target, TTypedExpr* value) {
    TNodeArena& arena = s_->Program->Arena();
    // A routine call without a result arrives here without a type. The empty node returned gives
    // the caller a statement to place in its list.
    if (!value || !value->Typ) {
        msgs().ReportError(pos, u"Assignment's right-side-argument has no return type");
        return arena.New<TNullExpr>(pos);
    }
    if (!target->Typ) return arena.New<TNullExpr>(pos);
    TExprBase* node = nullptr;
    // A variable of routine type takes a routine or nil. The test comes before convertChecked so
    // that the error is this one and not the longer type message; the node is built all the same.
    if (op == ttASSIGN && routineTypeOf(target->Typ) && !value->Typ->AsRoutine() && value->Typ != s_->Types->TypNil) {
        msgs().ReportError(pos, u"Incompatible operands");
        node = arena.New<TAssignExpr>(pos, target, value);
    } else if (op == ttASSIGN) {
        // Assigning nil to a dynamic array or a map means a fresh empty one. The value is replaced
        // before convertChecked runs, so the check sees a value of the target's own type and not
        // nil.
        if (isBase(value->Typ, s_->Types->TypNil) && (dynamicArrayOf(target) || mapOf(target)))
            value = arena.New<TNewEmptyArrayExpr>(pos, target->Typ);
        value = convertChecked(pos, target->Typ, value, kCannotAssign);
        // This is recorded after the conversion, since convertChecked may have put a different
        // node in place of the value.
        if (auto* element = dynamic_cast<TDynamicArrayExpr*>(target); element && element->BaseVar)
            element->PureStoreValue = isPureRead(value);
        // Values that span several cells, such as records, are copied from one data node to
        // another. A value of several cells that is not a data node, and a target of one cell, use
        // the plain assignment.
        if (target->Typ->CellCount != 1 && dynamic_cast<TDataExpr*>(value))
            node = arena.New<TAssignDataExpr>(pos, target, static_cast<TDataExpr*>(value));
        else
            node = arena.New<TAssignExpr>(pos, target, value);
    } else if (dynamic_cast<TClassSymbol*>(target->Typ->ResolvedType())) {
        // A compound assignment on an object, such as obj += x, is a call of an operator of its
        // class. The assignment is a statement, so the wrapper drops whatever the call returns.
        TTypedExpr* call = classOperatorCall(pos, op, target, value);
        if (!call) msgs().ReportAbort(pos, u"Incompatible operands");
        node = arena.New<TNoResultWrapperExpr>(pos, call);
    } else {
        // The remaining compound assignments are looked up by operator and both types, and the
        // entry found builds the node.
        const TOperatorEntry* entry = s_->Operators->FindAssign(op, target->Typ, value->Typ);
        if (!entry && (target->Typ->HasTypeParameters() || value->Typ->HasTypeParameters())) {
            // Resolved in each specialisation; the template's node is never run.
            node = arena.New<TAssignExpr>(pos, target, value);
        } else if (!entry) {
            msgs().ReportError(pos, u"Incompatible operands");
            // The plain assignment standing in still checks its value.
            value = convertChecked(pos, target->Typ, value, kCannotAssign);
            node = arena.New<TAssignExpr>(pos, target, value);
        } else {
            node = entry->MakeAssign(arena, pos, target, value);
        }
    }
    return simplify(node);
}

TTypedExpr* TcwsCompiler::makeBinary(TTokenType op, const TScriptPos& pos, TTypedExpr* left, TTypedExpr* right) {
    if (!left || !right || !left->Typ || !right->Typ) return nullptr;
    if (op == ttIN && mapOf(right)) return makeMapContains(pos, left, right);
    // A set on either side gets the first chance. When makeSetBinary has no answer the pair goes
    // on to the general lookup.
    if (dynamic_cast<TSetOfSymbol*>(left->Typ->ResolvedType()) || dynamic_cast<TSetOfSymbol*>(right->Typ->ResolvedType()))
        if (TTypedExpr* node = makeSetBinary(op, pos, left, right)) return node;
    if (op == ttPLUS && dynamicArrayOf(left)) return makeArrayConcat(pos, left, right);
    const TOperatorEntry* entry = s_->Operators->FindBinary(op, left->Typ->ResolvedType(), right->Typ->ResolvedType());
    if (!entry) {
        // Enumerations and other ordinals compare and compute as their integer core.
        TTypeSymbol* l = CoreTypeOf(left->Typ), * r = CoreTypeOf(right->Typ);
        // The second lookup runs when at least one core type differs from the resolved type;
        // otherwise it would repeat the search that has just failed.
        if (l != left->Typ->ResolvedType() || r != right->Typ->ResolvedType())
            entry = s_->Operators->FindBinary(op, l ? l->ResolvedType() : nullptr, r ? r->ResolvedType() : nullptr);
    }
    if (!entry) {
        // Comparing a Variant with nil has no entry of its own. The nil may stand on either side,
        // so v = nil and nil = v both keep v as the operand and give the same node.
        bool nilLeft = dynamic_cast<TNilSymbol*>(left->Typ->ResolvedType()) != nullptr;
        bool nilRight = dynamic_cast<TNilSymbol*>(right->Typ->ResolvedType()) != nullptr;
        bool variantSide = isBase(left->Typ, s_->Types->TypVariant) || isBase(right->Typ, s_->Types->TypVariant);
        if ((nilLeft || nilRight) && variantSide && (op == ttEQ || op == ttNOT_EQ || op == ttEQ_EQ || op == ttEXCL_EQ)) {
            TTypedExpr* operand = nilLeft ? right : left;
            TNodeArena& arena = s_->Program->Arena();
            if (op == ttEQ || op == ttEQ_EQ) return arena.New<TRelVarEqualNilExpr>(pos, s_->Types->TypBoolean, operand);
            return arena.New<TRelVarNotEqualNilExpr>(pos, s_->Types->TypBoolean, operand);
        }
        // The last attempts go from templates to objects to the operators a specialisation may
        // lack. Each one is asked after the operator table has failed twice or once, so built-in
        // operators win over them.
        if (TTypedExpr* generic = makeGenericBinary(op, pos, left, right)) return generic;
        if (TTypedExpr* node = makeObjectBinary(op, pos, left, right)) return node;
        return missingSpecializedOperator(op, pos, left, right);
    }
    return simplifyTyped(entry->MakeBinary(s_->Program->Arena(), pos, op, entry->ResultType, left, right));
}

// Reads operators of the loosest level from left to right, so a = b = c becomes (a = b) = c. The
// expected type is passed to the leftmost operand and not to the right ones, whose types are
// settled by the operator.
TTypedExpr* TcwsCompiler::compileExpression(TTypeSymbol* expected) {
    TTypedExpr* left = compileSum(expected);
    // The counter starts at 1 and grows with each operator of this level. As every operator puts
    // the tree so far under a new left side, a long row makes a deep tree, and checkOperatorChain
    // limits it.
    for (int chain = 1;; ++chain) {
        TTokenType op = tok().PeekAny(kLevel1);
        if (op == ttNone) return left;
        TScriptPos pos = tok().GetToken()->Pos;
        checkOperatorChain(chain, pos);
        tok().Advance();
        // After the warning the doubled sign is treated as one plus in both cases, since a minus
        // before a negative operand adds up to a plus: a -- b equals a + b.
        if (op == ttPLUS_PLUS || op == ttMINUS_MINUS) {
            msgs().ReportWarningFmt(pos, u"Operator \"%s\" is ambiguous", {Variant(UnicodeString(TokenSpelling(op)))});
            op = ttPLUS;
        }
        // Membership is split off before the right side is read, because a bracket after in opens
        // a list of case labels and not an array literal.
        if (op == ttIN) {
            left = compileMembership(pos, left, false);
            continue;
        }
        TTypedExpr* right = compileSum(nullptr);
        TTypedExpr* node = makeBinary(op, pos, left, right);
        if (!node) {
            msgs().ReportError(pos, u"Invalid Operands");
            // A comparison that failed still yields a Boolean, so an enclosing condition does not
            // add a second error about its type.
            node = errorValue(pos, s_->Types->TypBoolean);
        }
        left = node;
    }
}

// x in [labels] tests the labels as a case statement would; x in value asks the value's type.
TTypedExpr* TcwsCompiler::compileMembership(const TScriptPos& pos, TTypedExpr* left, bool productOnly) {
    State& s = *s_;
    // The label form needs the type of the left side to read the labels. If that is missing, the
    // bracket is left in place and is read below as an ordinary array literal.
    if (tok().Peek(ttALEFT) && left && left->Typ) {
        tok().Advance();
        std::vector<std::unique_ptr<TCaseCondition>> conditions;
        // An empty list is accepted and gives a test with no conditions.
        if (!tok().Peek(ttARIGHT)) {
            do {
                conditions.push_back(readCaseCondition(left->Typ));
            } while (tok().Take(ttCOMMA));
        }
        if (!tok().Take(ttARIGHT)) msgs().ReportAbort(tok().LastPos(), u"\"]\" expected");
        return simplifyTyped(s.Program->Arena().New<TInOpExpr>(pos, s.Types->TypBoolean, left, std::move(conditions)));
    }
    // The two forms bind differently on the right. A plain in reads a whole sum, so x in a + b
    // tests against a + b, while not in reads a product, so x not in a + b is (x not in a) + b.
    TTypedExpr* right = productOnly ? compileProduct(nullptr) : compileSum(nullptr);
    TTypedExpr* test = makeBinary(ttIN, pos, left, right);
    if (!test) {
        // A membership test that nothing serves has its own message.
        msgs().ReportError(pos, u"Incompatible operands");
        test = errorValue(pos, s.Types->TypBoolean);
    }
    return test;
}

// Works like compileExpression one level tighter: a - b - c becomes (a - b) - c, and products on
// both sides are complete before this loop sees the operator.
TTypedExpr* TcwsCompiler::compileSum(TTypeSymbol* expected) {
    TTypedExpr* left = compileProduct(expected);
    for (int chain = 1;; ++chain) {
        TTokenType op = tok().PeekAny(kLevel2);
        if (op == ttNone) return left;
        TScriptPos pos = tok().GetToken()->Pos;
        checkOperatorChain(chain, pos);
        tok().Advance();
        // In this place not can only begin not in. The result is a negated membership test: x not
        // in [1, 2] becomes not (x in [1, 2]), with the first position on not and the second on
        // in.
        if (op == ttNOT) {
            if (!tok().Peek(ttIN)) msgs().ReportAbort(tok().LastPos(), u"IN expected");
            TScriptPos inPos = tok().GetToken()->Pos;
            tok().Advance();
            TTypedExpr* test = compileMembership(inPos, left, true);
            left = simplifyTyped(s_->Program->Arena().New<TNotBoolExpr>(pos, s_->Types->TypBoolean, test));
            continue;
        }
        TTypedExpr* right = compileProduct(nullptr);
        TTypedExpr* node = makeBinary(op, pos, left, right);
        if (!node) {
            bool untyped = !left || !right || !left->Typ || !right->Typ;
            msgs().ReportError(pos, untyped ? u"Incompatible operands" : u"Invalid Operands");
            node = errorValue(pos, s_->Types->TypVariant);
        }
        left = node;
    }
}

TTypedExpr* TcwsCompiler::compileProduct(TTypeSymbol* expected) {
    TTypedExpr* left = compileOperand(expected);
    for (int chain = 1;; ++chain) {
        TTokenType op = tok().PeekAny(kLevel3);
        if (op == ttNone) return left;
        TScriptPos pos = tok().GetToken()->Pos;
        checkOperatorChain(chain, pos);
        // An untyped left side ends the compilation here, before the right side is read. The error
        // value further down relies on this, since it takes its type from left->Typ without a
        // test.
        if (!left || !left->Typ) msgs().ReportAbort(pos, u"Incompatible operands");
        tok().Advance();
        TTypedExpr* right = compileOperand(nullptr);
        TTypedExpr* node = op == ttQUESTION_QUESTION ? makeCoalesce(pos, left, right) : makeBinary(op, pos, left, right);
        if (!node) {
            msgs().ReportError(pos, u"Invalid Operands");
            node = errorValue(pos, left->Typ);
        }
        left = node;
    }
}

// Reads one operand with its prefix and suffixes. The expected type is a hint for forms that
// cannot be typed alone, such as array literals, lambdas and routine names; it is not checked
// here, so callers that need a certain type test the result or use convertChecked.
TTypedExpr* TcwsCompiler::compileOperand(TTypeSymbol* expected) {
    State& s = *s_;
    TNodeArena& arena = s.Program->Arena();
    const TBaseTypes& t = *s.Types;
    if (!tok().MoreTokens()) msgs().ReportAbort(tok().ScanPos(), u"Expression expected");
    TTokenRecord* token = tok().GetToken();
    TScriptPos pos = token->Pos;
    // Parentheses, prefix signs and not all come back to this method, so the guard counts how deep
    // they are nested and gives the level back on every way out.
    TNestingGuard nesting(s.Nesting, msgs(), pos);
    switch (token->TokenType) {
    case ttNIL: tok().Advance(); return arena.New<TConstNilExpr>(pos, t.TypNil);
    case ttINHERITED: tok().Advance(); return compileSuffixes(compileInherited(pos), false);
    case ttRECORD: tok().Advance(); return compileSuffixes(compileAnonymousRecord(pos), false);
    case ttTRUE: tok().Advance(); return arena.New<TConstBooleanExpr>(pos, t.TypBoolean, true);
    case ttFALSE: tok().Advance(); return arena.New<TConstBooleanExpr>(pos, t.TypBoolean, false);
    case ttStrVal: {
        // The value is copied out of the token before Advance moves on to the next one.
        UnicodeString value = token->Str;
        tok().Advance();
        return literalMembers(arena.New<TConstStringExpr>(pos, t.TypString, value));
    }
    case ttIntVal: {
        int64_t value = token->IntValue;
        tok().Advance();
        return literalMembers(arena.New<TConstIntExpr>(pos, t.TypInteger, value));
    }
    case ttFloatVal: {
        double value = token->FloatValue;
        tok().Advance();
        return literalMembers(arena.New<TConstFloatExpr>(pos, t.TypFloat, value));
    }
    case ttALEFT: return compileArrayLiteral(expected);
    case ttNEW: tok().Advance(); return compileSuffixes(compileNew(pos), false);
    case ttAWAIT: msgs().ReportAbort(pos, u"AWAIT is not supported");
    case ttAT: return compileAddressOf(expected);
    case ttIF: return compileConditionalValue(expected);
    case ttFUNCTION:
    case ttPROCEDURE: return compileAnonymousRoutine(expected);
    case ttCLASS: {
        // This configuration has no closures: the class is read so that reading goes on, and refused.
        tok().Advance();
        if (!(s.Config->CompilerOptions & coAllowClosures)) msgs().ReportError(pos, u"Anonymous class not allowed by compiler options");
        Ref<TTypeSymbol> cls = compileClassDeclaration(UnicodeString(), pos, nullptr);
        // The returned node refers to the class after the local reference has ended, so the
        // program's list has to hold one.
        s.Program->AnonymousTypes.push_back(Ref<TSymbol>(cls.get()));
        return errorValue(pos, cls.get());
    }
    case ttNOT: {
        tok().Advance();
        // The operand is a single one, so not a = b is read as (not a) = b.
        TTypedExpr* operand = compileOperand(nullptr);
        TTypeSymbol* type = operand && operand->Typ ? operand->Typ->ResolvedType() : nullptr;
        TTypedExpr* node;
        if (isBase(type, t.TypBoolean)) node = arena.New<TNotBoolExpr>(pos, t.TypBoolean, operand);
        else if (isBase(type, t.TypInteger)) node = arena.New<TNotIntExpr>(pos, t.TypInteger, operand);
        else if (isBase(type, t.TypVariant)) node = arena.New<TNotVariantExpr>(pos, t.TypVariant, operand);
        else {
            msgs().ReportError(pos, u"Boolean or integer operand expected");
            node = arena.New<TNotVariantExpr>(pos, t.TypVariant, operand);
        }
        return simplifyTyped(node);
    }
    case ttPLUS_PLUS:
    case ttMINUS_MINUS:
        msgs().ReportWarningFmt(pos, u"Operator \"%s\" is ambiguous", {Variant(UnicodeString(TokenSpelling(token->TokenType)))});
        [[fallthrough]];
    // A prefix plus makes no node of its own and returns the operand. Whether the type is numeric
    // is asked through the unary minus entry, which serves as the test for both signs.
    case ttPLUS: {
        tok().Advance();
        TTypedExpr* operand = compileOperand(expected);
        if (!operand || !operand->Typ || !s.Operators->FindUnary(ttMINUS, operand->Typ->ResolvedType()))
            msgs().ReportError(pos, u"Numerical operand expected");
        return operand;
    }
    case ttMINUS: {
        tok().Advance();
        // The minus applies to one operand with its suffixes: -a * b is (-a) * b, and -x.y is
        // -(x.y).
        TTypedExpr* operand = compileOperand(expected);
        TTypeSymbol* type = operand && operand->Typ ? operand->Typ->ResolvedType() : nullptr;
        const TOperatorEntry* entry = type ? s.Operators->FindUnary(ttMINUS, type) : nullptr;
        TTypedExpr* node;
        if (entry) {
            node = entry->MakeUnary(arena, pos, entry->ResultType, operand);
        } else {
            msgs().ReportError(pos, u"Numerical operand expected");
            node = arena.New<TNegVariantExpr>(pos, t.TypVariant, operand ? operand : errorValue(pos, t.TypVariant));
        }
        // A negated constant is folded whatever the options, so that -1 is a constant.
        if (operand && operand->IsFoldable()) return static_cast<TTypedExpr*>(node->Simplify(*s.Context));
        return simplifyTyped(node);
    }
    case ttBLEFT: {
        tok().Advance();
        // The expected type passes through the parentheses, and suffixes may follow them, as in
        // (a)[1] or (obj as TFoo).Run. The inner value is simplified first, so the suffixes see
        // the reduced node.
        TTypedExpr* inner = compileExpression(expected);
        if (!tok().Take(ttBRIGHT)) msgs().ReportAbort(tok().LastPos(), u"\")\" expected");
        return compileSuffixes(simplifyTyped(inner), false);
    }
    default: break;
    }
    // This word is special inside postconditions. Elsewhere it goes on to the identifier test
    // below and can be used as a name.
    if (token->TokenType == ttOLD && s.InPostConditions) return compileOld();
    if (tok().Peek(ttLAMBDA)) return compileLambda(expected);
    if (token->TokenType == ttNAME || tok().PeekIdentifier()) {
        // The hint is set directly before the call, which takes it out again at once, so it cannot
        // reach operands compiled later, such as call arguments.
        s.OperandExpected = expected;
        TExprBase* node = compileNameReference(false);
        auto* typed = dynamic_cast<TTypedExpr*>(node);
        if (!typed) {
            msgs().ReportError(pos, u"Expression expected");
            return errorValue(pos, expected);
        }
        return typed;
    }
    msgs().ReportAbort(pos, u"Expression expected");
}

// A name with suffixes normally gives a node. A string element store such as s[i] := 'x' is
// finished while the suffixes are read, so it comes back as null with the statement in
// s.PendingStatement, and this wrapper returns that statement instead.
TExprBase* TcwsCompiler::compileNameReference(bool forWrite) {
    State& s = *s_;
    // Cleared first, so that a null result cannot be paired with a statement from an earlier name.
    s.PendingStatement = nullptr;
    TExprBase* node = compileNameReferenceOrNil(forWrite);
    if (!node && s.PendingStatement) return std::exchange(s.PendingStatement, nullptr);
    return node;
}

TExprBase* TcwsCompiler::compileNameReferenceOrNil(bool forWrite) {
    State& s = *s_;
    TTokenRecord* token = tok().GetToken();
    TScriptPos pos = token->Pos;
    UnicodeString name = token->Str;
    // Taking the hint and clearing it in one step keeps it from the names inside arguments and
    // indexes. SuffixExpected then carries it to the code that reads the suffixes.
    TTypeSymbol* expected = std::exchange(s.OperandExpected, nullptr);
    s.SuffixExpected = expected;
    tok().Advance();
    // These built-in names, and those in compileSpecialFunction, are tested before the symbol
    // table, so a declaration of the same name does not replace them. The first five are
    // statements and take no suffixes.
    if (sameNames(name.view(), u"Assert")) return compileAssert(pos);
    if (sameNames(name.view(), u"Swap")) return compileSwap(pos);
    if (sameNames(name.view(), u"DebugBreak")) return compileDebugBreak(pos);
    if (sameNames(name.view(), u"Include")) return compileSetInclude(pos, true, nullptr);
    if (sameNames(name.view(), u"Exclude")) return compileSetInclude(pos, false, nullptr);
    if (TTypedExpr* special = compileSpecialFunction(name, pos)) return compileSuffixes(special, forWrite);
    TSymbol* symbol = s.Table->LookupScoped(name.view(), TcwsVisibility::cvMagic);
    if (!symbol) msgs().ReportAbortFmt(pos, u"Unknown name \"%s\"", {Variant(name)});
    // A unit name is resolved to its member first, so that a generic symbol behind the unit name
    // is then specialised like one named directly. The tests below work on the final symbol.
    symbol = resolveUnitMember(symbol, name, pos);
    symbol = specializeIfGeneric(symbol, pos);
    if (auto* builder = dynamic_cast<TCallBuilderSymbol*>(symbol)) return compileBuiltCall(*builder, pos);
    if (auto* field = dynamic_cast<TFieldSymbol*>(symbol)) return compileSuffixes(selfMember(pos, field), forWrite);
    // A property named without an object belongs to the current self, and without a self there is
    // nothing to read it from. The accessor is also told whether self is a class reference instead
    // of an object.
    if (auto* property = dynamic_cast<TPropertySymbol*>(symbol)) {
        TDataExpr* self = selfNode(pos);
        if (!self) msgs().ReportAbort(pos, u"Object reference needed to read/write an object field");
        return compileSuffixes(compilePropertyAccess(pos, self, *property, classReferenced(self) != nullptr, forWrite, false), forWrite);
    }
    if (auto* method = dynamic_cast<TMethodSymbol*>(symbol); method && !method->IsType)
        return compileSuffixes(selfMethodCall(pos, *method), forWrite);
    if (auto* data = dynamic_cast<TDataSymbol*>(symbol))
        return compileSuffixes(routineValueOrCall(makeValueNode(pos, data), pos, expected, forWrite), forWrite);
    // Where a routine value is wanted, the name refers to the routine and does not call it. If
    // routineValueFor finds no match, the next test treats the same name as a call.
    if (auto* routine = dynamic_cast<TFuncSymbol*>(symbol); routine && !routine->IsType)
        if (TFuncSymbol* value = routineValueFor(routine, expected)) return compileRoutineReference(value, pos);
    if (auto* routine = dynamic_cast<TFuncSymbol*>(symbol); routine && !routine->IsType) {
        if (routine->IsOverloaded()) return compileSuffixes(compileOverloadedCall(name, pos), forWrite);
        warnIfDeprecated(*routine, pos);
        return compileSuffixes(compileCall(routine, pos), forWrite);
    }
    if (auto* constant = dynamic_cast<TConstSymbol*>(symbol)) {
        TTypedExpr* node;
        // A one-cell constant becomes the literal node of its type, so it can be folded like a
        // written literal. Constants of several cells, such as records, keep their cells in one
        // general node.
        if (constant->CellCount == 1) node = makeConstant(pos, constant->TypeRef, constant->ValueCells->ReadVariant(0));
        else node = s.Program->Arena().New<TConstExpr>(pos, constant->TypeRef, *constant->ValueCells);
        return compileSuffixes(node, forWrite);
    }
    if (auto* type = dynamic_cast<TTypeSymbol*>(symbol)) {
        if (auto* cls = dynamic_cast<TClassSymbol*>(type->ResolvedType())) {
            // A class name followed by a parenthesis is a cast and takes the same path as the as
            // operator, so TFoo(x) behaves like x as TFoo. Without the parenthesis the name is a
            // class reference, as in TFoo.Create.
            if (tok().Take(ttBLEFT)) {
                TTypedExpr* operand = compileExpression(nullptr);
                if (!tok().Take(ttBRIGHT)) msgs().ReportError(tok().LastPos(), u"\")\" expected");
                TTypedExpr* cast = makeObjectBinary(ttAS, pos, operand, classReference(pos, *cls));
                if (!cast) {
                    msgs().ReportErrorFmt(pos, u"Incompatible types: \"%s\" and \"%s\"", {Variant(typeName(operand->Typ)), Variant(cls->Name)});
                    // The uncast operand stands in after the error, so that the suffixes that
                    // follow can still be read.
                    cast = operand;
                }
                return compileSuffixes(cast, forWrite);
            }
            return compileSuffixes(classReference(pos, *cls), forWrite);
        }
        // An interface name alone gives a node with value 0 typed as the interface. One followed
        // by a parenthesis is left for the cast below.
        if (auto* intf = dynamic_cast<TInterfaceSymbol*>(type->ResolvedType()); intf && !tok().Peek(ttBLEFT)) {
            if (intf->AwaitsDefinition()) msgs().ReportErrorFmt(pos, u"Interface \"%s\" isn't defined completely", {Variant(intf->Name)});
            return compileSuffixes(s.Program->Arena().New<TConstIntExpr>(pos, intf, 0), forWrite);
        }
        // Class names have been dealt with above, so this cast serves the other types. It must
        // come before the dot tests, which read static members of records and elements of
        // enumerations.
        if (tok().Take(ttBLEFT)) return compileSuffixes(compileCast(type, pos), forWrite);
        if (auto* record = dynamic_cast<TRecordSymbol*>(type->ResolvedType()); record && tok().Take(ttDOT))
            return compileSuffixes(compileStaticMember(pos, *record), forWrite);
        if (auto* enumeration = dynamic_cast<TEnumerationSymbol*>(type); enumeration && tok().Take(ttDOT))
            return compileSuffixes(compileEnumerationMember(*enumeration), forWrite);
        // Where a type may stand as a value (Low, High, SizeOf) its default stands for it.
        if (s.TypeAsValue) return errorValue(pos, type);
        // TArray.Length and the like: the pseudo-methods belong to array values.
        if (dynamic_cast<TArraySymbol*>(type->ResolvedType()) || dynamic_cast<TAssociativeArraySymbol*>(type->ResolvedType()))
            if (tok().Peek(ttDOT)) msgs().ReportAbort(tok().GetToken()->Pos, u"Array instance expected");
        msgs().ReportAbort(tok().LastPos(), u"\"(\" expected");
    }
    msgs().ReportAbortFmt(pos, u"Unknown name \"%s\"", {Variant(name)});
}

// TEnum.Element, TEnum.Low, TEnum.High.
TTypedExpr* TcwsCompiler::compileEnumerationMember(TEnumerationSymbol& enumeration) {
    if (!tok().PeekIdentifier()) msgs().ReportAbort(tok().LastPos(), u"Name expected");
    const UnicodeString member = tok().GetToken()->Str;
    const TScriptPos pos = tok().GetToken()->Pos;
    tok().Advance();
    // Declared elements are looked up first, so an element called Low, High or ByName wins over
    // the built-in member of that name.
    if (TElementSymbol* element = enumeration.ElementNamed(member.view()))
        return makeConstant(pos, &enumeration, Variant(element->Value()));
    if (sameNames(member.view(), u"Low")) return makeConstant(pos, &enumeration, Variant(enumeration.Lowest));
    if (sameNames(member.view(), u"High")) return makeConstant(pos, &enumeration, Variant(enumeration.Highest));
    if (sameNames(member.view(), u"ByName")) {
        if (!tok().Take(ttBLEFT)) msgs().ReportAbort(tok().LastPos(), u"\"(\" expected");
        const TScriptPos argPos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
        // The argument is converted to String when possible, and a mismatch is reported. The
        // lookup by name is a node of its own, since the text may be known at run time only.
        TTypedExpr* text = convertChecked(argPos, s_->Types->TypString, compileExpression(s_->Types->TypString),
                                          u"Incompatible types: \"%s\" and \"%s\"");
        if (!tok().Take(ttBRIGHT)) msgs().ReportAbort(tok().LastPos(), u"\")\" expected");
        return simplifyTyped(s_->Program->Arena().New<TEnumerationElementByNameExpr>(pos, &enumeration, text));
    }
    // A call form ends the compilation, because its arguments would be left unread. A plain
    // unknown name is an ordinary error, and the constant 0 of the enumeration stands in for it.
    if (tok().Peek(ttBLEFT))
        msgs().ReportAbortFmt(pos, u"There is no accessible method with name \"%s\" for type %s",
                              {Variant(member), Variant(enumeration.Name)});
    msgs().ReportErrorFmt(pos, u"Unknown name \"%s.%s\"", {Variant(enumeration.Name), Variant(member)});
    return makeConstant(pos, &enumeration, Variant(int64_t(0)));
}

// A literal takes members: 'abc'.ToUpper, 2.5.Round.
TTypedExpr* TcwsCompiler::literalMembers(TTypedExpr* literal) {
    // A dot has to come first: a bracket directly after a literal is not taken here and stays for
    // the caller.
    return tok().Peek(ttDOT) ? compileSuffixes(literal, false) : literal;
}

// Reads any row of .member, (arguments) and [index] after a value, so a[1].b(2) is built from the
// inside out. The loop ends when no suffix follows, or when a step returns null, which is how
// compileStringIndex hands over a finished store.
TTypedExpr* TcwsCompiler::compileSuffixes(TTypedExpr* node, bool forWrite) {
    // Each suffix wraps the node in another, which the run then descends through.
    int suffixes = 0;
    while (node && (tok().Peek(ttALEFT) || tok().Peek(ttBLEFT) || tok().Peek(ttDOT))) {
        TScriptPos pos = tok().GetToken()->Pos;
        // The suffixes count on top of the operand nesting already reached, because both add depth
        // to the same tree. With Nesting at 3, the tenth suffix is checked as depth 13.
        if (s_->Nesting + ++suffixes > kMaxNesting) reportNestingTooDeep(msgs(), pos);
        if (tok().Take(ttDOT)) {
            node = compileMemberAccess(node, forWrite);
            continue;
        }
        // A direct call has already taken its own parenthesis, so one found here calls the value
        // itself, as the second pair in f(1)(2). That needs a value of routine type.
        if (tok().Peek(ttBLEFT)) {
            if (!routineTypeOf(node->Typ)) msgs().ReportAbort(pos, u"Not a method");
            node = compilePointerCall(node, node->SourcePos());
            continue;
        }
        // The opening bracket is skipped here, so the index methods start at the index. The type
        // tests run from string over the kinds of array to a class, whose index means its default
        // property.
        tok().Advance();
        if (isBase(node->Typ, s_->Types->TypString)) {
            node = compileStringIndex(node, pos, forWrite);
            continue;
        }
        if (dynamicArrayOf(node)) {
            node = compileDynamicArrayIndex(node, pos);
            continue;
        }
        if (mapOf(node)) {
            node = compileMapIndex(node, pos);
            continue;
        }
        if (staticArrayOf(node)) {
            node = compileStaticArrayIndex(node, pos);
            continue;
        }
        if (openArrayOf(node)) {
            node = compileOpenArrayIndex(node, pos);
            continue;
        }
        if (dynamic_cast<TClassSymbol*>(node->Typ ? node->Typ->ResolvedType() : nullptr)) {
            node = compileDefaultPropertyIndex(node, pos, forWrite);
            continue;
        }
        // Nothing else can be indexed yet: the index is skipped and the value stands.
        msgs().ReportError(pos, u"Array expected");
        // Skipping to the closing bracket keeps its contents from causing more errors. The bracket
        // is then taken, if it is there, and the loop goes on with the unindexed value.
        tok().SkipUntil(ttARIGHT);
        tok().Take(ttARIGHT);
    }
    return node;
}

// Reads s[i], or the whole statement s[i] := c when the string is being written. In the second
// case it leaves the store in s.PendingStatement and returns null.
TTypedExpr* TcwsCompiler::compileStringIndex(TTypedExpr* str, const TScriptPos& pos, bool forWrite) {
    State& s = *s_;
    TNodeArena& arena = s.Program->Arena();
    TScriptPos indexPos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
    TTypedExpr* index = compileExpression(s.Types->TypInteger);
    if (!index || !(isBase(index->Typ, s.Types->TypInteger) || isBase(index->Typ, s.Types->TypVariant)))
        msgs().ReportError(indexPos, u"Integer expression expected");
    if (!tok().Take(ttARIGHT)) msgs().ReportAbort(tok().LastPos(), u"\"]\" expected");
    // All three conditions are needed: the caller allows writing, an assignment sign follows
    // directly, and the string is a data node and not a computed value. Otherwise the element is
    // read.
    if (forWrite && tok().Peek(ttASSIGN) && dynamic_cast<TDataExpr*>(str)) {
        // s[i] := c: the element store replaces the assignment.
        TScriptPos assignPos = tok().GetToken()->Pos;
        tok().Advance();
        // The value has to be compiled before s.PendingStatement is set, since a name inside it
        // passes through compileNameReference, which clears that field.
        TTypedExpr* value = compileExpression(s.Types->TypString);
        // A literal is checked at once: assigning 'ab' reports size 2 instead of 1. Other values
        // have no known length here.
        if (auto* text = dynamic_cast<TConstStringExpr*>(value); text && text->Value.length() != 1)
            msgs().ReportErrorFmt(assignPos, u"Input data of invalid size: %d instead of %d",
                                  {Variant(int64_t(text->Value.length())), Variant(int64_t(1))});
        // After these steps chr is non-null just for a call of Chr with a single argument, so s[i]
        // := Chr(65) can hand over 65 itself.
        auto* chr = dynamic_cast<TMagicFuncExpr*>(value);
        if (chr && chr->Args.size() != 1) chr = nullptr;
        if (chr && !sameNames(chr->Routine->Name.view(), u"Chr")) chr = nullptr;
        if (auto* variable = dynamic_cast<TStrVarExpr*>(str); variable && chr)
            // The character code goes in directly, without the one-character string.
            s.PendingStatement = arena.New<TVarStringArraySetChrExpr>(pos, variable, index, chr->Args[0]);
        else if (variable)
            s.PendingStatement = arena.New<TVarStringArraySetExpr>(pos, variable, index, value);
        else if (static_cast<TDataExpr*>(str)->CanStore())
            s.PendingStatement = arena.New<TStringArraySetExpr>(pos, static_cast<TDataExpr*>(str), index, value);
        else {
            msgs().ReportError(assignPos, u"Cannot assign a value to the left-side argument");
            s.PendingStatement = arena.New<TNullExpr>(assignPos);
        }
        // The null makes compileSuffixes stop and tells compileNameReference to return the pending
        // statement.
        return nullptr;
    }
    return simplifyTyped(arena.New<TStringArrayOpExpr>(pos, s.Types->TypString, str, index));
}

// Expects the opening parenthesis to be taken already. Registered casters come first, then the
// built-in conversions by target type. In several branches a source that does not fit is reported
// and still gets a conversion node, so the expression around it can be compiled.
TTypedExpr* TcwsCompiler::compileCast(TTypeSymbol* target, const TScriptPos& pos) {
    State& s = *s_;
    TNodeArena& arena = s.Program->Arena();
    const TBaseTypes& t = *s.Types;
    // An empty cast such as Integer() gives the default of the type, without an error.
    if (tok().Take(ttBRIGHT)) return errorValue(pos, target);
    TTypedExpr* e = compileExpression(nullptr);
    if (!tok().Take(ttBRIGHT)) msgs().ReportAbort(tok().LastPos(), u"\")\" expected");
    if (!e || !e->Typ) msgs().ReportAbort(pos, u"Invalid Operands");
    TTypeSymbol* to = target->ResolvedType();
    TTypeSymbol* from = e->Typ->ResolvedType();
    if (TUnaryNodeMaker caster = s.Operators->FindCaster(to, from)) return simplifyTyped(caster(arena, pos, target, e));
    TTypedExpr* node = nullptr;
    if (isBase(to, t.TypInteger)) {
        // A source of the same base type is returned as it is, so no node is added and the result
        // keeps its own type, not the name used in the cast.
        if (isBase(from, t.TypInteger)) return e;
        if (isBase(from, t.TypBoolean)) node = arena.New<TOrdBoolExpr>(pos, target, e);
        else if (dynamic_cast<TEnumerationSymbol*>(from)) node = arena.New<TConvOrdToIntegerExpr>(pos, target, e);
        else if (auto* set = dynamic_cast<TSetOfSymbol*>(from); set && dynamic_cast<TDataExpr*>(e)) {
            // The bits of the set must fit the integer made from it: 31 elements are accepted, 32
            // are refused.
            if (set->OrdinalCount >= 32) msgs().ReportError(pos, u"Set has too many elements for cast to integer");
            node = arena.New<TConvSetOfToIntegerExpr>(pos, target, static_cast<TDataExpr*>(e));
        } else {
            msgs().ReportError(pos, u"Cannot cast this type to \"Integer\"");
            node = arena.New<TConvVarToIntegerExpr>(pos, target, e);
        }
    } else if (isBase(to, t.TypFloat)) {
        if (isBase(from, t.TypFloat)) return e;
        if (!isBase(from, t.TypInteger) && !isBase(from, t.TypVariant)) msgs().ReportError(pos, u"Numerical operand expected");
        node = arena.New<TConvVarToFloatExpr>(pos, target, e);
    } else if (isBase(to, t.TypString)) {
        if (isBase(from, t.TypString)) return e;
        if (!dynamic_cast<TBaseSymbol*>(from) && !dynamic_cast<TEnumerationSymbol*>(from))
            msgs().ReportError(pos, u"Simple type expected");
        node = arena.New<TConvVarToStringExpr>(pos, target, e);
    } else if (isBase(to, t.TypBoolean)) {
        if (isBase(from, t.TypBoolean)) return e;
        // Integer and Float have their own tests for truth. Whatever is left uses the Variant
        // conversion, and an error is given unless it is a Variant.
        if (isBase(from, t.TypInteger)) node = arena.New<TConvIntToBoolExpr>(pos, target, e);
        else if (isBase(from, t.TypFloat)) node = arena.New<TConvFloatToBoolExpr>(pos, target, e);
        else {
            if (!isBase(from, t.TypVariant)) msgs().ReportError(pos, u"Boolean or integer operand expected");
            node = arena.New<TConvVarToBoolExpr>(pos, target, e);
        }
    } else if (isBase(to, t.TypVariant)) {
        node = arena.New<TConvVariantExpr>(pos, target, e);
    } else if (auto* meta = dynamic_cast<TClassOfSymbol*>(to)) {
        // A cast to a class-of type works on class references, so the expression must name or hold
        // a class. Objects do not qualify here.
        auto* cls = meta->TypeRef ? dynamic_cast<TClassSymbol*>(meta->TypeRef->ResolvedType()) : nullptr;
        if (!cls || !classReferenced(e)) msgs().ReportAbort(pos, u"Invalid Operands");
        node = arena.New<TClassAsClassExpr>(pos, target, cls, e);
    } else if (auto* set = dynamic_cast<TSetOfSymbol*>(to); set && isBase(from, t.TypInteger)) {
        // A set needs cells to live in, so a new temporary variable receives the converted bits
        // and the node refers to it.
        node = arena.New<TConvIntegerToSetOfExpr>(pos, set, e, makeVariableNode(pos, newTemporary(set)));
    } else if (dynamic_cast<TEnumerationSymbol*>(to) &&
               (isBase(from, t.TypInteger) || isBase(from, t.TypBoolean) || dynamic_cast<TEnumerationSymbol*>(from))) {
        // The cast node is the ordinal itself, seen as the enumeration.
        e->Typ = target;
        return e;
    } else {
        msgs().ReportAbort(pos, u"Invalid typecast");
    }
    return simplifyTyped(node);
}

// Collects the arguments and lets the symbol build the node. The parentheses are optional, so Name
// and Name() both pass an empty list. Each argument must have a type and is simplified before it
// is handed over.
TExprBase* TcwsCompiler::compileBuiltCall(const TCallBuilderSymbol& routine, const TScriptPos& pos) {
    std::vector<TTypedExpr*> args;
    if (tok().Take(ttBLEFT)) {
        if (!tok().Take(ttBRIGHT)) {
            do {
                TScriptPos argPos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
                TTypedExpr* arg = compileExpression(nullptr);
                if (!arg || !arg->Typ) msgs().ReportAbort(argPos, u"Expression expected");
                args.push_back(simplifyTyped(arg));
            } while (tok().Take(ttCOMMA));
            if (!tok().Take(ttBRIGHT)) msgs().ReportAbort(tok().LastPos(), u"\")\" expected");
        }
    }
    return routine.BuildCall(s_->Program->Arena(), pos, std::move(args));
}

// Defined('X') and Declared('X') in {$IF}: answered now, from the conditional symbols and from the
// names declared so far.
TTypedExpr* TcwsCompiler::directiveQuery(bool defined, const TScriptPos& argPos, TTypedExpr* arg) {
    const TBaseTypes& t = *s_->Types;
    // The argument is simplified first, so an expression that folds to a constant is accepted like
    // a literal. A directive has to be decided during compilation, so anything else is an error
    // and counts as false.
    auto* constant = dynamic_cast<TConstExpr*>(simplifyTyped(arg));
    if (!constant) {
        msgs().ReportError(argPos, u"Constant expression expected");
        return makeConstant(argPos, t.TypBoolean, Variant(false));
    }
    const UnicodeString name = constant->ComputeText(s_->Context->CompileTimeExecution());
    bool answer;
    if (defined) answer = isConditionalDefined(name.view());
    else answer = !name.isEmpty() && resolveDeclaredName(name.view()) != nullptr;
    return makeConstant(argPos, t.TypBoolean, Variant(answer));
}

// Compiles the built-in functions whose result depends on the kind of argument. It returns null,
// with no token read, when the name is not one of them, and the caller then looks it up as an
// ordinary symbol. Once a name is accepted, its first argument, the optional amount and both
// parentheses are read here.
TTypedExpr* TcwsCompiler::compileSpecialFunction(const UnicodeString& name, const TScriptPos& pos) {
    State& s = *s_;
    TNodeArena& arena = s.Program->Arena();
    const TBaseTypes& t = *s.Types;
    enum Kind { None, Inc, Dec, Succ, Pred, Length, Ord, Low, High, SizeOf, Assigned, Default, Defined, Declared,
                ConditionalDefined } kind = None;
    struct Entry { const char16_t* name; Kind kind; };
    static const Entry entries[] = {{u"Inc", Inc}, {u"Dec", Dec}, {u"Succ", Succ}, {u"Pred", Pred},
                                    {u"Length", Length}, {u"Ord", Ord},
                                    {u"Low", Low}, {u"High", High}, {u"SizeOf", SizeOf}, {u"Assigned", Assigned},
                                    {u"Default", Default}, {u"Defined", Defined}, {u"Declared", Declared},
                                    {u"ConditionalDefined", ConditionalDefined}};
    for (const Entry& e : entries)
        if (sameNames(name.view(), e.name)) kind = e.kind;
    if (kind == None) return nullptr;
    // Default without "(" is an ordinary name.
    if (kind == Default && !tok().Peek(ttBLEFT)) return nullptr;
    if (!tok().Peek(ttBLEFT)) msgs().ReportAbort(tok().LastPos(), u"\"(\" expected");
    tok().Advance();
    TScriptPos argPos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
    // The old value is restored after the argument, as these calls can be nested. The flag is set
    // outright and not merely switched on, so Length inside SizeOf refuses a bare type name again.
    bool typeAsValue = s.TypeAsValue;
    s.TypeAsValue = kind == Low || kind == High || kind == SizeOf || kind == Default;
    TExprBase* first;
    // Inc and Dec change their argument, so a name is compiled for writing, like the left side of
    // an assignment. The other functions read a whole expression.
    if (kind == Inc || kind == Dec) first = tok().PeekIdentifier() ? compileNameReference(true) : compileOperand(nullptr);
    else first = compileExpression(t.TypAnyType);
    s.TypeAsValue = typeAsValue;
    auto* arg = dynamic_cast<TTypedExpr*>(first);
    if (!arg || !arg->Typ) msgs().ReportAbort(argPos, u"Invalid Operands");
    TTypeSymbol* type = arg->Typ->ResolvedType();
    TTypedExpr* result = nullptr;
    switch (kind) {
    case Inc:
    case Dec: {
        auto* data = dynamic_cast<TDataExpr*>(arg);
        if (!data || !data->CanStore()) {
            msgs().ReportErrorFmt(argPos, u"Argument %d (%s) cannot be passed as Var-parameter",
                                  {Variant(int64_t(0)), Variant(u"a")});
            // A null data stands for an argument that was refused. The amount is still read below,
            // so the closing parenthesis is found where it is expected, and no node is made for
            // the change.
            data = nullptr;
        } else if (!isBase(type, t.TypInteger) && !dynamic_cast<TEnumerationSymbol*>(type)) {
            msgs().ReportError(argPos, u"Integer expected");
            data = nullptr;
        } else if (TDataSymbol* symbol = data->VariableSymbol()) {
            // Changing the variable of a running for loop is allowed but gets a warning.
            for (TDataSymbol* loopVariable : s.LoopVariables)
                if (loopVariable == symbol) msgs().ReportWarning(pos, u"Assignment to FOR-Loop variable");
        }
        TTypedExpr* amount = compileOptionalAmount();
        if (data) result = arena.New<TIncDecVarFuncExpr>(pos, arg->Typ, data, amount, kind == Dec);
        break;
    }
    case Succ:
    case Pred: {
        // The argument is read here and not stored to, so any integer or enumeration expression
        // will do. The result keeps the type of the argument, so Succ of an enumeration is again
        // of that enumeration.
        bool ordinal = isBase(type, t.TypInteger) || dynamic_cast<TEnumerationSymbol*>(type);
        if (!ordinal) msgs().ReportError(argPos, u"Integer expected");
        TTypedExpr* amount = compileOptionalAmount();
        if (ordinal) result = arena.New<TSuccPredFuncExpr>(pos, arg->Typ, arg, amount, kind == Pred);
        break;
    }
    case Length:
        // Strings and dynamic arrays are measured at run time, while a fixed array gives its slot
        // count as a constant. Open arrays are kept out of the fixed case, because their length
        // depends on the call.
        if (isBase(type, t.TypString) || isBase(type, t.TypVariant)) result = arena.New<TStringLengthExpr>(pos, t.TypInteger, arg);
        else if (dynamicArrayOf(arg)) result = arena.New<TArrayLengthExpr>(pos, t.TypInteger, arg, 0);
        else if (auto* fixed = dynamic_cast<TStaticArraySymbol*>(type); fixed && !dynamic_cast<TOpenArraySymbol*>(fixed))
            result = arena.New<TConstIntExpr>(pos, t.TypInteger, fixed->SlotCount);
        else if (openArrayOf(arg)) result = openArrayLength(arg, pos, 0);
        else msgs().ReportError(argPos, u"Invalid argument type");
        break;
    case Ord:
        if (isBase(type, t.TypInteger)) result = arena.New<TOrdIntExpr>(pos, t.TypInteger, arg);
        else if (dynamic_cast<TEnumerationSymbol*>(type)) result = arena.New<TOrdIntExpr>(pos, t.TypInteger, arg);
        else if (isBase(type, t.TypBoolean)) result = arena.New<TOrdBoolExpr>(pos, t.TypInteger, arg);
        else if (isBase(type, t.TypString)) result = arena.New<TOrdStrExpr>(pos, t.TypInteger, arg);
        else if (isBase(type, t.TypVariant)) result = arena.New<TOrdExpr>(pos, t.TypInteger, arg);
        else msgs().ReportError(argPos, u"Invalid Operands");
        break;
    case Low:
    case High:
        // Enumerations and fixed arrays give constants in their own type: for an array indexed
        // 5..9, Low is 5 and High is 9. Strings count from 1 to their length. Dynamic and open
        // arrays count from 0, and the -1 is added to the length, so three elements give High 2
        // and an empty array gives -1.
        if (isBase(type, t.TypInteger)) result = arena.New<TConstIntExpr>(pos, t.TypInteger, kind == Low ? INT64_MIN : INT64_MAX);
        else if (isBase(type, t.TypString))
            result = kind == Low ? static_cast<TTypedExpr*>(arena.New<TConstIntExpr>(pos, t.TypInteger, 1))
                                 : arena.New<TStringLengthExpr>(pos, t.TypInteger, arg);
        else if (auto* e = dynamic_cast<TEnumerationSymbol*>(type))
            result = arena.New<TConstIntExpr>(pos, e, kind == Low ? e->Lowest : e->Highest);
        else if (dynamicArrayOf(arg))
            result = kind == Low ? static_cast<TTypedExpr*>(arena.New<TConstIntExpr>(pos, t.TypInteger, 0))
                                 : arena.New<TArrayLengthExpr>(pos, t.TypInteger, arg, -1);
        else if (auto* fixed = dynamic_cast<TStaticArraySymbol*>(type); fixed && !dynamic_cast<TOpenArraySymbol*>(fixed))
            result = arena.New<TConstIntExpr>(pos, fixed->IndexingType, kind == Low ? fixed->FirstIndex : fixed->LastIndex);
        else if (openArrayOf(arg))
            result = kind == Low ? static_cast<TTypedExpr*>(arena.New<TConstIntExpr>(pos, t.TypInteger, 0)) : openArrayLength(arg, pos, -1);
        else msgs().ReportError(argPos, u"Invalid argument type");
        break;
    // The size is the number of cells the type takes in a data context, not a number of bytes.
    case SizeOf: result = arena.New<TConstIntExpr>(pos, t.TypInteger, type->CellCount); break;
    case Assigned:
        // A routine variable has its own test, since it could otherwise be taken for a call. For
        // objects, class references and interfaces, Assigned(x) is compiled as x <> nil.
        if (routineTypeOf(type)) result = arena.New<TAssignedFuncPtrExpr>(pos, t.TypBoolean, arg);
        else if (dynamic_cast<TClassSymbol*>(type) || classReferenced(arg) || dynamic_cast<TInterfaceSymbol*>(type))
            result = makeObjectBinary(ttNOT_EQ, pos, arg, arena.New<TConstNilExpr>(pos, t.TypNil));
        else msgs().ReportError(argPos, u"Invalid argument type");
        break;
    case Default:
        // A default of one cell goes through makeConstant to get the literal node of its type. For
        // other types errorValue fills all the cells; no error is involved.
        if (arg->Typ->CellCount == 1) {
            Variant value;
            arg->Typ->DefaultAsVariant(value);
            result = makeConstant(pos, arg->Typ, value);
        } else {
            result = errorValue(pos, arg->Typ);
        }
        break;
    case Defined:
    case Declared:
    case ConditionalDefined:
        // Inside a directive Defined and Declared must be answered during compilation. In normal
        // code all three become nodes that are evaluated later.
        if (s.DirectiveMode && kind != ConditionalDefined && isBase(type, t.TypString)) {
            result = directiveQuery(kind == Defined, argPos, arg);
            break;
        }
        if (!isBase(type, t.TypString)) msgs().ReportError(argPos, u"String expected");
        else if (kind == Defined) result = arena.New<TDefinedExpr>(pos, t.TypBoolean, arg);
        else if (kind == Declared) result = arena.New<TDeclaredExpr>(pos, t.TypBoolean, arg);
        else result = arena.New<TConditionalDefinedExpr>(pos, t.TypBoolean, arg);
        break;
    case None: break;
    }
    if (!tok().Take(ttBRIGHT)) msgs().ReportAbort(tok().LastPos(), u"\")\" expected");
    // The result is null when the argument was refused. These functions are used in conditions, so
    // false stands in for them, and 0 does for the remaining cases.
    if (!result && (kind == Assigned || kind == Defined || kind == Declared))
        result = arena.New<TConstBooleanExpr>(pos, t.TypBoolean, false);
    if (!result) result = arena.New<TConstIntExpr>(pos, t.TypInteger, 0);
    return simplifyTyped(result);
}

} // namespace cws

namespace cws {

// The `, n` of Inc, Dec, Succ and Pred.
TTypedExpr* TcwsCompiler::compileOptionalAmount() {
    const TBaseTypes& t = *s_->Types;
    // Null means that no amount was written, and the node of the caller is built without one.
    if (!tok().Take(ttCOMMA)) return nullptr;
    TScriptPos amountPos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
    TTypedExpr* amount = compileExpression(t.TypInteger);
    // A Variant amount is converted to Integer at run time. Other types are reported, and the
    // amount is still returned so that a node can be built.
    if (amount && isBase(amount->Typ, t.TypVariant)) return s_->Program->Arena().New<TConvVarToIntegerExpr>(amountPos, t.TypInteger, amount);
    if (!amount || !isBase(amount->Typ, t.TypInteger)) msgs().ReportError(amountPos, u"Integer expected");
    return amount;
}

// Assert(condition[, message]); without assertions enabled the call compiles to nothing.
TExprBase* TcwsCompiler::compileAssert(const TScriptPos& pos) {
    State& s = *s_;
    const TBaseTypes& t = *s.Types;
    if (!tok().Take(ttBLEFT)) msgs().ReportAbort(tok().LastPos(), u"\"(\" expected");
    TTypedExpr* condition = compileCondition();
    TTypedExpr* message = nullptr;
    if (tok().Take(ttCOMMA)) {
        TScriptPos messagePos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
        message = compileExpression(t.TypString);
        if (!message || !isBase(message->Typ, t.TypString)) msgs().ReportError(messagePos, u"String expected");
    }
    if (!tok().Take(ttBRIGHT)) msgs().ReportAbort(tok().LastPos(), u"\")\" expected");
    // This is decided after the whole call was read, so a faulty condition or message is reported
    // even when assertions are switched off.
    if (!(s.Config->CompilerOptions & coAssertions)) return s.Program->Arena().New<TNullExpr>(pos);
    // A condition known to be true can be dropped when optimising. One known to be false keeps its
    // node, so the assertion still fails when it is reached.
    if (auto* constant = dynamic_cast<TConstExpr*>(condition); constant && optimizeAllowed() && condition->ComputeBool(s.Context->CompileTimeExecution()))
        return s.Program->Arena().New<TNullExpr>(pos);
    return s.Program->Arena().New<TAssertExpr>(pos, condition, message);
}

} // namespace cws

namespace cws {

void TcwsCompiler::warnIfDeprecated(const TFuncSymbol& routine, const TScriptPos& pos) {
    if (!routine.IsDeprecated()) return;
    // A note consisting of a single exclamation mark stands for a deprecation without text, so it
    // is not printed.
    if (routine.DeprecationNote == u"!")
        msgs().ReportWarningFmt(pos, u"\"%s\" has been deprecated", {Variant(routine.Name)});
    else
        msgs().ReportWarningFmt(pos, u"\"%s\" has been deprecated: %s", {Variant(routine.Name), Variant(routine.DeprecationNote)});
}

} // namespace cws

namespace cws {

// Shared by TNestingGuard and compileSuffixes, so both ways of reaching the limit give the same
// message.
void reportNestingTooDeep(TcwsCompileMessageList& messages, const TScriptPos& pos) {
    messages.ReportAbortFmt(pos, u"Nesting too deep (at most %d levels)", {Variant(int64_t(kMaxNesting))});
}

// The check comes before the count is raised. A constructor left by an exception does not run its
// destructor, so a level added earlier would not be given back. The reference ties the guard to
// the counter of the compiler, and depths from 0 up to one below the limit may enter.
TNestingGuard::TNestingGuard(int& nesting, TcwsCompileMessageList& messages, const TScriptPos& pos) : nesting_(nesting) {
    if (nesting_ >= kMaxNesting) reportNestingTooDeep(messages, pos);
    ++nesting_;
}

void TcwsCompiler::checkOperatorChain(int chain, const TScriptPos& pos) {
    // The callers count from 1, so a row of exactly kMaxOperatorChain operators is accepted and
    // the next one aborts. Each level has its own count, and parentheses start a new one.
    if (chain > kMaxOperatorChain)
        msgs().ReportAbortFmt(pos, u"Expression too long (at most %d operators in a row)", {Variant(int64_t(kMaxOperatorChain))});
}

} // namespace cws
