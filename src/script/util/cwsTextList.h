// TFastCompareTextList: a list of strings, each with an optional object pointer, compared without
// regard to case through the name key order (compareNames). Sorted lists are searched by bisection,
// unsorted ones scanned.
#pragma once

#include <string_view>
#include <vector>

#include "script/util/cwsUnicodeString.h"

namespace cws {

// What adding a string already present to a sorted list does.
enum class TDuplicates { dupIgnore, dupError, dupAccept };

class TFastCompareTextList {
public:
    int Count() const noexcept { return int(items_.size()); }
    // Indexes out of range raise EListError "List index out of bounds (%d)".
    const UnicodeString& Strings(int index) const;
    void* Objects(int index) const;
    void SetObjects(int index, void* object);

    bool Sorted() const noexcept { return sorted_; }
    // Sorting a list keeps any duplicates it already holds.
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const noexcept { return duplicates_; }
    void SetDuplicates(TDuplicates duplicates) noexcept { duplicates_ = duplicates; }
    char16_t NameValueSeparator() const noexcept { return separator_; }
    void SetNameValueSeparator(char16_t separator) noexcept { separator_ = separator; }

    // Unsorted: appends. Sorted: inserts in order; a string already present is, by Duplicates,
    // not added (its index is answered), refused with EListError, or inserted before the others.
    int Add(const UnicodeString& text) { return AddObject(text, nullptr); }
    int AddObject(const UnicodeString& text, void* object);
    // Only for unsorted lists; index may equal Count().
    void Insert(int index, const UnicodeString& text, void* object = nullptr);
    void Delete(int index);
    void Clear() noexcept { items_.clear(); }
    void Sort();

    int IndexOf(std::u16string_view text) const noexcept;
    // True when the text is present; index receives the first equal entry, or else (sorted lists)
    // the position where the text would be inserted, (unsorted lists) Count().
    bool Find(std::u16string_view text, int& index) const noexcept;

    // The first entry whose part before the first separator is name; -1 when none.
    int IndexOfName(std::u16string_view name) const noexcept;
    // The part before the first separator; empty when the entry has none.
    UnicodeString Names(int index) const;
    // The part after the first separator of the entry IndexOfName finds; empty when none.
    UnicodeString Values(std::u16string_view name) const;
    UnicodeString ValueFromIndex(int index) const;

    // Whether the entry equals text without regard to case; callers pass texts of the entry's
    // length, an entry of another length is simply not the same.
    bool SameText(int index, std::u16string_view text) const;

private:
    struct Item {
        UnicodeString text;
        void* object;
    };

    void checkIndex(int index, int limit) const;
    size_t lowerBound(std::u16string_view text) const noexcept;
    size_t separatorAt(const UnicodeString& text) const noexcept;

    std::vector<Item> items_;
    bool sorted_ = false;
    TDuplicates duplicates_ = TDuplicates::dupIgnore;
    char16_t separator_ = u'=';
};

} // namespace cws
