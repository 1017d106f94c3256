/*
 * Implements a list of text lines, each with an optional object, that works either in the order of
 * insertion or kept sorted. Text comparisons go through compare, so sorting and searching follow
 * the same case rule. While the list is sorted, Find locates both matches and insertion points by
 * binary search, which holds only as long as the order does; operations that would put text at a
 * chosen place therefore refuse. Loading from plain or comma text goes through Add and so obeys
 * the sorting and duplicate settings.
 */
#include "api/ClassesStringList.h"

#include <utility>

#include "script/lib/cwsStringText.h"
#include "script/util/cwsExceptions.h"
#include "script/util/cwsFormat.h"

namespace plumet {

using cws::UnicodeString;

namespace {

[[noreturn]] void fail(const char16_t* message) { throw cws::Exception(UnicodeString(message)); }

// 0-based position of the first "=", or npos.
size_t separatorIn(const UnicodeString& text) { return text.view().find(u'='); }

bool isBlankOrControl(char16_t c) { return c <= u' '; }

} // namespace

// Always throws, and callers rely on that by going straight on to the access. Index 5 gives "List
// index out of bounds (5)".
void FailListIndex(int64_t index) {
    const cws::Variant args[] = {cws::Variant(index)};
    throw cws::Exception(cws::Format(u"List index out of bounds (%d)", args));
}

// Negative, zero or positive as a sorts before, equal to or after b.
int64_t THostStringList::compare(std::u16string_view a, std::u16string_view b) const {
    return caseSensitive_ ? cws::compareOrdinal(a, b) : cws::compareTextIgnoringCase(a, b);
}

void THostStringList::checkIndex(int64_t index) const {
    if (index < 0 || index >= Count()) FailListIndex(index);
}

void THostStringList::checkUnsorted() const {
    if (sorted_) fail(u"List operation not allowed when sorted");
}

int64_t THostStringList::Add(const UnicodeString& text, TObjectRef object) {
    int64_t index = Count();
    // Unsorted, the test stops at sorted_, so index stays at the end and the duplicate setting has
    // no effect. Sorted, Find replaces index with the insertion point even when it finds nothing;
    // accepted duplicates go in front of their equals.
    if (sorted_ && Find(text, index)) {
        if (duplicates_ == dupIgnore) return index;
        if (duplicates_ == dupError) fail(u"List does not allow duplicates");
    }
    items_.insert(items_.begin() + index, TItem{text, std::move(object)});
    return index;
}

void THostStringList::Insert(int64_t index, const UnicodeString& text, TObjectRef object) {
    checkUnsorted();
    if (index < 0 || index > Count()) FailListIndex(index);
    items_.insert(items_.begin() + index, TItem{text, std::move(object)});
}

void THostStringList::AddStrings(const THostStringList& other) {
    // A copy first: a list may add itself.
    const std::vector<TItem> added = other.items_;
    // Each item takes its own way through Add, so if a duplicate raises an error, the items before
    // it stay added.
    for (const TItem& item : added) Add(item.Text, item.Object);
}

void THostStringList::Delete(int64_t index) {
    checkIndex(index);
    items_.erase(items_.begin() + index);
}

void THostStringList::Exchange(int64_t a, int64_t b) {
    checkIndex(a);
    checkIndex(b);
    std::swap(items_[size_t(a)], items_[size_t(b)]);
}

// Every check before the item leaves its place: a move that fails changes nothing.
void THostStringList::Move(int64_t from, int64_t to) {
    // Equal positions return before any check, so even an invalid index passes here.
    if (from == to) return;
    checkIndex(from);
    checkUnsorted();
    // The target is the position after removal, hence the limit of Count() - 1. Moving 0 to 2 in
    // a, b, c first leaves b, c and then gives b, c, a.
    if (to < 0 || to > Count() - 1) FailListIndex(to);
    TItem item = std::move(items_[size_t(from)]);
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, std::move(item));
}

// The reference points into the list and must not be kept across a change to it.
const UnicodeString& THostStringList::Get(int64_t index) const {
    checkIndex(index);
    return items_[size_t(index)].Text;
}

void THostStringList::Put(int64_t index, const UnicodeString& text) {
    checkUnsorted();
    checkIndex(index);
    items_[size_t(index)].Text = text;
}

const TObjectRef& THostStringList::Object(int64_t index) const {
    checkIndex(index);
    return items_[size_t(index)].Object;
}

// Allowed on a sorted list, because the order depends on the text alone.
void THostStringList::SetObject(int64_t index, TObjectRef object) {
    checkIndex(index);
    items_[size_t(index)].Object = std::move(object);
}

int64_t THostStringList::IndexOf(const UnicodeString& text) const {
    if (sorted_) {
        int64_t index = 0;
        return Find(text, index) ? index : -1;
    }
    for (size_t i = 0; i < items_.size(); ++i)
        if (compare(items_[i].Text.view(), text.view()) == 0) return int64_t(i);
    return -1;
}

int64_t THostStringList::IndexOfName(const UnicodeString& name) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        const size_t separator = separatorIn(items_[i].Text);
        // Lines without "=" are skipped, so a bare name never matches. In "a=b=c" the name is "a".
        if (separator != std::u16string_view::npos && compare(items_[i].Text.view().substr(0, separator), name.view()) == 0)
            return int64_t(i);
    }
    return -1;
}

int64_t THostStringList::IndexOfObject(const cws::IInterface* object) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].Object.get() == object) return int64_t(i);
    return -1;
}

// Needs the items to be in the order compare defines. When nothing matches, index is where the
// text belongs: looking for d in a, c, e ends with low at 2.
bool THostStringList::Find(const UnicodeString& text, int64_t& index) const {
    bool found = false;
    int64_t low = 0, high = Count() - 1;
    while (low <= high) {
        const int64_t middle = (low + high) >> 1;
        const int64_t c = compare(items_[size_t(middle)].Text.view(), text.view());
        if (c < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (c == 0) {
                found = true;
                // With duplicates accepted, the search goes on to the left and ends at the first
                // equal item. Otherwise this pushes low past high and ends the loop with index at
                // the match. In b, b, b the results are 0 and 1.
                if (duplicates_ != dupAccept) low = middle;
            }
        }
    }
    index = low;
    return found;
}

void THostStringList::Sort() {
    if (!sorted_ && Count() > 1) quickSort(0, Count() - 1);
}

// The classic partition around the middle item; equal items end where it puts them. The smaller
// part is sorted by recursion, so the depth stays logarithmic.
void THostStringList::quickSort(int64_t low, int64_t high) {
    while (low < high) {
        int64_t i = low, j = high, pivot = (low + high) >> 1;
        do {
            while (compare(items_[size_t(i)].Text.view(), items_[size_t(pivot)].Text.view()) < 0) ++i;
            while (compare(items_[size_t(j)].Text.view(), items_[size_t(pivot)].Text.view()) > 0) --j;
            if (i <= j) {
                if (i != j) std::swap(items_[size_t(i)], items_[size_t(j)]);
                // The pivot is tracked by index, so it has to follow its item when a swap moves
                // it; otherwise later comparisons would use another text.
                if (pivot == i) pivot = j;
                else if (pivot == j) pivot = i;
                ++i;
                --j;
            }
        } while (i <= j);
        // The loop carries on with the larger part in place of a second recursive call.
        if (j - low < high - i) {
            if (low < j) quickSort(low, j);
            low = i;
        } else {
            if (i < high) quickSort(i, high);
            high = j;
        }
    }
}

UnicodeString THostStringList::Name(int64_t index) const {
    const UnicodeString& text = Get(index);
    const size_t separator = separatorIn(text);
    return separator == std::u16string_view::npos ? UnicodeString() : UnicodeString(text.view().substr(0, separator));
}

UnicodeString THostStringList::Value(const UnicodeString& name) const {
    const int64_t index = IndexOfName(name);
    return index < 0 ? UnicodeString() : ValueFromIndex(index);
}

// An empty value removes the line. Changing an existing line goes through Put, which throws on a
// sorted list, while a new line may be added there.
void THostStringList::SetValue(const UnicodeString& name, const UnicodeString& value) {
    const int64_t index = IndexOfName(name);
    if (value.isEmpty()) {
        if (index >= 0) Delete(index);
    } else if (index >= 0) {
        Put(index, name + u"=" + value);
    } else {
        Add(name + u"=" + value);
    }
}

UnicodeString THostStringList::ValueFromIndex(int64_t index) const {
    const UnicodeString& text = Get(index);
    const size_t separator = separatorIn(text);
    // Splits at the first "=", so "a=b=c" gives "b=c".
    return separator == std::u16string_view::npos ? UnicodeString() : UnicodeString(text.view().substr(separator + 1));
}

void THostStringList::SetValueFromIndex(int64_t index, const UnicodeString& value) {
    const UnicodeString& text = Get(index);
    const size_t separator = separatorIn(text);
    // Keeps the name and its "=": setting "blue" on "colour=red" keeps the first 7 characters and
    // gives "colour=blue". A line without "=" is replaced whole.
    Put(index, separator == std::u16string_view::npos ? value : UnicodeString(text.view().substr(0, separator + 1)) + value);
}

UnicodeString THostStringList::Text() const {
    UnicodeString text;
    // The last line gets a line break too, and SetText does not turn that final break into an
    // extra empty item.
    for (const TItem& item : items_) text += item.Text + u"\r\n";
    return text;
}

void THostStringList::SetText(const UnicodeString& text) {
    Clear();
    const std::u16string_view rest = text.view();
    size_t at = 0;
    while (at < rest.size()) {
        size_t end = at;
        while (end < rest.size() && rest[end] != u'\r' && rest[end] != u'\n') ++end;
        Add(UnicodeString(rest.substr(at, end - at)));
        at = end;
        // A carriage return followed by a line feed counts as one break, and either alone counts
        // as well. Thus "a\n\nb" gives a, an empty item and b.
        if (at < rest.size() && rest[at] == u'\r') ++at;
        if (at < rest.size() && rest[at] == u'\n') ++at;
    }
}

UnicodeString THostStringList::CommaText() const {
    // A single empty item is written as two quotes, since an empty result would look like an empty
    // list.
    if (items_.size() == 1 && items_[0].Text.isEmpty()) return UnicodeString(std::u16string(2, quote_));
    UnicodeString result;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (i > 0) result += std::u16string_view(&delimiter_, 1);
        const std::u16string_view text = items_[i].Text.view();
        bool quoted = false;
        // Blanks, control characters, quotes and delimiters would be misread as structure, so they
        // force quoting. With the default marks, say "x" becomes "say ""x""".
        for (char16_t c : text) quoted = quoted || isBlankOrControl(c) || c == quote_ || c == delimiter_;
        if (!quoted) {
            result += text;
            continue;
        }
        std::u16string enclosed(1, quote_);
        for (char16_t c : text) {
            enclosed += c;
            if (c == quote_) enclosed += c;
        }
        enclosed += quote_;
        result += enclosed;
    }
    return result;
}

void THostStringList::SetCommaText(const UnicodeString& text) {
    // Reading resets the marks, and CommaText will use these from then on.
    delimiter_ = u',';
    quote_ = u'"';
    Clear();
    const std::u16string_view rest = text.view();
    size_t at = 0;
    auto skipBlanks = [&] {
        while (at < rest.size() && isBlankOrControl(rest[at])) ++at;
    };
    skipBlanks();
    // Blanks separate unquoted items just as the delimiter does: a b,"c,d", gives a, b, then c,d
    // as one item, and an empty item for the final comma.
    while (at < rest.size()) {
        std::u16string item;
        if (rest[at] == quote_) {
            // Up to the closing quote; a doubled quote stands for one.
            ++at;
            while (at < rest.size()) {
                if (rest[at] == quote_) {
                    if (at + 1 < rest.size() && rest[at + 1] == quote_) {
                        item += quote_;
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                item += rest[at++];
            }
        } else {
            while (at < rest.size() && !isBlankOrControl(rest[at]) && rest[at] != delimiter_) item += rest[at++];
        }
        Add(UnicodeString(item));
        skipBlanks();
        if (at < rest.size() && rest[at] == delimiter_) {
            // A delimiter at the very end would leave the loop with nothing to read, so the empty
            // item after it is added here.
            if (at + 1 == rest.size()) Add(UnicodeString());
            ++at;
            skipBlanks();
        }
    }
}

void THostStringList::SetSorted(bool sorted) {
    if (sorted == sorted_) return;
    // Must come before the flag is set, because Sort does nothing on a list already marked sorted.
    if (sorted) Sort();
    sorted_ = sorted;
}

void THostStringList::SetCaseSensitive(bool caseSensitive) {
    if (caseSensitive == caseSensitive_) return;
    caseSensitive_ = caseSensitive;
    // The old order may be wrong under the new comparison, and Find would then miss items.
    // quickSort is called directly because Sort would return at once.
    if (sorted_ && Count() > 1) quickSort(0, Count() - 1);
}

} // namespace plumet
