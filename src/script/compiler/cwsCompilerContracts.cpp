/*
 * Compiles the require and ensure clauses of a routine and the old operand used inside ensure.
 * Each clause becomes a test with a message, stored both in the procedure that runs it and in the
 * routine's symbol. While clauses are read, a flag in the shared compiler state tells whether they
 * are postconditions. An old operand adds an assignment to the procedure's entry code, so its
 * value is taken before the body can change it.
 */
#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsCompilerState.h"
#include "script/runtime/cwsDataExprs.h"
#include "script/runtime/cwsFlowExprs.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/util/cwsVariant.h"

#include <string>

namespace cws {

namespace {

// The source text from one position up to another in the same source, trimmed.
UnicodeString sourceTextBetween(const TScriptPos& from, const TScriptPos& to) {
    if (!from.Source || from.Source != to.Source) return {};
    const UnicodeString& code = from.Source->SourceCode;
    auto offsetOf = [&](const TScriptPos& pos) -> size_t {
        int32_t line = 1, col = 1;
        for (size_t i = 0; i < code.length(); ++i) {
            if (line == pos.Line && col == pos.Col) return i;
            if (code[i] == u'\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        return code.length();
    };
    size_t start = offsetOf(from), end = offsetOf(to);
    if (end < start) return {};
    std::u16string_view text = code.view().substr(start, end - start);
    while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
    return UnicodeString(text);
}

} // namespace

// require or ensure clauses, "condition [: message];" each, up to the next section. Without a
// message the clause's own text is shown when it fails.
void TcwsCompiler::compileContract(TFuncSymbol& routine, TcwsProcedure& procedure, bool post) {
    State& s = *s_;
    const TBaseTypes& t = *s.Types;
    // The token that ends the section is only peeked at, so the caller still finds it.
    TTokenTypes endSet = post ? TTokenTypes{ttEND} : TTokenTypes{ttVAR, ttCONST, ttBEGIN, ttPROCEDURE, ttFUNCTION};
    std::vector<TContractClause>& clauses = post ? procedure.PostConditions : procedure.PreConditions;
    const bool wasPost = s.InPostConditions;
    s.InPostConditions = post;
    try {
        while (tok().MoreTokens() && tok().PeekAny(endSet) == ttNone) {
            TScriptPos pos = tok().GetToken()->Pos;
            TTypedExpr* test = simplifyTyped(compileCondition());
            // The warning does not drop the clause; it is stored like the others.
            if (test->IsFoldable()) msgs().ReportWarning(pos, u"Constant condition");
            TTypedExpr* message;
            if (tok().Take(ttCOLON)) {
                TScriptPos messagePos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
                message = compileExpression(t.TypString);
                if (!message || !isBase(message->Typ ? message->Typ->ResolvedType() : nullptr, t.TypString)) {
                    msgs().ReportError(messagePos, u"String expected");
                    // The clause is kept with a null message after this error, so readers of the
                    // clause list must allow for null.
                    message = nullptr;
                }
            } else {
                // The token after the condition marks where its text ends: "x > 0;" gives the
                // message "x > 0". At the end of the text the scanning position is used instead.
                TScriptPos end = tok().GetToken() ? tok().GetToken()->Pos : tok().ScanPos();
                message = s.Program->Arena().New<TConstStringExpr>(pos, t.TypString, sourceTextBetween(pos, end));
            }
            if (!tok().Take(ttSEMI)) msgs().ReportError(tok().LastPos(), u"\";\" expected");
            // The clause list and the symbol added below share the same test and message nodes.
            clauses.push_back({pos, test, message});
            if (post) routine.AppendClause(makeRef<TPostConditionSymbol>(pos, test, message));
            else routine.AppendClause(makeRef<TPreConditionSymbol>(pos, test, message));
        }
    } catch (...) {
        // An abort inside a clause leaves by exception, and the flag must not stay set for
        // whatever is compiled next.
        s.InPostConditions = wasPost;
        throw;
    }
    s.InPostConditions = wasPost;
}


// old Name in a postcondition: the value Name had when the routine was entered, kept in a hidden
// local set on entry.
TTypedExpr* TcwsCompiler::compileOld() {
    State& s = *s_;
    TScriptPos pos = tok().GetToken()->Pos;
    tok().Advance();
    TScriptPos valuePos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
    auto* value = tok().PeekIdentifier() ? dynamic_cast<TTypedExpr*>(compileNameReference(false)) : compileOperand(nullptr);
    if (!value || !value->Typ) {
        msgs().ReportError(valuePos, u"Function or value expected");
        return makeConstant(valuePos, s.Types->TypVariant, Variant());
    }
    // The cast is unchecked, so this may run only while CurrentProgram is a TcwsProcedure.
    auto* procedure = static_cast<TcwsProcedure*>(s.CurrentProgram);
    // The counter gives each use its own local, old$1, then old$2, even when the same name is used
    // twice.
    UnicodeString name = u"old$" + u8s(std::to_string(++s.OldCount));
    auto symbol = makeRef<TScriptDataSymbol>(name, value->Typ);
    procedure->Table->Adopt(symbol.get());
    TExprBase* keep = makeAssignment(pos, ttASSIGN, makeVariableNode(pos, symbol.get()), value);
    // The assignment goes into the entry code, while the expression itself gets only a read of the
    // hidden local.
    static_cast<TBlockExprBase*>(procedure->InitCode)->AddStatement(keep);
    return makeVariableNode(pos, symbol.get());
}

} // namespace cws
