/*
 * Compiles generic types by recording source tokens and replaying them. A declaration is read once
 * with its parameters standing as types, and its tokens are kept with the table, unit, program and
 * level they were read in. A use with argument types compiles those tokens again in that saved
 * context, with the parameter names bound to the arguments, and the result is cached on the
 * generic under a key made from the arguments. Method bodies are recorded too: a new body is
 * replayed for the specialisations that exist, and a new specialisation replays the bodies
 * recorded so far.
 */
#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsCompilerState.h"
#include "script/runtime/cwsGenericExprs.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsGenericSymbols.h"
#include "script/symbols/cwsInterfaceSymbols.h"
#include "script/symbols/cwsRecordSymbols.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/symbols/cwsTypeSymbols.h"
#include "script/util/cwsUnicode.h"
#include "script/util/cwsVariant.h"

#include <algorithm>
#include <utility>

namespace cws {

namespace {

// A generic's parameter names bound to the argument types of one specialisation: the argument
// symbols themselves answer to the names, so a specialisation's members have the real types.
class TTypeArgumentTable final : public TSymbolTable {
public:
    explicit TTypeArgumentTable(TSymbolTable* parent) : TSymbolTable(parent) {}

    // A name bound twice answers with its first argument, because the search runs in binding
    // order. The table holds plain pointers, so the arguments must outlive it.
    void Bind(const UnicodeString& name, TSymbol* argument) { bindings_.emplace_back(name, argument); }

    // Bindings are asked before the base table, so a parameter name hides a symbol of the same
    // name found by the ordinary lookup.
    TSymbol* LookupOwn(std::u16string_view name) const override {
        if (TSymbol* argument = find(name)) return argument;
        return TSymbolTable::LookupOwn(name);
    }
    // The visibility limit is not applied to a bound argument, only the filter is. An argument the
    // filter refuses does not end the search: the ordinary lookup still runs.
    TSymbol* LookupScoped(std::u16string_view name, TcwsVisibility minVisibility, TSymbolClassFilter filter) const override {
        if (TSymbol* argument = find(name); argument && (!filter || filter(*argument))) return argument;
        return TSymbolTable::LookupScoped(name, minVisibility, filter);
    }
    // A callback that returns true stops the walk. If it returns false for the argument, the base
    // table's symbols of that name are offered next.
    bool EachLocalNamed(std::u16string_view name, TSymbolCallback callback) const override {
        if (TSymbol* argument = find(name); argument && callback(argument)) return true;
        return TSymbolTable::EachLocalNamed(name, callback);
    }

private:
    TSymbol* find(std::u16string_view name) const {
        for (const auto& [bound, argument] : bindings_)
            if (sameNames(bound, name)) return argument;
        return nullptr;
    }
    std::vector<std::pair<UnicodeString, TSymbol*>> bindings_;
};

// The kinds a template may have; any other is declared but cannot be specialised.
bool specializableTemplate(const TTypeSymbol* type) {
    // A null type gives false, since dynamic_cast of a null pointer yields null.
    return dynamic_cast<const TClassSymbol*>(type) || dynamic_cast<const TRecordSymbol*>(type) ||
           dynamic_cast<const TInterfaceSymbol*>(type) || dynamic_cast<const TDynamicArraySymbol*>(type);
}

// True as soon as one argument still mentions a type parameter, as when one generic uses another
// with its own T. An empty list gives false.
bool involvesParameters(const std::vector<TTypeSymbol*>& arguments) {
    return std::any_of(arguments.begin(), arguments.end(), [](const TTypeSymbol* a) { return a->HasTypeParameters(); });
}

// These two sets decide which operators may be left open in a template. The split matters for the
// result type: a comparison is Boolean, while the others ask the generic that owns the parameter.
const TTokenTypes kGenericComparisons{ttEQ, ttNOT_EQ, ttLESS, ttLESS_EQ, ttGTR, ttGTR_EQ, ttEQ_EQ, ttEXCL_EQ};
const TTokenTypes kGenericArithmetic{ttPLUS, ttMINUS, ttOR, ttXOR};

} // namespace

// type Name<T, U: constraint> = ...: the parameters, then the template read with the parameters
// as types; the tokens after "=" are kept for the specialisations.
void TcwsCompiler::compileGenericDeclaration(const UnicodeString& name, const TScriptPos& namePos) {
    State& s = *s_;
    auto generic = makeRef<TGenericSymbol>(name);
    bool hasParameters = false;
    if (tok().Peek(ttNOT_EQ)) {
        // "<>" is one token: an empty list.
        msgs().ReportError(tok().GetToken()->Pos, u"Name expected");
        tok().Advance();
    } else {
        tok().Advance();  // "<"
        hasParameters = readGenericParameters(*generic);
        if (!tok().Take(ttGTR)) msgs().ReportError(tok().LastPos(), u"\">\" expected");
    }
    // Both name checks below only report, so the template is still read and the tokens after the
    // declaration stay in step.
    if (!tok().Take(ttEQ)) msgs().ReportAbort(tok().LastPos(), u"\"=\" expected");
    if (s.Config->SystemSymbols().Table().LookupOwn(name.view()) || isReservedName(name.view()))
        msgs().ReportErrorFmt(namePos, u"Name \"%s\" is reserved", {Variant(name)});
    else if (s.Table->LookupOwn(name.view()))
        msgs().ReportErrorFmt(namePos, u"Name \"%s\" already exists", {Variant(name)});
    // With no parameters there is nothing to specialise, so the type is compiled as an ordinary
    // one under the plain name. It is adopted only if compiling it has not already put it in the
    // table.
    if (!hasParameters) {
        Ref<TTypeSymbol> type = compileTypeAfterEquals(name, namePos, nullptr, nullptr);
        if (!s.Table->Holds(type.get())) s.Table->Adopt(type.get());
        return;
    }
    // The generic enters the table before its template is read, so that the template can name it.
    // Until TemplateType is set at the end, specializeGeneric treats such a reference as one to a
    // type still being built.
    s.Table->Adopt(generic.get());
    auto source = std::make_unique<TGenericSource>();
    // This is the context replayGeneric puts back, so names in a specialisation resolve where the
    // generic was declared and not where it is used.
    source->Table = s.Table;
    source->Unit = s.CurrentUnit;
    source->Program = s.CurrentProgram;
    source->Level = s.Level;
    // The reference stays valid after the move below, because moving a unique_ptr does not move
    // the object it points to.
    TGenericSource& src = *source;
    s.GenericSources[generic.get()] = std::move(source);
    // Taken before readTemplate consumes the tokens, so that it marks the start of the template.
    generic->TemplatePos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();

    Ref<TTypeSymbol> templateType;
    readTemplate(*generic, src.Declaration,
                 [&] { templateType = compileTypeAfterEquals(generic->ShortText(), namePos, nullptr, nullptr); });
    // The template is stored even after this error; buildSpecialization makes the same test again
    // and refuses each use.
    if (templateType && !specializableTemplate(templateType.get()))
        msgs().ReportErrorFmt(generic->TemplatePos, u"Genericity of %s not supported yet",
                              {Variant(UnicodeString(templateType->ClassName()))});
    // Remembers that the ancestor is itself a specialisation over type parameters, as in a class
    // of T derived from TBase<T>. buildSpecialization reports an error for such a template.
    if (auto* cls = dynamic_cast<TClassSymbol*>(templateType.get()))
        src.AncestorFromParameters = cls->Ancestor() && s.ParameterizedSpecializations.count(cls->Ancestor());
    generic->TemplateType = templateType;
}

// Names separated by "," or ";", each with optional constraints after ":"; false when none.
bool TcwsCompiler::readGenericParameters(TGenericSymbol& generic) {
    bool added = false;
    for (;;) {
        // A separator must be followed by another name: "<T,>" reports an error here, yet the
        // result is true because T was added.
        if (!tok().PeekIdentifier()) {
            msgs().ReportError(tok().LastPos(), u"Name expected");
            break;
        }
        const UnicodeString name = tok().GetToken()->Str;
        const TScriptPos pos = tok().GetToken()->Pos;
        tok().Advance();
        // A duplicate is reported but still passed on as a parameter, so reading continues with
        // the list as written.
        if (generic.FindParameter(name.view())) msgs().ReportErrorFmt(pos, u"Name \"%s\" already exists", {Variant(name)});
        auto parameter = makeRef<TGenericTypeParameterSymbol>(name);
        generic.AddParameter(parameter);
        added = true;
        if (tok().Take(ttCOLON)) readGenericConstraints(*parameter);
        if (!tok().Take(ttCOMMA) && !tok().Take(ttSEMI)) break;
    }
    return added;
}

// record, or a type the argument must match; "," adds another constraint to the same parameter.
void TcwsCompiler::readGenericConstraints(TGenericTypeParameterSymbol& parameter) {
    // Since "," continues the constraints, a parameter that follows a constrained one needs ";".
    // In "<T: record; U>" U is a second parameter, while in "<T: record, U>" it is read as another
    // constraint on T. The continue below goes to the loop condition, so the comma is tested after
    // "record" too.
    do {
        if (tok().Take(ttRECORD)) {
            parameter.Constraints.push_back(makeRef<TGenericConstraintRecord>());
            continue;
        }
        TTypeSymbol* type = nullptr;
        if (tok().PeekIdentifier()) {
            type = s_->Table->LookupType(tok().GetToken()->Str.view(), TcwsVisibility::cvMagic);
            // A generic named without arguments is not a type that an argument could match, so it
            // is handled like an unknown name.
            if (dynamic_cast<TGenericSymbol*>(type)) type = nullptr;
        }
        if (type) parameter.Constraints.push_back(makeRef<TGenericConstraintType>(type));
        else msgs().ReportError(tok().LastPos(), u"Unsupported generic constraint");
        static const TTokenTypes kAfterConstraint{ttGTR, ttCOMMA, ttSEMI, ttEQ};
        // PeekIdentifier leaves the name in place, so this is the step that consumes it, whether
        // it was accepted or not. A token that may follow a constraint is left for the loop
        // condition or the callers.
        if (tok().MoreTokens() && tok().PeekAny(kAfterConstraint) == ttNone) tok().Advance();
    } while (tok().Take(ttCOMMA));
}

// A symbol that is not generic, null included, comes back unchanged and no token is taken, so
// callers can pass whatever a lookup gave them.
TSymbol* TcwsCompiler::specializeIfGeneric(TSymbol* symbol, const TScriptPos& pos) {
    auto* generic = dynamic_cast<TGenericSymbol*>(symbol);
    return generic ? readTypeArguments(*generic, pos) : symbol;
}

// <Type, Type>: the specialisation they name; a wrong count leaves the generic itself.
TTypeSymbol* TcwsCompiler::readTypeArguments(TGenericSymbol& generic, const TScriptPos& pos) {
    if (!tok().Take(ttLESS)) msgs().ReportAbort(tok().LastPos(), u"Generic parameters list expected");
    std::vector<TTypeSymbol*> arguments;
    std::vector<TScriptPos> positions;
    do {
        // Positions stay parallel to the arguments, so that a constraint error can point at the
        // argument that caused it.
        positions.push_back(tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos());
        arguments.push_back(readTypeName());
    } while (tok().Take(ttCOMMA));
    // In a nested list such as A<B<Integer>> the two closing signs arrive as one shift token. The
    // inner list takes half of it and leaves the other half for the outer one.
    if (!tok().Take(ttGTR) && !tok().TakeHalfOfShift()) msgs().ReportAbort(tok().LastPos(), u"\">\" expected");
    if (arguments.size() != generic.ParameterCount()) {
        msgs().ReportErrorFmt(tok().LastPos(), u"Expected %d parameters (instead of %d)",
                              {Variant(int64_t(generic.ParameterCount())), Variant(int64_t(arguments.size()))});
        return &generic;
    }
    return specializeGeneric(generic, arguments, positions, pos);
}

// Finds or builds the type for a list of arguments, which must be as long as the parameter list.
// The cases are tried in order: the template itself, a template not ready yet, a cached
// specialisation, then a new build. The result is not null: after a reported failure it is
// Variant, so the caller can go on compiling.
TTypeSymbol* TcwsCompiler::specializeGeneric(TGenericSymbol& generic, const std::vector<TTypeSymbol*>& arguments,
                                             const std::vector<TScriptPos>& positions, const TScriptPos& pos) {
    State& s = *s_;
    const UnicodeString name = generic.SpecializedName(arguments);
    bool own = true;
    // Compares symbols by address and position: for parameters K and V, the arguments K, V name
    // the template, while V, K ask for a separate specialisation.
    for (size_t i = 0; i < arguments.size(); ++i) own = own && arguments[i] == generic.Parameter(i);
    // Inside its own declaration and method bodies, the generic with its own parameters is the template.
    if (own) {
        if (generic.TemplateType) return generic.TemplateType.get();
        // TemplateType is still empty while the declaration is being read, so the unfinished type
        // is looked up by its specialised name in the current scope.
        if (TTypeSymbol* building = s.Table->LookupType(name.view(), TcwsVisibility::cvMagic)) return building;
        msgs().ReportAbort(NullPos, UnicodeString(u"Unsupported generic reference to ") + name);
    }
    // Reached when a declaration uses itself with other arguments, such as Integer for T, before
    // its template is finished. There is no complete template to replay yet.
    if (!generic.TemplateType) {
        msgs().ReportError(pos, UnicodeString(u"Unsupported generic reference to ") + name);
        return s.Types->TypVariant;
    }
    const UnicodeString key = TGenericSymbol::KeyOf(arguments);
    if (TGenericSymbol::TSpecialization* entry = generic.FindSpecialization(key)) {
        // For a class or interface this may be the forward symbol of a build in progress, which is
        // what ends the recursion when such a type names itself.
        if (entry->Type) return entry->Type.get();
        // A record refers to itself while it is being built: it is known by its name already.
        if (TTypeSymbol* building = s.Table->LookupType(name.view(), TcwsVisibility::cvMagic)) return building;
        msgs().ReportError(pos, UnicodeString(u"Unsupported generic reference to ") + name);
        return s.Types->TypVariant;
    }
    // Refused arguments are reported but do not stop the build. Later uses with the same key
    // return from the cache above, so they are not checked again.
    checkGenericConstraints(generic, arguments, positions, pos);
    TTypeSymbol* type = buildSpecialization(generic, arguments, pos, key);
    // Kept so that compileGenericDeclaration can tell whether a class descends from a
    // specialisation that still depends on parameters.
    if (type && involvesParameters(arguments)) s.ParameterizedSpecializations.insert(type);
    return type ? type : s.Types->TypVariant;
}

// Every constraint of every parameter is checked, whatever failed before.
void TcwsCompiler::checkGenericConstraints(TGenericSymbol& generic, const std::vector<TTypeSymbol*>& arguments,
                                           const std::vector<TScriptPos>& positions, const TScriptPos& pos) {
    for (size_t i = 0; i < generic.ParameterCount(); ++i) {
        TTypeSymbol* argument = arguments[i];
        // Falls back to the position of the whole use when the argument has no position of its
        // own.
        const TScriptPos& at = i < positions.size() && positions[i].IsSet() ? positions[i] : pos;
        for (const auto& constraint : generic.Parameter(i)->Constraints) {
            // An argument that still contains a type parameter cannot be judged yet, so its
            // constraints are passed over.
            if (argument->HasTypeParameters()) continue;
            // Refusal gives the text of what was expected; an empty text means the argument is
            // accepted.
            const UnicodeString expected = constraint->Refusal(*argument);
            if (!expected.isEmpty())
                msgs().ReportErrorFmt(at, u"Incompatible parameter types - \"%s\" expected (instead of \"%s\")",
                                      {Variant(expected), Variant(argument->Name)});
        }
    }
}

// The generic's declaration and method bodies compiled again with the parameters bound to the
// arguments. The entry exists before anything is read, so a class or interface may name itself.
TTypeSymbol* TcwsCompiler::buildSpecialization(TGenericSymbol& generic, const std::vector<TTypeSymbol*>& arguments,
                                               const TScriptPos& pos, const UnicodeString& key) {
    State& s = *s_;
    TGenericSource& src = *s.GenericSources.at(&generic);
    TTypeSymbol* templateType = generic.TemplateType.get();
    if (!specializableTemplate(templateType)) {
        msgs().ReportErrorFmt(pos, u"Specialization of %s is not supported yet", {Variant(UnicodeString(templateType->ClassName()))});
        return templateType;
    }
    // A template that needs a longer argument list of itself each time would never end.
    if (s.SpecializationPositions.size() >= kMaxSpecializationDepth)
        msgs().ReportAbortFmt(pos, u"Specializations nested too deep (at most %d levels)", {Variant(int64_t(kMaxSpecializationDepth))});
    auto* templateClass = dynamic_cast<TClassSymbol*>(templateType);
    if (templateClass) {
        if (templateClass->IsPartial()) msgs().ReportError(pos, u"Partial classes cannot be specialized");
        if (src.AncestorFromParameters) msgs().ReportError(pos, u"Subclasses of a generic class connt be specialized right now");
    }
    const UnicodeString name = generic.SpecializedName(arguments);
    Ref<TClassSymbol> forwardClass;
    Ref<TInterfaceSymbol> forwardInterface;
    generic.AddSpecialization(key, arguments, pos);
    // A partial class is read as its own first part, not as the completion of a forward one.
    if (templateClass && !templateClass->IsPartial()) {
        // Compiling the declaration completes this forward symbol. It is stored in the entry at
        // once, so that a reference met during the replay gets it and does not start a second
        // build.
        forwardClass = makeRef<TClassSymbol>(name, src.Unit);
        forwardClass->SetForwardPosition(pos);
        generic.FindSpecialization(key)->Type = forwardClass;
    } else if (dynamic_cast<TInterfaceSymbol*>(templateType)) {
        forwardInterface = makeRef<TInterfaceSymbol>(name, src.Unit);
        forwardInterface->SetForwardPosition(pos);
        generic.FindSpecialization(key)->Type = forwardInterface;
    }
    Ref<TTypeSymbol> type;
    try {
        replayGeneric(generic, arguments, src.Declaration, [&] {
            type = compileTypeAfterEquals(name, pos, forwardClass.get(), forwardInterface.get());
        });
    } catch (...) {
        // Without this the unfinished entry would stay in the cache and answer later uses with the
        // same arguments.
        generic.DropSpecialization(key);
        throw;
    }
    if (!type) {
        generic.DropSpecialization(key);
        return nullptr;
    }
    // The type belongs to the table of the generic's declaration, not to that of the use, which
    // may be a narrower scope.
    if (!src.Table->Holds(type.get())) src.Table->Adopt(type.get());
    // The type must be in its entry before the bodies are replayed, because a body may name its
    // own specialisation.
    generic.FindSpecialization(key)->Type = type;
    // Starts at 0 to take every body recorded so far; those written later arrive through
    // compileGenericMethodImplementation.
    replayMethodImplementations(generic, *type, arguments, 0);
    return type.get();
}

// Runs `read` over the source with the generic's parameters visible by name, recording what it takes.
void TcwsCompiler::readTemplate(TGenericSymbol& generic, std::vector<TTokenRecord>& recording,
                                const std::function<void()>& read) {
    // The temporary scope sees both the generic's parameters and the table in use, so T resolves
    // beside the ordinary names and goes away with the scope.
    auto scope = makeRef<TSymbolTable>(&generic.ParameterTable());
    scope->AttachParent(s_->Table);
    enterScope(scope.get());
    tok().StartRecording(&recording);
    // Shared by the normal and the failing path: recording left on would go on adding tokens that
    // do not belong to the template.
    auto leave = [&] {
        tok().StopRecording();
        leaveScope();
    };
    try {
        read();
    } catch (...) {
        leave();
        throw;
    }
    leave();
}

// Runs `read` over recorded tokens in the generic's own scope, with its parameters bound to the
// arguments; whatever was being compiled at the use is put aside meanwhile.
void TcwsCompiler::replayGeneric(TGenericSymbol& generic, const std::vector<TTypeSymbol*>& arguments,
                                 const std::vector<TTokenRecord>& tokens, const std::function<void()>& read) {
    State& s = *s_;
    TGenericSource& src = *s.GenericSources.at(&generic);
    const TGenericSymbol::TSpecialization* entry = generic.FindSpecialization(TGenericSymbol::KeyOf(arguments));
    // The position of the use that first asked for this specialisation. missingSpecializedOperator
    // reports there, as the replayed tokens only carry positions inside the generic.
    s.SpecializationPositions.push_back(entry ? entry->Pos : NullPos);
    // The parent is the declaring table, so names that exist only at the use are not visible to
    // the replayed code.
    auto bindings = makeRef<TTypeArgumentTable>(src.Table);
    for (size_t i = 0; i < generic.ParameterCount(); ++i) bindings->Bind(generic.Parameter(i)->Name, arguments[i]);

    // A use can occur in the middle of an expression or routine, so each piece of compiler state
    // tied to that place is swapped for a fresh or declared value. State added to the compiler
    // that depends on the current place needs a matching pair here and in restore.
    TSymbolTable* savedTable = std::exchange(s.Table, bindings.get());
    std::vector<TSymbolTable*> savedStack = std::exchange(s.TableStack, {});
    TcwsProgram* savedProgram = std::exchange(s.CurrentProgram, src.Program);
    TFuncSymbol* savedRoutine = std::exchange(s.CurrentRoutine, nullptr);
    const int savedLevel = std::exchange(s.Level, src.Level);
    TCompositeTypeSymbol* savedDeclaring = std::exchange(s.DeclaringType, nullptr);
    TUnitMainSymbol* savedUnit = std::exchange(s.CurrentUnit, src.Unit);
    TStatementContext savedStatements = s.TakeStatementContext();
    auto savedAttributes = std::exchange(s.PendingAttributes, {});
    TTypeSymbol* savedSuffixExpected = std::exchange(s.SuffixExpected, nullptr);
    TTypeSymbol* savedOperandExpected = std::exchange(s.OperandExpected, nullptr);
    const bool savedTypeAsValue = std::exchange(s.TypeAsValue, false);
    const bool savedParameterType = std::exchange(s.ReadingParameterType, false);
    TExprBase* savedPending = std::exchange(s.PendingStatement, nullptr);
    tok().EnterReplay(tokens);
    // Must run exactly once for each replay, since it pops one position and moves the saved values
    // out.
    auto restore = [&] {
        tok().LeaveReplay();
        s.SpecializationPositions.pop_back();
        s.Table = savedTable;
        s.TableStack = std::move(savedStack);
        s.CurrentProgram = savedProgram;
        s.CurrentRoutine = savedRoutine;
        s.Level = savedLevel;
        s.DeclaringType = savedDeclaring;
        s.CurrentUnit = savedUnit;
        s.RestoreStatementContext(std::move(savedStatements));
        s.PendingAttributes = std::move(savedAttributes);
        s.SuffixExpected = savedSuffixExpected;
        s.OperandExpected = savedOperandExpected;
        s.TypeAsValue = savedTypeAsValue;
        s.ReadingParameterType = savedParameterType;
        s.PendingStatement = savedPending;
    };
    try {
        read();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// The bodies written as Name<T>.Method from `first` on, compiled for one specialisation.
void TcwsCompiler::replayMethodImplementations(TGenericSymbol& generic, TTypeSymbol& specialization,
                                               const std::vector<TTypeSymbol*>& arguments, size_t first) {
    auto* owner = dynamic_cast<TCompositeTypeSymbol*>(&specialization);
    // A specialised dynamic array is not a composite type and has no method bodies to compile.
    if (!owner) return;
    TGenericSource& src = *s_->GenericSources.at(&generic);
    for (size_t i = first; i < src.Implementations.size(); ++i) {
        const TGenericSource::TImplementation& implementation = src.Implementations[i];
        // The routine kind and the class flag were read before recording began, so they are passed
        // on separately from the tokens.
        replayGeneric(generic, arguments, implementation.Tokens,
                      [&] { compileMethodImplementation(*owner, implementation.Kind, implementation.IsClassMethod); });
    }
}

// procedure Name<T>.Method ...: read for the template with the parameters visible, then for
// every specialisation made so far (later ones read it when they are made).
void TcwsCompiler::compileGenericMethodImplementation(TGenericSymbol& generic, TTokenType kindToken, bool isClassMethod) {
    State& s = *s_;
    checkGenericParameterNames(generic);
    if (!tok().Take(ttDOT)) msgs().ReportAbort(tok().LastPos(), u"\".\" expected");
    auto* owner = dynamic_cast<TCompositeTypeSymbol*>(generic.TemplateType.get());
    if (!owner) msgs().ReportAbortFmt(tok().LastPos(), u"\"%s\" is not a class", {Variant(generic.ShortText())});
    TGenericSource& src = *s.GenericSources.at(&generic);
    TGenericSource::TImplementation implementation{kindToken, isClassMethod, {}};
    // Recording starts after the dot, so a replay begins at the method name and needs no generic
    // name or parameter list.
    readTemplate(generic, implementation.Tokens, [&] { compileMethodImplementation(*owner, kindToken, isClassMethod); });
    // Added only after the template has been read. A specialisation made during that read replayed
    // the earlier bodies alone, and gets this one from the loop below.
    src.Implementations.push_back(std::move(implementation));
    const size_t index = src.Implementations.size() - 1;
    // Specialisations made while replaying are complete already; copy the list first.
    const std::vector<TGenericSymbol::TSpecialization> existing = generic.Specializations();
    for (const auto& entry : existing)
        if (entry.Type) replayMethodImplementations(generic, *entry.Type, entry.Arguments, index);
}

// <T, U> after the generic's name in a method implementation repeats the declared names.
void TcwsCompiler::checkGenericParameterNames(TGenericSymbol& generic) {
    if (!tok().Take(ttLESS)) {
        msgs().ReportError(tok().LastPos(), u"\"<\" expected");
        return;
    }
    for (size_t i = 0; i < generic.ParameterCount(); ++i) {
        // Either separator of the declaration is accepted between the names.
        if (i > 0 && !tok().Take(ttCOMMA)) tok().Take(ttSEMI);
        if (!tok().PeekIdentifier()) {
            msgs().ReportError(tok().LastPos(), u"Name expected");
            break;
        }
        const UnicodeString found = tok().GetToken()->Str;
        const TScriptPos pos = tok().GetToken()->Pos;
        const UnicodeString& declared = generic.Parameter(i)->Name;
        // A wrong name is an error, while one that differs only in case, such as t for T, gets a
        // hint. In both cases the name is consumed and the check goes on.
        if (!sameNames(found, declared))
            msgs().ReportErrorFmt(pos, u"%s expected but %s found", {Variant(declared), Variant(found)});
        else if (found != declared)
            msgs().ReportHintFmt(pos, u"\"%s\" does not match case of declaration (\"%s\")", {Variant(found), Variant(declared)},
                                 TcwsHintsLevel::hlPedantic);
        tok().Advance();
    }
    if (!tok().Take(ttGTR)) msgs().ReportError(tok().LastPos(), u"\">\" expected");
}

// Comparisons, +, -, or and xor on values of a type parameter: resolved in each specialisation.
TTypedExpr* TcwsCompiler::makeGenericBinary(TTokenType op, const TScriptPos& pos, TTypedExpr* left, TTypedExpr* right) {
    State& s = *s_;
    const bool comparison = kGenericComparisons.Contains(op);
    // Null tells the caller that this is not a generic operation, either because of the operator
    // or, below, because neither operand belongs to a generic.
    if (!comparison && !kGenericArithmetic.Contains(op)) return nullptr;
    TGenericSymbol* owner = GenericOwnerOf(left->Typ);
    TGenericSymbol* rightOwner = GenericOwnerOf(right->Typ);
    // One generic operand is enough, so T + Integer is left open as well.
    if (!owner) owner = rightOwner;
    if (!owner) return nullptr;
    if (rightOwner && rightOwner != owner) msgs().ReportAbort(pos, u"not supported yet");
    // Replayed tokens keep their positions, so this mark lets missingSpecializedOperator recognise
    // the same operator when it is compiled for real types.
    s.GenericOperatorPositions.insert({pos.Source, pos.Line, pos.Col});
    TTypeSymbol* type = comparison ? static_cast<TTypeSymbol*>(s.Types->TypBoolean)
                                   : owner->BinaryOpResult(TokenSpelling(op), left->Typ, right->Typ);
    return s.Program->Arena().New<TGenericBinaryOpExpr>(pos, op, type, left, right);
}

// Answers only during a replay and only for an operator that makeGenericBinary left open at this
// position; otherwise null leaves the case to the caller.
TTypedExpr* TcwsCompiler::missingSpecializedOperator(TTokenType op, const TScriptPos& pos, TTypedExpr* left,
                                                     TTypedExpr* right) {
    State& s = *s_;
    if (s.SpecializationPositions.empty() || !s.GenericOperatorPositions.count({pos.Source, pos.Line, pos.Col})) return nullptr;
    // The last entry is the innermost replay, so the error points at the use whose argument types
    // lack the operator.
    msgs().ReportErrorFmt(s.SpecializationPositions.back(),
                          u"No available specialization of operator \"%s\" for types \"%s\" and \"%s\"",
                          {Variant(UnicodeString(TokenSpelling(op))), Variant(typeName(left->Typ)), Variant(typeName(right->Typ))});
    // The error value has a plausible type, Boolean for "<" and the left operand's type for "+",
    // so that compiling can go on.
    return errorValue(pos, kGenericComparisons.Contains(op) ? static_cast<TTypeSymbol*>(s.Types->TypBoolean) : left->Typ);
}

} // namespace cws
