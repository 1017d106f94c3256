/*
 * Turns integers and floats to and from digit text, and searches, copies, replaces, reverses,
 * compares, hashes, normalizes and mask-matches UTF-16 text. The search and copy routines take
 * 1-based positions in UTF-16 units, and the searches return 0 for no match. The ordinal
 * comparison works on plain units, while case folding, collation and normalization go through ICU.
 * The case-ignoring hash and comparison have to change together, because texts that compare equal
 * must hash alike. The only state kept between calls is one default-locale collator per thread.
 */
#include "script/lib/cwsStringText.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <unicode/ucol.h>
#include <unicode/unorm2.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include "script/util/cwsExceptions.h"
#include "script/util/cwsNumberText.h"
#include "script/util/cwsUnicode.h"

namespace cws {

// Collects remainders lowest digit first and reverses them at the end: 10 in base 2 gives 0, 1, 0,
// 1 and so "1010". The loop body runs once even for zero, which yields "0". The base must lie from
// 2 to 36, the size of the digit table; it is not checked here.
UnicodeString unsignedToDigits(uint64_t value, int base, int minDigits, bool upperCase) {
    const char16_t* digitChars = upperCase ? u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" : u"0123456789abcdefghijklmnopqrstuvwxyz";
    std::u16string reversed;
    do {
        reversed += digitChars[value % uint64_t(base)];
        value /= uint64_t(base);
    } while (value != 0);
    // Zeros added to the reversed text end up in front of the number. A number that is already
    // longer is never cut.
    if (int(reversed.size()) < minDigits) reversed.append(size_t(minDigits) - reversed.size(), u'0');
    return UnicodeString(std::u16string(reversed.rbegin(), reversed.rend()));
}

// Negative numbers get a minus sign before their magnitude, not a two's complement pattern: -255
// in base 16 becomes "-ff".
UnicodeString intToBaseText(int64_t value, int base) {
    // The magnitude of the lowest integer only fits unsigned.
    const uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
    UnicodeString digits = unsignedToDigits(magnitude, base, 1, false);
    if (value >= 0) return digits;
    UnicodeString text(u"-");
    text += digits;
    return text;
}

namespace {

int digitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
    if (c >= u'a' && c <= u'z') return c - u'a' + 10;
    // Larger than any usable base, so the caller's single range test also rejects signs, spaces
    // and other non-digits.
    return 99;
}

} // namespace

// Accepts one optional sign followed by at least one digit, and nothing else. On failure value
// keeps what it held before. In base 16, sixteen F digits are out of range and do not wrap to -1.
bool tryBaseTextToInt64(std::u16string_view text, int base, int64_t& value) {
    bool negative = false;
    if (!text.empty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    // The negative range reaches one further than the positive one.
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    uint64_t magnitude = 0;
    for (char16_t c : text) {
        const int digit = digitValue(c);
        if (digit >= base) return false;
        // Tests before multiplying, so the magnitude can't wrap. In base 10, after
        // 922337203685477580 a final 8 is refused for a positive number, where the bound is
        // 922337203685477579, but accepted after a minus sign, where it is 922337203685477580.
        if (magnitude > (limit - uint64_t(digit)) / uint64_t(base)) return false;
        magnitude = magnitude * uint64_t(base) + uint64_t(digit);
    }
    value = negative ? int64_t(0 - magnitude) : int64_t(magnitude);
    return true;
}

// Rounds to a multiple of ten to the given power and writes it without an exponent or decimal
// separator, so power must be zero or more. For 1234.5 and power 2, the leading digit stands at
// exponent 3, so 3 + 1 - 2 = 2 digits are kept, and "12" is padded to "1200".
UnicodeString floatRoundedToTenPowerText(double value, int power) {
    if (!std::isfinite(value)) return floatToFixedText(value, 0);
    if (value == 0) return UnicodeString(u"0");
    detail::DecimalDigits d = detail::decimalDigits(value, 17);
    detail::roundDigits(d, d.exponent + 1 - power);
    // Returns before the sign is written, so a small negative value gives "0" and not "-0".
    if (d.digits == "0" || d.exponent < power) return UnicodeString(u"0");
    std::u16string text;
    if (value < 0) text += u'-';
    for (char c : d.digits) text += char16_t(c);
    text.append(size_t(d.exponent + 1) - d.digits.size(), u'0');
    return UnicodeString(text);
}

// An index below 1 is moved to 1 without shortening count: index -1 and count 2 on "abc" give
// "ab".
UnicodeString copyUnits(const UnicodeString& text, int64_t index, int64_t count) {
    if (index < 1) index = 1;
    if (count <= 0 || uint64_t(index) > text.length()) return {};
    const size_t start = size_t(index - 1);
    const size_t available = text.length() - start;
    // Comparing count with what is left, instead of adding it to start, lets callers pass a huge
    // count to mean the rest of the text.
    return text.substr(start, uint64_t(count) < available ? size_t(count) : available);
}

int64_t findFrom(std::u16string_view needle, std::u16string_view haystack, int64_t from) {
    if (needle.empty() || from < 1 || uint64_t(from) > haystack.size()) return 0;
    const size_t at = haystack.find(needle, size_t(from - 1));
    return at == std::u16string_view::npos ? 0 : int64_t(at) + 1;
}

int64_t findLast(std::u16string_view needle, std::u16string_view haystack) {
    if (needle.empty()) return 0;
    const size_t at = haystack.rfind(needle);
    return at == std::u16string_view::npos ? 0 : int64_t(at) + 1;
}

UnicodeString replaceAll(const UnicodeString& text, std::u16string_view sub, std::u16string_view replacement) {
    // An empty sub would be found at every position without moving forward, and the loop below
    // would never end.
    if (sub.empty()) return text;
    const std::u16string_view source = text.view();
    size_t at = source.find(sub);
    if (at == std::u16string_view::npos) return text;
    UnicodeString result;
    size_t done = 0;
    // The search goes on in the source behind each match, so inserted text is not searched again
    // and matches don't overlap: replacing "aa" by "a" in "aaa" gives "aa".
    for (; at != std::u16string_view::npos; at = source.find(sub, done)) {
        result += source.substr(done, at - done);
        result += replacement;
        done = at + sub.size();
    }
    result += source.substr(done);
    return result;
}

// Fills the result from the back. Surrogate pairs keep their inner order and so stay valid, while
// an unpaired surrogate moves as a single unit. Combining marks are not kept with their base
// letter.
UnicodeString reverseCodePoints(std::u16string_view text) {
    std::u16string reversed(text.size(), u'\0');
    size_t out = text.size();
    for (size_t i = 0; i < text.size(); ++i) {
        const bool pair = i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF && text[i + 1] >= 0xDC00 &&
                          text[i + 1] <= 0xDFFF;
        if (pair) {
            out -= 2;
            reversed[out] = text[i];
            reversed[out + 1] = text[i + 1];
            ++i;
        } else {
            reversed[--out] = text[i];
        }
    }
    return UnicodeString(reversed);
}

// ---- Case and comparison ----

namespace {

char16_t asciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 0x20) : c; }

int64_t signOf(int64_t value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

struct CollatorCloser {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};
using CollatorPtr = std::unique_ptr<UCollator, CollatorCloser>;

int64_t collate(const UCollator* collator, std::u16string_view a, std::u16string_view b) {
    const UCollationResult r = ucol_strcoll(collator, reinterpret_cast<const UChar*>(a.data()), int32_t(a.size()),
                                            reinterpret_cast<const UChar*>(b.data()), int32_t(b.size()));
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

} // namespace


// Only the sign of the result has a fixed meaning: it may be a distance between units, such as -2
// for "a" against "C", or just -1 or 1.
int64_t compareTextIgnoringCase(std::u16string_view a, std::u16string_view b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        if (a[i] == b[i]) continue;
        // From the first difference that involves a non-ASCII unit, the whole rest is compared in
        // folded form, since folding can change the length: "ß" equals "ss".
        if (a[i] > 127 || b[i] > 127) {
            UErrorCode status = U_ZERO_ERROR;
            const std::u16string_view restA = a.substr(i), restB = b.substr(i);
            const int32_t r = u_strCaseCompare(reinterpret_cast<const UChar*>(restA.data()), int32_t(restA.size()),
                                               reinterpret_cast<const UChar*>(restB.data()), int32_t(restB.size()),
                                               U_FOLD_CASE_DEFAULT, &status);
            return signOf(r);
        }
        const int64_t difference = int64_t(asciiUpper(a[i])) - int64_t(asciiUpper(b[i]));
        if (difference != 0) return difference;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

uint64_t hashTextIgnoringCase(std::u16string_view text) {
    // FNV-1a over the full case folding (ASCII letters in upper case), which is what the comparison
    // above compares: a sign that folds to an ASCII letter hashes as that letter.
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&](char16_t unit) {
        hash = (hash ^ (unit & 0xFF)) * 1099511628211ull;
        hash = (hash ^ (unit >> 8)) * 1099511628211ull;
    };
    size_t i = 0;
    for (; i < text.size() && text[i] <= 127; ++i) mix(asciiUpper(text[i]));
    if (i == text.size()) return hash;
    const std::u16string_view rest = text.substr(i);
    UErrorCode status = U_ZERO_ERROR;
    // Full case folding turns one UTF-16 unit into at most three, so this buffer is large enough
    // without a second attempt.
    std::u16string folded(rest.size() * 3 + 1, u'\0');
    const int32_t length = u_strFoldCase(reinterpret_cast<UChar*>(folded.data()), int32_t(folded.size()),
                                         reinterpret_cast<const UChar*>(rest.data()), int32_t(rest.size()),
                                         U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status)) return hash;
    // ICU folds to lower case, but the ASCII prefix was mixed in upper case. Raising the letters
    // here makes the hash independent of where the prefix ended: "ßA" and "ssa" both mix S, S, A.
    for (int32_t k = 0; k < length; ++k) mix(folded[size_t(k)] <= 127 ? asciiUpper(folded[size_t(k)]) : folded[size_t(k)]);
    return hash;
}

// Orders by UTF-16 unit and not by code point, so surrogate pairs sort before the units from
// U+E000 up.
int64_t compareOrdinal(std::u16string_view a, std::u16string_view b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i)
        if (a[i] != b[i]) return int64_t(a[i]) - int64_t(b[i]);
    return int64_t(a.size()) - int64_t(b.size());
}

// The default locale is read at a thread's first call; a later change of it does not affect that
// thread.
int64_t compareInDefaultLocale(std::u16string_view a, std::u16string_view b) {
    // Opening a collator costs far more than a comparison; each thread keeps its own.
    thread_local CollatorPtr collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        CollatorPtr opened(ucol_open(uloc_getDefault(), &status));
        if (U_FAILURE(status)) opened.reset(ucol_open("", &status));
        return opened;
    }();
    if (!collator) return compareOrdinal(a, b) < 0 ? -1 : compareOrdinal(a, b) > 0 ? 1 : 0;
    return collate(collator.get(), a, b);
}

// Returns false, with result untouched, when the locale can't be used. A collator is opened and
// closed on every call.
bool tryCompareInLocale(std::u16string_view a, std::u16string_view b, const std::string& locale, bool caseSensitive,
                        int64_t& result) {
    UErrorCode status = U_ZERO_ERROR;
    CollatorPtr collator(ucol_open(locale.c_str(), &status));
    if (U_FAILURE(status) || !collator) return false;
    // ICU falls back to the root rules for a locale it has no data for: only the root itself may
    // end up there.
    const char* valid = ucol_getLocaleByType(collator.get(), ULOC_VALID_LOCALE, &status);
    const bool known = locale.empty() || locale == "root" || (valid && std::string_view(valid) != "root");
    if (U_FAILURE(status) || !known) return false;
    // Secondary strength ignores case but still tells accented letters apart.
    if (!caseSensitive) ucol_setStrength(collator.get(), UCOL_SECONDARY);
    result = collate(collator.get(), a, b);
    return true;
}

namespace {

// An empty name means NFC, and an unknown name gives null. The instances are shared and belong to
// ICU, so callers must not close them.
const UNormalizer2* normalizerFor(std::u16string_view form) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* normalizer = nullptr;
    if (form.empty() || form == u"NFC") normalizer = unorm2_getNFCInstance(&status);
    else if (form == u"NFD") normalizer = unorm2_getNFDInstance(&status);
    else if (form == u"NFKC") normalizer = unorm2_getNFKCInstance(&status);
    else if (form == u"NFKD") normalizer = unorm2_getNFKDInstance(&status);
    return U_FAILURE(status) ? nullptr : normalizer;
}

} // namespace

// Returns false only for an unknown form name; other failures throw. The text must not be a view
// into result, which is emptied before text is read.
bool tryNormalize(std::u16string_view text, std::u16string_view form, UnicodeString& result) {
    const UNormalizer2* normalizer = normalizerFor(form);
    if (!normalizer) return false;
    result = UnicodeString();
    if (text.empty()) return true;
    if (text.size() > INT32_MAX) throw EOutOfMemory(std::string_view("Out of memory: string too long"));
    const auto sourceLength = static_cast<int32_t>(text.size());
    int32_t capacity = sourceLength;
    for (;;) {
        result.setLength(size_t(capacity));
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = unorm2_normalize(normalizer, reinterpret_cast<const UChar*>(text.data()), sourceLength,
                                                reinterpret_cast<UChar*>(result.mutableData()), capacity, &status);
        // ICU reports the length it needs, so the next round fits. Decomposing a lone "é" starts
        // with capacity 1 and is repeated with 2.
        if (status == U_BUFFER_OVERFLOW_ERROR && length > capacity) {
            capacity = length;
            continue;
        }
        if (U_FAILURE(status)) throw EConvertError(std::string_view("Normalization failed"));
        result.setLength(size_t(length));
        return true;
    }
}

namespace {

// Matches one "[...]" set at mask[m] against c; m moves past the set. An unclosed set matches nothing.
bool matchSet(std::u16string_view mask, size_t& m, char16_t c) {
    size_t i = m + 1;
    const bool negated = i < mask.size() && mask[i] == u'!';
    if (negated) ++i;
    bool found = false;
    const char16_t folded = foldNameUnit(c);
    for (; i < mask.size() && mask[i] != u']'; ++i) {
        char16_t low = foldNameUnit(mask[i]), high = low;
        // A hyphen forms a range only between two members: "[a-]" matches "a" or "-". A range
        // whose ends are in descending order matches nothing.
        if (i + 2 < mask.size() && mask[i + 1] == u'-' && mask[i + 2] != u']') {
            high = foldNameUnit(mask[i + 2]);
            i += 2;
        }
        if (folded >= low && folded <= high) found = true;
    }
    if (i >= mask.size()) return false;
    m = i + 1;
    // An empty set therefore matches nothing, and "[!]" matches any unit.
    return found != negated;
}

} // namespace

// The whole text has to match, unit by unit, so "?" covers just half of a surrogate pair.
bool matchesMask(std::u16string_view text, std::u16string_view mask) {
    // Backtracking to the last '*' only: each star retries with one more unit swallowed.
    size_t t = 0, m = 0, starMask = std::u16string_view::npos, starText = 0;
    while (t < text.size()) {
        if (m < mask.size() && mask[m] == u'*') {
            // A star first tries to match nothing; its position and the text position are kept for
            // the retries.
            starMask = ++m;
            starText = t;
            continue;
        }
        if (m < mask.size()) {
            // A copy is advanced, so a failed set leaves m in place.
            size_t next = m;
            bool ok;
            if (mask[m] == u'[') {
                ok = matchSet(mask, next, text[t]);
            } else {
                ok = mask[m] == u'?' || foldNameUnit(mask[m]) == foldNameUnit(text[t]);
                next = m + 1;
            }
            if (ok) {
                m = next;
                ++t;
                continue;
            }
        }
        // Reached on a mismatch and also when the mask ends before the text. For "abcbd" and
        // "a*bd", the first "b" fits but "c" is not "d", so the star takes one unit more until
        // "bd" lines up at the end.
        if (starMask == std::u16string_view::npos) return false;
        m = starMask;
        t = ++starText;
    }
    while (m < mask.size() && mask[m] == u'*') ++m;
    // Stars left over match the empty rest; anything else left in the mask means no match.
    return m == mask.size();
}

} // namespace cws
