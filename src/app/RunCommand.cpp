/*
 * Compiles a macro, runs it against the editor's page and gathers the outcome in a report.
 * RunMacro sets the notation and the memory budget first, then either reports the compile messages
 * or runs the program with the stopper attached. The report holds on to the execution, from which
 * the printed text is read later.
 */
#include "app/RunCommand.h"

#include <optional>

#include "api/EditorApi.h"
#include "api/cwsComp.h"
#include "script/runtime/cwsProgram.h"
#include "script/util/cwsExceptions.h"
#include "script/util/cwsMemoryBudget.h"
#include "script/util/cwsNumberText.h"

namespace plumet {

// Defined here because the header only forward-declares IcwsProgramExecution, the type that Run
// refers to.
TRunReport::TRunReport() = default;
TRunReport::~TRunReport() = default;
TRunReport::TRunReport(TRunReport&&) noexcept = default;
TRunReport& TRunReport::operator=(TRunReport&&) noexcept = default;

void TRunReport::ForEachPrintedPiece(const std::function<void(std::u16string_view)>& visit) const {
    if (Run) Run->Output().ForEachTextPiece(visit);
}

cws::UnicodeString TRunReport::MessageText() const {
    cws::UnicodeString text = Messages;
    ForEachPrintedPiece([&](std::u16string_view piece) { text += piece; });
    return text;
}

void TRunStopper::RequestStop() {
    // Holding the lock during the call keeps RunMacro from detaching, and so from going on to
    // release the execution, in the middle of a stop.
    std::lock_guard<std::mutex> lock(lock_);
    if (running_) running_->RequestStop();
}

void TRunStopper::attach(cws::IcwsProgramExecution* execution) {
    std::lock_guard<std::mutex> lock(lock_);
    running_ = execution;
}

TRunReport RunMacro(TCorvidWebScript& engine, TEditorApi& editor, int32_t notationIndex, const cws::UnicodeString& macro,
                    TRunStopper* stopper) {
    if (notationIndex < 0 || notationIndex > 2)
        throw cws::ERangeError(u"Invalid notation. [" + cws::intToText(notationIndex) + u"]");
    // The editor counts notations from 1: index 0 becomes 1, index 2 becomes 3.
    editor.SetNotation(notationIndex + 1);
    // Everything this thread allocates for the macro counts, its page edits included.
    std::optional<cws::TMemoryBudget> budget;
    // The shift turns megabytes into bytes: 64 gives 67108864. With zero or less, no budget is
    // made and the scope gets null.
    if (engine.Config.MaxMemoryMegabytes > 0) budget.emplace(engine.Config.MaxMemoryMegabytes << 20);
    cws::TMemoryBudgetScope budgetScope(budget ? &*budget : nullptr);
    TRunReport report;
    cws::Ref<cws::TcwsMainProgram> program = engine.CompileText(macro);
    if (program->CompileMessages().ErrorTotal() > 0) {
        report.Messages = program->CompileMessages().InfoText();
        report.CompileErrors = true;
    } else {
        cws::Ref<cws::IcwsProgramExecution> execution = program->NewExecution();
        if (stopper) stopper->attach(execution.get());
        // Detaches when the block is left, by an exception too. Declared after execution, it is
        // destroyed first, so the stopper does not keep a pointer to a released execution.
        struct TDetach {
            TRunStopper* Stopper;
            ~TDetach() {
                if (Stopper) Stopper->attach(nullptr);
            }
        } detach{stopper};
        execution->RunToEnd(0);
        cws::UnicodeString runText = execution->RunMessages().InfoText();
        if (!runText.isEmpty()) report.Messages = runText + u"\r\n";
        report.RunErrors = execution->RunMessages().ErrorTotal() > 0;
        report.TimedOut = execution->TimedOut();
        // Keeps the output alive for ForEachPrintedPiece.
        report.Run = execution;
    }
    // Reached after a failed compile as well as after a run.
    editor.CloseUnclosedUndoBlock();
    return report;
}

} // namespace plumet
