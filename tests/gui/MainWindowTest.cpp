#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QSignalSpy>
#include <QTest>
#include <Qsci/qsciscintilla.h>

#include "app/MacroHost.h"
#include "app/RunCommand.h"
#include "app/gui/Document.h"
#include "app/gui/MainWindow.h"
#include "app/gui/QsciEditorControl.h"
#include "editor/MemoryEditorControl.h"

using cws::UnicodeString;
using plumet::TfrmMain;

namespace {

// Runs the window's macro on its page and waits for the run to end.
bool runAndWait(TfrmMain& window, int milliseconds = 20000) {
    window.actRun->trigger();
    QElapsedTimer timer;
    timer.start();
    while (window.IsRunning() && timer.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 10);
    QApplication::processEvents();
    return !window.IsRunning();
}

// What plumet-run shows for the macro on the page: the run command over the in-memory control.
UnicodeString headlessMessages(const UnicodeString& macro, const UnicodeString& page) {
    plumet::TMemoryEditorControl control;
    control.SetText(page);
    plumet::TMacroHost host(control);
    return plumet::RunMacro(host.Engine, host.Editor, 0, macro).MessageText();
}

} // namespace

// F5 runs the macro off the window's thread: the page changes, the message pane shows what
// plumet-run shows, and the whole run is one undo step.
TEST(MainWindow, RunChangesThePageAndShowsWhatPlumetRunShows) {
    TfrmMain window;
    const UnicodeString macro(u"for var i := 1 to Editor.LineCount do Editor.SetLine(i, '* ' + Editor.GetLine(i));\r\n"
                              u"PrintLn(Editor.LineCount);\r\nvar z := 0;\r\nPrintLn(1 div z);");
    window.MacroControl().SetText(macro);
    window.PageControl().SetText(u"a\r\nb");
    ASSERT_TRUE(runAndWait(window));
    EXPECT_EQ(window.PageControl().GetText(), u"* a\r\n* b") << window.MessageControl().GetText().toUtf8();
    EXPECT_EQ(window.MessageControl().GetText(), plumet::TQsciEditorControl(*window.edtMessage).GetText());
    plumet::TMemoryEditorControl expected;
    expected.SetText(headlessMessages(macro, u"a\r\nb"));
    EXPECT_EQ(window.MessageControl().GetText(), expected.GetText());
    window.edtEditor->undo();
    EXPECT_EQ(window.PageControl().GetText(), u"a\r\nb");
}

// Stop ends an endless loop; the page keeps what the macro changed before.
TEST(MainWindow, StopEndsARunawayMacroAndKeepsThePage) {
    TfrmMain window;
    window.MacroControl().SetText(u"Editor.SetLine(1, 'changed'); while True do;");
    window.PageControl().SetText(u"line");
    window.actRun->trigger();
    QTest::qWait(300);
    ASSERT_TRUE(window.IsRunning());
    window.actStop->trigger();
    QElapsedTimer timer;
    timer.start();
    while (window.IsRunning() && timer.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_FALSE(window.IsRunning());
    EXPECT_EQ(window.PageControl().GetText(), u"changed");
    EXPECT_NE(window.MessageControl().GetText().toUtf8().find("The run was stopped"), std::string::npos);
}

// The chooser's items 0, 1, 2 are Markdown-style, PukiWiki-style and Text; the page switches at once.
TEST(MainWindow, TheNotationChooserSwitchesThePageHighlighter) {
    TfrmMain window;
    const std::pair<int, plumet::TNotationKind> cases[] = {{1, plumet::nkPukiWiki}, {2, plumet::nkText}, {0, plumet::nkMarkdown}};
    for (auto [item, kind] : cases) {
        window.cmbNotation->setCurrentIndex(item);
        EXPECT_EQ(window.PageControl().Highlighter(), window.HighlighterFor(kind)) << item;
    }
    EXPECT_EQ(window.cmbNotation->itemText(0), QStringLiteral("Markdown風"));
}

// Double-clicking a message line with a position puts the macro caret there; the first position
// of a line wins; a line without one, or with a number beyond 32 bits, changes nothing.
TEST(MainWindow, DoubleClickingAMessageMovesTheMacroCaret) {
    TfrmMain window;
    window.show();
    window.MacroControl().SetText(u"a\r\nbb\r\nccccccccc\r\nd");
    window.MessageControl().SetText(u"nothing here\r\nError [line: 3, column: 7] and [line: 1, column: 1]\r\n"
                                    u"Big [line: 99999999999, column: 1]");
    auto doubleClickLine = [&](int line) {
        QsciScintilla& pane = *window.edtMessage;
        const long position = pane.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line) + 2;
        const QPoint point(int(pane.SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0, position)),
                           int(pane.SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0, position)) + 3);
        QTest::mouseDClick(pane.viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QApplication::processEvents();
    };
    window.MacroControl().SetCaretXY({2, 2});
    for (int line : {0, 2}) {
        doubleClickLine(line);
        EXPECT_EQ(window.MacroControl().CaretY(), 2);
        EXPECT_EQ(window.MacroControl().CaretX(), 2);
    }
    doubleClickLine(1);
    EXPECT_EQ(window.MacroControl().CaretY(), 3);
    EXPECT_EQ(window.MacroControl().CaretX(), 7);
}

TEST(MainWindow, AboutNamesTheProductItsVersionAndCopyright) {
    EXPECT_EQ(plumet::AboutText().toStdString(),
              "Plumet Macro Editor\nVersion " PLUMET_TEST_VERSION "\nCopyright (C) 2026 The Plumet Macro Editor authors");
    EXPECT_EQ(plumet::ChooseIconFont({QStringLiteral("Noto Sans")}), QStringLiteral("Segoe MDL2 Assets"));
    EXPECT_EQ(plumet::ChooseIconFont({QStringLiteral("A"), QStringLiteral("Segoe Fluent Icons")}), QStringLiteral("Segoe Fluent Icons"));
}

namespace {

std::string readBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
}

void writeBytes(const QString& path, const std::string& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), qint64(bytes.size()));
}

// Answers the next modal question with the given button.
void answerNextQuestion(QMessageBox::StandardButton button) {
    QTimer::singleShot(0, [button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->button(button)->click();
    });
}

} // namespace

// A page is saved as plumet-run writes it: encoding, byte-order mark and untouched breaks kept.
TEST(MainWindow, OpenAndSaveKeepThePageByteForByte) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page.md"));
    writeBytes(path, "\xEF\xBB\xBF# T\xC3\xADtulo\r\nb\nc\r\n");
    TfrmMain window;
    ASSERT_TRUE(window.OpenPage(path));
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("page.md[*]")));
    window.actSavePage->trigger();
    EXPECT_EQ(readBytes(path), "\xEF\xBB\xBF# T\xC3\xADtulo\r\nb\nc\r\n");
    window.PageControl().PutLine(1, u"B");
    EXPECT_TRUE(window.isWindowModified());
    window.actSavePage->trigger();
    EXPECT_EQ(readBytes(path), "\xEF\xBB\xBF# T\xC3\xADtulo\r\nB\nc\r\n");
    EXPECT_FALSE(window.isWindowModified());
    answerNextQuestion(QMessageBox::Ok);
    EXPECT_FALSE(window.OpenPage(folder.filePath(QStringLiteral("missing.md"))));
    EXPECT_EQ(window.PageDocument().Path(), path);
}

// Closing over unsaved changes asks first: Cancel keeps the window, Discard lets it go; the
// notation chosen is there again in the next window.
TEST(MainWindow, ClosingWithUnsavedChangesAsksAndTheNotationIsRemembered) {
    {
        TfrmMain window;
        window.show();
        window.cmbNotation->setCurrentIndex(2);
        window.PageControl().SetText(u"changed");
        answerNextQuestion(QMessageBox::Cancel);
        EXPECT_FALSE(window.close());
        EXPECT_TRUE(window.isVisible());
        answerNextQuestion(QMessageBox::Discard);
        EXPECT_TRUE(window.close());
    }
    TfrmMain next;
    EXPECT_EQ(next.cmbNotation->currentIndex(), 2);
    EXPECT_EQ(next.PageControl().Highlighter(), next.HighlighterFor(plumet::nkText));
    next.cmbNotation->setCurrentIndex(0);
    next.close();
}

// Three numberings meet here: the chooser's items 0, 1, 2 (Markdown-style, PukiWiki-style, Text)
// reach macros as Editor.Notation 1, 2, 3, and the window's own kinds are Text 0, Markdown 1,
// PukiWiki 2.
TEST(MainWindow, TheChooserGivesMacrosTheirNotationNumbers) {
    static_assert(plumet::nkText == 0 && plumet::nkMarkdown == 1 && plumet::nkPukiWiki == 2);
    TfrmMain window;
    window.MacroControl().SetText(u"Print(Editor.Notation);");
    for (int item : {0, 1, 2}) {
        window.cmbNotation->setCurrentIndex(item);
        ASSERT_TRUE(runAndWait(window));
        EXPECT_EQ(window.MessageControl().GetText(), UnicodeString(std::u16string(1, char16_t(u'1' + item))));
    }
}
