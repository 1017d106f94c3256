/*
 * Gives scripts ShowMessage and InputBox, which go to the Dialogs of the root program where it has
 * them and otherwise fall back to the execution's output. RegisterDialogFunctions declares both,
 * and its parameter order fixes the indexes the two classes read.
 */
#include "script/lib/cwsDialogFunctions.h"

#include "script/lib/cwsFunctions.h"
#include "script/runtime/cwsExecution.h"
#include "script/runtime/cwsMagicFuncExprs.h"
#include "script/runtime/cwsProgram.h"

namespace cws {

namespace {

IcwsDialogs* dialogsOf(const TcwsExecution& exec) {
    const TcwsMainProgram* program = exec.RootProgram();
    // Null when there is no root program or it has no dialogs; both callers take that as the cue
    // to print.
    return program ? program->Dialogs : nullptr;
}

void printLine(TcwsExecution& exec, std::u16string_view text) {
    // Without an output result the text is dropped silently.
    if (TcwsResult* out = exec.OutputResult()) {
        out->AppendText(text);
        out->AppendLineBreak();
    }
}

class TShowMessageProc final : public TInternalMagicProcedure {
public:
    void DoEvalProc(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        if (IcwsDialogs* dialogs = dialogsOf(args.Exec)) dialogs->ShowMessage(text);
        else printLine(args.Exec, text.view());
    }
};

class TInputBoxFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        // All three arguments are evaluated in order before the host is looked up, so their side
        // effects do not depend on it.
        const UnicodeString caption = args.AsString(0), prompt = args.AsString(1), answer = args.AsString(2);
        if (IcwsDialogs* dialogs = dialogsOf(args.Exec)) return dialogs->InputBox(caption, prompt, answer);
        printLine(args.Exec, prompt.view());
        return answer;
    }
};

} // namespace

void RegisterDialogFunctions() {
    DeclareBuiltinProcedure(&MagicFunction<TShowMessageProc>, u"ShowMessage", {u"msg", u"String"});
    DeclareBuiltin(&MagicFunction<TInputBoxFunc>, u"InputBox", {u"aCaption", u"String", u"aPrompt", u"String", u"aDefault", u"String"},
                   u"String");
}

} // namespace cws
