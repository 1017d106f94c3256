// A pane's file: where its text came from, in which encoding and with which line breaks, and
// whether the pane holds changes not yet saved. Files are read and written as plumet-run reads and
// writes pages: the encoding, the byte-order mark and every unchanged line's break are kept, and a
// file is only ever replaced by a complete new version.
#pragma once

#include <QString>

#include "app/cli/PageFile.h"

class QsciScintilla;

namespace plumet {

class TQsciEditorControl;

// A file that could not be read or written; the message names it and says why.
struct EDocumentError {
    QString Message;
};

class TDocument {
public:
    // untitled: what the window calls the pane's text before it has a file.
    TDocument(TQsciEditorControl& pane, QString untitled);

    // Both raise EDocumentError and leave the pane and the file as they were.
    void Load(const QString& path);
    void SaveAs(const QString& path);

    bool HasPath() const { return !path_.isEmpty(); }
    const QString& Path() const { return path_; }
    QString DisplayName() const;
    bool IsModified() const;

private:
    TQsciEditorControl& pane_;
    QString untitled_;
    QString path_;
    cli::TTextFile original_;
};

} // namespace plumet
