#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsCompilerState.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/util/cwsVariant.h"

namespace cws {

// A visibility word: the visibility changes and the answer is true. Repeating the current one
// gives a hint at `level` unless `quietRepeat`; a type without protected members names itself in
// `refusedProtected`.
bool TcwsCompiler::readVisibility(TcwsVisibility& visibility, bool quietRepeat, TcwsHintsLevel level,
                                  const char16_t* refusedProtected) {
    static const TTokenTypes kVisibilities{ttPRIVATE, ttPROTECTED, ttPUBLIC, ttPUBLISHED};
    const TTokenType token = tok().PeekAny(kVisibilities);
    if (token == ttNone) return false;
    const TScriptPos pos = tok().GetToken()->Pos;
    tok().Advance();
    if (token == ttPROTECTED && refusedProtected) {
        msgs().ReportError(pos, refusedProtected);
        return true;
    }
    const TcwsVisibility requested = token == ttPRIVATE     ? TcwsVisibility::cvPrivate
                                     : token == ttPROTECTED ? TcwsVisibility::cvProtected
                                     : token == ttPUBLIC    ? TcwsVisibility::cvPublic
                                                            : TcwsVisibility::cvPublished;
    if (requested == visibility && !quietRepeat)
        msgs().ReportHintFmt(pos, u"Redundant specifier, visibility is already \"%s\"", {Variant(UnicodeString(TokenSpelling(token)))},
                             level);
    visibility = requested;
    return true;
}

// The members every composite type reads alike: const, property, operator (classes), and after
// "class" the class variables, constants, properties, operators and methods. Answers true when
// it read one; classMethod tells that it was a class method.
bool TcwsCompiler::compileTypeMember(TCompositeTypeSymbol& owner, TcwsVisibility visibility, bool& classMethod) {
    static const TTokenTypes kMethods{ttPROCEDURE, ttFUNCTION, ttMETHOD};
    auto* cls = dynamic_cast<TClassSymbol*>(&owner);
    classMethod = false;
    if (tok().Take(ttCONST)) {
        compileClassConstDeclaration(owner, visibility);
        return true;
    }
    if (tok().Take(ttPROPERTY)) {
        compilePropertyDeclaration(owner, visibility);
        return true;
    }
    if (cls && tok().Take(ttOPERATOR)) {
        compileClassOperator(*cls);
        return true;
    }
    if (!tok().Take(ttCLASS)) return false;
    if (tok().Take(ttVAR)) {
        compileClassVarDeclaration(owner, visibility);
    } else if (tok().Take(ttCONST)) {
        compileClassConstDeclaration(owner, visibility);
    } else if (tok().Take(ttPROPERTY)) {
        compilePropertyDeclaration(owner, visibility, true);
    } else if (cls && tok().Take(ttOPERATOR)) {
        compileClassOperator(*cls);
    } else {
        const TTokenType kind = tok().PeekAny(kMethods);
        if (kind == ttNone) msgs().ReportAbort(tok().LastPos(), u"PROCEDURE or FUNCTION expected");
        tok().Advance();
        compileMethodDeclaration(owner, visibility, kind, true);
        classMethod = true;
    }
    return true;
}

// name [, name ...]
void TcwsCompiler::readNameList(std::vector<UnicodeString>& names, std::vector<TScriptPos>& positions) {
    do {
        if (!tok().PeekIdentifier()) msgs().ReportAbort(tok().LastPos(), u"Name expected");
        names.push_back(tok().GetToken()->Str);
        positions.push_back(tok().GetToken()->Pos);
        tok().Advance();
    } while (tok().Take(ttCOMMA));
}

} // namespace cws
