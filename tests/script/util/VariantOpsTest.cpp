/*
 * Checks the arithmetic, comparison and strict equality of Variant values with mixed types, mostly
 * through tables. Arithmetic results are rendered by show as type and text, so a right number of
 * the wrong type also fails. The tables pin down how strings, booleans, empty and Null values
 * convert when they meet another type.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "script/util/cwsExceptions.h"
#include "script/util/cwsVariantOps.h"

using namespace cws;

namespace {
std::string show(const Variant& v) {
    return std::string(UnicodeString(Variant::typeName(v.tag())).toUtf8()) + ":" + v.toText().toUtf8();
}
} // namespace

TEST(VariantOps, Arithmetic) {
    struct Case { Variant result; const char* expected; };
    // Two strings are joined, but a string beside a number is converted, so "12" + 3 is 15. An
    // empty operand gives way to the other, whereas Null makes the sum Null. Integer overflow
    // wraps to the minimum, and division yields a Double even for integers. VarNot flips bits on
    // integers, so 0 gives -1, but negates logically on a Boolean or "yes".
    const Case cases[] = {
        {VarAdd(Variant(2), Variant(3)), "Int64:5"},
        {VarAdd(Variant(2), Variant(0.5)), "Double:2.5"},
        {VarAdd(Variant(u"ab"), Variant(u"cd")), "String:abcd"},
        {VarAdd(Variant(u"12"), Variant(3)), "Int64:15"},
        {VarAdd(Variant(u"1.5"), Variant(1)), "Double:2.5"},
        {VarAdd(Variant(), Variant(7)), "Int64:7"},
        {VarAdd(Variant(), Variant(u"x")), "String:x"},
        {VarAdd(Variant::Null(), Variant(1)), "Null:Null"},
        {VarAdd(Variant(INT64_MAX), Variant(1)), "Int64:-9223372036854775808"},
        {VarSub(Variant(true), Variant(3)), "Int64:-2"},
        {VarMul(Variant(1.5), Variant(2)), "Double:3"},
        {VarDivide(Variant(1), Variant(0)), "Double:INF"},
        {VarNeg(Variant(INT64_MIN)), "Int64:-9223372036854775808"},
        {VarAnd(Variant(true), Variant(false)), "Boolean:False"},
        {VarOr(Variant(12), Variant(3)), "Int64:15"},
        {VarXor(Variant(true), Variant(true)), "Boolean:False"},
        {VarNot(Variant(true)), "Boolean:False"},
        {VarNot(Variant(0)), "Int64:-1"},
        {VarNot(Variant(u"yes")), "Boolean:False"},
    };
    for (const Case& c : cases) EXPECT_EQ(show(c.result), c.expected);
    EXPECT_THROW(VarAdd(Variant(u"abc"), Variant(1)), EConvertError);
    // Only addition joins text; subtraction has to convert both strings to numbers, which fails
    // here.
    EXPECT_THROW(VarSub(Variant(u"x"), Variant(u"y")), EConvertError);
}

TEST(VariantOps, Comparison) {
    using R = TVariantRelationship;
    struct Case { Variant a, b; R expected; };
    // "10" against 9 compares as numbers; as text it would come out smaller. Null equals Null but
    // not 0, while an empty value equals both 0 and "". NaN is neither less nor greater, so it
    // gives vrNotEqual.
    const Case cases[] = {
        {Variant(1), Variant(2), R::vrLessThan},
        {Variant(2), Variant(1.5), R::vrGreaterThan},
        {Variant(2), Variant(2.0), R::vrEqual},
        {Variant(u"B"), Variant(u"a"), R::vrLessThan},
        {Variant(u"10"), Variant(9), R::vrGreaterThan},
        {Variant(), Variant(u""), R::vrEqual},
        {Variant(), Variant(0), R::vrEqual},
        {Variant::Null(), Variant::Null(), R::vrEqual},
        {Variant::Null(), Variant(0), R::vrNotEqual},
        {Variant(false), Variant(true), R::vrLessThan},
        {Variant(std::nan("")), Variant(1.0), R::vrNotEqual},
        {Variant(static_cast<IInterface*>(nullptr)), Variant(), R::vrEqual},
    };
    for (const Case& c : cases) EXPECT_EQ(VarCompareValue(c.a, c.b), c.expected) << show(c.a) << " vs " << show(c.b);
    EXPECT_TRUE(VarSameStrict(Variant(1), Variant(1)));
    // VarCompareValue treats 2 and 2.0 as equal; the strict test also demands the same type.
    EXPECT_FALSE(VarSameStrict(Variant(1), Variant(1.0)));
}
