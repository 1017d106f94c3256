#include "highlighters/TextHighlighter.h"

#include <array>

namespace plumet {

namespace {

constexpr std::array<THighlighterAttribute, 3> kAttributes = {{
    {u"Link", u"Link", 16711680},
    {u"Space", u"Space", 15570276},
    {u"Text", u"Text", std::nullopt},
}};

} // namespace

const TLinePattern& WebLinkPattern() {
    static const TLinePattern pattern(u"https?://[\\w!?/+\\-_~=;.,*&@#$%()']+");
    return pattern;
}

std::span<const THighlighterAttribute> TTextHighlighter::Attributes() const { return kAttributes; }

std::u16string_view TTextHighlighter::KindName(int kind) const {
    switch (kind) {
    case tkUnknown: return u"Unknown";
    case tkLink: return u"Link";
    case tkSpace: return u"Space";
    default: return {};
    }
}

int TTextHighlighter::attributeIndexOf(int kind) const {
    switch (kind) {
    case tkUnknown: return 2;
    case tkLink: return 0;
    case tkSpace: return 1;
    default: return -1;
    }
}

void TTextHighlighter::scanToken() {
    const char16_t c = at(run_);
    // The pattern is case-sensitive: at "H" the search runs and cannot succeed.
    if ((c == u'h' || c == u'H') && matchAtRun(WebLinkPattern())) {
        kind_ = tkLink;
        run_ += match_.Length();
    }
}

} // namespace plumet
