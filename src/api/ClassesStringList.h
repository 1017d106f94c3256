// The string list behind the script classes TStrings and TStringList: strings, each with an
// optional script object, kept in order or sorted, with the name=value and comma-text views.
#pragma once

#include <cstdint>
#include <vector>

#include "script/runtime/cwsScriptObjInterface.h"
#include "script/util/cwsUnicodeString.h"

namespace plumet {

using TObjectRef = cws::Ref<cws::IInterface>;

// What Add does with a string a sorted list already holds.
enum TDuplicates : int64_t { dupIgnore = 0, dupError = 1, dupAccept = 2 };

// Failures raise cws::Exception with the list's messages; a failed operation changes nothing.
class THostStringList final : public cws::THostObject {
public:
    int64_t Count() const noexcept { return int64_t(items_.size()); }

    // The index the string went to; on a sorted list the position its order gives.
    int64_t Add(const cws::UnicodeString& text, TObjectRef object = {});
    void Insert(int64_t index, const cws::UnicodeString& text, TObjectRef object = {});
    void AddStrings(const THostStringList& other);
    void Delete(int64_t index);
    void Clear() noexcept { items_.clear(); }
    void Exchange(int64_t a, int64_t b);
    void Move(int64_t from, int64_t to);

    const cws::UnicodeString& Get(int64_t index) const;
    void Put(int64_t index, const cws::UnicodeString& text);
    const TObjectRef& Object(int64_t index) const;
    void SetObject(int64_t index, TObjectRef object);

    int64_t IndexOf(const cws::UnicodeString& text) const;
    int64_t IndexOfName(const cws::UnicodeString& name) const;
    int64_t IndexOfObject(const cws::IInterface* object) const;
    // Bisection: whether the string is there; index gets its position (the first of equal ones
    // unless duplicates are accepted) or where it would go.
    bool Find(const cws::UnicodeString& text, int64_t& index) const;
    // Sorts an unsorted list; a sorted one is in order already.
    void Sort();

    cws::UnicodeString Name(int64_t index) const;
    cws::UnicodeString Value(const cws::UnicodeString& name) const;
    void SetValue(const cws::UnicodeString& name, const cws::UnicodeString& value);
    cws::UnicodeString ValueFromIndex(int64_t index) const;
    void SetValueFromIndex(int64_t index, const cws::UnicodeString& value);

    cws::UnicodeString Text() const;
    void SetText(const cws::UnicodeString& text);
    cws::UnicodeString CommaText() const;
    void SetCommaText(const cws::UnicodeString& text);

    bool Sorted() const noexcept { return sorted_; }
    void SetSorted(bool sorted);
    bool CaseSensitive() const noexcept { return caseSensitive_; }
    void SetCaseSensitive(bool caseSensitive);
    int64_t Duplicates() const noexcept { return duplicates_; }
    void SetDuplicates(int64_t duplicates) noexcept { duplicates_ = duplicates; }

private:
    struct TItem {
        cws::UnicodeString Text;
        TObjectRef Object;
    };

    int64_t compare(std::u16string_view a, std::u16string_view b) const;
    void checkIndex(int64_t index) const;
    void checkUnsorted() const;
    void quickSort(int64_t low, int64_t high);

    std::vector<TItem> items_;
    bool sorted_ = false;
    bool caseSensitive_ = false;
    int64_t duplicates_ = dupIgnore;
    char16_t delimiter_ = u',';
    char16_t quote_ = u'"';
};

// The list's index error, naming the index.
[[noreturn]] void FailListIndex(int64_t index);

} // namespace plumet
