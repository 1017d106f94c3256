/*
 * Colours a Scintilla widget with the tokens of a THighlighter. styleText feeds the highlighter
 * whole lines, converts its UTF-16 token lengths into the byte counts the widget works in, and
 * uses the token kinds as style numbers, which the colour, font and description methods look up
 * through attributeOf. The highlighter's range after each line is packed into the widget's line
 * state, so a later call can start in the middle of the page. The highlighter is held by reference
 * and must outlive the lexer.
 */
#include "app/gui/HighlighterLexer.h"

#include <string>

#include <Qsci/qsciscintilla.h>

#include "app/gui/QtText.h"
#include "highlighters/Highlighter.h"

namespace plumet {

namespace {

// Kinds after the unknown one have the attributes in order; the unknown kind is plain text, the
// last attribute.
const THighlighterAttribute* attributeOf(const THighlighter& highlighter, int style) {
    // With five attributes, style 0 gives the fifth, styles 1 to 5 give the first to the fifth,
    // and 6 gives null.
    const auto attributes = highlighter.Attributes();
    if (attributes.empty() || style < 0 || size_t(style) > attributes.size()) return nullptr;
    return style == 0 ? &attributes.back() : &attributes[size_t(style) - 1];
}

size_t utf8Length(std::u16string_view text) {
    size_t bytes = 0;
    // Each half of a surrogate pair counts 2, so the pair makes the 4 bytes it takes in UTF-8.
    for (char16_t c : text) bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : (c >= 0xD800 && c < 0xE000) ? 2 : 3;
    return bytes;
}

// State takes the low 8 bits and FenceLength the 16 above: state 2 with length 3 packs to 770, and
// decode must mirror this layout.
int encode(THighlighterRange range) { return int(range.State) | int(range.FenceLength) << 8; }
THighlighterRange decode(int state) { return {uint8_t(state & 0xFF), uint16_t((state >> 8) & 0xFFFF)}; }

} // namespace

THighlighterLexer::THighlighterLexer(THighlighter& highlighter, const QFont& font, QObject* parent)
    : QsciLexerCustom(parent), highlighter_(highlighter), font_(font) {}

const char* THighlighterLexer::language() const { return "Plumet page"; }

QString THighlighterLexer::description(int style) const {
    const THighlighterAttribute* attribute = attributeOf(highlighter_, style);
    return attribute ? ToQString(cws::UnicodeString(attribute->DisplayName)) : QString();
}

// Colour values are the platform's: blue in the high byte, red in the low one.
QColor THighlighterLexer::defaultColor(int style) const {
    const THighlighterAttribute* attribute = attributeOf(highlighter_, style);
    if (!attribute || !attribute->Foreground) return QColor(Qt::black);
    const int32_t bgr = *attribute->Foreground;
    // For example, 0xFF8000 gives red 0, green 128 and blue 255.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QFont THighlighterLexer::defaultFont(int style) const {
    QFont font = font_;
    const THighlighterAttribute* attribute = attributeOf(highlighter_, style);
    if (attribute && attribute->StorageName == u"Heading") font.setBold(true);
    return font;
}

void THighlighterLexer::styleText(int start, int end) {
    QsciScintilla* widget = editor();
    if (!widget) return;
    const long lineCount = widget->SendScintilla(QsciScintilla::SCI_GETLINECOUNT);
    const long first = widget->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, start);
    const long last = widget->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, end);
    highlighter_.ResetRange();
    if (first > 0 && highlighter_.HasRange())
        highlighter_.SetRange(decode(int(widget->SendScintilla(QsciScintilla::SCI_GETLINESTATE, first - 1))));
    // Styling begins at the start of the line even when start lies inside it, because the
    // highlighter takes whole lines.
    startStyling(int(widget->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, first)));
    std::string bytes;
    for (long line = first; line < lineCount; ++line) {
        const long from = widget->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
        const long to = widget->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, line);
        const long next = line + 1 < lineCount ? widget->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line + 1) : to;
        // The extra byte is for the terminating NUL that SCI_GETTEXTRANGE writes; the resize below
        // drops it.
        bytes.assign(size_t(to - from) + 1, '\0');
        widget->SendScintilla(QsciScintilla::SCI_GETTEXTRANGE, from, to, bytes.data());
        bytes.resize(size_t(to - from));
        const QString text = QString::fromUtf8(bytes);
        // The view points into text, which therefore has to live until the line's tokens are done.
        const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
        highlighter_.SetLine(units, int(line));
        while (!highlighter_.GetEol()) {
            // A token starting at or past the line's end gets no style, and one reaching beyond it
            // is cut there, so styling does not run into the next line.
            if (highlighter_.GetTokenPos() < units.size())
                setStyling(int(utf8Length(highlighter_.GetToken().substr(0, units.size() - highlighter_.GetTokenPos()))),
                           highlighter_.GetTokenKind());
            highlighter_.Next();
        }
        // setStyling continues where the last call stopped, so the line break's bytes need a style
        // too, or all later styles would shift.
        if (next > to) setStyling(int(next - to), 0);
        const int state = encode(highlighter_.GetRange());
        // The old state has to be read before it is overwritten, since the test for stopping
        // compares the two.
        const long before = widget->SendScintilla(QsciScintilla::SCI_GETLINESTATE, line);
        widget->SendScintilla(QsciScintilla::SCI_SETLINESTATE, line, state);
        // Past the lines asked for, only as long as a line ends in another state than before.
        if (line >= last && before == state) break;
    }
}

} // namespace plumet
