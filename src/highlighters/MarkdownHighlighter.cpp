/*
 * Splits Markdown lines into coloured tokens, one construct per scanToken call. The state in
 * range_ decides first: inside a fence, tag, attribute value or comment the matching scan method
 * goes on with that construct, and in the normal state line constructs are tried at column 0
 * before inline ones. The methods measure a token from run_, pass its kind and length to take, and
 * change range_ where a construct opens or closes. A construct still open at the end of a line
 * leaves its state in range_, and the next line has to start with that value.
 */
#include "highlighters/MarkdownHighlighter.h"

#include <algorithm>
#include <array>

#include "highlighters/EntityNames.h"
#include "highlighters/TextHighlighter.h"

namespace plumet {

namespace {

constexpr std::array<THighlighterAttribute, 14> kAttributes = {{
    {u"BlockQuote", u"Block Quote", 6908265},
    {u"Code", u"Code", 2237106},
    {u"Delete", u"Delete", 6908265},
    {u"Emphasis", u"Emphasis", 9639167},
    {u"EntityReference", u"Entity Reference", 32768},
    {u"Heading", u"Heading", 13434880},
    {u"HtmlAttrName", u"HTML Attribute Name", 13434880},
    {u"HtmlAttrValue", u"HTML Attribute Value", 3937500},
    {u"HtmlComment", u"HTML Comment", 6908265},
    {u"HtmlTag", u"HTML Tag", 13828244},
    {u"Link", u"Link", 16711680},
    {u"List", u"List", 9639167},
    {u"Space", u"Space", 15570276},
    {u"Text", u"Text", std::nullopt},
}};

// Indexed by TTokenKind, so the order must follow that enum: entry 6 is Header because tkHeader is
// 6.
constexpr std::array<std::u16string_view, 14> kKindNames = {
    u"Unknown",       u"BlockQuote",   u"Code",          u"Delete",  u"Emphasis", u"EntityReference", u"Header",
    u"HtmlAttrName", u"HtmlAttrValue", u"HtmlComment", u"HtmlTag", u"Link",     u"List",            u"Space"};

struct TPatterns {
    TLinePattern Heading{u"^ {0,3}#{1,6} .+$"};
    TLinePattern Quote{u"^ *>.+$"};
    TLinePattern CodeSpan{u"`[^`]+`"};
    // The back-reference makes the closing run as long as the opening one.
    TLinePattern Delete{u"(~{1,2})[^~]+\\1"};
    TLinePattern StarEmphasis{u"(\\*{1,3})[^*]+?\\1"};
    // An underscore counts as a word character, so the leading \b fails after a letter and the
    // underscores of snake_case stay plain.
    TLinePattern UnderscoreEmphasis{u"(\\b_{1,3})[^_].*?\\1\\b"};
    TLinePattern Entity{u"(&([a-zA-Z0-9]+|#[0-9]{1,7}|#[xX][a-fA-F0-9]{1,6});)"};
    // Group 1 is the whole fence and group 2 its character, which has to be repeated at least
    // twice more: three in all.
    TLinePattern FenceOpen{u"^ {0,3}(([`~])\\2{2,})(?: *)([^ ]*)(.*)$"};
    TLinePattern FenceClose{u"^ {0,3}(([`~])\\2{2,})$"};
    TLinePattern IndentedCode{u"^( {0,3}\\t| {4,}).*"};
    // The lookahead demands a space after the marker but leaves it out of the match.
    TLinePattern List{u"^ *([-+*]|[0-9]{1,9}\\.)(?= )"};
    TLinePattern BracketLink{u"\\[\\[.+?\\]\\]"};
    TLinePattern UnderlineHeading{u"^ {0,3}([=-])\\1* *$"};
};

const TPatterns& patterns() {
    // Compiled on the first call and kept. Matching leaves the patterns unchanged, since the
    // groups go to the highlighter's own match_.
    static const TPatterns p;
    return p;
}

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

} // namespace

std::span<const THighlighterAttribute> TMarkdownHighlighter::Attributes() const { return kAttributes; }

std::span<const std::u16string_view> TMarkdownHighlighter::KindNames() const { return kKindNames; }

size_t TMarkdownHighlighter::attributeWordEnd(size_t from) const {
    size_t end = from;
    while (end < length()) {
        const char16_t c = line_[end];
        if (isBlank(c) || c == u'/' || c == u'=' || c == u'>') break;
        ++end;
    }
    return end;
}

// The closing line is coloured as code too: the state is reset first, but the whole rest of the
// line is still taken as tkCode.
void TMarkdownHighlighter::scanFencedCode() {
    if (run_ == 0 && searchLine(patterns().FenceClose)) {
        const char16_t fence = line_[match_.Start(2)];
        const uint8_t closes = fence == u'`' ? msFenceBacktick : msFenceTilde;
        // The closing fence needs the opening character and at least the opening length: after
        // "````" a line "```" is still code.
        if (closes == range_.State && match_.Length(1) >= range_.FenceLength) range_ = {msNormal, 0};
    }
    take(tkCode, length() - run_);
}

void TMarkdownHighlighter::scanQuotedValue(char16_t quote, uint8_t stateAfterQuote) {
    const size_t close = line_.find(quote, run_);
    // Without a closing quote the state stays as it is, so the value goes on in the next line.
    if (close == std::u16string::npos) return take(tkHtmlAttrValue, length() - run_);
    range_.State = stateAfterQuote;
    // The closing quote belongs to the value: for b" at run_ 0 the quote is at 1 and the length is
    // 2.
    take(tkHtmlAttrValue, close + 1 - run_);
}

void TMarkdownHighlighter::scanTagAttributes() {
    const char16_t c = at(run_);
    if (c == u'>') {
        range_.State = msNormal;
        return take(tkUnknown, 1);
    }
    if (c == u'=') {
        // Blanks after "=" are taken along with it, because scanAttrValueStart reads a blank as a
        // missing value and goes back to the attributes.
        size_t end = run_ + 1;
        while (end < length() && isBlank(line_[end])) ++end;
        range_.State = msAttrValueStart;
        return take(tkUnknown, end - run_);
    }
    if (isBlank(c)) {
        size_t end = run_;
        while (end < length() && isBlank(line_[end])) ++end;
        return take(tkUnknown, end - run_);
    }
    take(tkHtmlAttrName, attributeWordEnd(run_) - run_);
}

// Decides by the first character after "=" what kind of value follows. An opening quote is a token
// of its own, and scanQuotedValue takes the rest.
void TMarkdownHighlighter::scanAttrValueStart() {
    const char16_t c = at(run_);
    if (isBlank(c)) {
        size_t end = run_;
        while (end < length() && isBlank(line_[end])) ++end;
        range_.State = msTagAttributes;
        return take(tkUnknown, end - run_);
    }
    if (c == u'"' && run_ < length()) {
        range_.State = msAttrValueDouble;
        return take(tkHtmlAttrValue, 1);
    }
    if (c == u'\'' && run_ < length()) {
        range_.State = msAttrValueSingle;
        return take(tkHtmlAttrValue, 1);
    }
    const size_t end = attributeWordEnd(run_);
    // If a blank ended the word, the state is left alone here and the blank branch above returns
    // to msTagAttributes on the next call.
    if (end >= length()) range_.State = msTagAttributes;
    else if (line_[end] == u'>') range_.State = msNormal;
    take(tkHtmlAttrValue, end - run_);
}

void TMarkdownHighlighter::scanComment() {
    const size_t close = line_.find(u"-->", run_);
    if (close == std::u16string::npos) return take(tkHtmlComment, length() - run_);
    range_.State = msNormal;
    // The three characters of "-->" are included: in "a --> b" the find gives 2 and the token is 5
    // long.
    take(tkHtmlComment, close + 3 - run_);
}

void TMarkdownHighlighter::scanTagName() {
    size_t end = run_;
    if (end < length() && (line_[end] == u'!' || line_[end] == u'/')) ++end;
    while (end < length() && isAsciiLetter(line_[end])) ++end;
    // Attributes can follow only after a blank or a line break. In "</div>" the token is "/div",
    // the next character is ">", and the state goes back to normal.
    range_.State = end >= length() || isBlank(line_[end]) ? msTagAttributes : msNormal;
    take(tkHtmlTag, end - run_);
}

// The first pattern that fits wins, so the order matters: Quote and List allow any number of
// leading spaces and must come before IndentedCode, which would claim such lines from four spaces
// on.
bool TMarkdownHighlighter::lineToken() {
    const TPatterns& p = patterns();
    if (searchLine(p.Heading)) return take(tkHeader, match_.Length()), true;
    if (searchLine(p.Quote)) return take(tkBlockQuote, match_.Length()), true;
    // Only the indent and marker are taken, so "  12. x" gives a token of 5 and the item's text is
    // left for inlineToken.
    if (searchLine(p.List)) return take(tkList, match_.Length()), true;
    if (searchLine(p.UnderlineHeading)) return take(tkHeader, match_.Length()), true;
    if (searchLine(p.IndentedCode)) return take(tkCode, match_.Length()), true;
    if (searchLine(p.FenceOpen)) {
        range_.State = line_[match_.Start(2)] == u'`' ? msFenceBacktick : msFenceTilde;
        // Clamped because FenceLength has 16 bits: a fence of 65537 characters would otherwise
        // wrap to 1 and be closed by a much shorter one.
        range_.FenceLength = uint16_t(std::min<size_t>(match_.Length(1), UINT16_MAX));
        return take(tkCode, match_.Length()), true;
    }
    return false;
}

bool TMarkdownHighlighter::entityToken() {
    if (!matchAtRun(patterns().Entity)) return false;
    const size_t length = match_.Length();
    const bool numeric = at(run_ + 1) == u'#';
    // Numeric references are accepted by their form alone; a named one must also be known, and is
    // looked up with its "&" and ";".
    if (!numeric && !IsHtmlEntityName(std::u16string_view(line_).substr(match_.Start(1), match_.Length(1)))) return false;
    take(tkEntityReference, length);
    return true;
}

// Closing parentheses that have no opening one inside the link are left out of it.
bool TMarkdownHighlighter::webLinkToken() {
    if (!matchAtRun(WebLinkPattern())) return false;
    std::u16string_view link = std::u16string_view(line_).substr(run_, match_.Length());
    while (!link.empty() && link.back() == u')' &&
           std::count(link.begin(), link.end(), u')') > std::count(link.begin(), link.end(), u'('))
        link.remove_suffix(1);
    take(tkLink, link.size());
    return true;
}

bool TMarkdownHighlighter::inlineToken() {
    const TPatterns& p = patterns();
    // Each inline construct begins with its own character; only that test is tried.
    switch (at(run_)) {
    case u'`':
        if (matchAtRun(p.CodeSpan)) return take(tkCode, match_.Length()), true;
        return false;
    case u'~':
        if (matchAtRun(p.Delete)) return take(tkDelete, match_.Length()), true;
        return false;
    case u'*':
        if (matchAtRun(p.StarEmphasis)) return take(tkEmphasis, match_.Length()), true;
        return false;
    case u'_':
        if (matchAtRun(p.UnderscoreEmphasis)) return take(tkEmphasis, match_.Length()), true;
        return false;
    case u'&': return entityToken();
    case u'<':
        // A "<" that ends the line is no problem: run_ + 1 then equals the length, and compare
        // sees an empty piece.
        if (line_.compare(run_ + 1, 3, u"!--") == 0) {
            // Just the opening "<!--" is taken here; scanComment looks for the end, even on the
            // same line.
            range_.State = msHtmlComment;
            return take(tkHtmlComment, 4), true;
        }
        range_ = {msTagName, 0};
        return take(tkUnknown, 1), true;
    case u'h': return webLinkToken();
    case u'[':
        if (matchAtRun(p.BracketLink)) return take(tkLink, match_.Length()), true;
        return false;
    default: return false;
    }
}

void TMarkdownHighlighter::scanToken() {
    switch (range_.State) {
    case msFenceBacktick:
    case msFenceTilde: return scanFencedCode();
    case msAttrValueDouble: return scanQuotedValue(u'"', msTagAttributes);
    case msAttrValueSingle: return scanQuotedValue(u'\'', msTagAttributes);
    case msTagAttributes: return scanTagAttributes();
    case msAttrValueStart: return scanAttrValueStart();
    case msHtmlComment: return scanComment();
    case msTagName: return scanTagName();
    default: break;
    }
    // Line constructs are tried in the normal state only, so a line starting with "#" inside a
    // fence or a comment is not a heading.
    if (run_ == 0 && lineToken()) return;
    inlineToken();
}

} // namespace plumet
