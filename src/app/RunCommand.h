// The run command: compile the macro, run it against the page, and report what the message
// pane shows. The window and plumet-run both go through it.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>

#include "script/util/cwsRefCounted.h"
#include "script/util/cwsUnicodeString.h"

namespace cws {
class IcwsProgramExecution;
}

namespace plumet {

class TCorvidWebScript;
class TEditorApi;

// The message pane's text after the run is Messages followed by what the macro printed. The
// printed text stays with the run and is read piece by piece, so that a large output (one that
// ran the macro out of memory, say) is never copied whole to be shown.
struct TRunReport {
    TRunReport();
    ~TRunReport();
    TRunReport(TRunReport&&) noexcept;
    TRunReport& operator=(TRunReport&&) noexcept;

    cws::UnicodeString Messages;  // the compile messages, or the run-time messages and a blank line
    cws::Ref<cws::IcwsProgramExecution> Run;  // none when compiling failed
    bool CompileErrors = false;
    bool RunErrors = false;
    bool TimedOut = false;  // the configuration's time limit stopped the run

    void ForEachPrintedPiece(const std::function<void(std::u16string_view)>& visit) const;
    cws::UnicodeString MessageText() const;
};

// Lets another thread stop the run in progress (the window's Stop). A stop asked for before the
// execution runs is lost, so the asker repeats it until the run is over.
class TRunStopper {
public:
    void RequestStop();

private:
    friend TRunReport RunMacro(TCorvidWebScript&, TEditorApi&, int32_t, const cws::UnicodeString&, TRunStopper*);
    void attach(cws::IcwsProgramExecution* execution);

    std::mutex lock_;
    cws::IcwsProgramExecution* running_ = nullptr;
};

// notationIndex: 0 Markdown-style, 1 PukiWiki-style, 2 Text; any other raises ERangeError
// "Invalid notation. [%d]" before anything else happens.
TRunReport RunMacro(TCorvidWebScript& engine, TEditorApi& editor, int32_t notationIndex, const cws::UnicodeString& macro,
                    TRunStopper* stopper = nullptr);

} // namespace plumet
