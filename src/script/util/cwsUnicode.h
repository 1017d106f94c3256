// Case-insensitive name keys and whole-string case mapping.
//
// Names compare through a key: ASCII letters folded to lower case, every other code unit through
// Unicode simple case folding, one code unit for one code unit. Equal keys mean equal names, and
// ordinal order of keys is the one total order used by tables, sorted lists and SameText, so
// sorting, searching and hashing always agree.
#pragma once

#include <string_view>

namespace cws {

class UnicodeString;

char16_t foldNonAsciiNameUnit(char16_t c) noexcept;

inline char16_t foldNameUnit(char16_t c) noexcept {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? char16_t(c | 0x20) : c;
    return foldNonAsciiNameUnit(c);
}

// The key has the length of the name.
UnicodeString foldNameKey(std::u16string_view name);

// Negative, zero or positive as a's key sorts before, equal to or after b's key; never allocates.
int compareNames(std::u16string_view a, std::u16string_view b) noexcept;
bool sameNames(std::u16string_view a, std::u16string_view b) noexcept;

// Full case mapping of the root locale: the result may be longer than the text ("ß" -> "SS").
// The overloads taking a UnicodeString give the same buffer back when nothing changes.
UnicodeString toLowerCase(std::u16string_view text);
UnicodeString toUpperCase(std::u16string_view text);
UnicodeString toLowerCase(const UnicodeString& text);
UnicodeString toUpperCase(const UnicodeString& text);
// The same with the linguistic rules of the user's default locale (Turkish dotted i, say).
UnicodeString toLowerCaseInDefaultLocale(std::u16string_view text);
UnicodeString toUpperCaseInDefaultLocale(std::u16string_view text);
// Surrogate halves of a UTF-16 pair.
inline bool isHighSurrogate(char16_t c) noexcept { return c >= 0xD800 && c <= 0xDBFF; }
inline bool isLowSurrogate(char16_t c) noexcept { return c >= 0xDC00 && c <= 0xDFFF; }
// The index of the first code unit that is not part of well-formed UTF-16 (a lone surrogate), or
// std::u16string_view::npos. Text without surrogates, the usual case, takes one fast pass.
size_t firstIllFormedUtf16(std::u16string_view text) noexcept;

// Only the ASCII letters change.
UnicodeString asciiLowerCase(std::u16string_view text);
UnicodeString asciiUpperCase(std::u16string_view text);

} // namespace cws
