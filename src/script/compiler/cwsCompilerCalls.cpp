#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsCompilerState.h"
#include "script/symbols/cwsTypeSymbols.h"
#include "script/runtime/cwsArrayExprs.h"
#include "script/runtime/cwsOpenArrayExprs.h"
#include "script/lib/cwsFunctions.h"
#include "script/runtime/cwsDynArrayExprs.h"
#include "script/runtime/cwsFuncExprs.h"
#include "script/runtime/cwsMagicFuncExprs.h"
#include "script/symbols/cwsDataSymbols.h"
#include "script/symbols/cwsSymbolTable.h"

#include <string>
#include "script/util/cwsVariant.h"

namespace cws {

// The arguments in parentheses, if any; a routine given supplies the expected type of each.
void TcwsCompiler::readArgumentList(TFuncSymbol* routine, std::vector<TTypedExpr*>& args, std::vector<TScriptPos>& positions) {
    if (!tok().Take(ttBLEFT) || tok().Take(ttBRIGHT)) return;
    do {
        TScriptPos argPos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
        TTypeSymbol* expected = routine && args.size() < routine->ParamCount() ? routine->Param(args.size())->TypeRef : nullptr;
        TTypedExpr* arg = compileExpression(expected);
        if (!arg) msgs().ReportAbort(argPos, u"Expression expected");
        args.push_back(arg);
        positions.push_back(argPos);
    } while (tok().Take(ttCOMMA));
    if (!tok().Take(ttBRIGHT)) msgs().ReportAbort(tok().LastPos(), u"\")\" expected");
}

void TcwsCompiler::checkArguments(TFuncSymbol* routine, const TScriptPos& pos, std::vector<TTypedExpr*>& args,
                                  std::vector<TScriptPos>& positions) {
    size_t messagesBefore = msgs().MessageCount();
    bool tooMany = args.size() > routine->ParamCount() && !routine->IsVariadic();
    bool missing = false;
    for (size_t i = args.size(); i < routine->ParamCount(); ++i) {
        auto* withDefault = dynamic_cast<TParamSymbolWithDefaultValue*>(routine->Param(i));
        if (!withDefault) {
            missing = true;
            break;
        }
        args.push_back(makeConstant(pos, withDefault->TypeRef, withDefault->DefaultData->ReadVariant(0)));
        positions.push_back(pos);
    }
    size_t checked = std::min(args.size(), routine->ParamCount());
    for (size_t i = 0; i < checked; ++i) {
        TParamSymbol* param = routine->Param(i);
        if (param->ParamFlags & kParamFlagVariadic) break;  // any number of anything
        TTypedExpr*& arg = args[i];
        const bool byVar = param->PassingMode() == TParamPassing::ppVar;
        // A var parameter refers to the argument itself, and a strict one takes it as it is.
        if (!byVar && !(param->ParamFlags & kParamFlagStrict)) arg = convertChecked(positions[i], param->TypeRef, arg, nullptr);
        if (!arg->Typ) {
            msgs().ReportErrorFmt(positions[i], u"Argument %d expects type \"%s\"",
                                  {Variant(int64_t(i)), Variant(typeName(param->TypeRef))});
        } else if (param->TypeRef && !param->TypeRef->HasTypeParameters() && !arg->Typ->HasTypeParameters() &&
                   (!param->TypeRef->AcceptsValueOf(arg->Typ) ||
                                      (byVar && param->TypeRef->ResolvedType() != arg->Typ->ResolvedType() &&
                                       !param->TypeRef->IdenticalTo(arg->Typ)))) {
            msgs().ReportErrorFmt(positions[i], u"Argument %d expects type \"%s\" instead of \"%s\"",
                                  {Variant(int64_t(i)), Variant(typeName(param->TypeRef)), Variant(typeName(arg->Typ))});
        } else if (byVar) {
            auto* data = dynamic_cast<TDataExpr*>(arg);
            if (!data || !data->CanStore())
                msgs().ReportErrorFmt(positions[i], u"Argument %d (%s) cannot be passed as Var-parameter",
                                      {Variant(int64_t(i)), Variant(param->Name)});
        }
        if (param->PassingMode() != TParamPassing::ppVar) arg = simplifyTyped(arg);
        // A script routine reads an open array's length from its cells, so a static array goes in
        // as a copy of exactly its own cells; built-in routines read literals themselves.
        if (dynamic_cast<TOpenArraySymbol*>(param->TypeRef ? param->TypeRef->ResolvedType() : nullptr) && arg->Typ &&
            !dynamic_cast<TMagicFuncSymbol*>(routine) && !dynamic_cast<TArrayConstantExpr*>(arg) && !openArrayOf(arg))
            if (auto* data = dynamic_cast<TDataExpr*>(arg))
                arg = s_->Program->Arena().New<TOpenArrayCopyExpr>(positions[i], arg->Typ, data);
    }
    if (msgs().MessageCount() == messagesBefore) {
        if (tooMany) msgs().ReportError(pos, u"Too many arguments");
        else if (missing) msgs().ReportError(pos, u"More arguments expected");
    }
    if (tooMany) args.resize(routine->ParamCount());
}

// A call of a routine whose arguments follow: read with the parameter types expected, then checked.
TTypedExpr* TcwsCompiler::compileCall(TFuncSymbol* routine, const TScriptPos& pos) {
    std::vector<TTypedExpr*> args;
    std::vector<TScriptPos> positions;
    readArgumentList(routine, args, positions);
    return makeCall(routine, pos, std::move(args), positions);
}

// The call node for arguments already read: a magic routine is evaluated directly, a script
// routine through its frame.
TTypedExpr* TcwsCompiler::makeCall(TFuncSymbol* routine, const TScriptPos& pos, std::vector<TTypedExpr*> args,
                                   std::vector<TScriptPos>& positions) {
    TNodeArena& arena = s_->Program->Arena();
    if (auto* magic = dynamic_cast<TMagicFuncSymbol*>(routine)) {
        auto* body = static_cast<TInternalMagicFunction*>(magic->Body);
        body->CheckCall(msgs(), args, positions);
        auto* node = arena.New<TMagicFuncExpr>(pos, magic, body);
        node->Args = std::move(args);
        checkArguments(magic, pos, node->Args, positions);
        return simplifyTyped(node);
    }
    auto* node = arena.New<TFuncExpr>(pos, routine);
    node->Args = std::move(args);
    checkArguments(routine, pos, node->Args, positions);
    node->PrepareCall();
    TTypeSymbol* result = routine->ResultType();
    if (!result || result->CellCount == 1) return node;
    // A result of several cells lands in a temporary of the calling frame, which stands for it.
    return arena.New<TCallResultDataExpr>(pos, node, makeVariableNode(pos, newTemporary(result)));
}

TDataSymbol* TcwsCompiler::newTemporary(TTypeSymbol* type) {
    State& s = *s_;
    auto symbol = makeRef<TScriptDataSymbol>(u"temp$" + UnicodeString::fromUtf8(std::to_string(++s.TemporaryCount)), type);
    s.Table->Adopt(symbol.get());
    return symbol.get();
}

} // namespace cws
