// The Markdown-style notation: line constructs, inline constructs and embedded HTML. Fenced code,
// open tags, attribute values and comments continue on the following lines through the range.
#pragma once

#include "highlighters/Highlighter.h"

namespace plumet {

class TMarkdownHighlighter final : public THighlighter {
public:
    enum TTokenKind {
        tkUnknown = 0, tkBlockQuote = 1, tkCode = 2, tkDelete = 3, tkEmphasis = 4, tkEntityReference = 5,
        tkHeader = 6, tkHtmlAttrName = 7, tkHtmlAttrValue = 8, tkHtmlComment = 9, tkHtmlTag = 10, tkLink = 11,
        tkList = 12, tkSpace = 13
    };
    enum TState : uint8_t {
        msNormal = 0, msFenceBacktick = 1, msAttrValueDouble = 2, msTagAttributes = 3, msAttrValueSingle = 4,
        msAttrValueStart = 5, msHtmlComment = 6, msTagName = 7, msFenceTilde = 8
    };

    std::u16string_view GetLanguageName() const override { return u"Markdown"; }
    std::span<const THighlighterAttribute> Attributes() const override;
    std::span<const std::u16string_view> KindNames() const override;

    bool HasRange() const override { return true; }
    THighlighterRange GetRange() const override { return range_; }
    void SetRange(THighlighterRange range) override { range_ = range; }
    void ResetRange() override { range_ = {}; }

protected:
    void scanToken() override;

private:
    void scanFencedCode();
    void scanQuotedValue(char16_t quote, uint8_t stateAfterQuote);
    void scanTagAttributes();
    void scanAttrValueStart();
    void scanComment();
    void scanTagName();
    bool lineToken();
    bool inlineToken();
    bool entityToken();
    bool webLinkToken();
    // Up to the next blank, tab, "/", "=", ">" or the end of the line.
    size_t attributeWordEnd(size_t from) const;

    THighlighterRange range_;
};

} // namespace plumet
