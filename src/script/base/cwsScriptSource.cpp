/*
 * Turns places in script text into message text and an order, and keeps the source texts they
 * point to. The list owns its files through its items while a position holds a bare pointer, so a
 * position is usable only while the list or another reference keeps its file alive.
 */
#include "script/base/cwsScriptSource.h"

#include "script/util/cwsNumberText.h"
#include "script/util/cwsUnicode.h"

namespace cws {

const char16_t* const kMainModuleName = u"*MainModule*";

bool TScriptPos::InMainSource() const noexcept {
    return !Source || Source->SourceName == kMainModuleName;
}

UnicodeString TScriptPos::InfoText() const {
    if (!Source) return {};
    UnicodeString t;
    if (!InMainSource()) {
        t = u"file: " + Source->SourceName;
        if (!Source->SourceLocation.isEmpty()) t = t + u" (" + Source->SourceLocation + u")";
    }
    if (Col != 0) {
        if (!t.isEmpty()) t = u", " + t;
        t = u"column: " + intToText(Col) + t;
    }
    if (Line != 0) {
        if (!t.isEmpty()) t = u", " + t;
        t = u"line: " + intToText(Line) + t;
    }
    if (t.isEmpty()) return {};
    return u" [" + t + u"]";
}

bool TScriptPos::TakeIfSet(const TScriptPos& source) noexcept {
    if (!source.IsSet()) return false;
    *this = source;
    return true;
}

int TScriptPos::CompareTo(const TScriptPos& other) const noexcept {
    if (Source == other.Source) {
        if (Line != other.Line) return Line < other.Line ? -1 : 1;
        if (Col != other.Col) return Col < other.Col ? -1 : 1;
        return 0;
    }
    std::u16string_view mine = Source ? Source->SourceName.view() : std::u16string_view();
    std::u16string_view theirs = other.Source ? other.Source->SourceName.view() : std::u16string_view();
    // Across sources the greater name comes first: "b" against "a" answers -1. A missing source
    // counts as an empty name and so follows the named ones.
    return mine < theirs ? 1 : -1;
}

TSourceFile* TScriptSourceList::AddSource(const UnicodeString& name, const UnicodeString& code,
                                          TSourceKind kind, const UnicodeString& location) {
    if (TScriptSourceItem* existing = FindItem(name)) return existing->File.get();
    auto file = makeRef<TSourceFile>();
    file->SourceName = name;
    file->SourceLocation = location;
    file->SourceCode = code;
    auto item = std::make_unique<TScriptSourceItem>();
    item->Reference = name;
    item->File = file;
    item->Kind = kind;
    // The item lives on the heap, so this pointer stays valid when the vector grows or the
    // unique_ptr is moved into it.
    if (kind == TSourceKind::skMain) mainItem_ = item.get();
    items_.push_back(std::move(item));
    return file.get();
}

int TScriptSourceList::IndexOfName(std::u16string_view name) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (sameNames(items_[i]->Reference.view(), name)) return int(i);
    return -1;
}

TScriptSourceItem* TScriptSourceList::FindItem(std::u16string_view name) const {
    int i = IndexOfName(name);
    return i < 0 ? nullptr : items_[size_t(i)].get();
}

void TScriptSourceList::Reset() {
    items_.clear();
    mainItem_ = nullptr;
}

} // namespace cws
