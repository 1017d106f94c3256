// Operator nodes: conversions, arithmetic, logic, shifts and comparisons. Each family computes its
// natural type and boxes only when a Variant is asked for.
#pragma once

#include <cmath>
#include <vector>

#include "script/base/cwsTokenTypes.h"
#include "script/runtime/cwsExprs.h"

namespace cws {

// Base of the two-operand nodes. It holds plain pointers and deletes neither operand; nodes
// created by Simplify come from the context's arena. Operands must not be null, since IsFoldable
// and evaluation follow them unchecked.
class TBinaryOpExpr : public TTypedExpr {
public:
    TBinaryOpExpr(const TScriptPos& pos, TTokenType op, TTypeSymbol* type, TTypedExpr* left, TTypedExpr* right)
        : TTypedExpr(type), Pos(pos), Op(op), Left(left), Right(right) {}
    TScriptPos SourcePos() const override { return Pos; }
    // Index 0 is the left operand and 1 the right; any other index gives null.
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Left : i == 1 ? Right : nullptr; }
    size_t ChildCount() const override { return 2; }
    // Asked recursively down the tree, so one operand that cannot be folded keeps everything above
    // it from being folded.
    bool IsFoldable() const override { return Left->IsFoldable() && Right->IsFoldable(); }
    // Both operands constant: evaluated once, replaced by a constant of the node's type.
    TExprBase* Simplify(TcwsCompilerContext& context) override;

    TScriptPos Pos;
    TTokenType Op;
    // Simplify may replace these pointers, as when an integer constant under a float operator
    // becomes a float constant.
    TTypedExpr* Left;
    TTypedExpr* Right;
};

// A derived class supplies ComputeInt, and the other forms are converted from it. foldToConstant
// recognises the family by its type and stores the result as an integer constant.
class TIntegerBinOpExpr : public TBinaryOpExpr {
public:
    using TBinaryOpExpr::TBinaryOpExpr;
    Variant ComputeVariant(TcwsExecution& exec) override { return Variant(ComputeInt(exec)); }
    // A double has 53 bits of precision, so large results are rounded: 9007199254740993 becomes
    // 9007199254740992.
    double ComputeFloat(TcwsExecution& exec) override { return double(ComputeInt(exec)); }
};

// Membership matters beyond boxing: TBinaryOpExpr::Simplify tests for this family before it turns
// integer constant operands into float constants.
class TFloatBinOpExpr : public TBinaryOpExpr {
public:
    using TBinaryOpExpr::TBinaryOpExpr;
    Variant ComputeVariant(TcwsExecution& exec) override { return Variant(ComputeFloat(exec)); }
};

class TStringBinOpExpr : public TBinaryOpExpr {
public:
    using TBinaryOpExpr::TBinaryOpExpr;
    Variant ComputeVariant(TcwsExecution& exec) override { return Variant(ComputeText(exec)); }
};

// Covers logic and, through TRelOpExpr, the comparisons, so folding 2 < 3 gives a Boolean
// constant.
class TBooleanBinOpExpr : public TBinaryOpExpr {
public:
    using TBinaryOpExpr::TBinaryOpExpr;
    Variant ComputeVariant(TcwsExecution& exec) override { return Variant(ComputeBool(exec)); }
};

// Variant is the natural type here, so there is nothing to box and a derived class overrides
// ComputeVariant itself. foldToConstant has no test for this family and reaches it by its last
// return.
class TVariantBinOpExpr : public TBinaryOpExpr {
public:
    using TBinaryOpExpr::TBinaryOpExpr;
};

// Base of the one-operand nodes. The families below name the type of the result, not of the
// operand: TConvIntToFloatExpr is in the float family but asks its operand for an integer.
class TUnaryOpExpr : public TTypedExpr {
public:
    TUnaryOpExpr(const TScriptPos& pos, TTypeSymbol* type, TTypedExpr* expr) : TTypedExpr(type), Pos(pos), Expr(expr) {}
    TScriptPos SourcePos() const override { return Pos; }
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Expr : nullptr; }
    size_t ChildCount() const override { return 1; }
    bool IsFoldable() const override { return Expr->IsFoldable(); }
    TExprBase* Simplify(TcwsCompilerContext& context) override;

    TScriptPos Pos;
    TTypedExpr* Expr;
};

// As in the binary integer family, ComputeInt is the source from which the Variant and float forms
// follow.
class TUnaryOpIntExpr : public TUnaryOpExpr {
public:
    using TUnaryOpExpr::TUnaryOpExpr;
    Variant ComputeVariant(TcwsExecution& exec) override { return Variant(ComputeInt(exec)); }
    double ComputeFloat(TcwsExecution& exec) override { return double(ComputeInt(exec)); }
};

class TUnaryOpFloatExpr : public TUnaryOpExpr {
public:
    using TUnaryOpExpr::TUnaryOpExpr;
    Variant ComputeVariant(TcwsExecution& exec) override { return Variant(ComputeFloat(exec)); }
};

class TUnaryOpStringExpr : public TUnaryOpExpr {
public:
    using TUnaryOpExpr::TUnaryOpExpr;
    Variant ComputeVariant(TcwsExecution& exec) override { return Variant(ComputeText(exec)); }
};

// Its operand need not be Boolean: the zero and nil tests below belong here too.
class TUnaryOpBoolExpr : public TUnaryOpExpr {
public:
    using TUnaryOpExpr::TUnaryOpExpr;
    Variant ComputeVariant(TcwsExecution& exec) override { return Variant(ComputeBool(exec)); }
};

class TUnaryOpVariantExpr : public TUnaryOpExpr {
public:
    using TUnaryOpExpr::TUnaryOpExpr;
};

// Leaf classes are generated from one line each: the family, the typed evaluation and the name.
#define CWS_BINARY_OP(Name, Family, Signature, body)                                           \
    class Name final : public Family {                                                         \
    public:                                                                                    \
        using Family::Family;                                                                  \
        Signature override body                                                                \
        std::u16string_view ClassName() const noexcept override { return u"" #Name; }        \
    }
// These wrappers fix the family and the signature, so a body can use exec, Left and Right by name.
// Braces do not protect commas in macro arguments: a body may have commas inside parentheses, as
// in wrapMul(v, v), but not a declaration such as int64_t a, b.
#define CWS_INT_OP(Name, body) CWS_BINARY_OP(Name, TIntegerBinOpExpr, int64_t ComputeInt(TcwsExecution& exec), body)
#define CWS_FLOAT_OP(Name, body) CWS_BINARY_OP(Name, TFloatBinOpExpr, double ComputeFloat(TcwsExecution& exec), body)
#define CWS_BOOL_OP(Name, body) CWS_BINARY_OP(Name, TBooleanBinOpExpr, bool ComputeBool(TcwsExecution& exec), body)
#define CWS_VARIANT_OP(Name, body) CWS_BINARY_OP(Name, TVariantBinOpExpr, Variant ComputeVariant(TcwsExecution& exec), body)
// The family is a parameter here because the one-operand nodes are spread over all five result
// families. The u"" before #Name makes the class name a UTF-16 literal.
#define CWS_UNARY_OP(Name, Family, Signature, body)                                            \
    class Name final : public Family {                                                         \
    public:                                                                                    \
        using Family::Family;                                                                  \
        Signature override body                                                                \
        std::u16string_view ClassName() const noexcept override { return u"" #Name; }        \
    }

// Signed overflow is undefined in C++, while unsigned arithmetic wraps modulo 2^64. Going through
// uint64_t makes INT64_MAX + 1 give INT64_MIN.
inline int64_t wrapAdd(int64_t a, int64_t b) { return int64_t(uint64_t(a) + uint64_t(b)); }
inline int64_t wrapSub(int64_t a, int64_t b) { return int64_t(uint64_t(a) - uint64_t(b)); }
// Keeps the low 64 bits of the product, which are the same for signed and unsigned operands: 2^62
// * 4 gives 0.
inline int64_t wrapMul(int64_t a, int64_t b) { return int64_t(uint64_t(a) * uint64_t(b)); }
// Sign of the left operand; Low(Integer) mod -1 is 0. The divisor is not 0.
inline int64_t checkedMod(int64_t a, int64_t b) { return b == -1 ? 0 : a % b; }
// Takes the count as it is; values outside 0 to 63 are handled in the definition.
int64_t SarValue(int64_t value, int64_t count);

// --- arithmetic ---
CWS_INT_OP(TAddIntExpr, {
    auto a = Left->ComputeInt(exec);
    return wrapAdd(a, Right->ComputeInt(exec));
});
// The left value goes into a local first, because C++ leaves the evaluation order of the two sides
// of - open. The arithmetic nodes keep to this, so side effects run left to right.
CWS_INT_OP(TSubIntExpr, {
    auto a = Left->ComputeInt(exec);
    return wrapSub(a, Right->ComputeInt(exec));
});
// Simplify may replace this node by TSqrIntExpr or TMultIntPow2Expr, so both have to give the same
// wrapped result as wrapMul.
CWS_INT_OP(TMultIntExpr, {
    auto a = Left->ComputeInt(exec);
    return wrapMul(a, Right->ComputeInt(exec));
});
CWS_FLOAT_OP(TAddFloatExpr, {
    auto a = Left->ComputeFloat(exec);
    return a + Right->ComputeFloat(exec);
});
CWS_FLOAT_OP(TSubFloatExpr, {
    auto a = Left->ComputeFloat(exec);
    return a - Right->ComputeFloat(exec);
});
CWS_FLOAT_OP(TMultFloatExpr, {
    auto a = Left->ComputeFloat(exec);
    return a * Right->ComputeFloat(exec);
});
// A zero divisor raises nothing here, unlike in TDivExpr: the node returns what floating-point
// division gives, under IEEE rules an infinity or NaN.
CWS_FLOAT_OP(TDivideExpr, {
    auto a = Left->ComputeFloat(exec);
    return a / Right->ComputeFloat(exec);
});
// Multiplies the fraction of the quotient by b, so the sign follows a: 7.5 mod 2 has the quotient
// 3.75, and 0.75 * 2 is 1.5; -7.5 mod 2 gives -1.5.
CWS_FLOAT_OP(TModFloatExpr, {
    double a = Left->ComputeFloat(exec);
    double b = Right->ComputeFloat(exec);
    double q = a / b;
    return (q - std::trunc(q)) * b;
});

// div: a zero divisor (and Low(Integer) div -1, which has no result) is the script's error.
class TDivExpr final : public TIntegerBinOpExpr {
public:
    using TIntegerBinOpExpr::TIntegerBinOpExpr;
    int64_t ComputeInt(TcwsExecution& exec) override;
    // Hands over to simplifyDivision, which reports a constant 0 at compile time and folds or
    // builds a TDivConstExpr for other constant divisors.
    TExprBase* Simplify(TcwsCompilerContext& context) override;
    std::u16string_view ClassName() const noexcept override { return u"TDivExpr"; }
};

// Remainder with the sign of the left operand: -7 mod 3 is -1. A zero divisor throws, but
// Low(Integer) mod -1 is an ordinary 0, unlike the same operands under div.
class TModExpr final : public TIntegerBinOpExpr {
public:
    using TIntegerBinOpExpr::TIntegerBinOpExpr;
    int64_t ComputeInt(TcwsExecution& exec) override;
    TExprBase* Simplify(TcwsCompilerContext& context) override;
    std::u16string_view ClassName() const noexcept override { return u"TModExpr"; }
};

// Division by a divisor known at compile time. Right is still stored, so the node shows the same
// two children as before, but ComputeInt reads Divisor and does not evaluate Right.
class TDivConstExpr final : public TIntegerBinOpExpr {
public:
    TDivConstExpr(const TScriptPos& pos, TTokenType op, TTypeSymbol* type, TTypedExpr* left, TTypedExpr* right,
                  int64_t divisor)
        : TIntegerBinOpExpr(pos, op, type, left, right), Divisor(divisor) {}
    int64_t ComputeInt(TcwsExecution& exec) override;
    // Already the final form, so the inherited rewrites are switched off.
    TExprBase* Simplify(TcwsCompilerContext&) override { return this; }
    std::u16string_view ClassName() const noexcept override { return u"TDivConstExpr"; }
    // Must not be 0, as ComputeInt divides by it untested; simplifyDivision sees to that.
    int64_t Divisor;
};

// Built by simplifyDivision in the same way as TDivConstExpr, with Right kept just as a child.
class TModConstExpr final : public TIntegerBinOpExpr {
public:
    TModConstExpr(const TScriptPos& pos, TTokenType op, TTypeSymbol* type, TTypedExpr* left, TTypedExpr* right,
                  int64_t divisor)
        : TIntegerBinOpExpr(pos, op, type, left, right), Divisor(divisor) {}
    // checkedMod still covers the divisor -1, where a plain % would overflow for INT64_MIN.
    int64_t ComputeInt(TcwsExecution& exec) override { return checkedMod(Left->ComputeInt(exec), Divisor); }
    TExprBase* Simplify(TcwsCompilerContext&) override { return this; }
    std::u16string_view ClassName() const noexcept override { return u"TModConstExpr"; }
    int64_t Divisor;
};

// Joins two texts. Simplify turns longer chains into TAddStrManyExpr, which leaves this class for
// a + b.
class TAddStrExpr final : public TStringBinOpExpr {
public:
    using TStringBinOpExpr::TStringBinOpExpr;
    UnicodeString ComputeText(TcwsExecution& exec) override {
        // The local fixes the order, left before right, and is then moved into the sum because it
        // is not needed again.
        UnicodeString left = Left->ComputeText(exec);
        return std::move(left) + Right->ComputeText(exec);
    }
    std::u16string_view ClassName() const noexcept override { return u"TAddStrExpr"; }
};

// a + b + c + ...: one result string, appended in place.
class TAddStrManyExpr final : public TTypedExpr {
public:
    // Starts without operands; appendOperands adds them after construction.
    TAddStrManyExpr(const TScriptPos& pos, TTypeSymbol* type) : TTypedExpr(type), Pos(pos) {}
    UnicodeString ComputeText(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override { return Variant(ComputeText(exec)); }
    TScriptPos SourcePos() const override { return Pos; }
    // The children are the flattened operands, so their number depends on the length of the chain.
    TExprBase* ChildAt(size_t i) const override { return i < Operands.size() ? Operands[i] : nullptr; }
    size_t ChildCount() const override { return Operands.size(); }
    std::u16string_view ClassName() const noexcept override { return u"TAddStrManyExpr"; }
    TScriptPos Pos;
    // In text order, which is also the order of evaluation. The concatenations that were flattened
    // still point to the same nodes; none is deleted here.
    std::vector<TTypedExpr*> Operands;
};

CWS_VARIANT_OP(TAddVariantExpr, ;);
CWS_VARIANT_OP(TSubVariantExpr, ;);
CWS_VARIANT_OP(TMultVariantExpr, ;);

// Subtracting from 0 as unsigned wraps, so INT64_MIN gives itself instead of undefined behaviour.
CWS_UNARY_OP(TNegIntExpr, TUnaryOpIntExpr, int64_t ComputeInt(TcwsExecution& exec),
             { return int64_t(0 - uint64_t(Expr->ComputeInt(exec))); });
CWS_UNARY_OP(TNegFloatExpr, TUnaryOpFloatExpr, double ComputeFloat(TcwsExecution& exec), { return -Expr->ComputeFloat(exec); });
CWS_UNARY_OP(TNegVariantExpr, TUnaryOpVariantExpr, Variant ComputeVariant(TcwsExecution& exec), ;);
// Stands for x * x on the same data. The operand is evaluated once, and wrapMul keeps the overflow
// result of TMultIntExpr.
CWS_UNARY_OP(TSqrIntExpr, TUnaryOpIntExpr, int64_t ComputeInt(TcwsExecution& exec), {
    int64_t v = Expr->ComputeInt(exec);
    return wrapMul(v, v);
});
CWS_UNARY_OP(TSqrFloatExpr, TUnaryOpFloatExpr, double ComputeFloat(TcwsExecution& exec), {
    double v = Expr->ComputeFloat(exec);
    return v * v;
});

// Multiplies by 2^Shift: with Shift 3, 5 becomes 40. It is made when the left factor is the
// constant, so Expr is the former right operand.
class TMultIntPow2Expr final : public TUnaryOpIntExpr {
public:
    TMultIntPow2Expr(const TScriptPos& pos, TTypeSymbol* type, TTypedExpr* expr, int shift)
        : TUnaryOpIntExpr(pos, type, expr), Shift(shift) {}
    // The unsigned shift drops the high bits just as wrapMul does, so an overflowing product comes
    // out the same.
    int64_t ComputeInt(TcwsExecution& exec) override { return int64_t(uint64_t(Expr->ComputeInt(exec)) << Shift); }
    std::u16string_view ClassName() const noexcept override { return u"TMultIntPow2Expr"; }
    // From 1 to 62, because the constant was a power of two above 1 that fits int64_t.
    int Shift;
};

// --- logic, bits and shifts ---
CWS_BOOL_OP(TBoolAndExpr, {
    auto a = Left->ComputeBool(exec);
    return a && Right->ComputeBool(exec);
});
// Short-circuits: the right side is evaluated just when the left is false. TBoolAndExpr above does
// so just when the left is true.
CWS_BOOL_OP(TBoolOrExpr, {
    auto a = Left->ComputeBool(exec);
    return a || Right->ComputeBool(exec);
});
// Needs both values, so there is no short-circuit.
CWS_BOOL_OP(TBoolXorExpr, {
    bool a = Left->ComputeBool(exec);
    return a != Right->ComputeBool(exec);
});
// False in one case, left true and right false. With a false left side the right is not evaluated.
CWS_BOOL_OP(TBoolImpliesExpr, { return !Left->ComputeBool(exec) || Right->ComputeBool(exec); });
CWS_UNARY_OP(TNotBoolExpr, TUnaryOpBoolExpr, bool ComputeBool(TcwsExecution& exec), { return !Expr->ComputeBool(exec); });
// Bitwise, unlike TBoolAndExpr: both operands are evaluated even when the left one is 0.
CWS_INT_OP(TIntAndExpr, {
    auto a = Left->ComputeInt(exec);
    return a & Right->ComputeInt(exec);
});
CWS_INT_OP(TIntOrExpr, {
    auto a = Left->ComputeInt(exec);
    return a | Right->ComputeInt(exec);
});
CWS_INT_OP(TIntXorExpr, {
    auto a = Left->ComputeInt(exec);
    return a ^ Right->ComputeInt(exec);
});
// Flips all 64 bits, so not 0 is -1.
CWS_UNARY_OP(TNotIntExpr, TUnaryOpIntExpr, int64_t ComputeInt(TcwsExecution& exec), { return ~Expr->ComputeInt(exec); });
CWS_VARIANT_OP(TVariantAndExpr, ;);
CWS_VARIANT_OP(TVariantOrExpr, ;);
CWS_VARIANT_OP(TVariantXorExpr, ;);
CWS_UNARY_OP(TNotVariantExpr, TUnaryOpVariantExpr, Variant ComputeVariant(TcwsExecution& exec), ;);
// The count is cut to its low 6 bits, since a C++ shift by 64 or more is undefined: 65 shifts by
// 1, and -1 shifts by 63.
CWS_INT_OP(TShlExpr, {
    int64_t v = Left->ComputeInt(exec);
    return int64_t(uint64_t(v) << (Right->ComputeInt(exec) & 63));
});
// Logical shift: zeros come in at the top, so -8 shr 1 is 9223372036854775804. The count is masked
// as in shl.
CWS_INT_OP(TShrExpr, {
    int64_t v = Left->ComputeInt(exec);
    return int64_t(uint64_t(v) >> (Right->ComputeInt(exec) & 63));
});
// The count goes to SarValue unmasked, so sar by 64 gives 0 or -1, while shr by 64 acts as a shift
// by 0.
CWS_INT_OP(TSarExpr, {
    int64_t v = Left->ComputeInt(exec);
    return SarValue(v, Right->ComputeInt(exec));
});

// --- comparisons ---
class TRelOpExpr : public TBooleanBinOpExpr {
public:
    using TBooleanBinOpExpr::TBooleanBinOpExpr;
};

#define CWS_REL_OP(Name, body) CWS_BINARY_OP(Name, TRelOpExpr, bool ComputeBool(TcwsExecution& exec), body)
// Makes six classes for one operand type. Kind goes into the class name and Compute names the
// method called, so Int with ComputeInt yields TRelEqualIntExpr and its five siblings.
#define CWS_REL_FAMILY(Kind, Compute)                                                                        \
    CWS_REL_OP(TRelEqual##Kind##Expr, { auto a = Left->Compute(exec); return a == Right->Compute(exec); });    \
    CWS_REL_OP(TRelNotEqual##Kind##Expr, { auto a = Left->Compute(exec); return a != Right->Compute(exec); }); \
    CWS_REL_OP(TRelLess##Kind##Expr, { auto a = Left->Compute(exec); return a < Right->Compute(exec); });      \
    CWS_REL_OP(TRelLessEqual##Kind##Expr, { auto a = Left->Compute(exec); return a <= Right->Compute(exec); }); \
    CWS_REL_OP(TRelGreater##Kind##Expr, { auto a = Left->Compute(exec); return a > Right->Compute(exec); });   \
    CWS_REL_OP(TRelGreaterEqual##Kind##Expr, { auto a = Left->Compute(exec); return a >= Right->Compute(exec); })

CWS_REL_FAMILY(Int, ComputeInt);
// Under IEEE rules a NaN operand makes not-equal true and the other five false.
CWS_REL_FAMILY(Float, ComputeFloat);
CWS_REL_FAMILY(String, ComputeText);
// Booleans get equality and inequality but no ordering, so they do not use CWS_REL_FAMILY.
CWS_REL_OP(TRelEqualBoolExpr, { bool a = Left->ComputeBool(exec); return a == Right->ComputeBool(exec); });
CWS_REL_OP(TRelNotEqualBoolExpr, { bool a = Left->ComputeBool(exec); return a != Right->ComputeBool(exec); });
// Meta operands are compared by the integer that their ComputeInt returns.
CWS_REL_OP(TRelEqualMetaExpr, { int64_t a = Left->ComputeInt(exec); return a == Right->ComputeInt(exec); });
// Left in Right for strings: Right contains Left (an empty Left is contained nowhere).
CWS_REL_OP(TStringInStringExpr, {
    UnicodeString part = Left->ComputeText(exec);
    return !part.isEmpty() && Right->ComputeText(exec).view().find(part.view()) != std::u16string_view::npos;
});
CWS_REL_OP(TRelNotEqualMetaExpr, { int64_t a = Left->ComputeInt(exec); return a != Right->ComputeInt(exec); });
// The Variant comparisons are defined in the .cpp file, on VarCompareValue, except for the strict
// one, which uses VarSameStrict.
CWS_REL_OP(TRelEqualVariantExpr, ;);
CWS_REL_OP(TRelNotEqualVariantExpr, ;);
CWS_REL_OP(TRelLessVariantExpr, ;);
CWS_REL_OP(TRelLessEqualVariantExpr, ;);
CWS_REL_OP(TRelGreaterVariantExpr, ;);
CWS_REL_OP(TRelGreaterEqualVariantExpr, ;);
CWS_REL_OP(TRelEqualVariantStrictExpr, ;);

// Compares its single operand with 0, so no constant node has to be evaluated for the other side.
CWS_UNARY_OP(TRelIntIsZeroExpr, TUnaryOpBoolExpr, bool ComputeBool(TcwsExecution& exec), { return Expr->ComputeInt(exec) == 0; });
CWS_UNARY_OP(TRelIntIsNotZeroExpr, TUnaryOpBoolExpr, bool ComputeBool(TcwsExecution& exec), { return Expr->ComputeInt(exec) != 0; });
// A Null Variant counts as nil here as well, through isNilOrEmpty.
CWS_UNARY_OP(TRelVarEqualNilExpr, TUnaryOpBoolExpr, bool ComputeBool(TcwsExecution& exec), ;);
CWS_UNARY_OP(TRelVarNotEqualNilExpr, TUnaryOpBoolExpr, bool ComputeBool(TcwsExecution& exec), ;);

// --- conversions ---
CWS_UNARY_OP(TConvIntToFloatExpr, TUnaryOpFloatExpr, double ComputeFloat(TcwsExecution& exec), { return double(Expr->ComputeInt(exec)); });
CWS_UNARY_OP(TConvIntToBoolExpr, TUnaryOpBoolExpr, bool ComputeBool(TcwsExecution& exec), { return Expr->ComputeInt(exec) != 0; });
// NaN converts to true, since it differs from 0.0, while -0.0 converts to false.
CWS_UNARY_OP(TConvFloatToBoolExpr, TUnaryOpBoolExpr, bool ComputeBool(TcwsExecution& exec), { return Expr->ComputeFloat(exec) != 0.0; });
// The conversion itself is left to the operand's ComputeInt; this node gives the result its
// integer type and family. The float and string versions below work the same way.
CWS_UNARY_OP(TConvVarToIntegerExpr, TUnaryOpIntExpr, int64_t ComputeInt(TcwsExecution& exec), { return Expr->ComputeInt(exec); });
CWS_UNARY_OP(TConvVarToFloatExpr, TUnaryOpFloatExpr, double ComputeFloat(TcwsExecution& exec), { return Expr->ComputeFloat(exec); });
CWS_UNARY_OP(TConvVarToStringExpr, TUnaryOpStringExpr, UnicodeString ComputeText(TcwsExecution& exec), { return Expr->ComputeText(exec); });
// Unlike its neighbours, this one fetches the Variant and converts it with toBoolean instead of
// calling the operand's ComputeBool.
CWS_UNARY_OP(TConvVarToBoolExpr, TUnaryOpBoolExpr, bool ComputeBool(TcwsExecution& exec), { return Expr->ComputeVariant(exec).toBoolean(); });
CWS_UNARY_OP(TConvOrdToIntegerExpr, TUnaryOpIntExpr, int64_t ComputeInt(TcwsExecution& exec), { return Expr->ComputeInt(exec); });
// Hands on the operand's Variant; a typed operand from the families above boxes its value in its
// own ComputeVariant.
CWS_UNARY_OP(TConvVariantExpr, TUnaryOpVariantExpr, Variant ComputeVariant(TcwsExecution& exec), { return Expr->ComputeVariant(exec); });

#undef CWS_REL_FAMILY
#undef CWS_REL_OP
#undef CWS_UNARY_OP
#undef CWS_VARIANT_OP
#undef CWS_BOOL_OP
#undef CWS_FLOAT_OP
#undef CWS_INT_OP
#undef CWS_BINARY_OP

} // namespace cws
