/*
 * Drives a notation's scanner over one stored line, token by token, and maps each token's kind to
 * its name and attribute. SetLine already scans the first token, so any range state must be set
 * before it.
 */
#include "highlighters/Highlighter.h"

namespace plumet {

void THighlighter::SetLine(std::u16string_view text, int lineNumber) {
    (void)lineNumber;
    line_.assign(text);
    subject_ = TLineSubject{line_, IsWellFormedUtf16(line_)};
    run_ = 0;
    Next();
}

void THighlighter::Next() {
    tokenPos_ = run_;
    kind_ = 0;
    if (run_ > line_.size()) return;
    scanToken();
    // GetEol tests for exactly size + 1, so a scanner must not run past the NUL. For a line of 2
    // units the last token sits at 2 and leaves run_ at 3.
    if (run_ == tokenPos_) {
        kind_ = 0;
        ++run_;
    }
}

std::u16string_view THighlighter::GetToken() const {
    if (tokenPos_ >= line_.size()) return {};
    return std::u16string_view(line_).substr(tokenPos_, run_ - tokenPos_);
}

std::u16string_view THighlighter::KindName(int kind) const {
    const std::span<const std::u16string_view> names = KindNames();
    return kind >= 0 && size_t(kind) < names.size() ? names[size_t(kind)] : std::u16string_view();
}

// With 5 attributes, kinds 1 to 4 give 0 to 3, kind 0 gives 4 and kind 5 gives -1.
int THighlighter::attributeIndexOf(int kind) const {
    const int count = int(Attributes().size());
    if (kind == 0) return count - 1;
    return kind > 0 && kind < count ? kind - 1 : -1;
}

const THighlighterAttribute* THighlighter::GetTokenAttribute() const {
    const int index = attributeIndexOf(kind_);
    if (index < 0 || size_t(index) >= Attributes().size()) return nullptr;
    return &Attributes()[size_t(index)];
}

const THighlighterAttribute* THighlighter::GetDefaultAttribute(int index) const {
    if (index != 4) return nullptr;
    for (const THighlighterAttribute& attribute : Attributes())
        if (attribute.StorageName == u"Space") return &attribute;
    return nullptr;
}

} // namespace plumet
