/*
 * Moves text between a file and an editor pane, and turns the errors of reading and writing into
 * EDocumentError. The state that links the two directions is original_: Load fills it, and SaveAs
 * gives it to WritePage as the model for encoding and line breaks, then refreshes it from the file
 * just written.
 */
#include "app/gui/Document.h"

#include <QFileInfo>
#include <Qsci/qsciscintilla.h>

#include "app/cli/ByteSink.h"
#include "app/gui/QsciEditorControl.h"
#include "script/util/cwsExceptions.h"

namespace plumet {

namespace {

cli::TTextFile read(const QString& path) {
    try {
        return cli::ReadTextFile(path.toStdString());
    } catch (const cli::EInputError& e) {
        throw EDocumentError{QString::fromStdString(e.Message)};
    }
}

} // namespace

TDocument::TDocument(TQsciEditorControl& pane, QString untitled) : pane_(pane), untitled_(std::move(untitled)) {}

void TDocument::Load(const QString& path) {
    // Reading comes first, so a file that cannot be read leaves the pane, original_ and path_
    // untouched.
    cli::TTextFile file = read(path);
    pane_.SetText(file.Text);
    pane_.Widget().setModified(false);
    original_ = std::move(file);
    path_ = path;
}

void TDocument::SaveAs(const QString& path) {
    try {
        std::unique_ptr<cli::TByteSink> sink = cli::OpenPageTarget(path.toStdString());
        // Before the first Load original_ is empty, which gives UTF-8 without a mark and LF
        // breaks.
        cli::WritePage(*sink, pane_, original_);
        sink->Finish();
    } catch (const cws::Exception& e) {
        throw EDocumentError{QString::fromStdString(e.Message().toUtf8())};
    } catch (const std::exception& e) {
        throw EDocumentError{QString::fromUtf8(e.what())};
    }
    // The file as written is what the next save keeps the breaks of.
    original_ = read(path);
    path_ = path;
    pane_.Widget().setModified(false);
}

QString TDocument::DisplayName() const { return path_.isEmpty() ? untitled_ : QFileInfo(path_).fileName(); }

bool TDocument::IsModified() const { return pane_.Widget().isModified(); }

} // namespace plumet
