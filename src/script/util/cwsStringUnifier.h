// String interning: equal names share one string buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "script/util/cwsUnicodeString.h"

namespace cws {

// One interning table. One-character strings of code units below 128 come from a table shared by
// every instance; other strings are kept in an open-addressing table keyed by xxHash32 (seed 0) of
// their code units, starting at 64 buckets and doubled when five-eighths full. Not synchronised.
class TStringUnifier {
public:
    TStringUnifier() noexcept;
    TStringUnifier(const TStringUnifier&) = delete;
    TStringUnifier& operator=(const TStringUnifier&) = delete;
    ~TStringUnifier();

    // The shared string equal to text: the one stored before, or text itself, now stored.
    UnicodeString Unify(const UnicodeString& text);
    // The same, allocating only for a text not stored yet.
    UnicodeString Unify(std::u16string_view text);
    UnicodeString Unify(const char16_t* text) { return Unify(std::u16string_view(text)); }

    int Count() const noexcept { return int(count_); }
    int Capacity() const noexcept { return int(capacity_); }
    // Drops every stored string; answers how many there were.
    int Clear() noexcept;

private:
    struct Bucket {
        uint32_t hash = 0;
        UnicodeString text;  // empty: free bucket
    };

    template <class Text>
    UnicodeString unify(std::u16string_view view, const Text& text);
    void grow();

    std::unique_ptr<Bucket[]> buckets_;
    uint32_t capacity_ = 0;
    uint32_t count_ = 0;
};

// Process-wide interning, safe from any thread: two tables, and a caller takes whichever is free.
void UnifyString(UnicodeString& text);
UnicodeString UnifiedString(std::u16string_view text);
// Empties both tables; answers the number of strings dropped.
int TidyStringsUnifier();

} // namespace cws
