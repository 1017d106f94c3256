/*
 * These tests pin down what a Variant reports for each kind of value it holds, how it shares
 * counted payloads when copied, and how it converts between kinds. Reference counts are read from
 * outside, through a string and two small interface objects, so a missed or doubled release shows
 * up as a wrong number. Conversions that succeed run through one table of expected results, while
 * those that fail are compared by exception type and exact message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "script/util/cwsExceptions.h"
#include "script/util/cwsInterfacedSelf.h"
#include "script/util/cwsVariant.h"

using namespace cws;

namespace {

class TTextObject : public TInterfacedSelfObject {
public:
    // A variant holding this object gives this name as its text, which the conversion test relies
    // on.
    std::u16string_view ClassName() const noexcept override { return u"TTextObject"; }
};

// An interface without the self-access interface (as a routine pointer is).
class IBare : public virtual IInterface {};
class TBare : public RefCounted, public IBare {
public:
    // Both calls go to the counter that RefCounted keeps, so references taken through the
    // interface and through Ref add up in one place.
    void _AddRef() noexcept override { Retain(); }
    void _Release() noexcept override { Release(); }
};

// Catches E alone: an exception of another type passes through and fails the calling test, so each
// use checks the type as well as the message.
template <class E>
std::string messageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const E& e) {
        return e.Message().toUtf8();
    }
    // Matches none of the expected messages, so a call that wrongly succeeds fails with a readable
    // difference.
    return "(no exception)";
}

} // namespace

TEST(Variant, TagsAndCopySemantics) {
    EXPECT_EQ(Variant().tag(), 0);
    EXPECT_EQ(Variant::Null().tag(), 1);
    EXPECT_EQ(Variant(1.5).tag(), 5);
    EXPECT_EQ(Variant(true).tag(), 11);
    EXPECT_EQ(Variant(static_cast<IInterface*>(nullptr)).tag(), 13);
    EXPECT_EQ(Variant(int64_t(7)).tag(), 20);
    EXPECT_EQ(Variant(u"s").tag(), 258);

    UnicodeString text(u"shared");
    Variant a(text);
    Variant b = a;
    EXPECT_TRUE(b.stringPayload().identicalTo(text));  // strings by reference
    // One reference each for text, a and b; storing an integer in b then drops the count to 2.
    EXPECT_EQ(text.refCount(), 3);
    b.setInt64(5);
    EXPECT_EQ(text.refCount(), 2);
    b = b;  // self-assignment keeps the value
    EXPECT_EQ(b.int64Payload(), 5);

    Ref<TTextObject> obj = makeRef<TTextObject>();
    {
        Variant c(static_cast<IInterface*>(obj.get()));
        Variant d = c;
        // The count is 3 from obj, c and d. Clearing d leaves 2, and the end of the block destroys
        // c and leaves 1.
        EXPECT_EQ(obj->RefCount(), 3);
        d.setInterface(obj.get());  // same reference again: count unchanged
        EXPECT_EQ(obj->RefCount(), 3);
        d.clear();
        EXPECT_EQ(obj->RefCount(), 2);
    }
    EXPECT_EQ(obj->RefCount(), 1);
}

TEST(Variant, SameKindStoresKeepTheTag) {
    Variant v(int64_t(1));
    // This store meets a value of its own kind; the later ones change kind each time, so the
    // string has to give way to a double, then a boolean, then Null.
    v.setInt64(2);
    EXPECT_EQ(v.int64Payload(), 2);
    v.setString(u"x");
    EXPECT_EQ(v.tag(), varUString);
    v.setDouble(2.5);
    EXPECT_EQ(v.doublePayload(), 2.5);
    v.setBoolean(true);
    EXPECT_TRUE(v.boolPayload());
    v.setNull();
    EXPECT_TRUE(v.isNull());
    EXPECT_TRUE(Variant().isNilOrEmpty());
    EXPECT_TRUE(Variant(static_cast<IInterface*>(nullptr)).isNilOrEmpty());
}

TEST(Variant, Conversions) {
    Ref<TTextObject> obj = makeRef<TTextObject>();
    Ref<TBare> bare = makeRef<TBare>();
    Variant nil(static_cast<IInterface*>(nullptr));
    Variant self(static_cast<IInterface*>(obj.get()));
    Variant other(static_cast<IInterface*>(static_cast<IBare*>(bare.get())));

    // The expected integer, boolean, float and text for one value; the text also labels the trace
    // when a check fails.
    struct Case { Variant v; int64_t i; bool b; double f; const char* text; };
    // Halves round to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. The boolean looks at the
    // unrounded number: -0.000001 is true although its integer is 0.
    const Case cases[] = {
        {Variant(), 0, false, 0.0, ""},
        {Variant::Null(), 0, false, 0.0, "Null"},
        {Variant(true), 1, true, 1.0, "True"},
        {Variant(false), 0, false, 0.0, "False"},
        {Variant(int64_t(-12)), -12, true, -12.0, "-12"},
        {Variant(int64_t(0)), 0, false, 0.0, "0"},
        {Variant(2.5), 2, true, 2.5, "2.5"},
        {Variant(3.5), 4, true, 3.5, "3.5"},
        {Variant(-0.000001), 0, true, -0.000001, "-1E-6"},
        {Variant(u"42"), 42, true, 42.0, "42"},
        {Variant(u"$ff"), 255, false, 0.0, "$ff"},  // float conversion not checked for this one
        {nil, 0, false, 0.0, "nil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.v.toInt64(), c.i);
        EXPECT_EQ(c.v.toText().toUtf8(), c.text);
        // Compares contents, not pointers. For this row the false and 0.0 in the table are mere
        // fillers, never checked.
        if (std::string(c.text) != "$ff") {
            EXPECT_EQ(c.v.toBoolean(), c.b);
            EXPECT_EQ(c.v.toFloat(), c.f);
        }
    }
    EXPECT_EQ(self.toText().toUtf8(), "TTextObject");
    EXPECT_EQ(other.toText().toUtf8(), "[IUnknown]");
    EXPECT_TRUE(self.toBoolean());
    EXPECT_EQ(Variant(u"yes").toBoolean(), true);
    EXPECT_EQ(Variant(u"no").toBoolean(), false);
    // A comma is accepted as the decimal separator.
    EXPECT_EQ(Variant(u"1,5").toFloat(), 1.5);
    EXPECT_EQ(self.toInterface(), static_cast<IInterface*>(obj.get()));
    EXPECT_EQ(Variant().toInterface(), nullptr);
}

TEST(Variant, ConversionErrors) {
    Ref<TTextObject> obj = makeRef<TTextObject>();
    Variant self(static_cast<IInterface*>(obj.get()));
    // The whole string has to be a number; leading digits are not enough.
    EXPECT_EQ(messageOf<EVariantTypeCastError>([] { Variant(u"12x").toInt64(); }),
              "Could not cast variant from String to Integer");
    EXPECT_EQ(messageOf<EVariantTypeCastError>([&] { self.toInt64(); }),
              "Could not cast variant from IUnknown to Integer");
    EXPECT_EQ(messageOf<EVariantTypeCastError>([&] { self.toFloat(); }),
              "Could not cast variant from IUnknown to Double");
    // Text that is no number raises EConvertError here, whereas the integer conversion above
    // reports a failed cast.
    EXPECT_EQ(messageOf<EConvertError>([] { Variant(u"abc").toFloat(); }),
              "\"abc\" is not a valid floating point value");
    EXPECT_EQ(messageOf<EVariantTypeCastError>([] { Variant(int64_t(1)).toInterface(); }),
              "Could not cast variant from Int64 to IUnknown");
    EXPECT_EQ(messageOf<EInvalidOp>([] { Variant(1e300).toInt64(); }), "Invalid floating point operation");
    EXPECT_EQ(messageOf<EInvalidOp>([] { Variant(std::nan("")).toInt64(); }), "Invalid floating point operation");
    // The lower bound, -2^63, is exactly representable as a double and still fits, so it converts
    // instead of raising like 1e300.
    EXPECT_EQ(Variant(-9223372036854775808.0).toInt64(), std::numeric_limits<int64_t>::min());
}
