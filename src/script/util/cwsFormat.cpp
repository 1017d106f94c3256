/*
 * Expands a format string against a list of variants in one pass from left to right. The run loop
 * copies literal text and hands each '%' to specifier, which parses index, width and precision,
 * lets convert make the text and pads it into the output. Parsing and conversion share two
 * cursors, one in the format and one in the arguments; '*' and the value itself both advance the
 * latter, so the order of reading matters. Errors leave as EConvertError quoting the whole format.
 */
#include "script/util/cwsFormat.h"

#include <cstdint>

#include "script/util/cwsExceptions.h"
#include "script/util/cwsNumberText.h"
#include "script/util/cwsVariant.h"

namespace cws {

namespace {

// Zero is a real precision, as in "%.0f", so absence needs a value of its own.
constexpr int kNoPrecision = -1;

class Formatter {
public:
    Formatter(std::u16string_view format, std::span<const Variant> args) : format_(format), args_(args) {}

    UnicodeString run() {
        size_t n = format_.size();
        while (pos_ < n) {
            size_t percent = format_.find(u'%', pos_);
            if (percent == std::u16string_view::npos) percent = n;
            out_.append(format_.substr(pos_, percent - pos_));
            pos_ = percent;
            if (pos_ < n) specifier();
        }
        // Moves the output away, so a Formatter serves for one run.
        return std::move(out_);
    }

private:
    [[noreturn]] void failInvalid() const { fail(u"Format '", u"' invalid or incompatible with argument"); }
    [[noreturn]] void failMissing() const { fail(u"No argument for format '", u"'"); }
    [[noreturn]] void fail(std::u16string_view before, std::u16string_view after) const {
        UnicodeString m(before);
        m += format_;
        m += after;
        throw EConvertError(m);
    }

    // Answers NUL at the end, which matches no specifier character, so the parser can look ahead
    // without bounds checks.
    char16_t peek() const { return pos_ < format_.size() ? format_[pos_] : u'\0'; }

    const Variant& nextArg() {
        if (argIndex_ >= args_.size()) failMissing();
        return args_[argIndex_++];
    }

    // A number, '*' (taken from the next argument) or nothing (-1).
    int64_t number() {
        if (peek() == u'*') {
            ++pos_;
            const Variant& a = nextArg();
            if (a.tag() != varInt64) failInvalid();
            int64_t v = a.int64Payload();
            // The symmetric range leaves out INT32_MIN, so a width can be negated and a precision
            // cast to int without overflow.
            if (v > INT32_MAX || v < -INT32_MAX) failInvalid();
            return v;
        }
        if (peek() < u'0' || peek() > u'9') return -1;
        int64_t v = 0;
        while (peek() >= u'0' && peek() <= u'9') {
            v = v * 10 + (format_[pos_++] - u'0');
            // Checked after each digit, so v is at most INT32_MAX before the next multiplication
            // and cannot overflow 64 bits.
            if (v > INT32_MAX) failInvalid();
        }
        return v;
    }

    void specifier() {
        ++pos_;  // '%'
        if (peek() == u'%') {
            ++pos_;
            out_ += u'%';
            return;
        }
        // The index comes first and is told from a width by the ':' after it.
        size_t start = pos_;
        // In "%*d" the trial read takes an argument for '*'. When no ':' follows, both cursors go
        // back and the same text is read again as the width. In "%1:-6d" the ':' confirms index 1,
        // and later specifiers continue with argument 2.
        size_t savedArg = argIndex_;
        int64_t first = number();
        if (peek() == u':') {
            ++pos_;
            if (first < 0) failInvalid();
            argIndex_ = size_t(first);
        } else {
            pos_ = start;
            argIndex_ = savedArg;
        }
        bool leftAlign = false;
        if (peek() == u'-') {
            leftAlign = true;
            ++pos_;
        }
        int64_t width = number();
        // Only '*' can yield a negative width: -8 means width 8, left aligned.
        if (width < 0 && width != -1) {
            leftAlign = true;
            width = -width;
        }
        int64_t precision = kNoPrecision;
        if (peek() == u'.') {
            ++pos_;
            precision = number();
            // A '.' without digits, or a negative '*', counts as no precision.
            if (precision < 0) precision = kNoPrecision;
        }
        if (pos_ >= format_.size()) failInvalid();
        char16_t type = format_[pos_++];
        if (type >= u'A' && type <= u'Z') type = char16_t(type + 32);
        // The value is fetched after any '*' arguments, so "%*d" takes the width first and the
        // number second.
        UnicodeString text = convert(type, nextArg(), int(precision));
        pad(text, width, leftAlign);
    }

    UnicodeString convert(char16_t type, const Variant& arg, int precision) {
        switch (type) {
        case u'd':
        case u'u': {
            uint64_t magnitude;
            bool negative = false;
            int64_t v = integerArg(arg);
            if (type == u'd' && v < 0) {
                negative = true;
                // Negating in unsigned arithmetic also works for the smallest int64, whose
                // magnitude of 9223372036854775808 does not fit the signed type.
                magnitude = 0 - uint64_t(v);
            } else {
                // For 'u' a negative value is reinterpreted: -1 prints as 18446744073709551615.
                magnitude = uint64_t(v);
            }
            return withMinDigits(uintToText(magnitude), precision, negative);
        }
        case u'x': {
            uint64_t v = uint64_t(integerArg(arg));
            UnicodeString digits;
            // Runs at least once so that zero gives "0". Digits come lowest first: 26 yields "A1",
            // which is then reversed to "1A".
            do {
                digits += u"0123456789ABCDEF"[v & 15];
                v >>= 4;
            } while (v);
            std::u16string reversed(digits.view().rbegin(), digits.view().rend());
            return withMinDigits(UnicodeString(reversed), precision, false);
        }
        case u'p': {
            uint64_t v;
            if (arg.tag() == varUnknown) v = reinterpret_cast<uintptr_t>(arg.interfacePayload());
            else v = uint64_t(integerArg(arg));
            // Fixed at 16 digits whatever the precision: 255 gives 00000000000000FF.
            UnicodeString digits(16, u'0');
            char16_t* p = digits.mutableData();
            for (int i = 15; i >= 0; --i, v >>= 4) p[i] = u"0123456789ABCDEF"[v & 15];
            return digits;
        }
        case u'e': return floatToExponentText(floatArg(arg), precision == kNoPrecision ? 15 : precision);
        case u'f': return floatToFixedText(floatArg(arg), precision == kNoPrecision ? 2 : precision);
        case u'n': return floatToFixedText(floatArg(arg), precision == kNoPrecision ? 2 : precision, true);
        case u'g': {
            int digits = precision == kNoPrecision ? 15 : (precision == 0 ? 1 : precision);
            return floatToGeneralText(floatArg(arg), digits);
        }
        case u'm': {
            double v = floatArg(arg);
            UnicodeString amount = floatToFixedText(v, precision == kNoPrecision ? 2 : precision, true);
            // Puts the sign before the currency mark: "-5.00" becomes "-$5.00".
            if (amount.length() && amount[0] == u'-') return u"-$" + amount.substr(1);
            return u"$" + amount;
        }
        case u's': {
            if (arg.tag() != varUString) failInvalid();
            const UnicodeString& s = arg.stringPayload();
            // For strings the precision is a maximum length: "%.3s" cuts "abcdef" to "abc", and 0
            // gives empty text.
            if (precision != kNoPrecision && size_t(precision) < s.length()) return s.substr(0, size_t(precision));
            return s;
        }
        default: failInvalid();
        }
    }

    int64_t integerArg(const Variant& arg) const {
        // Kinds are not converted into each other: a double fails for %d just as an integer fails
        // for %f.
        if (arg.tag() != varInt64) failInvalid();
        return arg.int64Payload();
    }
    double floatArg(const Variant& arg) const {
        if (arg.tag() != varDouble) failInvalid();
        return arg.doublePayload();
    }

    static UnicodeString withMinDigits(UnicodeString digits, int precision, bool negative) {
        UnicodeString r;
        if (negative) r += u'-';
        // The sign is not counted as a digit: -7 with precision 3 gives "-007".
        if (precision > 0 && size_t(precision) > digits.length()) r.append(UnicodeString(size_t(precision) - digits.length(), u'0'));
        r += digits;
        return r;
    }

    void pad(const UnicodeString& text, int64_t width, bool leftAlign) {
        // Width is a minimum: "ab" in width 5 gets three spaces, while longer text is kept whole.
        size_t fill = width > 0 && size_t(width) > text.length() ? size_t(width) - text.length() : 0;
        if (!leftAlign && fill) out_.append(UnicodeString(fill, u' '));
        out_ += text;
        if (leftAlign && fill) out_.append(UnicodeString(fill, u' '));
    }

    // Format and arguments are borrowed, so the caller's data must outlive the Formatter.
    std::u16string_view format_;
    std::span<const Variant> args_;
    size_t pos_ = 0;
    size_t argIndex_ = 0;
    UnicodeString out_;
};

} // namespace

UnicodeString Format(std::u16string_view format, std::span<const Variant> args) {
    return Formatter(format, args).run();
}

} // namespace cws
