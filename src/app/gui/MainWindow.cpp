/*
 * Builds the window and ties its panes, runner, documents and stored settings together. Run hands
 * the macro pane's text to the runner; the runner's Finished signal brings the messages back to
 * the message pane, where a double-click on a reported position leads to the macro line. Opening
 * and closing go through offerToSave first, and a false from it stops the action. The
 * constructor's order counts: panes come before the tool bar, runner and documents that use them,
 * and settings are restored last, once the notation chooser is connected.
 */
#include "app/gui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QRegularExpression>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qsciscintilla.h>

#include "app/gui/Document.h"
#include "app/gui/MacroRunner.h"
#include "app/gui/QsciEditorControl.h"
#include "app/gui/QtText.h"
#include "highlighters/MarkdownHighlighter.h"
#include "highlighters/PukiWikiHighlighter.h"
#include "highlighters/TextHighlighter.h"

#ifndef PLUMET_VERSION
#define PLUMET_VERSION "0.0.0"
#endif

namespace plumet {

namespace {

// The design's fonts do not exist on Linux: these are the nearest common ones.
const char* const kTextFont = "Noto Sans Mono CJK JP";
const char* const kGutterFont = "DejaVu Sans Mono";
const QColor kLavender(230, 230, 250);

// The design's heights in pixels at 96 dots per inch, as points.
QFont textFont() { return QFont(kTextFont, 11); }

// Without a gutter both margins are closed and the line-break marks stay unset, as in the message
// pane.
void setUpPane(QsciScintilla& pane, int tabWidth, bool gutter) {
    pane.setFont(textFont());
    pane.setTabWidth(tabWidth);
    pane.setIndentationsUseTabs(true);
    pane.setFolding(QsciScintilla::NoFoldStyle);
    pane.setEdgeMode(QsciScintilla::EdgeNone);
    pane.setFrameShape(QFrame::NoFrame);
    if (!gutter) {
        pane.setMarginWidth(0, 0);
        pane.setMarginWidth(1, 0);
        return;
    }
    pane.setEolVisibility(true);
    pane.setMarginsFont(QFont(kGutterFont, 9));
    pane.setMarginsBackgroundColor(kLavender);
    pane.setMarginsForegroundColor(Qt::blue);
    pane.setMarginLineNumbers(0, true);
    // The width is measured from this sample in the margin's font, so the font is set first; it
    // leaves room for five digits.
    pane.setMarginWidth(0, QStringLiteral("00000"));
    pane.setMarginWidth(1, 0);
}

// A pane with its header label above it.
QWidget* titled(const QString& title, QWidget* pane) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* label = new QLabel(title);
    label->setFixedHeight(28);
    label->setContentsMargins(16, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(pane);
    return box;
}

} // namespace

// Looks for one exact name; with an empty list or no match the fallback is returned without
// checking that it is installed.
QString ChooseIconFont(const QStringList& installed) {
    for (const QString& name : installed)
        if (name == QLatin1String("Segoe Fluent Icons")) return name;
    return QStringLiteral("Segoe MDL2 Assets");
}

// PLUMET_VERSION has to be a string literal, because it is joined to its neighbours at compile
// time.
QString AboutText() {
    return QStringLiteral("Plumet Macro Editor\nVersion " PLUMET_VERSION "\nCopyright (C) 2026 The Plumet Macro Editor authors");
}

TfrmMain::TfrmMain()
    : synText_(std::make_unique<TTextHighlighter>()),
      synMarkdown_(std::make_unique<TMarkdownHighlighter>()),
      synPukiWiki_(std::make_unique<TPukiWikiHighlighter>()) {
    resize(1008, 729);
    buildPanes();
    buildToolBar();
    // The platform's macro-language highlighter, in the panes' font.
    auto* lexer = new QsciLexerPascal(edtMacro);
    lexer->setDefaultFont(textFont());
    // Style -1 stands for every style of the lexer.
    lexer->setFont(textFont(), -1);
    edtMacro->setLexer(lexer);
    // Set again after setLexer, since installing a lexer can replace the margin's font.
    edtMacro->setMarginsFont(QFont(kGutterFont, 9));
    cmbNotation->setCurrentIndex(0);
    // Called directly because the chooser already stands at 0 after it was filled, and setting the
    // same index emits no signal; without this the page would start with no highlighter.
    cmbNotationChange(0);
    runner_ = new TMacroRunner(*pageControl_, this);
    connect(runner_, &TMacroRunner::Finished, this, &TfrmMain::runFinished);
    pageDocument_ = std::make_unique<TDocument>(*pageControl_, QStringLiteral("無題"));
    macroDocument_ = std::make_unique<TDocument>(*macroControl_, QStringLiteral("無題のマクロ"));
    buildFileMenu();
    // Connected once both documents exist, since updateTitle dereferences both whichever pane
    // changed.
    connect(edtEditor, &QsciScintilla::modificationChanged, this, &TfrmMain::updateTitle);
    connect(edtMacro, &QsciScintilla::modificationChanged, this, &TfrmMain::updateTitle);
    restoreSettings();
    updateTitle();
}

TfrmMain::~TfrmMain() {
    // The runner goes first: a run in progress still calls into the page pane.
    delete runner_;
    // IsRunning tests this pointer, so it answers false from here on.
    runner_ = nullptr;
}

void TfrmMain::buildPanes() {
    edtMacro = new QsciScintilla;
    edtEditor = new QsciScintilla;
    edtMessage = new QsciScintilla;
    macroControl_ = std::make_unique<TQsciEditorControl>(*edtMacro);
    pageControl_ = std::make_unique<TQsciEditorControl>(*edtEditor);
    messageControl_ = std::make_unique<TQsciEditorControl>(*edtMessage);
    setUpPane(*edtMacro, 2, true);
    setUpPane(*edtEditor, 4, true);
    setUpPane(*edtMessage, 4, false);
    edtMessage->setReadOnly(true);
    // Mouse events of a scroll area arrive at its viewport, so the filter sits there and not on
    // the pane itself.
    edtMessage->viewport()->installEventFilter(this);

    auto* top = new QSplitter(Qt::Horizontal);
    top->setHandleWidth(8);
    top->addWidget(titled(QStringLiteral("Macro"), edtMacro));
    top->addWidget(titled(QStringLiteral("Editor"), edtEditor));
    // 16 is the two side margins of 8 and 8 is the handle, so the macro pane gets 1008 - 16 - 8 -
    // 487 = 497 pixels beside the page's 487. The splitter treats these as proportions when the
    // real space differs.
    top->setSizes({1008 - 16 - 8 - 487, 487});
    splTop_ = top;
    auto* main = new QSplitter(Qt::Vertical);
    main->setHandleWidth(8);
    main->addWidget(top);
    main->addWidget(edtMessage);
    // Gives 729 - 31 - 8 - 153 = 537 pixels to the upper panes and 153 to the messages.
    main->setSizes({729 - 31 - 8 - 153, 153});
    main->setContentsMargins(8, 0, 8, 8);
    splMessage_ = main;
    setCentralWidget(main);
}

void TfrmMain::buildToolBar() {
    auto* bar = addToolBar(QStringLiteral("tlbMain"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    actRun = new QAction(style()->standardIcon(QStyle::SP_MediaPlay), QStringLiteral("実行(&R)"), this);
    actRun->setToolTip(QStringLiteral("実行"));
    actRun->setShortcut(Qt::Key_F5);
    connect(actRun, &QAction::triggered, this, &TfrmMain::actRunExecute);
    actStop = new QAction(style()->standardIcon(QStyle::SP_MediaStop), QStringLiteral("停止"), this);
    actStop->setToolTip(QStringLiteral("停止"));
    actStop->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::SHIFT | Qt::Key_F5)});
    // Disabled until a run starts, which also keeps its shortcuts, Escape among them, from
    // triggering it.
    actStop->setEnabled(false);
    // runner_ is still null while the tool bar is built; the lambda reads it when the action is
    // triggered.
    connect(actStop, &QAction::triggered, this, [this] { runner_->Stop(); });
    actAbout = new QAction(style()->standardIcon(QStyle::SP_MessageBoxInformation), QStringLiteral("バージョン情報(&A)"), this);
    actAbout->setToolTip(QStringLiteral("バージョン情報"));
    connect(actAbout, &QAction::triggered, this, &TfrmMain::actAboutExecute);
    bar->addAction(actRun);
    bar->addAction(actStop);
    bar->addAction(actAbout);
    bar->addSeparator();
    cmbNotation = new QComboBox;
    // The order is a contract: the index is passed to the runner, mapped by cmbNotationChange and
    // stored in the settings.
    cmbNotation->addItems({QStringLiteral("Markdown風"), QStringLiteral("PukiWiki風"), QStringLiteral("Text")});
    cmbNotation->setFixedWidth(145);
    connect(cmbNotation, &QComboBox::currentIndexChanged, this, &TfrmMain::cmbNotationChange);
    bar->addWidget(cmbNotation);
}

// The result stays owned by the window. A value outside the enum gives null, on which
// SelectHighlighter leaves the present highlighter in place.
THighlighter* TfrmMain::HighlighterFor(TNotationKind kind) const {
    switch (kind) {
    case nkText: return synText_.get();
    case nkMarkdown: return synMarkdown_.get();
    case nkPukiWiki: return synPukiWiki_.get();
    }
    return nullptr;
}

void TfrmMain::SelectHighlighter(TNotationKind kind) {
    if (THighlighter* highlighter = HighlighterFor(kind)) pageControl_->SetHighlighter(highlighter);
}

// The chooser counts differently from TNotationKind: index 0 is nkMarkdown (1), 1 is nkPukiWiki
// (2) and 2 is nkText (0). Another index, such as -1 for no selection, falls back to Markdown.
void TfrmMain::cmbNotationChange(int index) {
    if (index == 1) SelectHighlighter(nkPukiWiki);
    else if (index == 2) SelectHighlighter(nkText);
    else SelectHighlighter(nkMarkdown);
}

// The message pane's double-click, once the pane has put its caret on the clicked line.
bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && edtMessage && watched == edtMessage->viewport())
        QTimer::singleShot(0, this, &TfrmMain::edtMessageDblClick);
    // The event is passed on, so the pane still handles the click itself before the zero timer
    // fires.
    return QMainWindow::eventFilter(watched, event);
}

bool TfrmMain::IsRunning() const { return runner_ && runner_->IsRunning(); }

void TfrmMain::actRunExecute() {
    if (IsRunning()) return;
    actRun->setEnabled(false);
    actStop->setEnabled(true);
    messageControl_->Clear();
    // GetText hands over a snapshot, so typing in the macro pane during the run does not alter it.
    // No selection (-1) becomes 0, the same Markdown fallback as in cmbNotationChange.
    runner_->Start(macroControl_->GetText(), std::max(cmbNotation->currentIndex(), 0));
}

// By now the runner has cleared its running flag, and the actions are switched back before
// RunFinished is emitted, so a listener may start another run.
void TfrmMain::runFinished(const QString& messages) {
    messageControl_->SetText(FromQString(messages));
    actRun->setEnabled(true);
    actStop->setEnabled(false);
    emit RunFinished();
}

void TfrmMain::buildFileMenu() {
    QMenu* menu = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    // Adds an action to the menu and connects it with the window as context, so the connection
    // ends with the window.
    auto add = [&](const QString& caption, const QKeySequence& keys, auto handler) {
        auto* action = menu->addAction(caption);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    actOpenPage = add(QStringLiteral("ページを開く(&O)..."), QKeySequence::Open, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("ページを開く"));
        if (!path.isEmpty()) OpenPage(path);
    });
    actSavePage = add(QStringLiteral("ページを保存(&S)"), QKeySequence::Save, [this] { save(*pageDocument_, false); });
    actSavePageAs = add(QStringLiteral("ページに名前を付けて保存(&A)..."), QKeySequence::SaveAs, [this] { save(*pageDocument_, true); });
    menu->addSeparator();
    actOpenMacro = add(QStringLiteral("マクロを開く(&M)..."), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O), [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("マクロを開く"), {}, QStringLiteral("Macros (*.pas);;All files (*)"));
        if (!path.isEmpty()) OpenMacro(path);
    });
    actSaveMacro = add(QStringLiteral("マクロを保存(&V)"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S), [this] { save(*macroDocument_, false); });
    actSaveMacroAs = add(QStringLiteral("マクロに名前を付けて保存..."), QKeySequence(), [this] { save(*macroDocument_, true); });
    menu->addSeparator();
    // Goes through close, so closeEvent still offers to save the changes.
    add(QStringLiteral("終了(&X)"), QKeySequence::Quit, [this] { close(); });
}

// The && keeps the order: after a cancel or a failed save, nothing is loaded over the present
// text.
bool TfrmMain::OpenPage(const QString& path) { return offerToSave(*pageDocument_) && open(*pageDocument_, path); }
bool TfrmMain::OpenMacro(const QString& path) { return offerToSave(*macroDocument_) && open(*macroDocument_, path); }

bool TfrmMain::open(TDocument& document, const QString& path) {
    try {
        document.Load(path);
    } catch (const EDocumentError& e) {
        QMessageBox::warning(this, QStringLiteral("Plumet Macro Editor"), e.Message);
        return false;
    }
    updateTitle();
    return true;
}

// Asks for a path when told to or when the document has none yet, so a first plain save acts like
// "save as". False means nothing was saved, whether the dialog was cancelled or writing failed.
bool TfrmMain::save(TDocument& document, bool choosePath) {
    QString path = document.Path();
    if (choosePath || path.isEmpty()) {
        path = QFileDialog::getSaveFileName(this, QStringLiteral("名前を付けて保存"), path);
        if (path.isEmpty()) return false;
    }
    try {
        document.SaveAs(path);
    } catch (const EDocumentError& e) {
        QMessageBox::warning(this, QStringLiteral("Plumet Macro Editor"), e.Message);
        return false;
    }
    updateTitle();
    return true;
}

bool TfrmMain::offerToSave(TDocument& document) {
    if (!document.IsModified()) return true;
    const auto answer = QMessageBox::question(
        this, QStringLiteral("Plumet Macro Editor"),
        QStringLiteral("%1 の変更を保存しますか?").arg(document.DisplayName()),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    // A save that fails or is cancelled in the file dialog answers false, so the caller does not
    // go on to drop the changes.
    if (answer == QMessageBox::Save) return save(document, false);
    return answer == QMessageBox::Discard;
}

void TfrmMain::updateTitle() {
    // Qt shows the [*] as its modified mark or hides it, following setWindowModified. Both names
    // go into one arg call, which fills the places at once: a page named "%2" is not replaced
    // again by the macro's name.
    setWindowTitle(QStringLiteral("%1[*] — %2 — Plumet Macro Editor").arg(pageDocument_->DisplayName(), macroDocument_->DisplayName()));
    setWindowModified(pageDocument_->IsModified() || macroDocument_->IsModified());
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // The page is asked about first, then the macro; a cancel at either keeps the window open,
    // though a page saved at the first question stays saved.
    if (!offerToSave(*pageDocument_) || !offerToSave(*macroDocument_)) {
        event->ignore();
        return;
    }
    // This merely asks the run to end; the waiting is done in the runner's destructor.
    if (IsRunning()) runner_->Stop();
    saveSettings();
    event->accept();
}

namespace {

// QSettings can be neither copied nor moved, so the object has to be built directly in the return
// expression.
QSettings settings() { return QSettings(QStringLiteral("Plumet"), QStringLiteral("Plumet Macro Editor")); }

} // namespace

// A value that was never stored leaves the layout made by buildPanes as it is. The keys must match
// those in saveSettings.
void TfrmMain::restoreSettings() {
    QSettings stored = settings();
    if (stored.contains(QStringLiteral("geometry"))) restoreGeometry(stored.value(QStringLiteral("geometry")).toByteArray());
    for (auto [key, splitter] : {std::pair{u"macroSplitter", splTop_}, std::pair{u"messageSplitter", splMessage_}}) {
        const QString name = QString::fromUtf16(key);
        if (stored.contains(name)) splitter->restoreState(stored.value(name).toByteArray());
    }
    const int notation = stored.value(QStringLiteral("notation"), 0).toInt();
    // The stored number is checked against the chooser: 2 is taken, 7 or -1 is ignored. A changed
    // index emits the signal that selects the highlighter; 0 was already applied by the
    // constructor.
    if (notation >= 0 && notation < cmbNotation->count()) cmbNotation->setCurrentIndex(notation);
}

void TfrmMain::saveSettings() const {
    QSettings stored = settings();
    stored.setValue(QStringLiteral("geometry"), saveGeometry());
    stored.setValue(QStringLiteral("macroSplitter"), splTop_->saveState());
    stored.setValue(QStringLiteral("messageSplitter"), splMessage_->saveState());
    stored.setValue(QStringLiteral("notation"), cmbNotation->currentIndex());
}

void TfrmMain::actAboutExecute() {
    QMessageBox box(QMessageBox::Information, windowTitle(), AboutText(), QMessageBox::Ok, this);
    box.exec();
}

// The first "[line: l, column: c]" of the message line under the caret moves the macro caret there.
void TfrmMain::edtMessageDblClick() {
    static const QRegularExpression position(QStringLiteral("\\[line: (\\d+), column: (\\d+)\\]"));
    const QString line = ToQString(messageControl_->GetLine(messageControl_->CaretY() - 1));
    const QRegularExpressionMatch match = position.match(line);
    // A line without a position leaves the macro caret and the focus alone.
    if (!match.hasMatch() || match.capturedLength() == 0) return;
    bool lineOk = false, columnOk = false;
    const int lineNumber = match.captured(1).toInt(&lineOk);
    const int column = match.captured(2).toInt(&columnOk);
    // The pattern admits digits of any length, so a number too large for an int ends here.
    if (!lineOk || !columnOk) return;
    macroControl_->SetCaretY(lineNumber);
    macroControl_->SetCaretX(column);
    edtMacro->setFocus();
}

} // namespace plumet
