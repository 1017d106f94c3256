// The application's only window: the macro pane and the page pane side by side, the message pane
// below, a tool bar with Run, Stop and About and the notation chooser. F5 runs the macro against
// the page through the same run command as plumet-run.
#pragma once

#include <memory>

#include <QMainWindow>
#include <QString>
#include <QStringList>

class QAction;
class QCloseEvent;
class QComboBox;
class QsciScintilla;
class QSplitter;

namespace plumet {

class TDocument;
class THighlighter;
class TMacroRunner;
class TQsciEditorControl;

// The window's own numbering of the notations (never seen by macros).
enum TNotationKind { nkText = 0, nkMarkdown = 1, nkPukiWiki = 2 };

// The first installed font of the preferred icon fonts, else the fallback name.
QString ChooseIconFont(const QStringList& installed);
// The About box's text: product name, version and copyright.
QString AboutText();

class TfrmMain final : public QMainWindow {
    Q_OBJECT

public:
    TfrmMain();
    ~TfrmMain() override;

    void SelectHighlighter(TNotationKind kind);

    QsciScintilla* edtMacro = nullptr;
    QsciScintilla* edtEditor = nullptr;
    QsciScintilla* edtMessage = nullptr;
    QComboBox* cmbNotation = nullptr;
    QAction* actRun = nullptr;
    QAction* actStop = nullptr;
    QAction* actAbout = nullptr;
    QAction* actOpenPage = nullptr;
    QAction* actSavePage = nullptr;
    QAction* actSavePageAs = nullptr;
    QAction* actOpenMacro = nullptr;
    QAction* actSaveMacro = nullptr;
    QAction* actSaveMacroAs = nullptr;

    // Each says what went wrong and answers false when the file could not be opened.
    bool OpenPage(const QString& path);
    bool OpenMacro(const QString& path);
    TDocument& PageDocument() const { return *pageDocument_; }
    TDocument& MacroDocument() const { return *macroDocument_; }

    TQsciEditorControl& MacroControl() const { return *macroControl_; }
    TQsciEditorControl& PageControl() const { return *pageControl_; }
    TQsciEditorControl& MessageControl() const { return *messageControl_; }
    THighlighter* HighlighterFor(TNotationKind kind) const;
    bool IsRunning() const;

signals:
    // A run is over and its messages are in the message pane.
    void RunFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Unsaved changes are offered to be saved first; the layout and notation are remembered.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPanes();
    void buildToolBar();
    void cmbNotationChange(int index);
    void actRunExecute();
    void actAboutExecute();
    void edtMessageDblClick();
    void runFinished(const QString& messages);
    void buildFileMenu();
    bool open(TDocument& document, const QString& path);
    bool save(TDocument& document, bool choosePath);
    // False when the user cancels; otherwise the document's changes are saved or given up.
    bool offerToSave(TDocument& document);
    void updateTitle();
    void restoreSettings();
    void saveSettings() const;

    std::unique_ptr<TQsciEditorControl> macroControl_;
    std::unique_ptr<TQsciEditorControl> pageControl_;
    std::unique_ptr<TQsciEditorControl> messageControl_;
    std::unique_ptr<THighlighter> synText_;
    std::unique_ptr<THighlighter> synMarkdown_;
    std::unique_ptr<THighlighter> synPukiWiki_;
    TMacroRunner* runner_ = nullptr;
    std::unique_ptr<TDocument> pageDocument_;
    std::unique_ptr<TDocument> macroDocument_;
    QSplitter* splTop_ = nullptr;
    QSplitter* splMessage_ = nullptr;
};

} // namespace plumet
