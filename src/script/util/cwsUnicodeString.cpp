/*
 * Manages the string's shared buffer and converts text to and from UTF-8. Copies share one counted
 * buffer, and code about to write calls makeUnique first, which leaves an unshared buffer of
 * sufficient capacity; the writer then stores the text, the new length and the terminating zero
 * itself. Decoding fills a separate string and hands it over only once the whole input has proved
 * valid, while encoding walks the code units and joins surrogate pairs.
 */
#include "script/util/cwsUnicodeString.h"

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <new>

#include "script/util/cwsExceptions.h"
#include "script/util/cwsMemoryBudget.h"

namespace cws {

namespace {

// Keeps lengths and capacities within the uint32_t fields of Rep.
constexpr size_t kMaxLength = 0x7FFFFFF0u;

[[noreturn]] void failTooLong() {
    throw EOutOfMemory(std::string_view("Out of memory: string too long"));
}

} // namespace

UnicodeString::UnicodeString(std::u16string_view text) {
    if (text.empty()) return;
    if (text.size() > kMaxLength) failTooLong();
    makeUnique(text.size());
    std::memcpy(rep_->chars, text.data(), text.size() * sizeof(char16_t));
    rep_->length = static_cast<uint32_t>(text.size());
    rep_->chars[text.size()] = 0;
}

UnicodeString::UnicodeString(size_t count, char16_t fill) {
    if (count == 0) return;
    if (count > kMaxLength) failTooLong();
    makeUnique(count);
    for (size_t i = 0; i < count; ++i) rep_->chars[i] = fill;
    rep_->length = static_cast<uint32_t>(count);
    rep_->chars[count] = 0;
}

UnicodeString& UnicodeString::operator=(const UnicodeString& o) noexcept {
    // Strings already on the same buffer, self-assignment included, need no change of count.
    if (rep_ != o.rep_) {
        o.retain();
        release();
        rep_ = o.rep_;
    }
    return *this;
}

UnicodeString& UnicodeString::operator=(UnicodeString&& o) noexcept {
    // Without this test a self-move would release the buffer and then null the pointer, losing the
    // text.
    if (this != &o) {
        release();
        rep_ = o.rep_;
        o.rep_ = nullptr;
    }
    return *this;
}

void UnicodeString::retain() const noexcept {
    if (rep_) refsOf(rep_).fetch_add(1, std::memory_order_relaxed);
}

void UnicodeString::release() noexcept {
    // The last owner must see the other owners' accesses as finished before it frees, hence
    // acq_rel. rep_ is left dangling here, so callers overwrite it at once.
    if (rep_ && refsOf(rep_).fetch_sub(1, std::memory_order_acq_rel) == 1) BudgetedFree(rep_);
}

int32_t UnicodeString::refCount() const noexcept {
    return rep_ ? refsOf(rep_).load(std::memory_order_relaxed) : 0;
}

// Ensures rep_ is unshared with room for minCapacity code units; keeps the current text.
void UnicodeString::makeUnique(size_t minCapacity) {
    if (minCapacity > kMaxLength) failTooLong();
    // Acquire pairs with the decrement in release(): once the count reads 1, former owners are
    // done with the buffer and it may be written in place.
    bool unique = rep_ && refsOf(rep_).load(std::memory_order_acquire) == 1;
    if (unique && rep_->capacity >= minCapacity) return;
    // The buffer holds capacity + 1 code units: the text stays zero-terminated.
    size_t len = length();
    size_t cap = minCapacity;
    if (rep_ && rep_->capacity < minCapacity) {
        // Geometric growth keeps repeated appends amortised O(1).
        size_t grown = size_t(rep_->capacity) + rep_->capacity / 2 + 8;
        if (grown > cap) cap = grown < kMaxLength ? grown : kMaxLength;
    }
    size_t bytes = offsetof(Rep, chars) + (cap + 1) * sizeof(char16_t);
    if (unique) {
        // realloc can grow a large buffer in place (or remap it) instead of copying it.
        void* mem = BudgetedRealloc(rep_, bytes);
        if (!mem) throw EOutOfMemory(std::string_view("Out of memory"));
        rep_ = static_cast<Rep*>(mem);
        // The count, length and text moved with the block, so only the capacity needs updating.
        rep_->capacity = static_cast<uint32_t>(cap);
        return;
    }
    if (len > cap) len = cap;  // shrinking a shared buffer keeps only what fits
    void* mem = BudgetedMalloc(bytes);
    if (!mem) throw EOutOfMemory(std::string_view("Out of memory"));
    Rep* fresh = static_cast<Rep*>(mem);
    fresh->refs = 1;
    fresh->length = static_cast<uint32_t>(len);
    fresh->capacity = static_cast<uint32_t>(cap);
    if (len) std::memcpy(fresh->chars, rep_->chars, len * sizeof(char16_t));
    fresh->chars[len] = 0;
    // The old buffer goes only after its text is copied, since this may be the last reference to
    // it.
    release();
    rep_ = fresh;
}

// Null for a string without a buffer. The pointer serves only until the string is next copied or
// resized: after a copy, writes through it would show in both strings.
char16_t* UnicodeString::mutableData() {
    if (!rep_) return nullptr;
    makeUnique(rep_->length);
    return rep_->chars;
}

void UnicodeString::setLength(size_t newLength) {
    if (newLength == 0) {
        clear();
        return;
    }
    size_t old = length();
    makeUnique(newLength);
    // Added code units read as zero, not as leftovers of earlier text in the spare capacity.
    if (newLength > old) std::memset(rep_->chars + old, 0, (newLength - old) * sizeof(char16_t));
    rep_->length = static_cast<uint32_t>(newLength);
    rep_->chars[newLength] = 0;
}

void UnicodeString::reserve(size_t capacity) {
    // A shared buffer that is large enough stays shared, so reserving alone does not make the
    // string writable.
    if (capacity == 0 || (rep_ && rep_->capacity >= capacity)) return;
    // On an empty string this makes a zero-length buffer that the next append fills.
    makeUnique(capacity);
}

UnicodeString& UnicodeString::append(std::u16string_view text) {
    if (text.empty()) return *this;
    size_t len = length();
    // Subtracting from the limit avoids overflow in the sum; len never exceeds kMaxLength.
    if (text.size() > kMaxLength - len) failTooLong();
    if (rep_ && text.data() >= rep_->chars && text.data() < rep_->chars + len) {
        // Appending part of itself: the buffer may move, so copy the piece first.
        std::u16string copy(text);
        // The copy lies outside this buffer, so the nested call takes the normal path.
        return append(std::u16string_view(copy));
    }
    makeUnique(len + text.size());
    std::memcpy(rep_->chars + len, text.data(), text.size() * sizeof(char16_t));
    rep_->length = static_cast<uint32_t>(len + text.size());
    rep_->chars[rep_->length] = 0;
    return *this;
}

// Reached from the inline append when there is no buffer, it is full or it is shared. Appending
// one unit at a time from empty gives capacities 1, 9, 21.
UnicodeString& UnicodeString::appendSlow(char16_t c) {
    size_t len = length();
    makeUnique(len + 1);
    rep_->chars[len] = c;
    rep_->length = static_cast<uint32_t>(len + 1);
    rep_->chars[len + 1] = 0;
    return *this;
}

UnicodeString UnicodeString::substr(size_t start, size_t count) const {
    size_t len = length();
    if (start >= len || count == 0) return {};
    // Comparing with the remainder keeps the default count of SIZE_MAX from overflowing: start 4,
    // count 10 on six units gives 2.
    if (count > len - start) count = len - start;
    if (start == 0 && count == len) return *this;
    return UnicodeString(std::u16string_view(rep_->chars + start, count));
}

UnicodeString operator+(const UnicodeString& a, std::u16string_view b) {
    if (b.empty()) return a;
    if (a.isEmpty()) return UnicodeString(b);
    UnicodeString r;
    r.reserve(a.length() + b.size());
    r.append(a.view());
    r.append(b);
    return r;
}

UnicodeString operator+(UnicodeString&& a, std::u16string_view b) {
    // Takes over a's buffer, so an unshared one with room is extended without allocating. If b
    // views a's own text, append still detects the overlap, because r now holds that buffer.
    UnicodeString r(std::move(a));
    r.append(b);
    return r;
}

UnicodeString operator+(std::u16string_view a, const UnicodeString& b) {
    if (a.empty()) return b;
    UnicodeString r;
    r.reserve(a.size() + b.length());
    r.append(a);
    r.append(b.view());
    return r;
}

// On failure result stays untouched and errorOffset holds the offset of the lead byte of the bad
// sequence, even when a later byte is at fault.
bool UnicodeString::tryFromUtf8(std::string_view s, UnicodeString& result, size_t& errorOffset) {
    UnicodeString r;
    if (s.empty()) {
        result = r;
        return true;
    }
    // One unit per byte is enough: sequences of one to three bytes give one unit, four bytes give
    // two. The loop can therefore write without capacity checks.
    r.reserve(s.size());
    char16_t* out = r.mutableData();
    size_t n = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t i = 0, size = s.size();
    while (i < size) {
        unsigned c = p[i];
        if (c < 0x80) {
            out[n++] = char16_t(c);
            ++i;
            continue;
        }
        unsigned need, cp, min;
        // Lead bytes C0 and C1 could only start overlong forms, and F5 upward would exceed
        // 0x10FFFF. For E2 82 AC, cp goes from 2 to 0x82 to 0x20AC.
        if (c >= 0xC2 && c <= 0xDF) { need = 1; cp = c & 0x1F; min = 0x80; }
        else if (c >= 0xE0 && c <= 0xEF) { need = 2; cp = c & 0x0F; min = 0x800; }
        else if (c >= 0xF0 && c <= 0xF4) { need = 3; cp = c & 0x07; min = 0x10000; }
        else { errorOffset = i; return false; }
        // The sequence takes need + 1 bytes, so a truncated one is rejected before the loop reads
        // past the end.
        if (size - i <= need) { errorOffset = i; return false; }
        for (unsigned k = 1; k <= need; ++k) {
            unsigned cc = p[i + k];
            if ((cc & 0xC0) != 0x80) { errorOffset = i; return false; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // min catches overlong forms: E0 80 80 decodes to 0, below 0x800. Encoded surrogates such
        // as ED A0 80 are refused too.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { errorOffset = i; return false; }
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, which splits into 0x3D and 0x200 and gives the pair D83D
            // DE00.
            cp -= 0x10000;
            out[n++] = char16_t(0xD800 + (cp >> 10));
            out[n++] = char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out[n++] = char16_t(cp);
        }
        i += need + 1;
    }
    // r had length 0 while its buffer was filled; the text becomes part of the string only here.
    r.rep_->length = static_cast<uint32_t>(n);
    r.rep_->chars[n] = 0;
    result = std::move(r);
    return true;
}

UnicodeString UnicodeString::invalidUtf8Message(size_t offset) {
    return fromUtf8("Invalid UTF-8 data at byte offset " + std::to_string(offset));
}

UnicodeString UnicodeString::fromUtf8(std::string_view s) {
    UnicodeString r;
    size_t offset = 0;
    if (!tryFromUtf8(s, r, offset)) throw EConvertError(invalidUtf8Message(offset));
    return r;
}

std::string UnicodeString::toUtf8() const {
    std::string out;
    size_t len = length();
    out.reserve(len);
    const char16_t* s = data();
    for (size_t i = 0; i < len; ++i) {
        uint32_t c = s[i];
        // The bound on i + 1 makes a high surrogate at the very end count as a lone one.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < len && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

// The value is not checked. toUtf8 replaces lone surrogates beforehand, as they would come out as
// three bytes that tryFromUtf8 rejects.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace cws

namespace cws {
std::ostream& operator<<(std::ostream& os, const UnicodeString& s) { return os << s.toUtf8(); }
} // namespace cws
