/*
 * Converts a cell to the type a caller asks for. Each conversion switches on the tag and reads
 * only the payload member that the tag selects; combinations without a meaning end in failCast,
 * which throws. Empty and Null count as zero or false in the numeric and Boolean conversions, but
 * differ as text and as an interface.
 */
#include "script/util/cwsVariant.h"

#include <cmath>

#include "script/util/cwsExceptions.h"
#include "script/util/cwsInterfacedSelf.h"
#include "script/util/cwsNumberText.h"

namespace cws {

namespace {

const char16_t kCastMessagePrefix[] = u"Could not cast variant from ";

UnicodeString castMessage(std::u16string_view from, std::u16string_view to) {
    UnicodeString m(kCastMessagePrefix);
    m += from;
    m += u" to ";
    m += to;
    return m;
}

// The platform's float-to-integer conversion rounds half to even and has no result for NaN or
// for values outside the 64-bit range.
int64_t roundToInt64(double v) {
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    double r = std::nearbyint(v);
    // The upper test is >= because 2^63 exists as a double but not as an int64_t, while -2^63
    // fits. Casting an out-of-range value would be undefined behaviour.
    if (std::isnan(r) || r < -9223372036854775808.0 || r >= 9223372036854775808.0)
        throw EInvalidOp(std::string_view("Invalid floating point operation"));
    return static_cast<int64_t>(r);
}

} // namespace

std::u16string_view Variant::typeName(uint16_t tag) noexcept {
    switch (tag) {
    case varEmpty: return u"Empty";
    case varNull: return u"Null";
    case varDouble: return u"Double";
    case varBoolean: return u"Boolean";
    case varUnknown: return u"IUnknown";
    case varInt64: return u"Int64";
    case varUString: return u"String";
    default: return u"Unknown";
    }
}

// Never returns, which is why the conversions can end with this call and no return value.
void Variant::failCast(std::u16string_view target) const {
    throw EVariantTypeCastError(castMessage(typeName(tag_), target));
}

int64_t Variant::toInt64() const {
    switch (tag_) {
    case varInt64: return i_;
    case varEmpty:
    case varNull: return 0;
    case varBoolean: return b_ ? 1 : 0;
    case varDouble: return roundToInt64(d_);
    case varUString: {
        int64_t v;
        // Unparsable text is reported as a failed cast here, whereas toFloat raises EConvertError
        // quoting the text.
        if (!tryTextToInt64(s_.view(), v)) failCast(u"Integer");
        return v;
    }
    case varUnknown:
        if (!intf_) return 0;
        failCast(u"Integer");
    }
    failCast(u"Integer");
}

bool Variant::toBoolean() const {
    switch (tag_) {
    case varBoolean: return b_ != 0;
    case varEmpty:
    case varNull: return false;
    case varInt64: return i_ != 0;
    // There is no rounding first, so 0.4 is true although toInt64 gives 0; NaN is true as well.
    case varDouble: return d_ != 0.0;
    case varUString: return textToBoolean(s_.view());
    case varUnknown: return intf_ != nullptr;
    }
    failCast(u"Boolean");
}

double Variant::toFloat() const {
    switch (tag_) {
    case varDouble: return d_;
    case varEmpty:
    case varNull: return 0.0;
    case varBoolean: return b_ ? 1.0 : 0.0;
    // Magnitudes above 2^53 may lose their low digits.
    case varInt64: return static_cast<double>(i_);
    case varUString: {
        double v;
        if (!tryTextToFloat(s_.view(), v)) {
            UnicodeString m(u"\"");
            m += s_;
            m += u"\" is not a valid floating point value";
            throw EConvertError(m);
        }
        return v;
    }
    case varUnknown:
        if (!intf_) return 0.0;
        failCast(u"Double");
    }
    failCast(u"Double");
}

UnicodeString Variant::toText() const {
    switch (tag_) {
    case varUString: return s_;
    case varEmpty: return {};
    case varNull: return UnicodeString(u"Null");
    case varBoolean: return UnicodeString(b_ ? u"True" : u"False");
    case varInt64: return intToText(i_);
    case varDouble: return floatToGeneralText(d_);
    case varUnknown: {
        if (!intf_) return UnicodeString(u"nil");
        // An object that offers IGetSelf supplies its own text; other objects get a fixed
        // placeholder.
        if (auto* self = dynamic_cast<IGetSelf*>(intf_)) return self->ToString();
        return UnicodeString(u"[IUnknown]");
    }
    }
    failCast(u"String");
}

// The pointer is returned without an added reference, so it is borrowed from the cell. Null fails
// here, unlike Empty.
IInterface* Variant::toInterface() const {
    if (tag_ == varUnknown) return intf_;
    if (tag_ == varEmpty) return nullptr;
    failCast(u"IUnknown");
}

} // namespace cws
