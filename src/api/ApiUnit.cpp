/*
 * Describes to the script engine the unit named Api that macros use: host classes, a record,
 * integer constants and ready-made instances. Helper functions build the class tables by binding
 * C++ member functions to script names, and the constructor puts those tables and the constant
 * list into the THostUnit it holds. That description is filled once, while the instances are
 * registered by a callback that runs later, when a unit table has been initialised. The names
 * written here as strings are what macro source refers to, so changing one breaks the macros that
 * use it.
 */
#include "api/ApiUnit.h"

#include "api/EditorApi.h"
#include "api/HostClass.h"
#include "api/RegExApi.h"
#include "editor/EditorCommands.h"


namespace plumet {

namespace {

using cws::UnicodeString;

// Builds the script face of TEditorApi and returns it by value, so the constructor gets a table of
// its own to place in the unit. Members are passed as template arguments: a renamed or removed
// member stops the build here, while a misspelt script name does not.
THostClass editorClass() {
    using E = TEditorApi;
    // The Editor instance is registered under this class name too, and the two spellings have to
    // agree.
    THostClass editor(u"TEditorApi");
    editor.Create = &CreateOwnHostObject<E>;
    // Parameter names are given by position. For SelectRange the start line and character come
    // before the end line and character, so a change in the order of the member's parameters has
    // to be repeated here.
    editor.Methods = {
        HostMethod<&E::AppendTextAtLine>(u"AppendTextAtLine", {u"Line", u"Text"}),
        HostMethod<&E::BeginUndoBlock>(u"BeginUndoBlock"),
        HostMethod<&E::DeleteLine>(u"DeleteLine", {u"Line"}),
        HostMethod<&E::EndUndoBlock>(u"EndUndoBlock"),
        HostMethod<&E::ExecuteCommand>(u"ExecuteCommand", {u"Command"}),
        HostMethod<&E::GetLine>(u"GetLine", {u"Line"}),
        HostMethod<&E::Insert>(u"Insert", {u"Text"}),
        HostMethod<&E::InsertLine>(u"InsertLine", {u"Line", u"Text"}),
        HostMethod<&E::InsertTextAtLineStart>(u"InsertTextAtLineStart", {u"Line", u"Text"}),
        HostMethod<&E::MoveCaret>(u"MoveCaret", {u"Line", u"Char"}),
        HostMethod<&E::SelectRange>(u"SelectRange", {u"StartLine", u"StartChar", u"EndLine", u"EndChar"}),
        HostMethod<&E::SetLine>(u"SetLine", {u"Line", u"Text"}),
    };
    // One template argument is a getter alone, a second one supplies the setter. A macro can
    // therefore read BlockBegin, BlockEnd, LineCount and Notation but not assign them, while
    // CaretX, CaretY, SelText and Text work both ways.
    AddHostProperty<&E::BlockBegin>(editor, u"BlockBegin");
    AddHostProperty<&E::BlockEnd>(editor, u"BlockEnd");
    AddHostProperty<&E::CaretX, &E::SetCaretX>(editor, u"CaretX");
    AddHostProperty<&E::CaretY, &E::SetCaretY>(editor, u"CaretY");
    AddHostProperty<&E::LineCount>(editor, u"LineCount");
    AddHostProperty<&E::Notation>(editor, u"Notation");
    AddHostProperty<&E::SelText, &E::SetSelText>(editor, u"SelText");
    AddHostProperty<&E::Text, &E::SetText>(editor, u"Text");
    return editor;
}

// One row of the constant table. It is a plain aggregate, so the whole table can be constexpr and
// needs no set-up at run time.
struct TApiConstant {
    // Points at a string literal, which lives as long as the program, so nothing has to own or
    // free it.
    const char16_t* Name;
    // A command's row takes this from the command's own constant, so renumbering a command needs
    // no edit in the table. The notation rows hold literal numbers and follow nothing else.
    int64_t Value;
};

// The notations, then the editor commands in their registration order.
constexpr TApiConstant kApiConstants[] = {
    {u"NotationMarkdown", 1},
    {u"NotationPukiWiki", 2},
    {u"NotationText", 3},
    {u"ecLeft", ecLeft},
    {u"ecRight", ecRight},
    {u"ecUp", ecUp},
    {u"ecDown", ecDown},
    {u"ecWordLeft", ecWordLeft},
    {u"ecWordRight", ecWordRight},
    {u"ecLineStart", ecLineStart},
    {u"ecLineEnd", ecLineEnd},
    {u"ecPageUp", ecPageUp},
    {u"ecPageDown", ecPageDown},
    {u"ecPageLeft", ecPageLeft},
    {u"ecPageRight", ecPageRight},
    {u"ecPageTop", ecPageTop},
    {u"ecPageBottom", ecPageBottom},
    {u"ecEditorTop", ecEditorTop},
    {u"ecEditorBottom", ecEditorBottom},
    {u"ecGotoXY", ecGotoXY},
    {u"ecSelection", ecSelection},
    {u"ecSelLeft", ecSelLeft},
    {u"ecSelRight", ecSelRight},
    {u"ecSelUp", ecSelUp},
    {u"ecSelDown", ecSelDown},
    {u"ecSelWordLeft", ecSelWordLeft},
    {u"ecSelWordRight", ecSelWordRight},
    {u"ecSelLineStart", ecSelLineStart},
    {u"ecSelLineEnd", ecSelLineEnd},
    {u"ecSelPageUp", ecSelPageUp},
    {u"ecSelPageDown", ecSelPageDown},
    {u"ecSelPageLeft", ecSelPageLeft},
    {u"ecSelPageRight", ecSelPageRight},
    {u"ecSelPageTop", ecSelPageTop},
    {u"ecSelPageBottom", ecSelPageBottom},
    {u"ecSelEditorTop", ecSelEditorTop},
    {u"ecSelEditorBottom", ecSelEditorBottom},
    {u"ecSelGotoXY", ecSelGotoXY},
    {u"ecSelWord", ecSelWord},
    {u"ecSelectAll", ecSelectAll},
    {u"ecCopy", ecCopy},
    {u"ecScrollUp", ecScrollUp},
    {u"ecScrollDown", ecScrollDown},
    {u"ecScrollLeft", ecScrollLeft},
    {u"ecScrollRight", ecScrollRight},
    {u"ecInsertMode", ecInsertMode},
    {u"ecOverwriteMode", ecOverwriteMode},
    {u"ecToggleMode", ecToggleMode},
    {u"ecMatchBracket", ecMatchBracket},
    {u"ecSelMatchBracket", ecSelMatchBracket},
    {u"ecCommentBlock", ecCommentBlock},
    {u"ecNextChange", ecNextChange},
    {u"ecPreviousChange", ecPreviousChange},
    {u"ecGotoMarker0", ecGotoMarker0},
    {u"ecGotoMarker1", ecGotoMarker1},
    {u"ecGotoMarker2", ecGotoMarker2},
    {u"ecGotoMarker3", ecGotoMarker3},
    {u"ecGotoMarker4", ecGotoMarker4},
    {u"ecGotoMarker5", ecGotoMarker5},
    {u"ecGotoMarker6", ecGotoMarker6},
    {u"ecGotoMarker7", ecGotoMarker7},
    {u"ecGotoMarker8", ecGotoMarker8},
    {u"ecGotoMarker9", ecGotoMarker9},
    {u"ecSetMarker0", ecSetMarker0},
    {u"ecSetMarker1", ecSetMarker1},
    {u"ecSetMarker2", ecSetMarker2},
    {u"ecSetMarker3", ecSetMarker3},
    {u"ecSetMarker4", ecSetMarker4},
    {u"ecSetMarker5", ecSetMarker5},
    {u"ecSetMarker6", ecSetMarker6},
    {u"ecSetMarker7", ecSetMarker7},
    {u"ecSetMarker8", ecSetMarker8},
    {u"ecSetMarker9", ecSetMarker9},
    {u"ecZoomIn", ecZoomIn},
    {u"ecZoomOut", ecZoomOut},
    {u"ecZoomReset", ecZoomReset},
    {u"ecGotFocus", ecGotFocus},
    {u"ecLostFocus", ecLostFocus},
    {u"ecContextHelp", ecContextHelp},
    {u"ecDeleteLastChar", ecDeleteLastChar},
    {u"ecDeleteChar", ecDeleteChar},
    {u"ecDeleteWord", ecDeleteWord},
    {u"ecDeleteLastWord", ecDeleteLastWord},
    {u"ecDeleteBOL", ecDeleteBOL},
    {u"ecDeleteEOL", ecDeleteEOL},
    {u"ecDeleteLine", ecDeleteLine},
    {u"ecClearAll", ecClearAll},
    {u"ecLineBreak", ecLineBreak},
    {u"ecInsertLine", ecInsertLine},
    {u"ecChar", ecChar},
    {u"ecImeStr", ecImeStr},
    {u"ecUndo", ecUndo},
    {u"ecRedo", ecRedo},
    {u"ecCut", ecCut},
    {u"ecPaste", ecPaste},
    {u"ecBlockIndent", ecBlockIndent},
    {u"ecBlockUnindent", ecBlockUnindent},
    {u"ecTab", ecTab},
    {u"ecShiftTab", ecShiftTab},
    {u"ecUpperCase", ecUpperCase},
    {u"ecLowerCase", ecLowerCase},
    {u"ecToggleCase", ecToggleCase},
    {u"ecTitleCase", ecTitleCase},
    {u"ecString", ecString},
    {u"ecAutoCompletion", ecAutoCompletion},
    {u"ecCopyLineUp", ecCopyLineUp},
    {u"ecCopyLineDown", ecCopyLineDown},
    {u"ecMoveLineUp", ecMoveLineUp},
    {u"ecMoveLineDown", ecMoveLineDown},
    {u"ecFoldAll", ecFoldAll},
    {u"ecUnfoldAll", ecUnfoldAll},
    {u"ecFoldNearest", ecFoldNearest},
    {u"ecUnfoldNearest", ecUnfoldNearest},
    {u"ecFoldLevel1", ecFoldLevel1},
    {u"ecFoldLevel2", ecFoldLevel2},
    {u"ecFoldLevel3", ecFoldLevel3},
    {u"ecUnfoldLevel1", ecUnfoldLevel1},
    {u"ecUnfoldLevel2", ecUnfoldLevel2},
    {u"ecUnfoldLevel3", ecUnfoldLevel3},
    {u"ecFoldRegions", ecFoldRegions},
    {u"ecUnfoldRegions", ecUnfoldRegions},
    {u"ecSelectColumn", ecSelectColumn},
    {u"ecCancelSelections", ecCancelSelections},
    {u"ecDeleteSelections", ecDeleteSelections},
    {u"ecSelColumnLeft", ecSelColumnLeft},
    {u"ecSelColumnRight", ecSelColumnRight},
    {u"ecSelColumnUp", ecSelColumnUp},
    {u"ecSelColumnDown", ecSelColumnDown},
    {u"ecSelColumnPageUp", ecSelColumnPageUp},
    {u"ecSelColumnPageDown", ecSelColumnPageDown},
    {u"ecSelMatchingText", ecSelMatchingText},
    {u"ecCaretsAtLineEnds", ecCaretsAtLineEnds},
    {u"ecUserFirst", ecUserFirst},
};

// Builds the script face of TRegExApi. It has no properties: Success, Index, Length, Value and
// GroupCount are registered as methods without parameters.
THostClass regexClass() {
    using R = TRegExApi;
    THostClass regex(u"TRegExApi");
    regex.Create = &CreateOwnHostObject<R>;
    regex.Methods = {
        HostMethod<&R::IsMatch>(u"IsMatch", {u"Input", u"Pattern", u"IgnoreCase", u"MultiLine"}),
        HostMethod<&R::Match>(u"Match", {u"Input", u"Pattern", u"IgnoreCase", u"MultiLine"}),
        HostMethod<&R::Replace>(u"Replace", {u"Input", u"Pattern", u"Replacement", u"IgnoreCase", u"MultiLine"}),
        HostMethod<&R::Success>(u"Success"),
        HostMethod<&R::Index>(u"Index"),
        HostMethod<&R::Length>(u"Length"),
        HostMethod<&R::Value>(u"Value"),
        HostMethod<&R::GroupCount>(u"GroupCount"),
        HostMethod<&R::GroupValue>(u"GroupValue", {u"Index"}),
    };
    return regex;
}

} // namespace

// Fills in everything that does not depend on a particular compilation; only the two host objects
// wait for the callback set at the end.
TApiUnit::TApiUnit(TEditorApi& editor, TRegExApi& regex) : unit_(UnicodeString(u"Api")) {
    unit_.Records = {{u"TPoint", {{u"X", u"Integer"}, {u"Y", u"Integer"}}}};
    unit_.Classes = {editorClass(), regexClass()};
    // Rows are copied in table order as script Integers; NotationPukiWiki, for example, becomes a
    // constant holding the Variant 2.
    for (const TApiConstant& constant : kApiConstants)
        unit_.Constants.push_back({constant.Name, u"Integer", cws::Variant(constant.Value)});
    // Each compilation gets its own instances: a run wraps the host objects in script objects of
    // its own.
    unit_.OnAfterInitUnitTable = [&editor, &regex](THostUnit& unit) {
        // The lambda captures reference parameters by reference, which binds it to the caller's
        // objects and not to the constructor's parameters, so it can run long after the
        // constructor has returned. The class name given here must be one registered in Classes.
        unit.RegisterInstance(u"Editor", u"TEditorApi", editor);
        unit.RegisterInstance(u"RegEx", u"TRegExApi", regex);
    };
}

} // namespace plumet
