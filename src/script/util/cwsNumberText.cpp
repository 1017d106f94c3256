/*
 * Converts between numbers and text through strings of decimal digits. When printing a float, the
 * absolute value becomes digits plus the power of ten of the first one; rounding works on those
 * characters, and a layout step then adds point, exponent and sign. Parsing goes the other way: it
 * gathers digits and a decimal shift, and lets the standard library build the double. The two
 * number parsers return false on bad input and write their result only on success.
 */
#include "script/util/cwsNumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace cws {

namespace {

constexpr int kMaxDoubleDigits = 17;
// The shortest text stays in fixed notation while the integer part has at most this many digits.
constexpr int kShortestFixedIntegerDigits = 15;

// Widens through unsigned char so that a char can never be sign-extended.
UnicodeString asciiText(std::string_view s) {
    UnicodeString r;
    r.reserve(s.size());
    for (char c : s) r.append(char16_t(static_cast<unsigned char>(c)));
    return r;
}

// NaN is tested first because it fails every comparison and would otherwise be printed as INF.
const char* nonFiniteText(double v) {
    if (std::isnan(v)) return "NAN";
    return v < 0 ? "-INF" : "INF";
}

// Keeps the last digit, so "000" becomes "0" and never an empty string.
void stripTrailingZeros(std::string& digits) {
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// Lays out significant digits d1 d2 ... with d1 at 10^exponent, as the general text does: fixed
// while the integer part has at most maxIntegerDigits digits and the value is at least 0.00001.
std::string layoutGeneral(bool negative, std::string digits, int exponent, int maxIntegerDigits) {
    stripTrailingZeros(digits);
    std::string out;
    if (digits == "0") return "0";
    if (negative) out += '-';
    // The exponent is that of the first digit, so -5 still covers 0.00001, and an exponent equal
    // to maxIntegerDigits would already need one integer digit too many.
    bool fixed = exponent >= -5 && exponent < maxIntegerDigits;
    if (fixed) {
        if (exponent >= 0) {
            size_t intDigits = size_t(exponent) + 1;
            // Digits that end before the point are filled up with zeros: "15" with exponent 3
            // gives 1500, while "12345" with exponent 1 takes the other branch and gives 12.345.
            if (digits.size() <= intDigits) {
                out += digits;
                out.append(intDigits - digits.size(), '0');
            } else {
                out.append(digits, 0, intDigits);
                out += '.';
                out.append(digits, intDigits, std::string::npos);
            }
        } else {
            out += "0.";
            // The zeros between the point and the first digit: exponent -3 needs two, so "15"
            // becomes 0.0015.
            out.append(size_t(-exponent - 1), '0');
            out += digits;
        }
        return out;
    }
    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out.append(digits, 1, std::string::npos);
    }
    // No plus sign and no padding here, unlike floatToExponentText: "123" with exponent 20 gives
    // 1.23E20.
    out += 'E';
    if (exponent < 0) out += '-';
    out += std::to_string(exponent < 0 ? -exponent : exponent);
    return out;
}

void groupThousands(std::string& integerPart) {
    std::string grouped;
    size_t n = integerPart.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: in 1234567
        // before the 2 and before the 5.
        if (i > 0 && (n - i) % 3 == 0) grouped += ',';
        grouped += integerPart[i];
    }
    integerPart.swap(grouped);
}

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

} // namespace

namespace detail {

// Rounds half away from zero on the decimal expansion, as the platform does (0.25 gives 0.3 with
// one decimal, where printf would give 0.2). count may be 0 or negative: the rounding position is
// then at or above the first digit.
void roundDigits(DecimalDigits& d, int count) {
    if (count >= int(d.digits.size())) return;
    // The first digit lies at least two places below the last one kept, so the value is under a
    // tenth of that place and cannot round up.
    if (count < 0) {
        d.digits = "0";
        return;
    }
    // With count 0 the first digit alone decides: 0.6 to no decimals becomes "1" with its exponent
    // raised from -1 to 0, while 0.4 becomes "0".
    bool up = d.digits[size_t(count)] >= '5';
    d.digits.resize(size_t(count));
    if (up) {
        int i = count - 1;
        for (; i >= 0 && d.digits[size_t(i)] == '9'; --i) d.digits[size_t(i)] = '0';
        if (i >= 0) {
            ++d.digits[size_t(i)];
        } else {
            // The carry ran past the first digit, so the result has one digit more than count:
            // "996" cut to two gives "100" with the exponent one higher. Callers must trim or
            // tolerate the extra zero.
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    if (d.digits.empty()) d.digits = "0";
}

DecimalDigits decimalDigits(double value, int significantDigits) {
    // The 17 digits that identify a double, correctly rounded; to_chars, unlike printf, ignores
    // the C locale's decimal separator.
    char buf[64];
    // The precision counts digits after the point, hence one less than 17. The last byte of the
    // buffer is held back for the terminator that the scan and atoi rely on.
    auto res = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value), std::chars_format::scientific,
                             kMaxDoubleDigits - 1);
    *res.ptr = 0;
    DecimalDigits r;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') r.digits += *p;
    if (*p == 'e') r.exponent = std::atoi(p + 1);
    if (significantDigits < 1) significantDigits = 1;
    // Rounds the 17-digit form, not the text the number was written as: 2.675 is held as
    // 2.6749999999999998, so three digits give 2.67.
    roundDigits(r, significantDigits);
    return r;
}

} // namespace detail

UnicodeString uintToText(uint64_t value) {
    // The largest value has 20 digits, so the conversion cannot run out of room.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return asciiText(std::string_view(buf, size_t(res.ptr - buf)));
}

UnicodeString intToText(int64_t value) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return asciiText(std::string_view(buf, size_t(res.ptr - buf)));
}

// significantDigits serves both as the rounding width and as the widest integer part in fixed
// notation. Rounding comes first and may tip the layout: 999.6 to three digits carries to exponent
// 3 and prints as 1E3.
UnicodeString floatToGeneralText(double value, int significantDigits) {
    if (!std::isfinite(value)) return asciiText(nonFiniteText(value));
    // Negative zero compares equal to 0 as well, so it prints without a sign.
    if (value == 0) return UnicodeString(u"0");
    if (significantDigits < 1) significantDigits = 1;
    if (significantDigits > kMaxDoubleDigits) significantDigits = kMaxDoubleDigits;
    detail::DecimalDigits d = detail::decimalDigits(value, significantDigits);
    return asciiText(layoutGeneral(value < 0, std::move(d.digits), d.exponent, significantDigits));
}

UnicodeString floatToShortestText(double value) {
    if (!std::isfinite(value)) return asciiText(nonFiniteText(value));
    if (value == 0) return UnicodeString(u"0");
    char buf[64];
    // Without a precision argument to_chars yields the fewest digits that read back as the same
    // double.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    std::string_view text(buf, size_t(res.ptr - buf));
    size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    // With the limit of 15, 1e14 is written out in full and 1e15 prints as 1E15.
    return asciiText(layoutGeneral(value < 0, std::move(digits), exponent, kShortestFixedIntegerDigits));
}

UnicodeString floatToFixedText(double value, int decimals, bool group) {
    if (!std::isfinite(value)) return asciiText(nonFiniteText(value));
    if (decimals < 0) decimals = 0;
    if (decimals > 350) decimals = 350;  // beyond this every digit is a zero anyway
    std::string intPart, fracPart;
    detail::DecimalDigits d = detail::decimalDigits(value, kMaxDoubleDigits);
    // The count of digits from the first one down to the last decimal wanted: 1234.567 to two
    // decimals has exponent 3 and keeps 3 + 1 + 2 = 6 digits, giving 1234.57. For small values it
    // drops to zero or below, which roundDigits accepts.
    if (value != 0) detail::roundDigits(d, d.exponent + 1 + decimals);
    bool zero = value == 0 || d.digits == "0";
    // Finds the digit standing at a power of ten; places before the first digit or after the last
    // one read as '0'.
    auto digitAt = [&](int power) -> char {
        int index = d.exponent - power;
        return !zero && index >= 0 && index < int(d.digits.size()) ? d.digits[size_t(index)] : '0';
    };
    // Taken after rounding, since a carry may add an integer digit: 9.99 to one decimal becomes
    // "100" with exponent 1 and prints as 10.0. Values below 1 still get one zero before the
    // point.
    int top = zero || d.exponent < 0 ? 0 : d.exponent;
    for (int power = top; power >= 0; --power) intPart += digitAt(power);
    for (int k = 1; k <= decimals; ++k) fracPart += digitAt(-k);
    bool allZero = intPart.find_first_not_of('0') == std::string::npos &&
                   fracPart.find_first_not_of('0') == std::string::npos;
    if (group) groupThousands(intPart);
    std::string out;
    // The sign is dropped when no printed digit is other than zero, so -0.001 to two decimals
    // gives 0.00.
    if (value < 0 && !allZero) out += '-';
    out += intPart;
    if (!fracPart.empty()) {
        out += '.';
        out += fracPart;
    }
    return asciiText(out);
}

UnicodeString floatToExponentText(double value, int significantDigits) {
    if (!std::isfinite(value)) return asciiText(nonFiniteText(value));
    if (significantDigits < 1) significantDigits = 1;
    if (significantDigits > 18) significantDigits = 18;
    detail::DecimalDigits d = detail::decimalDigits(value, significantDigits);
    // Sets the exact length both ways: it pads the 18th digit, which decimalDigits never supplies,
    // and cuts the extra zero of a carry, so 9.96 to two digits gives 1.0E+001.
    d.digits.resize(size_t(significantDigits), '0');
    int exponent = value == 0 ? 0 : d.exponent;
    std::string out;
    if (value < 0) out += '-';
    out += d.digits[0];
    if (significantDigits > 1) {
        out += '.';
        out.append(d.digits, 1, std::string::npos);
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
    if (e.size() < 3) out.append(3 - e.size(), '0');
    out += e;
    return asciiText(out);
}

bool tryTextToInt64(std::u16string_view text, int64_t& value) {
    size_t i = 0, n = text.size();
    while (i < n && text[i] == u' ') ++i;
    bool negative = false;
    // The sign stands before the '$', so "-$10" reads as -16.
    if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    bool hex = false;
    if (i < n && text[i] == u'$') {
        hex = true;
        ++i;
    }
    // Rejects empty text as well as a sign or '$' with nothing after it.
    if (i >= n) return false;
    uint64_t acc = 0;
    if (hex) {
        for (; i < n; ++i) {
            char16_t c = text[i];
            unsigned digit;
            if (c >= u'0' && c <= u'9') digit = c - u'0';
            else if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
            else if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
            else return false;
            // Another shift would push set bits out of the top. Leading zeros cost nothing, and
            // all 64 bits may be used, so sixteen F digits read as -1.
            if (acc >> 60) return false;
            acc = (acc << 4) | digit;
        }
    } else {
        // The magnitude may reach 2^63 only for a negative value.
        const uint64_t limit = negative ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1;
        for (; i < n; ++i) {
            char16_t c = text[i];
            if (!isDigit(c)) return false;
            unsigned digit = c - u'0';
            // The same test as acc * 10 + digit > limit, rearranged so that it cannot overflow
            // itself.
            if (acc > (limit - digit) / 10) return false;
            acc = acc * 10 + digit;
        }
    }
    // Negating while unsigned lets a magnitude of 2^63 become the lowest int64_t without signed
    // overflow.
    value = static_cast<int64_t>(negative ? 0 - acc : acc);
    return true;
}

bool tryTextToFloat(std::u16string_view text, double& value) {
    size_t i = 0, n = text.size();
    while (i < n && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';

    std::string digits;    // significant digits, no leading zeros, at most 17
    int decimalShift = 0;  // value = digits * 10^(decimalShift + exponent)
    bool anyDigit = false;
    for (; i < n && isDigit(text[i]); ++i) {
        anyDigit = true;
        // Leading zeros are skipped so that they do not use up the 17 places.
        if (digits.empty() && text[i] == u'0') continue;
        // Integer digits beyond the 17th are not stored but still scale the value: a 19-digit
        // integer keeps 17 digits and a shift of 2.
        if (digits.size() < kMaxDoubleDigits) digits += char(text[i]);
        else ++decimalShift;
    }
    if (i < n && (text[i] == u'.' || text[i] == u',')) {
        for (++i; i < n && isDigit(text[i]); ++i) {
            anyDigit = true;
            // Surplus fraction digits are dropped without touching the shift, as they lie below
            // the digits kept.
            if (digits.size() >= kMaxDoubleDigits) continue;
            if (!(digits.empty() && text[i] == u'0')) digits += char(text[i]);
            // Counts skipped zeros too: "0.05" gives digits "5" with a shift of -2.
            --decimalShift;
        }
    }
    // Lets ".5" and "5." through but refuses a lone point or sign.
    if (!anyDigit) return false;
    int exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) expNegative = text[i++] == u'-';
        if (i >= n || !isDigit(text[i])) return false;
        while (i < n && text[i] == u'0') ++i;
        // Stops after three digits, leading zeros aside; a fourth is left in the text and makes
        // the check below fail.
        for (int read = 0; read < 3 && i < n && isDigit(text[i]); ++read, ++i) exponent = exponent * 10 + (text[i] - u'0');
        if (expNegative) exponent = -exponent;
    }
    // Only the next character is examined, so "12 abc" reads as 12.
    if (i < n && !(isBlank(text[i]) || text[i] == u'\r' || text[i] == u'\n')) return false;

    if (digits.empty()) {
        value = negative ? -0.0 : 0.0;
        return true;
    }
    // The power of ten of the first digit: "123.45" has five digits and a shift of -2, so 5 - 1 -
    // 2 = 2.
    int scientificExponent = int(digits.size()) - 1 + decimalShift + exponent;
    if (scientificExponent > 308 || scientificExponent < -323) return false;
    // Written without a point, so "12.5" goes to from_chars as "125e-1".
    std::string literal = digits + 'e' + std::to_string(decimalShift + exponent);
    double result = 0;
    auto res = std::from_chars(literal.data(), literal.data() + literal.size(), result);
    if (res.ec == std::errc::result_out_of_range) {
        // Underflow below the smallest denormal reads as zero; overflow is a failure.
        if (scientificExponent > 0) return false;
        result = 0;
    }
    value = negative ? -result : result;
    return true;
}

bool textToBoolean(std::u16string_view text) {
    if (text.size() == 1) {
        switch (text[0]) {
        case u'1': case u'T': case u't': case u'Y': case u'y': return true;
        default: break;
        }
    }
    // Folds only A-Z, so the word passed in must be lower case.
    auto sameAscii = [&](std::u16string_view word) {
        if (text.size() != word.size()) return false;
        for (size_t k = 0; k < word.size(); ++k) {
            char16_t c = text[k];
            if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
            if (c != word[k]) return false;
        }
        return true;
    };
    if (sameAscii(u"yes") || sameAscii(u"true")) return true;
    if (text.empty()) return false;
    // The digits are never turned into a number, so their count is unlimited: "007" is true and
    // "000" false. A sign is no digit, which makes "-1" false.
    bool nonZero = false;
    for (char16_t c : text) {
        if (!isDigit(c)) return false;
        if (c != u'0') nonZero = true;
    }
    return nonZero;
}

} // namespace cws
