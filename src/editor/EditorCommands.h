// Codes of the editor commands a control executes. Macros pass the same numbers through the Api
// unit's constants, so the values are fixed; every one fits in 16 bits.
#pragma once

#include <cstdint>

namespace plumet {

using TEditorCommand = uint16_t;

// Gives each editor command a fixed number, grouped in ranges with gaps between them: movement
// from 1, selection from 101, view and mode codes from the 200s, text changes from 501, folding
// from 701 and work on several selections from 800. A caller hands one of these numbers to a
// control's ExecuteCommand, with a character and optional data beside it. Since macros pass the
// bare numbers, a new command takes a free number and an existing one keeps its own. A number the
// control does not know does nothing, so a wrong code passes without an error.
inline constexpr TEditorCommand ecNone = 0;

// Caret movement; adding ecSelection gives the same movement extending the selection.
inline constexpr TEditorCommand ecLeft = 1;
inline constexpr TEditorCommand ecRight = 2;
inline constexpr TEditorCommand ecUp = 3;
inline constexpr TEditorCommand ecDown = 4;
inline constexpr TEditorCommand ecWordLeft = 5;
inline constexpr TEditorCommand ecWordRight = 6;
inline constexpr TEditorCommand ecLineStart = 7;
inline constexpr TEditorCommand ecLineEnd = 8;
inline constexpr TEditorCommand ecPageUp = 9;
inline constexpr TEditorCommand ecPageDown = 10;
inline constexpr TEditorCommand ecPageLeft = 11;
inline constexpr TEditorCommand ecPageRight = 12;
inline constexpr TEditorCommand ecPageTop = 13;
inline constexpr TEditorCommand ecPageBottom = 14;
inline constexpr TEditorCommand ecEditorTop = 15;
inline constexpr TEditorCommand ecEditorBottom = 16;
// Takes its target from the command data as a TTextPos; data of another kind is ignored.
inline constexpr TEditorCommand ecGotoXY = 17;

// Offset for the movement codes 1 to 17: ecWordLeft is 5, so ecSelection + ecWordLeft is 105,
// ecSelWordLeft. Changing a movement code means changing its selecting partner too, or the sum no
// longer matches.
inline constexpr TEditorCommand ecSelection = 100;
inline constexpr TEditorCommand ecSelLeft = 101;
inline constexpr TEditorCommand ecSelRight = 102;
inline constexpr TEditorCommand ecSelUp = 103;
inline constexpr TEditorCommand ecSelDown = 104;
inline constexpr TEditorCommand ecSelWordLeft = 105;
inline constexpr TEditorCommand ecSelWordRight = 106;
inline constexpr TEditorCommand ecSelLineStart = 107;
inline constexpr TEditorCommand ecSelLineEnd = 108;
inline constexpr TEditorCommand ecSelPageUp = 109;
inline constexpr TEditorCommand ecSelPageDown = 110;
inline constexpr TEditorCommand ecSelPageLeft = 111;
inline constexpr TEditorCommand ecSelPageRight = 112;
inline constexpr TEditorCommand ecSelPageTop = 113;
inline constexpr TEditorCommand ecSelPageBottom = 114;
inline constexpr TEditorCommand ecSelEditorTop = 115;
inline constexpr TEditorCommand ecSelEditorBottom = 116;
// Needs a TTextPos in the command data, as ecGotoXY does.
inline constexpr TEditorCommand ecSelGotoXY = 117;

// Column (rectangular) selection; ecSelectColumn is the base the others are counted from.
inline constexpr TEditorCommand ecSelectColumn = 150;
// The offsets are those of the plain movements: ecLeft is 1, so this is 150 + 1.
inline constexpr TEditorCommand ecSelColumnLeft = 151;
inline constexpr TEditorCommand ecSelColumnRight = 152;
inline constexpr TEditorCommand ecSelColumnUp = 153;
inline constexpr TEditorCommand ecSelColumnDown = 154;
// Page up is movement 9, hence 150 + 9 = 159. The movements 5 to 8 have no column form here, which
// is why 155 to 158 are left out.
inline constexpr TEditorCommand ecSelColumnPageUp = 159;
inline constexpr TEditorCommand ecSelColumnPageDown = 160;

inline constexpr TEditorCommand ecSelWord = 198;
inline constexpr TEditorCommand ecSelectAll = 199;
// Copying leaves the text alone and is numbered apart from ecCut and ecPaste, which stand among
// the changing commands at 603 and 604.
inline constexpr TEditorCommand ecCopy = 201;

// Scrolling moves the view and not the text, caret or selection, so the control contract promises
// no effect for these codes.
inline constexpr TEditorCommand ecScrollUp = 211;
inline constexpr TEditorCommand ecScrollDown = 212;
inline constexpr TEditorCommand ecScrollLeft = 213;
inline constexpr TEditorCommand ecScrollRight = 214;

inline constexpr TEditorCommand ecInsertMode = 221;
inline constexpr TEditorCommand ecOverwriteMode = 222;
inline constexpr TEditorCommand ecToggleMode = 223;

inline constexpr TEditorCommand ecMatchBracket = 250;
inline constexpr TEditorCommand ecSelMatchBracket = 251;
inline constexpr TEditorCommand ecCommentBlock = 260;
inline constexpr TEditorCommand ecNextChange = 270;
inline constexpr TEditorCommand ecPreviousChange = 271;

// Marker n is reached with ecGotoMarker0 + n for n from 0 to 9: marker 4 is 301 + 4 = 305. The ten
// codes must stay consecutive for that sum to hold.
inline constexpr TEditorCommand ecGotoMarker0 = 301;
inline constexpr TEditorCommand ecGotoMarker1 = 302;
inline constexpr TEditorCommand ecGotoMarker2 = 303;
inline constexpr TEditorCommand ecGotoMarker3 = 304;
inline constexpr TEditorCommand ecGotoMarker4 = 305;
inline constexpr TEditorCommand ecGotoMarker5 = 306;
inline constexpr TEditorCommand ecGotoMarker6 = 307;
inline constexpr TEditorCommand ecGotoMarker7 = 308;
inline constexpr TEditorCommand ecGotoMarker8 = 309;
inline constexpr TEditorCommand ecGotoMarker9 = 310;
// Setting follows the same pattern from 351, so a marker's set code is its goto code plus 50: 305
// becomes 355 for marker 4.
inline constexpr TEditorCommand ecSetMarker0 = 351;
inline constexpr TEditorCommand ecSetMarker1 = 352;
inline constexpr TEditorCommand ecSetMarker2 = 353;
inline constexpr TEditorCommand ecSetMarker3 = 354;
inline constexpr TEditorCommand ecSetMarker4 = 355;
inline constexpr TEditorCommand ecSetMarker5 = 356;
inline constexpr TEditorCommand ecSetMarker6 = 357;
inline constexpr TEditorCommand ecSetMarker7 = 358;
inline constexpr TEditorCommand ecSetMarker8 = 359;
inline constexpr TEditorCommand ecSetMarker9 = 360;

// Zoom and focus codes concern the window rather than the text, so a macro cannot count on a
// result from them.
inline constexpr TEditorCommand ecZoomIn = 401;
inline constexpr TEditorCommand ecZoomOut = 402;
inline constexpr TEditorCommand ecZoomReset = 403;
inline constexpr TEditorCommand ecGotFocus = 480;
inline constexpr TEditorCommand ecLostFocus = 481;
inline constexpr TEditorCommand ecContextHelp = 490;

inline constexpr TEditorCommand ecDeleteLastChar = 501;
inline constexpr TEditorCommand ecDeleteChar = 502;
inline constexpr TEditorCommand ecDeleteWord = 503;
inline constexpr TEditorCommand ecDeleteLastWord = 504;
inline constexpr TEditorCommand ecDeleteBOL = 505;
inline constexpr TEditorCommand ecDeleteEOL = 506;
inline constexpr TEditorCommand ecDeleteLine = 507;
inline constexpr TEditorCommand ecClearAll = 508;
inline constexpr TEditorCommand ecLineBreak = 509;
inline constexpr TEditorCommand ecInsertLine = 510;
inline constexpr TEditorCommand ecChar = 511;
// Takes its text from the command data, as ecString does; without a text there it has nothing to
// insert.
inline constexpr TEditorCommand ecImeStr = 550;

// Undo and redo step through recorded changes, so a control has to keep them from being recorded
// as changes themselves.
inline constexpr TEditorCommand ecUndo = 601;
inline constexpr TEditorCommand ecRedo = 602;
inline constexpr TEditorCommand ecCut = 603;
inline constexpr TEditorCommand ecPaste = 604;
inline constexpr TEditorCommand ecBlockIndent = 610;
inline constexpr TEditorCommand ecBlockUnindent = 611;
inline constexpr TEditorCommand ecTab = 612;
inline constexpr TEditorCommand ecShiftTab = 613;
inline constexpr TEditorCommand ecUpperCase = 620;
inline constexpr TEditorCommand ecLowerCase = 621;
inline constexpr TEditorCommand ecToggleCase = 622;
inline constexpr TEditorCommand ecTitleCase = 623;
// The text to insert travels in the command data as a UnicodeString, not in the character
// argument.
inline constexpr TEditorCommand ecString = 630;
inline constexpr TEditorCommand ecAutoCompletion = 650;
inline constexpr TEditorCommand ecCopyLineUp = 661;
inline constexpr TEditorCommand ecCopyLineDown = 662;
inline constexpr TEditorCommand ecMoveLineUp = 663;
inline constexpr TEditorCommand ecMoveLineDown = 664;

inline constexpr TEditorCommand ecFoldAll = 701;
inline constexpr TEditorCommand ecUnfoldAll = 702;
inline constexpr TEditorCommand ecFoldNearest = 705;
inline constexpr TEditorCommand ecUnfoldNearest = 706;
// Level n folds with 710 + n and unfolds with 720 + n, for n from 1 to 3: level 2 is 712 and 722.
inline constexpr TEditorCommand ecFoldLevel1 = 711;
inline constexpr TEditorCommand ecFoldLevel2 = 712;
inline constexpr TEditorCommand ecFoldLevel3 = 713;
inline constexpr TEditorCommand ecUnfoldLevel1 = 721;
inline constexpr TEditorCommand ecUnfoldLevel2 = 722;
inline constexpr TEditorCommand ecUnfoldLevel3 = 723;
inline constexpr TEditorCommand ecFoldRegions = 731;
inline constexpr TEditorCommand ecUnfoldRegions = 732;

// Cancelling gives up selections but leaves the text as it is, unlike ecDeleteSelections.
inline constexpr TEditorCommand ecCancelSelections = 800;
inline constexpr TEditorCommand ecDeleteSelections = 801;
inline constexpr TEditorCommand ecSelMatchingText = 802;
// The last caret placed becomes the active one, which is the one that CaretX and CaretY report.
inline constexpr TEditorCommand ecCaretsAtLineEnds = 803;

// Codes from here on belong to the host application; a control ignores them.
inline constexpr TEditorCommand ecUserFirst = 1001;

} // namespace plumet
