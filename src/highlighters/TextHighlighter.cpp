/*
 * Colours web links in plain text and supplies the link pattern that the other notations match
 * with too.
 */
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

std::span<const std::u16string_view> TTextHighlighter::KindNames() const {
    static constexpr std::array<std::u16string_view, 3> kNames = {u"Unknown", u"Link", u"Space"};
    return kNames;
}

void TTextHighlighter::scanToken() {
    const char16_t c = at(run_);
    // The pattern is case-sensitive: at "H" the search runs and cannot succeed.
    if ((c == u'h' || c == u'H') && matchAtRun(WebLinkPattern())) {
        take(tkLink, match_.Length());
    }
}

} // namespace plumet
