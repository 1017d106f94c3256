// The editor-control contract over a QScintilla widget: the window's three panes. Positions in the
// contract count UTF-16 code units from 1; the widget keeps UTF-8 and counts bytes from 0, so every
// position is converted at this edge. Only the user-interface thread may call it.
#pragma once

#include "editor/EditorControl.h"
#include "editor/MemoryEditorControl.h"

#include <map>

class QsciScintilla;

namespace plumet {

class THighlighterLexer;

class TQsciEditorControl : public TEditorControl {
public:
    // The widget is not owned; it is set up for the contract (UTF-8, CR LF breaks).
    explicit TQsciEditorControl(QsciScintilla& widget);

    cws::UnicodeString GetText() const override;
    void SetText(const cws::UnicodeString& text) override;
    void Clear() override;

    int32_t LineCount() const override;
    cws::UnicodeString GetLine(int32_t index) const override;
    void PutLine(int32_t index, const cws::UnicodeString& text) override;
    void AddLine(const cws::UnicodeString& text) override;
    void DeleteLine(int32_t index) override;

    int32_t CaretX() const override;
    int32_t CaretY() const override;
    void SetCaretX(int32_t column) override;
    void SetCaretY(int32_t line) override;
    void SetCaretXY(TTextPos pos) override;

    TTextPos BlockBegin() const override;
    TTextPos BlockEnd() const override;
    void SetBlockBegin(TTextPos pos) override;
    void SetBlockEnd(TTextPos pos) override;
    cws::UnicodeString SelText() const override;
    void SetSelText(const cws::UnicodeString& text) override;

    void ExecuteCommand(TEditorCommand command, char16_t character, const TCommandData& data) override;

    void BeginUndoBlock() override;
    void EndUndoBlock() override;

    // The page is coloured by a lexer over the highlighter, made on first use and kept.
    void SetHighlighter(THighlighter* highlighter) override;
    THighlighter* Highlighter() const { return highlighter_; }

    QsciScintilla& Widget() const { return widget_; }

private:
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    long positionOf(TTextPos pos) const;  // clamped to the text
    TTextPos textPosOf(long position) const;
    long lineStart(int32_t line) const;   // 0-based line
    long lineEnd(int32_t line) const;
    void replaceRange(long from, long to, const cws::UnicodeString& text);
    void checkIndex(int32_t index) const;
    std::vector<TMemoryEditorControl::TCaret> carets() const;
    void setCarets(const std::vector<TMemoryEditorControl::TCaret>& carets, size_t main);

    QsciScintilla& widget_;
    THighlighter* highlighter_ = nullptr;
    std::map<THighlighter*, THighlighterLexer*> lexers_;  // owned by the widget
    int32_t undoDepth_ = 0;
    // The widget cannot tell an empty text from one empty line; the contract can.
    bool oneEmptyLine_ = false;
};

} // namespace plumet
