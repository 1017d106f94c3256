/*
 * Keeps strings with object pointers in one vector and finds them by case-folded comparison. When
 * sorted_ is set, searches bisect and AddObject places each entry by lowerBound, so the entries
 * must really be in compareNames order; without it, searches scan from the front. The name and
 * value methods treat an entry as text split at its first separator and work on the same vector.
 * Object pointers are only stored and handed back; the list does not delete them.
 */
#include "script/util/cwsTextList.h"

#include <algorithm>
#include <string>

#include "script/util/cwsExceptions.h"
#include "script/util/cwsUnicode.h"

namespace cws {

namespace {

// Orders an entry by its first name.size() + 1 code units against name + separator. Entries in
// name key order are also in order of these prefixes, so a sorted list can be bisected with it.
int compareNamePrefix(std::u16string_view entry, std::u16string_view name, char16_t separator) noexcept {
    // An entry shorter than name is compared whole and so comes out smaller: "ab" against "abc"
    // gives -1.
    int c = compareNames(entry.substr(0, name.size()), name);
    if (c != 0) return c;
    // The entry is the bare name with no separator after it. It sorts before every "name=..."
    // entry, as a shorter text does in compareNames.
    if (entry.size() == name.size()) return -1;
    // The separator is folded too, because the list is ordered by folded units and the bisection
    // must follow the same order.
    char16_t e = foldNameUnit(entry[name.size()]), s = foldNameUnit(separator);
    return e == s ? 0 : (e < s ? -1 : 1);
}

} // namespace

// The limit is exclusive. Insert passes Count() + 1 so that an index just past the last entry is
// accepted.
void TFastCompareTextList::checkIndex(int index, int limit) const {
    if (index < 0 || index >= limit)
        throw EListError(u8s("List index out of bounds (" + std::to_string(index) + ")"));
}

const UnicodeString& TFastCompareTextList::Strings(int index) const {
    checkIndex(index, Count());
    return items_[size_t(index)].text;
}

void* TFastCompareTextList::Objects(int index) const {
    checkIndex(index, Count());
    return items_[size_t(index)].object;
}

void TFastCompareTextList::SetObjects(int index, void* object) {
    checkIndex(index, Count());
    items_[size_t(index)].object = object;
}

// Switching sorting off leaves the entries in their present order. Setting it on a list already
// marked sorted does not sort again.
void TFastCompareTextList::SetSorted(bool sorted) {
    if (sorted && !sorted_) Sort();
    sorted_ = sorted;
}

// The sort is stable, so entries that differ only in case keep their relative order. It does not
// set sorted_.
void TFastCompareTextList::Sort() {
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return compareNames(a.text.view(), b.text.view()) < 0; });
}

// Finds the first entry not less than text, or Count() when all are less. Entries before lo are
// known to be less and those from hi on are known not to be, so among equal entries the first is
// found.
size_t TFastCompareTextList::lowerBound(std::u16string_view text) const noexcept {
    size_t lo = 0, hi = items_.size();
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        if (compareNames(items_[mid].text.view(), text) < 0) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

bool TFastCompareTextList::Find(std::u16string_view text, int& index) const noexcept {
    if (sorted_) {
        size_t at = lowerBound(text);
        index = int(at);
        return at < items_.size() && sameNames(items_[at].text.view(), text);
    }
    for (size_t i = 0; i < items_.size(); ++i) {
        if (sameNames(items_[i].text.view(), text)) {
            index = int(i);
            return true;
        }
    }
    index = Count();
    return false;
}

int TFastCompareTextList::IndexOf(std::u16string_view text) const noexcept {
    int index;
    return Find(text, index) ? index : -1;
}

int TFastCompareTextList::AddObject(const UnicodeString& text, void* object) {
    size_t at = items_.size();
    if (sorted_) {
        at = lowerBound(text.view());
        // lowerBound stops at the first equal entry if there is one, so looking at this single
        // place is enough to detect a duplicate.
        if (at < items_.size() && sameNames(items_[at].text.view(), text.view())) {
            // The entry already present keeps its own spelling and object; the object passed in is
            // not stored.
            if (duplicates_ == TDuplicates::dupIgnore) return int(at);
            if (duplicates_ == TDuplicates::dupError)
                throw EListError(std::string_view("String list does not allow duplicates"));
        }
    }
    items_.insert(items_.begin() + ptrdiff_t(at), Item{text, object});
    return int(at);
}

void TFastCompareTextList::Insert(int index, const UnicodeString& text, void* object) {
    if (sorted_) throw EListError(std::string_view("Operation not allowed on sorted list"));
    checkIndex(index, Count() + 1);
    items_.insert(items_.begin() + index, Item{text, object});
}

void TFastCompareTextList::Delete(int index) {
    checkIndex(index, Count());
    items_.erase(items_.begin() + index);
}

// Looks for the separator exactly as set, without folding, and gives npos when the entry has none.
size_t TFastCompareTextList::separatorAt(const UnicodeString& text) const noexcept {
    return text.view().find(separator_);
}

int TFastCompareTextList::IndexOfName(std::u16string_view name) const noexcept {
    // An entry's name ends at its first separator, so a name holding one (in any case) names nothing.
    char16_t foldedSeparator = foldNameUnit(separator_);
    for (char16_t c : name)
        if (foldNameUnit(c) == foldedSeparator) return -1;

    size_t i = 0;
    if (sorted_) {
        size_t hi = items_.size();
        // Bisects to the first entry whose prefix is not below name + separator; any match lies in
        // the run that starts there. An unsorted list skips this and scans from 0.
        while (i < hi) {
            size_t mid = i + (hi - i) / 2;
            if (compareNamePrefix(items_[mid].text.view(), name, separator_) < 0) i = mid + 1;
            else hi = mid;
        }
    }
    for (; i < items_.size(); ++i) {
        const UnicodeString& text = items_[i].text;
        if (sorted_ && compareNamePrefix(text.view(), name, separator_) != 0) break;
        // The folded prefix may match where the separator differs in case, so the exact place is
        // checked as well. With separator 'x' and name "a", sorted entries "aX1" and "ax2" both
        // pass the prefix test, but only the second has its separator at 1, so the answer is 1.
        if (separatorAt(text) == name.size() && sameNames(text.view().substr(0, name.size()), name)) return int(i);
    }
    return -1;
}

UnicodeString TFastCompareTextList::Names(int index) const {
    const UnicodeString& text = Strings(index);
    size_t at = separatorAt(text);
    // An empty answer may also come from an entry that starts with the separator, such as "=v".
    return at == std::u16string_view::npos ? UnicodeString() : text.substr(0, at);
}

UnicodeString TFastCompareTextList::ValueFromIndex(int index) const {
    const UnicodeString& text = Strings(index);
    size_t at = separatorAt(text);
    // Later separators belong to the value: "a=b=c" gives "b=c".
    return at == std::u16string_view::npos ? UnicodeString() : text.substr(at + 1);
}

UnicodeString TFastCompareTextList::Values(std::u16string_view name) const {
    int index = IndexOfName(name);
    // A missing name and a name with an empty value both answer the empty string; IndexOfName
    // tells them apart.
    return index < 0 ? UnicodeString() : ValueFromIndex(index);
}

bool TFastCompareTextList::SameText(int index, std::u16string_view text) const {
    return sameNames(Strings(index).view(), text);
}

} // namespace cws
