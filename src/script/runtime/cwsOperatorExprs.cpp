/*
 * Evaluates operator nodes such as division and Variant arithmetic, and rewrites operator nodes
 * into cheaper ones before a run. Evaluation pulls values up the tree: a node asks its operands
 * for a value, left operand first, and combines the results. Simplify works on the same nodes at
 * compile time: constant operands are evaluated in the context's compile-time execution and give a
 * constant node from the arena, while other shapes may become squares, shifts or flat
 * concatenations. The rewrite is the returned pointer, so the caller must use that in place of the
 * node it asked.
 */
#include "script/runtime/cwsOperatorExprs.h"

#include <bit>
#include <cmath>

#include "script/runtime/cwsCompilerContext.h"
#include "script/runtime/cwsDataExprs.h"
#include "script/runtime/cwsNodeArena.h"
#include "script/util/cwsVariantOps.h"

namespace cws {

// Shifts right and keeps the sign: -8 by 1 gives -4. A count of 64 or more, or below 0, yields
// just the sign, -1 or 0; such counts must not reach the C++ shift, where they are undefined.
int64_t SarValue(int64_t value, int64_t count) {
    if (count == 0) return value;
    if (count >= 64 || count < 0) return value < 0 ? -1 : 0;
    // Arithmetic shift written out: the vacated bits take the sign.
    uint64_t shifted = uint64_t(value) >> count;
    // For count 1 the mask is the top bit alone; for 63 it is the upper 63 bits.
    if (value < 0) shifted |= ~(~uint64_t(0) >> count);
    return int64_t(shifted);
}

// Both operands are evaluated before the divisor is tested, so their side effects happen even when
// the division fails. The quotient is cut toward zero: -7 div 2 is -3.
int64_t TDivExpr::ComputeInt(TcwsExecution& exec) {
    int64_t a = Left->ComputeInt(exec);
    int64_t b = Right->ComputeInt(exec);
    if (b == 0) {
        // The node is recorded before the failure is raised, so that the error can be placed at
        // this node.
        exec.RecordErrorExpr(this);
        FailWith(exec, UnicodeString(u"Division by zero"));
    }
    if (b == -1) {
        // INT64_MIN / -1 would be 2^63, one more than int64_t can hold, so it has to be caught
        // before the negation.
        if (a == INT64_MIN) {
            exec.RecordErrorExpr(this);
            FailWith(exec, UnicodeString(u"Integer overflow"));
        }
        return -a;
    }
    return a / b;
}

int64_t TModExpr::ComputeInt(TcwsExecution& exec) {
    int64_t a = Left->ComputeInt(exec);
    int64_t b = Right->ComputeInt(exec);
    // checkedMod requires a divisor other than 0, so 0 is caught here; -1 needs no test, as
    // checkedMod answers 0 for it.
    if (b == 0) {
        exec.RecordErrorExpr(this);
        throw EDivByZero(u8s("Division by zero"));
    }
    return checkedMod(a, b);
}

int64_t TDivConstExpr::ComputeInt(TcwsExecution& exec) {
    int64_t a = Left->ComputeInt(exec);
    // simplifyDivision has ruled out a Divisor of 0. The -1 case remains, since the left value may
    // still turn out to be INT64_MIN at run time.
    if (Divisor == -1) {
        if (a == INT64_MIN) {
            exec.RecordErrorExpr(this);
            FailWith(exec, UnicodeString(u"Integer overflow"));
        }
        return -a;
    }
    return a / Divisor;
}

// Starts from the first operand's text and appends the others in order, so a long chain grows one
// string instead of making an intermediate one per +. No operands give an empty string.
UnicodeString TAddStrManyExpr::ComputeText(TcwsExecution& exec) {
    if (Operands.empty()) return {};
    UnicodeString result = Operands[0]->ComputeText(exec);
    for (size_t i = 1; i < Operands.size(); ++i) result += Operands[i]->ComputeText(exec);
    return result;
}

// The left value goes into a local before the right is computed: C++ does not fix the order in
// which call arguments are evaluated, and operands can have side effects. The other two-operand
// Variant nodes do the same.
Variant TAddVariantExpr::ComputeVariant(TcwsExecution& exec) {
    Variant a = Left->ComputeVariant(exec);
    return VarAdd(a, Right->ComputeVariant(exec));
}
Variant TSubVariantExpr::ComputeVariant(TcwsExecution& exec) {
    Variant a = Left->ComputeVariant(exec);
    return VarSub(a, Right->ComputeVariant(exec));
}
Variant TMultVariantExpr::ComputeVariant(TcwsExecution& exec) {
    Variant a = Left->ComputeVariant(exec);
    return VarMul(a, Right->ComputeVariant(exec));
}
Variant TNegVariantExpr::ComputeVariant(TcwsExecution& exec) { return VarNeg(Expr->ComputeVariant(exec)); }
Variant TVariantAndExpr::ComputeVariant(TcwsExecution& exec) {
    Variant a = Left->ComputeVariant(exec);
    return VarAnd(a, Right->ComputeVariant(exec));
}
Variant TVariantOrExpr::ComputeVariant(TcwsExecution& exec) {
    Variant a = Left->ComputeVariant(exec);
    return VarOr(a, Right->ComputeVariant(exec));
}
Variant TVariantXorExpr::ComputeVariant(TcwsExecution& exec) {
    Variant a = Left->ComputeVariant(exec);
    return VarXor(a, Right->ComputeVariant(exec));
}
Variant TNotVariantExpr::ComputeVariant(TcwsExecution& exec) { return VarNot(Expr->ComputeVariant(exec)); }

namespace {

// Evaluates each operand once, left first. The equality and ordering nodes below differ just in
// how they read the relationship returned.
TVariantRelationship compareOperands(TcwsExecution& exec, TTypedExpr* left, TTypedExpr* right) {
    Variant a = left->ComputeVariant(exec);
    return VarCompareValue(a, right->ComputeVariant(exec));
}

using R = TVariantRelationship;

bool isNilOrEmpty(const Variant& v) { return v.isNull() || v.isNilOrEmpty(); }

} // namespace

bool TRelEqualVariantExpr::ComputeBool(TcwsExecution& exec) { return compareOperands(exec, Left, Right) == R::vrEqual; }
// True for any relationship other than vrEqual, not just for less or greater.
bool TRelNotEqualVariantExpr::ComputeBool(TcwsExecution& exec) { return compareOperands(exec, Left, Right) != R::vrEqual; }
bool TRelLessVariantExpr::ComputeBool(TcwsExecution& exec) { return compareOperands(exec, Left, Right) == R::vrLessThan; }
bool TRelLessEqualVariantExpr::ComputeBool(TcwsExecution& exec) {
    // Kept in r so that the two tests do not evaluate the operands twice.
    R r = compareOperands(exec, Left, Right);
    return r == R::vrLessThan || r == R::vrEqual;
}
bool TRelGreaterVariantExpr::ComputeBool(TcwsExecution& exec) {
    return compareOperands(exec, Left, Right) == R::vrGreaterThan;
}
bool TRelGreaterEqualVariantExpr::ComputeBool(TcwsExecution& exec) {
    R r = compareOperands(exec, Left, Right);
    return r == R::vrGreaterThan || r == R::vrEqual;
}
// Goes to VarSameStrict instead of compareOperands, so the rules of VarCompareValue do not apply
// here.
bool TRelEqualVariantStrictExpr::ComputeBool(TcwsExecution& exec) {
    Variant a = Left->ComputeVariant(exec);
    return VarSameStrict(a, Right->ComputeVariant(exec));
}
bool TRelVarEqualNilExpr::ComputeBool(TcwsExecution& exec) { return isNilOrEmpty(Expr->ComputeVariant(exec)); }
bool TRelVarNotEqualNilExpr::ComputeBool(TcwsExecution& exec) { return !isNilOrEmpty(Expr->ComputeVariant(exec)); }

// --- compile-time rewrites ---

namespace {

// A constant node with the value the node computes now, or nil when evaluating fails (the
// failure then happens at run time, where it has a position and a call stack).
TExprBase* foldToConstant(TcwsCompilerContext& context, TTypedExpr& node) {
    TcwsExecution& exec = context.CompileTimeExecution();
    TNodeArena& arena = context.Arena;
    TScriptPos pos = node.SourcePos();
    try {
        // The family decides which Compute method runs and which constant class holds the result.
        // Comparisons land in the Boolean branch, since TRelOpExpr derives from TBooleanBinOpExpr.
        // A node in none of the typed families falls through to the Variant constant at the end.
        if (dynamic_cast<TIntegerBinOpExpr*>(&node) || dynamic_cast<TUnaryOpIntExpr*>(&node))
            return arena.New<TConstIntExpr>(pos, node.Typ, node.ComputeInt(exec));
        if (dynamic_cast<TFloatBinOpExpr*>(&node) || dynamic_cast<TUnaryOpFloatExpr*>(&node))
            return arena.New<TConstFloatExpr>(pos, node.Typ, node.ComputeFloat(exec));
        if (dynamic_cast<TStringBinOpExpr*>(&node) || dynamic_cast<TUnaryOpStringExpr*>(&node))
            return arena.New<TConstStringExpr>(pos, node.Typ, node.ComputeText(exec));
        if (dynamic_cast<TBooleanBinOpExpr*>(&node) || dynamic_cast<TUnaryOpBoolExpr*>(&node))
            return arena.New<TConstBooleanExpr>(pos, node.Typ, node.ComputeBool(exec));
        return arena.New<TConstExpr>(pos, node.Typ, node.ComputeVariant(exec));
    } catch (const Exception&) {
        // Null tells Simplify to try its other rewrites or keep the node.
        return nullptr;
    }
}

// Writes value just when e is an integer constant; otherwise the caller's value stays.
bool isConstInt(const TTypedExpr* e, int64_t& value) {
    auto* c = dynamic_cast<const TConstIntExpr*>(e);
    if (c) value = c->Value;
    return c != nullptr;
}

bool sameData(const TTypedExpr* a, const TTypedExpr* b) {
    auto* da = dynamic_cast<const TDataExpr*>(a);
    auto* db = dynamic_cast<const TDataExpr*>(b);
    return da && db && da->DenotesSame(db);
}

// Floats operands that are integer constants become float constants.
TTypedExpr* asFloatConstant(TcwsCompilerContext& context, TTypedExpr* operand) {
    auto* c = dynamic_cast<TConstIntExpr*>(operand);
    if (!c) return operand;
    return context.Arena.New<TConstFloatExpr>(c->Pos, nullptr, double(c->Value));
}

// Walks nested concatenations left to right, which keeps the text order: (a + b) + (c + d) gives
// a, b, c, d. A side that is already flat has its list copied in.
void appendOperands(TAddStrManyExpr& many, TTypedExpr* operand) {
    if (auto* add = dynamic_cast<TAddStrExpr*>(operand)) {
        appendOperands(many, add->Left);
        appendOperands(many, add->Right);
    } else if (auto* other = dynamic_cast<TAddStrManyExpr*>(operand)) {
        for (TTypedExpr* o : other->Operands) many.Operands.push_back(o);
    } else {
        many.Operands.push_back(operand);
    }
}

} // namespace

// Tries the rewrites in a fixed order, folding first, and returns at the first that fits, or
// returns this. The result may also be one of the operands rather than a new node.
TExprBase* TBinaryOpExpr::Simplify(TcwsCompilerContext& context) {
    // Done before folding, and in place, so the 2 in x + 2 becomes 2.0 once instead of being
    // converted on each evaluation.
    if (dynamic_cast<TFloatBinOpExpr*>(this)) {
        Left = asFloatConstant(context, Left);
        Right = asFloatConstant(context, Right);
    }
    if (IsFoldable()) {
        if (TExprBase* constant = foldToConstant(context, *this)) return constant;
    }
    TNodeArena& arena = context.Arena;
    int64_t k = 0;
    if (dynamic_cast<TMultIntExpr*>(this)) {
        if (sameData(Left, Right)) return arena.New<TSqrIntExpr>(Pos, Typ, Left);
        // Among positive values k & (k - 1) is 0 just for powers of two: 8 & 7 is 0 and
        // countr_zero(8) is 3, so 8 * x becomes x shifted by 3. The test k > 1 leaves out 0, 1 and
        // negative values.
        if (isConstInt(Left, k) && k > 1 && (k & (k - 1)) == 0)
            return arena.New<TMultIntPow2Expr>(Pos, Typ, Right, std::countr_zero(uint64_t(k)));
    }
    if (dynamic_cast<TMultFloatExpr*>(this) && sameData(Left, Right)) return arena.New<TSqrFloatExpr>(Pos, Typ, Left);
    if (dynamic_cast<TDivideExpr*>(this)) {
        // a / (b / c) becomes a * (c / b): for 12, 3 and 4 both give 16. The inner node is not
        // changed; a new one takes its operands in reverse.
        if (auto* inner = dynamic_cast<TDivideExpr*>(Right)) {
            auto* swapped = arena.New<TDivideExpr>(inner->Pos, inner->Op, inner->Typ, inner->Right, inner->Left);
            return arena.New<TMultFloatExpr>(Pos, ttTIMES, Typ, Left, swapped);
        }
    }
    if (dynamic_cast<TAddStrExpr*>(this) &&
        (dynamic_cast<TAddStrExpr*>(Left) || dynamic_cast<TAddStrManyExpr*>(Left) ||
         dynamic_cast<TAddStrExpr*>(Right) || dynamic_cast<TAddStrManyExpr*>(Right))) {
        // At least one side is itself a concatenation here, so the flat node gets three operands
        // or more; a plain a + b stays as it is.
        auto* many = arena.New<TAddStrManyExpr>(Pos, Typ);
        appendOperands(*many, Left);
        appendOperands(*many, Right);
        return many;
    }
    bool isAnd = dynamic_cast<TBoolAndExpr*>(this) != nullptr, isOr = dynamic_cast<TBoolOrExpr*>(this) != nullptr;
    if (isAnd || isOr) {
        // Looks for a constant on the left, then on the right. isOr doubles as the deciding value:
        // true for or, false for and.
        for (auto [constant, other] : {std::pair{Left, Right}, std::pair{Right, Left}}) {
            auto* c = dynamic_cast<TConstBooleanExpr*>(constant);
            if (!c) continue;
            // false and x, true or x: decided; otherwise the constant decides nothing.
            if (c->Value == isOr) return arena.New<TConstBooleanExpr>(Pos, Typ, isOr);
            return other;
        }
    }
    // A count of 0 leaves the value unchanged in all three shifts. isConstInt sets k before &&
    // lets it be compared.
    if ((dynamic_cast<TShlExpr*>(this) || dynamic_cast<TShrExpr*>(this) || dynamic_cast<TSarExpr*>(this)) &&
        isConstInt(Right, k) && k == 0)
        return Left;
    return this;
}

namespace {

// div and mod by a constant: 0 is a compile error; any other divisor needs no check at run time.
template <class TConstNode, class TNode>
TExprBase* simplifyDivision(TNode& node, TcwsCompilerContext& context) {
    int64_t k = 0;
    // The base version is called by its qualified name, because the virtual Simplify would lead
    // back here.
    if (!isConstInt(node.Right, k)) return node.TBinaryOpExpr::Simplify(context);
    if (k == 0) {
        context.Messages.ReportError(node.Pos, u"Division by zero");
        return &node;
    }
    // The dividend is constant too, so the whole node is folded. Where that fails, as for
    // INT64_MIN div -1, the node stays and the error comes at run time.
    if (node.IsFoldable()) return node.TBinaryOpExpr::Simplify(context);
    return context.Arena.template New<TConstNode>(node.Pos, node.Op, node.Typ, node.Left, node.Right, k);
}

} // namespace

TExprBase* TDivExpr::Simplify(TcwsCompilerContext& context) { return simplifyDivision<TDivConstExpr>(*this, context); }

TExprBase* TModExpr::Simplify(TcwsCompilerContext& context) { return simplifyDivision<TModConstExpr>(*this, context); }

TExprBase* TUnaryOpExpr::Simplify(TcwsCompilerContext& context) {
    if (IsFoldable()) {
        if (TExprBase* constant = foldToConstant(context, *this)) return constant;
    }
    return this;
}

} // namespace cws
