/*
 * Provides case folding for names, case mapping for text and a check for well-formed UTF-16. Name
 * functions fold one code unit at a time, so lengths are kept and compareNames gives one order for
 * sorting, searching and equality. Text functions use full ICU mapping, which may change the
 * length, and take a shortcut for pure ASCII where the locale cannot matter. They accept unpaired
 * surrogates; firstIllFormedUtf16 is the separate test for those.
 */
#include "script/util/cwsUnicode.h"

#include <cstdint>
#include <cstring>

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "script/util/cwsExceptions.h"
#include "script/util/cwsUnicodeString.h"

namespace cws {

// Folds a single unit, so half of a surrogate pair folds to itself and letters outside the BMP
// keep their case.
char16_t foldNonAsciiNameUnit(char16_t c) noexcept {
    UChar32 folded = u_foldCase(c, U_FOLD_CASE_DEFAULT);
    // Keys must keep the name's length, so a fold leaving the BMP is not taken.
    return folded > 0xFFFF ? c : char16_t(folded);
}

UnicodeString foldNameKey(std::u16string_view name) {
    UnicodeString key;
    if (name.empty()) return key;
    key.setLength(name.size());
    char16_t* out = key.mutableData();
    for (size_t i = 0; i < name.size(); ++i) out[i] = foldNameUnit(name[i]);
    return key;
}

// Compares folded units by value, then by length: "ab" against "ABC" agrees on two units and gives
// -1 because it is shorter. Sorted lists are bisected by this order, so changing it affects them
// as well.
int compareNames(std::u16string_view a, std::u16string_view b) noexcept {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        char16_t ca = a[i], cb = b[i];
        // Equal units need no folding, which spares the work for texts that match exactly.
        if (ca == cb) continue;
        ca = foldNameUnit(ca);
        cb = foldNameUnit(cb);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool sameNames(std::u16string_view a, std::u16string_view b) noexcept {
    // Folding keeps the length, so names of different lengths cannot be equal and are rejected
    // without a comparison.
    return a.size() == b.size() && compareNames(a, b) == 0;
}

namespace {

using CaseMapper = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

bool isAscii(std::u16string_view text) noexcept {
    for (char16_t c : text)
        if (c >= 0x80) return false;
    return true;
}

// locale: "" for the root rules, nullptr for the user's default locale.
UnicodeString mapCase(std::u16string_view text, CaseMapper mapper, const char* locale = "") {
    UnicodeString result;
    if (text.empty()) return result;
    // ICU takes lengths as int32_t, so a longer text must be refused before the cast.
    if (text.size() > INT32_MAX) throw EOutOfMemory(std::string_view("Out of memory: string too long"));
    const auto srcLength = static_cast<int32_t>(text.size());
    // Most texts keep their length; the first call tells the length when they don't.
    int32_t capacity = srcLength;
    // Upper-casing "ß" starts with room for 1 unit; ICU reports an overflow and the length 2, and
    // the second pass writes "SS".
    for (;;) {
        result.setLength(size_t(capacity));
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = mapper(reinterpret_cast<UChar*>(result.mutableData()), capacity,
                                reinterpret_cast<const UChar*>(text.data()), srcLength, locale, &status);
        // Requiring a greater length makes every retry use a larger buffer, so the loop cannot
        // repeat with the same size.
        if (status == U_BUFFER_OVERFLOW_ERROR && length > capacity) {
            capacity = length;
            continue;
        }
        // A result that exactly fills the buffer has no room for a terminator. ICU reports that as
        // a warning, which U_FAILURE does not count.
        if (U_FAILURE(status)) throw EConvertError(std::string_view("Case mapping failed"));
        // Cuts the buffer back when the mapped text came out shorter than the room given.
        result.setLength(size_t(length));
        return result;
    }
}

// Flips bit 0x20, the only difference between the two cases of an ASCII letter: 'A' 0x41 becomes
// 'a' 0x61. It works only for the ranges A to Z and a to z; units outside the range are left
// alone.
UnicodeString mapAscii(std::u16string_view text, char16_t from, char16_t to) {
    UnicodeString result(text);
    if (text.empty()) return result;
    char16_t* out = result.mutableData();
    for (size_t i = 0; i < text.size(); ++i)
        if (out[i] >= from && out[i] <= to) out[i] ^= 0x20;
    return result;
}

bool hasAsciiIn(std::u16string_view text, char16_t from, char16_t to) noexcept {
    for (char16_t c : text)
        if (c >= from && c <= to) return true;
    return false;
}

} // namespace

UnicodeString toLowerCase(std::u16string_view text) {
    if (isAscii(text)) return mapAscii(text, u'A', u'Z');
    return mapCase(text, u_strToLower);
}

UnicodeString toUpperCase(std::u16string_view text) {
    if (isAscii(text)) return mapAscii(text, u'a', u'z');
    return mapCase(text, u_strToUpper);
}

UnicodeString toLowerCase(const UnicodeString& text) {
    // With no letter to change, the given string itself is returned and no new text is built.
    if (isAscii(text.view())) return hasAsciiIn(text.view(), u'A', u'Z') ? mapAscii(text.view(), u'A', u'Z') : text;
    UnicodeString mapped = mapCase(text.view(), u_strToLower);
    // When the mapping changed nothing, the given string is returned and the freshly built copy is
    // let go.
    return mapped == text ? text : mapped;
}

UnicodeString toUpperCase(const UnicodeString& text) {
    if (isAscii(text.view())) return hasAsciiIn(text.view(), u'a', u'z') ? mapAscii(text.view(), u'a', u'z') : text;
    UnicodeString mapped = mapCase(text.view(), u_strToUpper);
    return mapped == text ? text : mapped;
}

// There is no ASCII shortcut here, since the locale matters even for ASCII: under Turkish rules
// "I" becomes a dotless "ı".
UnicodeString toLowerCaseInDefaultLocale(std::u16string_view text) { return mapCase(text, u_strToLower, nullptr); }
UnicodeString toUpperCaseInDefaultLocale(std::u16string_view text) { return mapCase(text, u_strToUpper, nullptr); }
UnicodeString asciiLowerCase(std::u16string_view text) { return mapAscii(text, u'A', u'Z'); }
UnicodeString asciiUpperCase(std::u16string_view text) { return mapAscii(text, u'a', u'z'); }

namespace {

// Whether any code unit is a surrogate, four units at a time: a lane of (unit & F800) ^ D800 is
// zero exactly for a surrogate, and the usual word trick finds a zero lane.
bool hasSurrogate(std::u16string_view text) noexcept {
    constexpr uint64_t kMask = 0xF800F800F800F800ull, kSurrogate = 0xD800D800D800D800ull;
    constexpr uint64_t kOnes = 0x0001000100010001ull, kHigh = 0x8000800080008000ull;
    size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        uint64_t word;
        // Copied with memcpy because the text is aligned only for 16-bit units, not for a 64-bit
        // read.
        std::memcpy(&word, text.data() + i, sizeof word);
        const uint64_t lanes = (word & kMask) ^ kSurrogate;
        // For a surrogate the lane is 0, and subtracting 1 sets its high bit. For U+0041 the lane
        // is D800, and D7FF & 27FF & 8000 is 0. A borrow can disturb only lanes above a real zero,
        // so the yes-or-no answer stays right.
        if ((lanes - kOnes) & ~lanes & kHigh) return true;
    }
    // Handles the last one to three units, which do not fill a word.
    for (; i < text.size(); ++i)
        if ((text[i] & 0xF800) == 0xD800) return true;
    return false;
}

} // namespace

size_t firstIllFormedUtf16(std::u16string_view text) noexcept {
    if (!hasSurrogate(text)) return std::u16string_view::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // Steps over the low half as well, since the loop's own increment passes only one
            // unit. In D83D DE00 0041 DC00 the pair is skipped and the lone DC00 gives 3.
            ++i;
            continue;
        }
        if (isHighSurrogate(text[i]) || isLowSurrogate(text[i])) return i;
    }
    return std::u16string_view::npos;
}

} // namespace cws
