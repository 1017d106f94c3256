// The run command: compile the macro, run it against the page, and report what the message
// pane shows. The window and plumet-run both go through it.
#pragma once

#include <cstdint>

#include "script/util/cwsUnicodeString.h"

namespace plumet {

class TCorvidWebScript;
class TEditorApi;

// The message pane's text after the run is Messages followed by Printed. They are kept apart so
// that a large printed text is never copied to be joined.
struct TRunReport {
    cws::UnicodeString Messages;  // the compile messages, or the run-time messages and a blank line
    cws::UnicodeString Printed;   // what the macro printed
    bool CompileErrors = false;
    bool RunErrors = false;
    bool TimedOut = false;  // the configuration's time limit stopped the run

    cws::UnicodeString MessageText() const { return Messages + Printed; }
};

// notationIndex: 0 Markdown-style, 1 PukiWiki-style, 2 Text; any other raises ERangeError
// "Invalid notation. [%d]" before anything else happens.
TRunReport RunMacro(TCorvidWebScript& engine, TEditorApi& editor, int32_t notationIndex, const cws::UnicodeString& macro);

} // namespace plumet
