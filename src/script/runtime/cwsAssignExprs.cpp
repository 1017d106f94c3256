/*
 * Rewrites assignments into cheaper nodes at compile time and runs those whose work does not fit
 * in the header. Simplify on a plain assignment looks first for a string variable extended by
 * itself, then for an integer variable plus or minus something, and last for a constant right
 * side; when nothing matches, the node stays as it is. Compound assignments have their own
 * Simplify, which picks the in-place form from the kind of target and the operator class. New
 * nodes come from the context's arena and reuse the existing operand nodes.
 */
#include "script/runtime/cwsAssignExprs.h"

#include "script/runtime/cwsCompilerContext.h"
#include "script/runtime/cwsDataContext.h"
#include "script/runtime/cwsFieldExprs.h"
#include "script/runtime/cwsMagicFuncExprs.h"
#include "script/runtime/cwsNodeArena.h"
#include "script/runtime/cwsOperatorExprs.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsDataSymbols.h"
#include "script/symbols/cwsFuncSymbols.h"
#include "script/util/cwsVariantOps.h"

namespace cws {

namespace {

bool sameVariable(const TDataExpr* a, const TExprBase* b) {
    // A null or non-data node fails the cast and so never counts as the variable.
    auto* data = dynamic_cast<const TDataExpr*>(b);
    return data && a->DenotesSame(data);
}

// s := s + a + b ...: the operands after the variable itself, or nothing when the variable does
// not come first.
std::vector<TTypedExpr*> appendedOperands(TStrVarExpr* variable, TTypedExpr* right) {
    std::vector<TTypedExpr*> rest;
    // The variable must be the direct left operand: a + s gives nothing, and neither does a nested
    // (s + a) + b, whose left operand is itself an addition.
    if (auto* add = dynamic_cast<TAddStrExpr*>(right)) {
        if (sameVariable(variable, add->Left)) rest.push_back(add->Right);
    } else if (auto* many = dynamic_cast<TAddStrManyExpr*>(right)) {
        // For operands s, a, b this returns a, b.
        if (!many->Operands.empty() && sameVariable(variable, many->Operands[0]))
            rest.assign(many->Operands.begin() + 1, many->Operands.end());
    }
    return rest;
}

TExprBase* appendTo(TcwsCompilerContext& context, const TScriptPos& pos, TStrVarExpr* variable,
                    const std::vector<TTypedExpr*>& operands, TTypedExpr* whole) {
    TNodeArena& arena = context.Arena;
    // A single constant operand has its text taken now, so nothing is evaluated for it at run
    // time.
    if (operands.size() == 1) {
        if (auto* text = dynamic_cast<TConstStringExpr*>(operands[0]))
            return arena.New<TAppendConstStringVarExpr>(pos, variable, operands[0], text->Value);
        return arena.New<TAppendStringVarExpr>(pos, variable, operands[0]);
    }
    // Several operands are joined first and appended once. In s := s + a + s the last operand must
    // still see the old s, which separate appends would already have changed.
    auto* rest = arena.New<TAddStrManyExpr>(whole->SourcePos(), whole->Typ);
    rest->Operands = operands;
    return arena.New<TAppendStringVarExpr>(pos, variable, rest);
}

// Whether evaluating the node surely changes no variable: constants, reads and operators over
// them, and built-ins without var parameters. An increment or append reads its target after the
// operand, so it may stand for `x := x + e` only when e cannot change x.
bool writesNoVariable(const TExprBase* node) {
    // ChildAt may return null for an absent child, which cannot write anything.
    if (!node) return true;
    // A built-in is judged by its parameter modes alone here; its arguments are still checked by
    // the loop below.
    if (auto* magic = dynamic_cast<const TMagicFuncExpr*>(node)) {
        for (size_t i = 0; i < magic->Routine->ParamCount(); ++i)
            if (magic->Routine->Param(i)->PassingMode() == TParamPassing::ppVar) return false;
    } else if (!dynamic_cast<const TDataExpr*>(node) && !dynamic_cast<const TBinaryOpExpr*>(node) &&
               !dynamic_cast<const TUnaryOpExpr*>(node) && !dynamic_cast<const TAddStrManyExpr*>(node)) {
        // Any node kind not listed counts as a possible writer, so a new kind keeps the plain
        // assignment until it is added here.
        return false;
    }
    // The children matter even for a plain read, since an index or key inside it may contain a
    // call.
    for (size_t i = 0; i < node->ChildCount(); ++i)
        if (!writesNoVariable(node->ChildAt(i))) return false;
    return true;
}

bool allWriteNoVariable(const std::vector<TTypedExpr*>& operands) {
    for (const TTypedExpr* operand : operands)
        if (!writesNoVariable(operand)) return false;
    return true;
}

} // namespace

TExprBase* TAssignExpr::Simplify(TcwsCompilerContext& context) {
    if (auto* variable = dynamic_cast<TStrVarExpr*>(Left)) {
        std::vector<TTypedExpr*> rest = appendedOperands(variable, Right);
        // An empty list means the pattern did not match, and then the later cases still get their
        // turn.
        if (!rest.empty() && allWriteNoVariable(rest)) return appendTo(context, Pos, variable, rest, Right);
    }
    if (auto* variable = dynamic_cast<TIntVarExpr*>(Left)) {
        // Only the left operand is compared, so x := x + 2 becomes an increment while x := 2 + x
        // stays an assignment.
        if (auto* add = dynamic_cast<TAddIntExpr*>(Right); add && sameVariable(variable, add->Left) && writesNoVariable(add->Right))
            return context.Arena.New<TIncIntVarExpr>(Pos, Left, add->Right);
        if (auto* sub = dynamic_cast<TSubIntExpr*>(Right); sub && sameVariable(variable, sub->Left) && writesNoVariable(sub->Right))
            return context.Arena.New<TDecIntVarExpr>(Pos, Left, sub->Right);
    }
    auto* constant = dynamic_cast<TConstExpr*>(Right);
    if (!constant || !Left->Typ) return this;
    TTypeSymbol* type = Left->Typ->ResolvedType();
    // The constant is converted once, here, to the type of the target: 3 assigned to a float
    // variable is kept as 3.0.
    Variant value = constant->FirstCell();
    TNodeArena& arena = context.Arena;
    if (dynamic_cast<TBaseIntegerSymbol*>(type))
        return arena.New<TAssignConstToIntegerVarExpr>(Pos, Left, Right, value.toInt64());
    if (dynamic_cast<TBaseFloatSymbol*>(type))
        return arena.New<TAssignConstToFloatVarExpr>(Pos, Left, Right, value.toFloat());
    if (dynamic_cast<TBaseBooleanSymbol*>(type))
        return arena.New<TAssignConstToBoolVarExpr>(Pos, Left, Right, value.toBoolean());
    if (dynamic_cast<TBaseStringSymbol*>(type))
        return arena.New<TAssignConstToStringVarExpr>(Pos, Left, Right, value.toText());
    if (dynamic_cast<TBaseVariantSymbol*>(type))
        return arena.New<TAssignConstToVariantVarExpr>(Pos, Left, Right, value);
    // Targets of other types keep the general node.
    return this;
}

void TAssignConstDataToVarExpr::Perform(TcwsExecution& exec) {
    Ref<IDataContext> source = static_cast<TConstExpr*>(Right)->LocateData(exec);
    Left->CopyFromContext(exec, *source);
}

void TAppendStringVarExpr::Perform(TcwsExecution& exec) {
    // The right side is fully computed into its own string before the variable changes, so s += s
    // appends the old text once.
    UnicodeString text = Right->ComputeText(exec);
    static_cast<TStrVarExpr*>(Left)->AppendText(exec, text.view());
}

} // namespace cws

namespace cws {

TExprBase* TOpAssignExpr::Simplify(TcwsCompilerContext& context) {
    TNodeArena& arena = context.Arena;
    if (dynamic_cast<TIntVarExpr*>(Left)) {
        // The operator is recognised by the class of this node, so a new compound class keeps its
        // own Perform unless it is added here.
        if (dynamic_cast<TPlusAssignIntExpr*>(this)) {
            // A constant step is copied into the node, which spares evaluating the operand on each
            // run.
            if (auto* c = dynamic_cast<TConstIntExpr*>(Right)) return arena.New<TIncIntVarWithConstExpr>(Pos, Left, Right, c->Value);
            return arena.New<TIncIntVarExpr>(Pos, Left, Right);
        }
        // Subtraction has no constant form; its operand is evaluated each time.
        if (dynamic_cast<TMinusAssignIntExpr*>(this)) return arena.New<TDecIntVarExpr>(Pos, Left, Right);
    }
    if (auto* variable = dynamic_cast<TStrVarExpr*>(Left); variable && dynamic_cast<TPlusAssignStrExpr*>(this))
        return arena.New<TAppendStringVarExpr>(Pos, variable, Right);
    // Fields have an append node of their own, because the variable form casts its target to
    // TStrVarExpr.
    if (auto* field = dynamic_cast<TFieldExpr*>(Left); field && dynamic_cast<TPlusAssignStrExpr*>(this))
        return arena.New<TAppendStringFieldExpr>(Pos, field, Right);
    // Other pairs, such as a multiplication or a float target, run the compound node unchanged.
    return this;
}

} // namespace cws

namespace cws {

void TPlusAssignExpr::Perform(TcwsExecution& exec) {
    // The old value is copied before the right side runs, so a right side that changes the target
    // does not alter the left operand.
    Variant a = Left->ComputeVariant(exec);
    Left->StoreVariant(exec, VarAdd(a, Right->ComputeVariant(exec)));
}

void TMinusAssignExpr::Perform(TcwsExecution& exec) {
    // The order of the operands matters here: 10 -= 3 must give 7, so the target's value goes
    // first.
    Variant a = Left->ComputeVariant(exec);
    Left->StoreVariant(exec, VarSub(a, Right->ComputeVariant(exec)));
}

void TMultAssignExpr::Perform(TcwsExecution& exec) {
    // As with the other variant forms, the operand types are known only at run time, so the choice
    // of arithmetic is left to VarMul.
    Variant a = Left->ComputeVariant(exec);
    Left->StoreVariant(exec, VarMul(a, Right->ComputeVariant(exec)));
}

} // namespace cws
