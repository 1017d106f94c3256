// The PukiWiki-style notation: line constructs at the start of a line, inline ones anywhere; no
// state carried between lines.
#pragma once

#include "highlighters/Highlighter.h"

namespace plumet {

class TPukiWikiHighlighter final : public THighlighter {
public:
    enum TTokenKind {
        tkUnknown = 0, tkBlockQuote = 1, tkCode = 2, tkComment = 3, tkDelete = 4, tkEmphasis = 5,
        tkHeader = 6, tkLink = 7, tkList = 8, tkSpace = 9
    };

    std::u16string_view GetLanguageName() const override { return u"PukiWiki"; }
    std::span<const THighlighterAttribute> Attributes() const override;
    std::span<const std::u16string_view> KindNames() const override;

protected:
    void scanToken() override;

private:
    bool lineToken();
    bool inlineToken();
};

} // namespace plumet
