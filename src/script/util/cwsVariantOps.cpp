/*
 * Evaluates script operators by reducing each operand to an int64 or a double and combining the
 * pair on one shared path. numberOf classifies an operand, arithmetic then picks the integer or
 * the float lambda that VarAdd, VarSub and VarMul hand in, and VarCompareValue uses the same
 * classification to order numbers. VarDivide and the bitwise operators skip it and rely on the
 * variant's own conversions. Nothing is kept between calls, and operands are only read.
 */
#include "script/util/cwsVariantOps.h"

#include "script/util/cwsExceptions.h"
#include "script/util/cwsNumberText.h"

namespace cws {

namespace {

// Tells the caller which output of numberOf was filled: i for Int, d for Float, neither for Other.
enum class NumKind { Int, Float, Other };

// The number a variant stands for in arithmetic: empty is 0, a Boolean 0 or 1, a string its
// numeric value (integer when it reads as one).
NumKind numberOf(const Variant& v, int64_t& i, double& d) {
    switch (v.tag()) {
    case varEmpty: i = 0; return NumKind::Int;
    case varInt64: i = v.int64Payload(); return NumKind::Int;
    case varBoolean: i = v.boolPayload() ? 1 : 0; return NumKind::Int;
    case varDouble: d = v.doublePayload(); return NumKind::Float;
    case varUString:
        // Integer reading comes first, so "2" plus 3 stays the integer 5 instead of becoming a
        // double.
        if (tryTextToInt64(v.stringPayload().view(), i)) return NumKind::Int;
        d = v.toFloat();  // raises for text that is not a number
        return NumKind::Float;
    default: return NumKind::Other;
    }
}

// Reports b's type as the source and a's as the target; being noreturn, it lets VarNeg end without
// a return value.
[[noreturn]] void failOperation(const Variant& a, const Variant& b) {
    throw EVariantTypeCastError(u"Could not cast variant from " + UnicodeString(Variant::typeName(b.tag())) +
                                u" to " + UnicodeString(Variant::typeName(a.tag())));
}

template <class IntOp, class FloatOp>
Variant arithmetic(const Variant& a, const Variant& b, IntOp intOp, FloatOp floatOp) {
    if (a.isNull() || b.isNull()) return Variant::Null();
    int64_t ia = 0, ib = 0;
    double da = 0, db = 0;
    // Both operands are read before either kind is tested, so non-numeric text raises its own
    // conversion error even when the other operand is Other.
    NumKind ka = numberOf(a, ia, da), kb = numberOf(b, ib, db);
    if (ka == NumKind::Other || kb == NumKind::Other) failOperation(a, b);
    if (ka == NumKind::Int && kb == NumKind::Int) return Variant(intOp(ia, ib));
    // In a mixed pair the integer side is widened; beyond 2^53 it may be rounded.
    if (ka == NumKind::Int) da = double(ia);
    if (kb == NumKind::Int) db = double(ib);
    return Variant(floatOp(da, db));
}

int compareStrings(const UnicodeString& a, const UnicodeString& b) {
    auto r = a.view().compare(b.view());
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

TVariantRelationship fromOrder(int order) {
    return order < 0 ? TVariantRelationship::vrLessThan
                     : order > 0 ? TVariantRelationship::vrGreaterThan : TVariantRelationship::vrEqual;
}

// Empty counts as text here, so two Empty operands compare as equal empty strings.
bool isStringLike(const Variant& v) { return v.tag() == varUString || v.tag() == varEmpty; }

} // namespace

TVariantRelationship VarCompareValue(const Variant& a, const Variant& b) {
    // Null equals only Null and is never less or greater than anything.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull() ? TVariantRelationship::vrEqual : TVariantRelationship::vrNotEqual;
    if (a.tag() == varUnknown || b.tag() == varUnknown) {
        IInterface* ia = a.tag() == varUnknown ? a.interfacePayload() : nullptr;
        IInterface* ib = b.tag() == varUnknown ? b.interfacePayload() : nullptr;
        // Interfaces compare by pointer identity. Empty stands for a null pointer, so it equals an
        // interface variant that holds none; other kinds are unequal.
        bool comparable = (a.tag() == varUnknown || a.isEmpty()) && (b.tag() == varUnknown || b.isEmpty());
        return comparable && ia == ib ? TVariantRelationship::vrEqual : TVariantRelationship::vrNotEqual;
    }
    // Must precede the numeric path: two strings compare as text even if both are numeric, so "10"
    // is less than "9", while "10" against the integer 9 is greater.
    if (isStringLike(a) && isStringLike(b)) {
        UnicodeString sa = a.isEmpty() ? UnicodeString() : a.stringPayload();
        UnicodeString sb = b.isEmpty() ? UnicodeString() : b.stringPayload();
        return fromOrder(compareStrings(sa, sb));
    }
    int64_t ia = 0, ib = 0;
    double da = 0, db = 0;
    NumKind ka = numberOf(a, ia, da), kb = numberOf(b, ib, db);
    if (ka == NumKind::Other || kb == NumKind::Other) return TVariantRelationship::vrNotEqual;
    if (ka == NumKind::Int && kb == NumKind::Int) return fromOrder(ia < ib ? -1 : ia > ib ? 1 : 0);
    if (ka == NumKind::Int) da = double(ia);
    if (kb == NumKind::Int) db = double(ib);
    if (da < db) return TVariantRelationship::vrLessThan;
    if (da > db) return TVariantRelationship::vrGreaterThan;
    if (da == db) return TVariantRelationship::vrEqual;
    return TVariantRelationship::vrNotEqual;  // NaN
}

bool VarSameStrict(const Variant& a, const Variant& b) {
    // Equal tags are required first, so 1 and "1" differ here though VarCompareValue finds them
    // equal. NaN is not the same as itself.
    return a.tag() == b.tag() && VarCompareValue(a, b) == TVariantRelationship::vrEqual;
}

Variant VarAdd(const Variant& a, const Variant& b) {
    // One operand must be a real string, so Empty plus Empty goes on to arithmetic and gives 0.
    // "1" + "2" is "12", but "1" + 2 is 3.
    if ((a.isString() || b.isString()) && isStringLike(a) && isStringLike(b)) return Variant(a.toText() + b.toText());
    // Adding as unsigned makes overflow wrap, where signed overflow would be undefined: the
    // largest int64 plus 1 gives the smallest.
    return arithmetic(
        a, b, [](int64_t x, int64_t y) { return int64_t(uint64_t(x) + uint64_t(y)); },
        [](double x, double y) { return x + y; });
}

Variant VarSub(const Variant& a, const Variant& b) {
    return arithmetic(
        a, b, [](int64_t x, int64_t y) { return int64_t(uint64_t(x) - uint64_t(y)); },
        [](double x, double y) { return x - y; });
}

Variant VarMul(const Variant& a, const Variant& b) {
    return arithmetic(
        a, b, [](int64_t x, int64_t y) { return int64_t(uint64_t(x) * uint64_t(y)); },
        [](double x, double y) { return x * y; });
}

Variant VarDivide(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return Variant::Null();
    // Integers are converted too, so 7 / 2 is 3.5.
    return Variant(a.toFloat() / b.toFloat());
}

Variant VarNeg(const Variant& a) {
    if (a.isNull()) return a;
    int64_t i = 0;
    double d = 0;
    switch (numberOf(a, i, d)) {
    // Subtracting from unsigned zero leaves the smallest int64 unchanged instead of overflowing.
    case NumKind::Int: return Variant(int64_t(0 - uint64_t(i)));
    case NumKind::Float: return Variant(-d);
    case NumKind::Other: break;
    }
    failOperation(a, a);
}

namespace {

// Only two Booleans give a Boolean; a Boolean paired with another kind is converted to an integer.
// Both operands are already evaluated, so there is no short circuit.
template <class BoolOp, class IntOp>
Variant logical(const Variant& a, const Variant& b, BoolOp boolOp, IntOp intOp) {
    if (a.isNull() || b.isNull()) return Variant::Null();
    if (a.tag() == varBoolean && b.tag() == varBoolean) return Variant(bool(boolOp(a.boolPayload(), b.boolPayload())));
    return Variant(intOp(a.toInt64(), b.toInt64()));
}

} // namespace

Variant VarAnd(const Variant& a, const Variant& b) {
    return logical(a, b, [](bool x, bool y) { return x && y; }, [](int64_t x, int64_t y) { return x & y; });
}

Variant VarOr(const Variant& a, const Variant& b) {
    return logical(a, b, [](bool x, bool y) { return x || y; }, [](int64_t x, int64_t y) { return x | y; });
}

Variant VarXor(const Variant& a, const Variant& b) {
    return logical(a, b, [](bool x, bool y) { return x != y; }, [](int64_t x, int64_t y) { return x ^ y; });
}

Variant VarNot(const Variant& a) {
    if (a.tag() == varBoolean) return Variant(!a.boolPayload());
    // Only a true integer is complemented: not 5 is -6, while the string "5" goes through
    // toBoolean. Null has no test of its own here and takes that path too.
    if (a.tag() == varInt64) return Variant(int64_t(~a.int64Payload()));
    return Variant(!a.toBoolean());
}

} // namespace cws
