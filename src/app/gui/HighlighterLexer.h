// A notation highlighter as QScintilla's lexer: each line is handed to the highlighter, its tokens
// become styles (one per token kind, in the colours of the kind's attribute), and the range at a
// line's end is kept as the line's state, so that a change that alters it restyles the lines after.
#pragma once

#include <QFont>
#include <Qsci/qscilexercustom.h>

namespace plumet {

class THighlighter;

class THighlighterLexer final : public QsciLexerCustom {
    Q_OBJECT

public:
    // The highlighter is not owned and outlives the lexer.
    THighlighterLexer(THighlighter& highlighter, const QFont& font, QObject* parent);

    const char* language() const override;
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;
    void styleText(int start, int end) override;

    THighlighter& Highlighter() const { return highlighter_; }

private:
    THighlighter& highlighter_;
    QFont font_;
};

} // namespace plumet
