/*
 * Carries out the directives that the tokenizer meets in the source text: conditional groups,
 * defines, messages, hint and warning switches, and includes. installDirectives hooks the compiler
 * into the tokenizer, and processDirective then reads the arguments and passes them to a handler.
 * Open groups are kept on the tokenizer's conditional stack, and each include records the stack's
 * height so that a group cannot reach across files. A branch not taken is thrown away token by
 * token, and an included file becomes the tokenizer's new source once its directive has been read
 * to the end.
 */
#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsCompilerState.h"
#include "script/compiler/cwsTokenizer.h"
#include "script/runtime/cwsDataExprs.h"
#include "script/runtime/cwsExecution.h"
#include "script/runtime/cwsSymbolQueryExprs.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsMethodSymbols.h"
#include "script/util/cwsFileSystem.h"
#include "script/util/cwsNumberText.h"
#include "script/util/cwsStream.h"
#include "script/util/cwsUnicode.h"
#include "script/util/cwsVariant.h"

namespace cws {

namespace {

enum TDirective {
    dirNone, dirInclude, dirI, dirIncludeOnce, dirFilter, dirF, dirResource, dirR, dirDefine, dirUndef, dirIfDef,
    dirIfNDef, dirIf, dirEndIf, dirElse, dirHint, dirHints, dirWarning, dirWarnings, dirError, dirFatal, dirRegion,
    dirEndRegion, dirCodeGen
};

struct TDirectiveName {
    std::u16string_view Name;
    TDirective Index;
};

// directiveNamed compares exactly, so a name has to arrive in capitals to be found. A new
// directive needs an enum value, an entry here with the array size raised, and a case in
// processDirective.
constexpr std::array<TDirectiveName, 23> kDirectives = {{
    {u"INCLUDE", dirInclude}, {u"I", dirI}, {u"INCLUDE_ONCE", dirIncludeOnce}, {u"FILTER", dirFilter}, {u"F", dirF},
    {u"RESOURCE", dirResource}, {u"R", dirR}, {u"DEFINE", dirDefine}, {u"UNDEF", dirUndef}, {u"IFDEF", dirIfDef},
    {u"IFNDEF", dirIfNDef}, {u"IF", dirIf}, {u"ENDIF", dirEndIf}, {u"ELSE", dirElse}, {u"HINT", dirHint},
    {u"HINTS", dirHints}, {u"WARNING", dirWarning}, {u"WARNINGS", dirWarnings}, {u"ERROR", dirError},
    {u"FATAL", dirFatal}, {u"REGION", dirRegion}, {u"ENDREGION", dirEndRegion}, {u"CODEGEN", dirCodeGen},
}};

TDirective directiveNamed(std::u16string_view name) {
    for (const TDirectiveName& d : kDirectives)
        if (d.Name == name) return d.Index;
    return dirNone;
}

// Includes inside includes: a chain longer than this is a circle the names did not show.
constexpr size_t kMaxIncludeDepth = 64;

// A leading slash of either kind or a colon anywhere, as in a drive letter, counts as absolute.
// includeText does not look for such names in the search paths.
bool isAbsoluteName(std::u16string_view name) {
    return !name.empty() && (name[0] == u'/' || name[0] == u'\\' || name.find(u':') != std::u16string_view::npos);
}

// Works on the text of the path alone, without touching the disk: "lib/../a.inc" becomes "a.inc",
// but links are not followed.
UnicodeString normalizedPath(const UnicodeString& path) {
    const std::filesystem::path p(path.toUtf8());
    return UnicodeString::fromUtf8(p.lexically_normal().generic_string());
}

} // namespace

bool TcwsCompiler::isConditionalDefined(std::u16string_view name) {
    for (const UnicodeString& symbol : *tok().Conditionals)
        if (sameNames(symbol.view(), name)) return true;
    return false;
}

void TcwsCompiler::installDirectives(TTokenizer& tokenizer) {
    // The hooks keep this compiler and a reference to the tokenizer, so both must outlive any use
    // of them. The result true accepts the name; false means the directive has already been
    // consumed.
    tokenizer.OnSwitchName = [this, &tokenizer](const UnicodeString& name) {
        if (directiveNamed(name.view()) != dirNone) return true;
        // Inside a branch being skipped the processor is away and nothing is reported.
        if (tokenizer.OnDirective) msgs().ReportErrorFmt(tokenizer.LastPos(), u"Compiler switch \"%s\" unknown", {Variant(name)});
        // The rest of the directive goes with it, read with the processor away.
        std::function<bool()> processor = std::move(tokenizer.OnDirective);
        skipToDirectiveEnd();
        tokenizer.OnDirective = std::move(processor);
        return false;
    };
    tokenizer.OnDirective = [this] { return processDirective(); };
    tokenizer.OnLeaveSource = [this, &tokenizer](TSourceFile*) {
        // A group opened in an included file closes there: what is still open is reported at its
        // directive and closed, and the including text goes on with its own groups.
        if (tokenizer.IncludeConditionalBases.empty()) return;
        // The base is the stack's height when the file was entered. With a base of 1 and 3 groups
        // on the stack, the last one opened is reported and the stack is cut back to 1.
        const size_t base = tokenizer.IncludeConditionalBases.back();
        tokenizer.IncludeConditionalBases.pop_back();
        if (tokenizer.ConditionalStack.size() > base) {
            msgs().ReportError(tokenizer.ConditionalStack.back().ScriptPos, u"Unbalanced conditional directive");
            tokenizer.ConditionalStack.resize(base);
        }
    };
}

// The groups opened in the file being read, not in the files that include it.
bool TcwsCompiler::conditionalStackEmpty() {
    const TTokenizer& t = tok();
    const size_t base = t.IncludeConditionalBases.empty() ? 0 : t.IncludeConditionalBases.back();
    // With a base of 2, a stack of 2 counts as empty, so an included file cannot close or switch a
    // group of the file that includes it.
    return t.ConditionalStack.size() <= base;
}

void TcwsCompiler::expectDirectiveEnd() {
    // Extra arguments end the compilation here. Handlers that want to go on after an error use
    // skipToDirectiveEnd instead.
    if (!tok().Peek(ttCRIGHT)) msgs().ReportAbort(tok().LastPos(), u"\"}\" expected");
    tok().Discard();
}

void TcwsCompiler::skipToDirectiveEnd() {
    while (TTokenRecord* token = tok().GetToken()) {
        // The type is read before Discard gives up the token. If the text ends without a closing
        // brace the loop just stops.
        const bool closing = token->TokenType == ttCRIGHT;
        tok().Discard();
        if (closing) return;
    }
}

// The arguments are read with the processor away, so that a directive inside a directive is an
// argument that does not fit rather than a second directive.
bool TcwsCompiler::processDirective() {
    // The result tells what stands in the directive's place: true for nothing, false when a token
    // was left there for the parser, such as the literal of an include item.
    TTokenizer& t = tok();
    const TDirective directive = directiveNamed(t.GetToken()->Str.view());
    const TScriptPos p = t.LastPos();
    t.Discard();
    std::function<bool()> processor = std::move(t.OnDirective);
    // The destructor puts the processor back on every way out, including the exception of an
    // abort. Until then nested directives arrive as plain ttSWITCH tokens, which skipConditional
    // depends on.
    struct Restore {
        TTokenizer& Tokenizer;
        std::function<bool()>& Processor;
        ~Restore() { Tokenizer.OnDirective = std::move(Processor); }
    } restore{t, processor};
    switch (directive) {
    case dirDefine:
    case dirUndef: directiveDefine(p, directive == dirDefine); return true;
    case dirIfDef:
    case dirIfNDef:
    case dirIf: directiveIf(p, directive); return true;
    case dirElse: directiveElse(p); return true;
    case dirEndIf:
        // An ENDIF with nothing open aborts, so the pop below always has an entry to remove. A
        // stray ELSE, by contrast, is only reported.
        if (conditionalStackEmpty()) msgs().ReportAbort(p, u"Unbalanced conditional directive");
        t.ConditionalStack.pop_back();
        skipToDirectiveEnd();
        return true;
    case dirHint:
    case dirWarning:
    case dirError:
    case dirFatal: directiveMessage(p, directive); return true;
    case dirHints:
    case dirWarnings: directiveSwitch(p, directive == dirHints); return true;
    case dirResource:
    case dirR:
    case dirCodeGen:
        // The argument is checked for being a string and then dropped; these directives have no
        // other effect here.
        if (!t.Peek(ttStrVal)) msgs().ReportError(p, u"String expected");
        else t.Discard();
        expectDirectiveEnd();
        return true;
    case dirRegion:
    case dirEndRegion: skipToDirectiveEnd(); return true;
    case dirFilter:
    case dirF:
    case dirInclude:
    case dirI:
    case dirIncludeOnce: return directiveInclude(p, directive == dirInclude || directive == dirI, directive == dirIncludeOnce,
                                                 directive == dirFilter || directive == dirF);
    case dirNone: break;
    }
    skipToDirectiveEnd();
    return true;
}

void TcwsCompiler::directiveDefine(const TScriptPos& p, bool define) {
    TTokenizer& t = tok();
    if (!t.Peek(ttNAME)) {
        msgs().ReportError(p, u"Name expected");
        skipToDirectiveEnd();
        return;
    }
    // The name is copied because the token is given up on the next line.
    const UnicodeString name = t.GetToken()->Str;
    t.Discard();
    std::vector<UnicodeString>& list = *t.Conditionals;
    auto found = std::find_if(list.begin(), list.end(), [&](const UnicodeString& s) { return sameNames(s.view(), name.view()); });
    // Defining a listed name again adds no second entry, and undefining an unknown one does
    // nothing.
    if (define && found == list.end()) list.push_back(name);
    if (!define && found != list.end()) list.erase(found);
    expectDirectiveEnd();
}

// The condition of IFDEF, IFNDEF or IF; true after an error.
bool TcwsCompiler::directiveCondition(const TScriptPos& p, int directive) {
    TTokenizer& t = tok();
    if (directive != dirIf) {
        if (!t.Peek(ttNAME)) {
            msgs().ReportError(p, u"Name expected");
            skipToDirectiveEnd();
            // After an error the condition counts as true, so the group still goes on the stack
            // and its ELSE and ENDIF find their match.
            return true;
        }
        const bool defined = isConditionalDefined(t.GetToken()->Str.view());
        t.Discard();
        expectDirectiveEnd();
        return directive == dirIfDef ? defined : !defined;
    }
    State& s = *s_;
    // DirectiveMode is on only while the condition is compiled; the earlier value is kept and put
    // back, not simply cleared.
    const bool wasDirectiveMode = std::exchange(s.DirectiveMode, true);
    TTypedExpr* condition = simplifyTyped(compileExpression(s.Types->TypBoolean));
    s.DirectiveMode = wasDirectiveMode;
    // The closing brace is consumed before the result is judged, so the errors below leave the
    // text just after the directive.
    expectDirectiveEnd();
    // Only an expression that simplifies to a constant will do, since its value is needed now,
    // while compiling.
    auto* constant = dynamic_cast<TConstExpr*>(condition);
    if (!constant) {
        msgs().ReportError(p, u"Constant expression expected");
        return true;
    }
    if (!constant->Typ || constant->Typ->ResolvedType() != s.Types->TypBoolean) {
        msgs().ReportError(p, u"Boolean expected");
        return true;
    }
    return constant->ComputeBool(s.Context->CompileTimeExecution());
}

void TcwsCompiler::directiveIf(const TScriptPos& p, int directive) {
    TTokenizer& t = tok();
    // A directive that ended the text while its arguments were read has nothing left to guard.
    if (directiveCondition(p, directive)) {
        // The entry carries the position of the opening directive, which is where a group left
        // open is reported.
        t.ConditionalStack.push_back({TTokenizerConditional::tcIf, p});
        return;
    }
    // Stopping at ELSE means its branch is compiled next, so the group is stacked as tcElse and a
    // second ELSE will abort. Stopping at ENDIF leaves no group to record.
    if (skipConditional(p, true)) t.ConditionalStack.push_back({TTokenizerConditional::tcElse, p});
}

void TcwsCompiler::directiveElse(const TScriptPos& p) {
    TTokenizer& t = tok();
    if (conditionalStackEmpty()) {
        // Nothing to close: the directive is reported and ignored.
        msgs().ReportError(p, u"Unbalanced conditional directive");
        skipToDirectiveEnd();
        return;
    }
    // An ELSE is met here only after a branch that was compiled, so a tcElse entry on top means
    // the group already had one.
    if (t.ConditionalStack.back().Kind == TTokenizerConditional::tcElse) msgs().ReportAbort(p, u"Unfinished conditional directive");
    expectDirectiveEnd();
    // The entry goes first because skipConditional consumes the matching ENDIF itself, and no
    // later directive would remove it.
    t.ConditionalStack.pop_back();
    skipConditional(p, false);
}

// Discards the text of a branch not taken, up to its ELSE (when asked) or its ENDIF; true when it
// stopped at an ELSE. Nested groups are skipped whole. The branch must end in the file it began in.
bool TcwsCompiler::skipConditional(const TScriptPos& p, bool stopAtElse) {
    TTokenizer& t = tok();
    // File and depth are noted at the start. If either changes, the branch ran past the end of its
    // file, and the abort points at the last directive seen.
    TSourceFile* file = t.CurrentFile();
    const size_t depth = t.SourceDepth();
    TScriptPos lastDirective = p;
    int nesting = 0;
    for (;;) {
        TTokenRecord* token = t.GetToken();
        if (!token || t.CurrentFile() != file || t.SourceDepth() != depth)
            msgs().ReportAbort(lastDirective, u"Unbalanced conditional directive");
        if (token->TokenType != ttSWITCH) {
            t.Discard();
            continue;
        }
        lastDirective = t.LastPos();
        const TDirective directive = directiveNamed(token->Str.view());
        t.Discard();
        switch (directive) {
        case dirIfDef:
        case dirIfNDef:
        // A nested IF raises the count to 1 and its ENDIF brings it back to 0; the next ENDIF
        // makes it -1 and so ends this branch.
        case dirIf: ++nesting; break;
        case dirEndIf:
            if (--nesting < 0) {
                skipToDirectiveEnd();
                return false;
            }
            break;
        case dirElse:
            // An ELSE at a deeper level belongs to a nested group and is passed over with it.
            if (nesting == 0) {
                if (!stopAtElse) msgs().ReportAbort(lastDirective, u"Unfinished conditional directive");
                expectDirectiveEnd();
                return true;
            }
            break;
        default: break;
        }
        // Arguments of directives in a skipped branch are thrown away unread, so a bad condition
        // or a missing include file there raises no error.
        skipToDirectiveEnd();
    }
}

void TcwsCompiler::directiveMessage(const TScriptPos& p, int directive) {
    TTokenizer& t = tok();
    if (!t.Peek(ttStrVal)) {
        // Without its text FATAL still aborts, while the other three report the error and go on.
        if (directive == dirFatal) msgs().ReportAbort(p, u"String expected");
        msgs().ReportError(p, u"String expected");
        skipToDirectiveEnd();
        return;
    }
    const UnicodeString text = t.GetToken()->Str;
    t.Discard();
    expectDirectiveEnd();
    switch (directive) {
    case dirHint: msgs().ReportHint(p, text, TcwsHintsLevel::hlNormal); break;
    case dirWarning: msgs().ReportWarning(p, text); break;
    case dirError: msgs().ReportError(p, text, TErrorMessageKind::emCompiler); break;
    // FATAL is what remains for the default case, and ReportAbort does not return.
    default: msgs().ReportAbort(p, text, TErrorMessageKind::emCompiler);
    }
}

void TcwsCompiler::directiveSwitch(const TScriptPos& p, bool hints) {
    TTokenizer& t = tok();
    // The word stays empty when none follows, matches no setting and so ends in the error below.
    UnicodeString word;
    if (t.PeekAnyWord()) {
        word = t.GetToken()->Str;
        t.Discard();
    }
    const std::u16string_view w = word.view();
    TcwsCompileMessageList& m = msgs();
    // The levels are set in the message list and stay until another switch changes them. For
    // hints, ON goes back to the configured level, whereas NORMAL, STRICT and PEDANTIC name a
    // fixed one.
    if (hints && sameNames(w, u"OFF")) m.HintsLevel = TcwsHintsLevel::hlDisabled;
    else if (hints && sameNames(w, u"ON")) m.HintsLevel = s_->Config->HintsLevel;
    else if (hints && sameNames(w, u"NORMAL")) m.HintsLevel = TcwsHintsLevel::hlNormal;
    else if (hints && sameNames(w, u"STRICT")) m.HintsLevel = TcwsHintsLevel::hlStrict;
    else if (hints && sameNames(w, u"PEDANTIC")) m.HintsLevel = TcwsHintsLevel::hlPedantic;
    else if (!hints && sameNames(w, u"ON")) m.WarningsDisabled = false;
    else if (!hints && sameNames(w, u"OFF")) m.WarningsDisabled = true;
    else m.ReportError(p, u"ON/OFF expected");
    expectDirectiveEnd();
}

// {$I 'name'}, {$INCLUDE_ONCE 'name'}, {$F 'name'} and the include items {$I %NAME%}.
bool TcwsCompiler::directiveInclude(const TScriptPos& p, bool itemsAllowed, bool once, bool filtered) {
    TTokenizer& t = tok();
    if (itemsAllowed && t.Peek(ttPERCENT)) return directiveIncludeItem(p);
    if (!t.Peek(ttStrVal)) {
        msgs().ReportError(p, u"Name of include file expected");
        // The closing brace stands in for a semicolon, so that the statement before can end.
        while (TTokenRecord* token = t.GetToken()) {
            if (token->TokenType == ttCRIGHT) {
                // The token is changed in place and not discarded, and false tells the tokenizer's
                // side that something is there to read.
                token->TokenType = ttSEMI;
                return false;
            }
            t.Discard();
        }
        return false;
    }
    const UnicodeString name = t.GetToken()->Str;
    t.Discard();
    if (once) {
        // A name already among the program's sources ends the directive before any file is read. A
        // different spelling of it only earns a warning.
        if (TScriptSourceItem* known = s_->Program->Sources.FindItem(name.view())) {
            if (known->Reference != name)
                msgs().ReportWarningFmt(p, u"Filename case does not match: \"%s\" already included as \"%s\"",
                                        {Variant(name), Variant(known->Reference)});
            expectDirectiveEnd();
            return true;
        }
    }
    if (filtered) msgs().ReportAbort(p, u"There is no filter assigned to TCorvidWebScriptII.Config.Filter");
    UnicodeString location;
    const UnicodeString text = includeText(p, name, location);
    // The closing brace must be read before EnterSource, because after that the tokens come from
    // the included file.
    expectDirectiveEnd();
    if (t.SourceDepth() >= kMaxIncludeDepth) msgs().ReportAbortFmt(p, u"Include files nested too deeply in \"%s\"", {Variant(name)});
    // A file that is being read already would include itself for ever.
    const UnicodeString resolved = normalizedPath(location);
    for (const TSourceFile* open : t.OpenFiles())
        if (open && !open->SourceLocation.isEmpty() && normalizedPath(open->SourceLocation) == resolved)
            msgs().ReportAbortFmt(p, u"File \"%s\" includes itself", {Variant(name)});
    TSourceFile* file = s_->Program->Sources.AddSource(name, text, TSourceKind::skInclude, location);
    // Each include pushes one base and OnLeaveSource pops one when the file ends. The push has to
    // come before EnterSource so that the base is there for the file's first directive.
    t.IncludeConditionalBases.push_back(t.ConditionalStack.size());
    t.EnterSource(file);
    return true;
}

// The include event, then the script paths; never the current directory. Aborts when nothing is
// found or the file is not text.
UnicodeString TcwsCompiler::includeText(const TScriptPos& p, const UnicodeString& name, UnicodeString& location) {
    State& s = *s_;
    try {
        if (s.Config->OnInclude) {
            // An empty text from the event means it did not supply the file, and the search goes
            // on. An event that gives text but no location gets the name as its location.
            UnicodeString text = s.Config->OnInclude(name, location);
            if (!text.isEmpty()) {
                if (location.isEmpty()) location = name;
                return text;
            }
        }
        if (!name.isEmpty() && !isAbsoluteName(name.view())) {
            // Folders are tried in their order and the first that has the file wins. "lib" and
            // "a.inc" give "lib/a.inc"; a slash is added only where the folder lacks one.
            for (const UnicodeString& folder : s.FileSystem->SearchPaths()) {
                if (folder.isEmpty()) continue;
                UnicodeString candidate = folder;
                if (candidate[candidate.length() - 1] != u'/') candidate += u'/';
                candidate += name;
                if (!s.FileSystem->FileExists(candidate)) continue;
                UnicodeString text = s.FileSystem->ReadTextFile(candidate);
                // An empty text can be an empty file or one that could not be read. Opening it
                // tells the two apart, so an empty include is allowed.
                if (text.isEmpty() && !s.FileSystem->OpenFile(candidate, fomSequentialRead))
                    msgs().ReportAbortFmt(p, u"Cannot open file \"%s\"", {Variant(candidate)});
                location = candidate;
                return text;
            }
        }
    } catch (const ECompileError&) {
        // The abort raised inside the try block passes through unchanged; otherwise the handler
        // below would wrap it in a second message.
        throw;
    } catch (const Exception& e) {
        msgs().ReportAbortFmt(p, u"Cannot read include file \"%s\": %s", {Variant(name), Variant(e.Message())});
    }
    // ReportAbort does not return, which is why no return statement follows.
    msgs().ReportAbort(p, u"Could not find file \"" + name + u"\" on input paths", TErrorMessageKind::emCompiler);
}

// {$I %NAME%}: a literal token in the directive's place.
bool TcwsCompiler::directiveIncludeItem(const TScriptPos& p) {
    TTokenizer& t = tok();
    t.Discard();  // %
    UnicodeString item;
    if (t.PeekAnyWord()) {
        item = t.GetToken()->Str;
        t.Discard();
    }
    // The result is ignored, so the closing percent sign may be missing.
    t.Take(ttPERCENT);
    expectDirectiveEnd();
    const std::u16string_view name = item.view();
    auto text = [&](const UnicodeString& value) {
        // The injected token becomes the current one, so its text can be filled in straight away.
        t.InjectToken(ttStrVal, p);
        t.GetToken()->Str = value;
    };
    const int64_t line = p.Line;
    if (name.empty()) {
        msgs().ReportError(p, u"Include item expected");
        // Even after an error a string literal is put in place, so the expression around the
        // directive still has its operand.
        text(UnicodeString());
    } else if (sameNames(name, u"FILE")) {
        text(p.Source ? p.Source->SourceName : UnicodeString());
    } else if (sameNames(name, u"MAINFILE")) {
        TScriptSourceItem* main = s_->Program->Sources.MainItem();
        text(main ? main->File->SourceLocation : UnicodeString());
    } else if (sameNames(name, u"LINE")) {
        text(intToText(line));
    } else if (sameNames(name, u"LINENUM")) {
        t.InjectInteger(p, line);
    } else if (sameNames(name, u"DATE") || sameNames(name, u"TIME")) {
        // The clock is read while compiling, so the script carries the local date or time of its
        // compilation, not of its run.
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char buffer[16];
        if (sameNames(name, u"DATE")) std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
        else std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
        text(UnicodeString::fromUtf8(buffer));
    } else if (sameNames(name, u"TIMESTAMP")) {
        // An integer holding the system's time value, unlike DATE and TIME, which are text.
        t.InjectInteger(p, int64_t(std::time(nullptr)));
    } else if (sameNames(name, u"EXEVERSION")) {
        // The macro has to be a string literal, since it is joined to the text before it.
        text(UnicodeString::fromUtf8("Plumet " PLUMET_VERSION_TEXT));
    } else if (sameNames(name, u"FUNCTION")) {
        text(currentRoutineTitle());
    } else {
        msgs().ReportErrorFmt(p, u"Include item \"%s\" unknown", {Variant(item)});
        text(UnicodeString());
    }
    return false;
}

TSymbol* TcwsCompiler::resolveDeclaredName(std::u16string_view name) { return ResolveDottedName(*s_->Table, name); }

// The routine being compiled as {$I %FUNCTION%} names it.
UnicodeString TcwsCompiler::currentRoutineTitle() const {
    const TFuncSymbol* routine = s_->CurrentRoutine;
    // Code outside any routine has the fixed title "*Main*". A method is named with its owner, as
    // in "TShape.Draw", and any other routine by its name alone.
    if (!routine) return UnicodeString(u"*Main*");
    if (auto* method = dynamic_cast<const TMethodSymbol*>(routine); method && method->Owner)
        return method->Owner->Name + u"." + method->Name;
    return routine->Name;
}

} // namespace cws
