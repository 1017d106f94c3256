// Operators on variants, with the platform's rules: numbers combine as integers while both are
// integers and as doubles otherwise, strings concatenate and compare by code units, a numeric
// string meets a number as a number, Null propagates through arithmetic.
#pragma once

#include "script/util/cwsVariant.h"

namespace cws {

enum class TVariantRelationship : uint8_t { vrEqual, vrLessThan, vrGreaterThan, vrNotEqual };

TVariantRelationship VarCompareValue(const Variant& a, const Variant& b);
// Same normalised kind and equal (===).
bool VarSameStrict(const Variant& a, const Variant& b);

Variant VarAdd(const Variant& a, const Variant& b);
Variant VarSub(const Variant& a, const Variant& b);
Variant VarMul(const Variant& a, const Variant& b);
// "/": always a float division, IEEE (no zero check).
Variant VarDivide(const Variant& a, const Variant& b);
Variant VarNeg(const Variant& a);
// and, or, xor: on Booleans logical, otherwise bitwise on integers.
Variant VarAnd(const Variant& a, const Variant& b);
Variant VarOr(const Variant& a, const Variant& b);
Variant VarXor(const Variant& a, const Variant& b);
// Boolean: negated; integer: bitwise complement; anything else converted to Boolean and negated.
Variant VarNot(const Variant& a);

} // namespace cws
