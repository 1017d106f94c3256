// The "Text" notation: web links, everything else plain.
#pragma once

#include "highlighters/Highlighter.h"

namespace plumet {

class TTextHighlighter final : public THighlighter {
public:
    enum TTokenKind { tkUnknown = 0, tkLink = 1, tkSpace = 2 };

    std::u16string_view GetLanguageName() const override { return u"Text"; }
    std::span<const THighlighterAttribute> Attributes() const override;
    std::span<const std::u16string_view> KindNames() const override;

protected:
    void scanToken() override;
};

// The web-link pattern the three notations share.
const TLinePattern& WebLinkPattern();

} // namespace plumet
