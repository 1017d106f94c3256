/*
 * Compiles two special statements, Swap and DebugBreak, after their name has been read: each takes
 * its own brackets and arguments from the tokenizer and answers one node from the program's arena.
 */
#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsCompilerState.h"
#include "script/runtime/cwsFlowExprs.h"
#include "script/util/cwsVariant.h"

namespace cws {

// Swap(a, b): two writable variables of one type exchange their values.
TExprBase* TcwsCompiler::compileSwap(const TScriptPos& pos) {
    State& s = *s_;
    if (!tok().Take(ttBLEFT)) msgs().ReportAbort(tok().LastPos(), u"\"(\" expected");
    auto readVariable = [&]() -> TDataExpr* {
        TScriptPos argPos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
        TExprBase* node = tok().PeekIdentifier() ? compileNameReference(true) : compileOperand(nullptr);
        auto* data = dynamic_cast<TDataExpr*>(node);
        if (!data || !data->Typ) msgs().ReportAbort(argPos, u"Invalid Operands");
        // A value that cannot be stored to is an error but no abort: nullptr lets the comma and
        // the other argument still be read, so one pass can report both arguments.
        if (!data->CanStore()) {
            msgs().ReportError(argPos, u"Variable expected");
            return nullptr;
        }
        return data;
    };
    TDataExpr* first = readVariable();
    if (!tok().Take(ttCOMMA)) msgs().ReportAbort(tok().LastPos(), u"\",\" expected");
    TDataExpr* second = readVariable();
    if (!tok().Take(ttBRIGHT)) msgs().ReportAbort(tok().LastPos(), u"\")\" expected");
    if (!first || !second) return s.Program->Arena().New<TNullExpr>(pos);
    // Aliases of one type pass by their resolved type, and separately declared types pass when
    // they are identical. On a mismatch an empty statement takes the place of the swap.
    if (first->Typ->ResolvedType() != second->Typ->ResolvedType() && !first->Typ->IdenticalTo(second->Typ)) {
        msgs().ReportErrorFmt(pos, u"Incompatible types: \"%s\" and \"%s\"",
                              {Variant(typeName(first->Typ)), Variant(typeName(second->Typ))});
        return s.Program->Arena().New<TNullExpr>(pos);
    }
    return s.Program->Arena().New<TSwapExpr>(pos, first, second);
}

// DebugBreak, with an optional empty "()": a place for a debugger to stop.
TExprBase* TcwsCompiler::compileDebugBreak(const TScriptPos& pos) {
    // The closing bracket is asked for once the opening one was taken; a bare DebugBreak leaves
    // the next token unread.
    if (tok().Take(ttBLEFT) && !tok().Take(ttBRIGHT)) msgs().ReportAbort(tok().LastPos(), u"\")\" expected");
    return s_->Program->Arena().New<TDebugBreakExpr>(pos);
}

} // namespace cws
