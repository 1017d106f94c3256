// The engine's string: UTF-16 code units, reference counted, copy-on-write; the empty string is a
// null buffer. Strings need not be well-formed UTF-16 (lone surrogates are ordinary code units).
#pragma once

#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace cws {

class UnicodeString {
public:
    UnicodeString() noexcept = default;
    UnicodeString(std::u16string_view text);
    UnicodeString(const char16_t* text) : UnicodeString(std::u16string_view(text)) {}
    UnicodeString(const char16_t* text, size_t length) : UnicodeString(std::u16string_view(text, length)) {}
    UnicodeString(size_t count, char16_t fill);
    UnicodeString(const UnicodeString& o) noexcept : rep_(o.rep_) { retain(); }
    UnicodeString(UnicodeString&& o) noexcept : rep_(o.rep_) { o.rep_ = nullptr; }
    ~UnicodeString() { release(); }

    UnicodeString& operator=(const UnicodeString& o) noexcept;
    UnicodeString& operator=(UnicodeString&& o) noexcept;

    // UTF-8 at the edges (files, stdout, C++ literals). Invalid UTF-8 raises EConvertError naming
    // the byte offset; nothing is dropped silently.
    static UnicodeString fromUtf8(std::string_view utf8);
    // The same without raising: false, with the offset of the first invalid byte.
    static bool tryFromUtf8(std::string_view utf8, UnicodeString& text, size_t& errorOffset);
    static UnicodeString invalidUtf8Message(size_t offset);
    // Lone surrogates become U+FFFD, the only lossy step, and only on the way out.
    std::string toUtf8() const;

    size_t length() const noexcept { return rep_ ? rep_->length : 0; }
    bool isEmpty() const noexcept { return length() == 0; }
    // Never null; zero-terminated.
    const char16_t* data() const noexcept { return rep_ ? rep_->chars : u""; }
    std::u16string_view view() const noexcept { return {data(), length()}; }
    operator std::u16string_view() const noexcept { return view(); }
    char16_t operator[](size_t index) const noexcept { return data()[index]; }

    // A buffer only this string holds (copying a shared one first).
    char16_t* mutableData();
    void setLength(size_t length);
    void reserve(size_t capacity);
    void clear() noexcept { release(); rep_ = nullptr; }

    // Appends in place when the buffer is not shared; capacity grows geometrically.
    UnicodeString& append(std::u16string_view text);
    UnicodeString& append(char16_t c) {
        if (rep_ && rep_->length < rep_->capacity && refsOf(rep_).load(std::memory_order_acquire) == 1) {
            rep_->chars[rep_->length++] = c;
            rep_->chars[rep_->length] = 0;
            return *this;
        }
        return appendSlow(c);
    }
    UnicodeString& operator+=(std::u16string_view text) { return append(text); }
    UnicodeString& operator+=(const UnicodeString& text) { return append(text.view()); }
    UnicodeString& operator+=(const char16_t* text) { return append(std::u16string_view(text)); }
    UnicodeString& operator+=(char16_t c) { return append(c); }

    // 0-based start; clipped to the string.
    UnicodeString substr(size_t start, size_t count = SIZE_MAX) const;

    // Same buffer, not merely equal text (interning hands out identical strings).
    bool identicalTo(const UnicodeString& o) const noexcept { return rep_ == o.rep_; }
    int32_t refCount() const noexcept;

    friend bool operator==(const UnicodeString& a, const UnicodeString& b) noexcept {
        return a.rep_ == b.rep_ || a.view() == b.view();
    }
    friend bool operator==(const UnicodeString& a, std::u16string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const UnicodeString& a, const char16_t* b) noexcept { return a.view() == b; }
    friend std::strong_ordering operator<=>(const UnicodeString& a, const UnicodeString& b) noexcept {
        return a.view() <=> b.view();
    }

private:
    struct Rep;
    explicit UnicodeString(Rep* rep) noexcept : rep_(rep) {}
    void retain() const noexcept;
    void release() noexcept;
    void makeUnique(size_t minCapacity);
    UnicodeString& appendSlow(char16_t c);
    static std::atomic_ref<int32_t> refsOf(Rep* rep) noexcept { return std::atomic_ref<int32_t>(rep->refs); }

    Rep* rep_ = nullptr;

    struct Rep {
        // Plain storage used through atomic_ref, so that a unique buffer may be realloc'ed.
        alignas(std::atomic_ref<int32_t>::required_alignment) int32_t refs;
        uint32_t length;
        uint32_t capacity;  // code units, not counting the terminating zero
        char16_t chars[1];
    };
};

UnicodeString operator+(const UnicodeString& a, std::u16string_view b);
UnicodeString operator+(UnicodeString&& a, std::u16string_view b);
inline UnicodeString operator+(const UnicodeString& a, const UnicodeString& b) { return a + b.view(); }
inline UnicodeString operator+(UnicodeString&& a, const UnicodeString& b) { return std::move(a) + b.view(); }
inline UnicodeString operator+(const UnicodeString& a, const char16_t* b) { return a + std::u16string_view(b); }
inline UnicodeString operator+(UnicodeString&& a, const char16_t* b) { return std::move(a) + std::u16string_view(b); }
UnicodeString operator+(std::u16string_view a, const UnicodeString& b);
inline UnicodeString operator+(const char16_t* a, const UnicodeString& b) { return std::u16string_view(a) + b; }

std::ostream& operator<<(std::ostream& os, const UnicodeString& s);

// Shorthand for ASCII or UTF-8 text known to be valid (message texts in the code).
inline UnicodeString u8s(std::string_view utf8) { return UnicodeString::fromUtf8(utf8); }

// Appends the UTF-8 bytes of one code point (at most 0x10FFFF).
void appendUtf8(std::string& out, char32_t codePoint);

} // namespace cws
