/*
 * Splits PukiWiki lines into coloured tokens, each line on its own. At column 0 scanToken lets
 * lineToken try the constructs that depend on the start of the line; if none fits, or further
 * along, inlineToken tests those that can begin with the character at run_. Both read the token's
 * length from match_, which holds the groups of the last match, so it must be used before another
 * pattern runs.
 */
#include "highlighters/PukiWikiHighlighter.h"

#include <algorithm>
#include <array>

#include "highlighters/TextHighlighter.h"

namespace plumet {

namespace {

constexpr std::array<THighlighterAttribute, 10> kAttributes = {{
    {u"BlockQuote", u"Block Quote", 6908265},
    {u"Code", u"Code", 2237106},
    {u"Comment", u"Comment", 6908265},
    {u"Delete", u"Delete", 6908265},
    {u"Emphasis", u"Emphasis", 9639167},
    {u"Heading", u"Heading", 13434880},
    {u"Link", u"Link", 16711680},
    {u"List", u"List", 9639167},
    {u"Space", u"Space", 15570276},
    {u"Text", u"Text", std::nullopt},
}};

// Indexed by TTokenKind, so the order must follow that enum: entry 3 is Comment because tkComment
// is 3.
constexpr std::array<std::u16string_view, 10> kKindNames = {u"Unknown", u"BlockQuote", u"Code", u"Comment", u"Delete",
                                                            u"Emphasis", u"Header", u"Link", u"List", u"Space"};

struct TPatterns {
    TLinePattern Quote{u"^>.+$"};
    TLinePattern Delete{u"(%%)[^%]+\\1"};
    TLinePattern Emphasis{u"('{2,3})[^']+?\\1"};
    // After its first character the text may hold single "%" signs, which Delete does not allow.
    TLinePattern Underline{u"(%%%)[^%].*?\\1"};
    TLinePattern Heading{u"^\\*{1,3}.+$"};
    TLinePattern Preformatted{u"^ .*"};
    // The back-reference keeps the run to one character: "--+" matches as "--".
    TLinePattern List{u"^([-+])(\\1)*"};
    TLinePattern Definition{u"^(:{1,3}).*\\|"};
    TLinePattern PageLink{u"\\[\\[.+?\\]\\]"};
};

const TPatterns& patterns() {
    static const TPatterns p;
    return p;
}

} // namespace

std::span<const THighlighterAttribute> TPukiWikiHighlighter::Attributes() const { return kAttributes; }

std::span<const std::u16string_view> TPukiWikiHighlighter::KindNames() const { return kKindNames; }

bool TPukiWikiHighlighter::lineToken() {
    const TPatterns& p = patterns();
    if (searchLine(p.Heading)) return take(tkHeader, match_.Length()), true;
    if (searchLine(p.Quote)) return take(tkBlockQuote, match_.Length()), true;
    if (length() >= 2 && at(0) == u'/' && at(1) == u'/') return take(tkComment, length()), true;
    if (searchLine(p.List)) {
        // A horizontal rule is not a list.
        const bool rule = match_.Length() >= 4 && line_.compare(match_.Start(), 4, u"----") == 0;
        // A longer run is cut to three characters, so "+++++" gives a token of 3. For "----"
        // nothing is taken here, and as Preformatted needs a leading space, the line goes on to
        // inlineToken.
        if (!rule) return take(tkList, std::min<size_t>(match_.Length(), 3)), true;
    } else if (searchLine(p.Definition)) {
        // The pattern needs a "|" further on, but only the colons are taken: ":term|text" gives a
        // token of 1.
        return take(tkList, match_.Length(1)), true;
    }
    if (searchLine(p.Preformatted)) return take(tkCode, match_.Length()), true;
    return false;
}

bool TPukiWikiHighlighter::inlineToken() {
    const TPatterns& p = patterns();
    // Each pattern can only begin with one character; the others are not tried.
    switch (at(run_)) {
    case u'\'':
        if (matchAtRun(p.Emphasis)) return take(tkEmphasis, match_.Length()), true;
        break;
    case u'%':
        if (matchAtRun(p.Underline)) return take(tkEmphasis, match_.Length()), true;
        if (matchAtRun(p.Delete)) return take(tkDelete, match_.Length()), true;
        break;
    case u'h':
        if (matchAtRun(WebLinkPattern())) return take(tkLink, match_.Length()), true;
        break;
    case u'[':
        if (matchAtRun(p.PageLink)) return take(tkLink, match_.Length()), true;
        break;
    default: break;
    }
    return false;
}

void TPukiWikiHighlighter::scanToken() {
    if (run_ == 0 && lineToken()) return;
    inlineToken();
}

} // namespace plumet
