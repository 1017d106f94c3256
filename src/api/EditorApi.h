// The Editor object: how a macro reads and changes the page. Every operation acts on the page's
// editor control at once; the object keeps no copy of the text. Lines and columns count from 1.
//
// The public operations are the ones macros call (methods, and the properties through their
// getters and setters) plus three for the host alone: the constructor over a control,
// SetNotation and CloseUnclosedUndoBlock.
#pragma once

#include <cstdint>

#include "api/Point.h"
#include "script/runtime/cwsScriptObjInterface.h"
#include "script/util/cwsUnicodeString.h"

namespace plumet {

class TEditorControl;

class TEditorApi : public cws::THostObject {
public:
    // The last line an operation may ask for: the page grows up to it with empty lines.
    static constexpr int32_t kMaxPageLines = 10'000'000;

    // Attached to no control, as a macro's own TEditorApi.Create makes it: the notation can be read,
    // every operation on the page raises an error.
    TEditorApi() = default;
    explicit TEditorApi(TEditorControl& edit) : FEdit(&edit) {}
    // A copy would count the same open undo blocks a second time.
    TEditorApi(const TEditorApi&) = delete;
    TEditorApi& operator=(const TEditorApi&) = delete;

    // Host side.
    void SetNotation(int32_t notation) { FNotation = notation; }
    // Ends every undo block opened through this object and not yet ended. Should the control fail
    // part-way, the failure propagates and the count still tells the blocks left open (none, when
    // the control failed because it had no block open).
    void CloseUnclosedUndoBlock();
    // Undo blocks opened through this object and not yet ended.
    int32_t UndoCount() const { return FUndoCount; }

    // Methods.
    void AppendTextAtLine(int32_t line, const cws::UnicodeString& text);
    void BeginUndoBlock();
    void DeleteLine(int32_t line);
    void EndUndoBlock();
    void ExecuteCommand(int32_t command);
    cws::UnicodeString GetLine(int32_t line) const;
    void Insert(const cws::UnicodeString& text);
    void InsertLine(int32_t line, const cws::UnicodeString& text);
    void InsertTextAtLineStart(int32_t line, const cws::UnicodeString& text);
    void MoveCaret(int32_t line, int32_t column);
    void SelectRange(int32_t startLine, int32_t startChar, int32_t endLine, int32_t endChar);
    void SetLine(int32_t line, const cws::UnicodeString& text);

    // Properties.
    TPoint BlockBegin() const;
    TPoint BlockEnd() const;
    int32_t CaretX() const;
    void SetCaretX(int32_t value);
    int32_t CaretY() const;
    void SetCaretY(int32_t value);
    int32_t LineCount() const;
    int32_t Notation() const { return FNotation; }
    cws::UnicodeString SelText() const;
    void SetSelText(const cws::UnicodeString& value);
    cws::UnicodeString Text() const;
    void SetText(const cws::UnicodeString& value);

private:
    TEditorControl& edit() const;
    void fill(int32_t line);

    TEditorControl* FEdit = nullptr;
    int32_t FNotation = 0;
    int32_t FUndoCount = 0;
};

} // namespace plumet
