#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsCompilerState.h"
#include "script/runtime/cwsDataContext.h"
#include "script/runtime/cwsDataExprs.h"
#include "script/runtime/cwsExecution.h"
#include "script/runtime/cwsRecordExprs.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsFuncSymbols.h"
#include "script/symbols/cwsMemberSymbols.h"
#include "script/symbols/cwsRecordSymbols.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/util/cwsUnicode.h"
#include "script/util/cwsVariant.h"

namespace cws {

// record [external] members end. Named members start public, those of an anonymous record
// published.
Ref<TTypeSymbol> TcwsCompiler::compileRecordDeclaration(const UnicodeString& name, const TScriptPos& pos) {
    State& s = *s_;
    auto record = makeRef<TRecordSymbol>(name, s.CurrentUnit);
    // Known by its name from here on, so that its methods may take and return it.
    if (!name.isEmpty()) s.Table->Adopt(record.get());
    if (tok().Take(ttEXTERNAL)) record->SetRecordFlag(rsfExternal);
    TcwsVisibility visibility = name.isEmpty() ? TcwsVisibility::cvPublished : TcwsVisibility::cvPublic;
    static const TTokenTypes kMethods{ttPROCEDURE, ttFUNCTION, ttMETHOD};
    bool methodsSeen = false;
    while (!tok().Take(ttEND)) {
        if (!tok().MoreTokens()) msgs().ReportAbort(tok().LastPos(), u"END expected");
        const TScriptPos memberPos = tok().GetToken()->Pos;
        if (readVisibility(visibility, false, TcwsHintsLevel::hlNormal, u"Records do not supported \"protected\" visibility specifier"))
            continue;
        bool classMethod = false;
        if (compileTypeMember(*record, visibility, classMethod)) {
            methodsSeen = methodsSeen || classMethod;
            continue;
        }
        if (const TTokenType kind = tok().PeekAny(kMethods); kind != ttNone) {
            tok().Advance();
            methodsSeen = true;
            const bool hasBody = compileMethodDeclaration(*record, visibility, kind, false)->Body != nullptr;
            if (name.isEmpty() && !hasBody) msgs().ReportError(memberPos, u"Anonymous record methods must be inline");
            continue;
        }
        if (methodsSeen) msgs().ReportAbort(memberPos, u"Record fields must be declared before record methods");
        compileFieldDeclaration(*record, visibility);
    }
    if (!name.isEmpty() && !record->FieldChainStart()) msgs().ReportError(pos, u"Record has no field members");
    record->SetRecordFlag(rsfComplete);
    return record;
}

// record a := 1; b := x; end as a value: the record's defaults, or, when an initializer is not
// constant, a record made anew in a temporary each time.
TTypedExpr* TcwsCompiler::compileAnonymousRecord(const TScriptPos& pos) {
    State& s = *s_;
    Ref<TTypeSymbol> type = compileRecordDeclaration(UnicodeString(), pos);
    s.Program->AnonymousTypes.push_back(Ref<TSymbol>(type.get()));
    auto* record = static_cast<TRecordSymbol*>(type.get());
    bool dynamic = false;
    for (TFieldSymbol* field = record->FieldChainStart(); field; field = field->ChainNext) dynamic = dynamic || field->InitialExpr;
    if (dynamic) return s.Program->Arena().New<TDynamicRecordExpr>(pos, record, newTemporary(record)->FrameOffset);
    Ref<TDataContext> defaults = makeRef<TDataContext>(record->CellCount);
    record->WriteDefaults(*defaults, 0);
    return s.Program->Arena().New<TConstExpr>(pos, record, *defaults);
}

// Names, then ": type" and/or "= value"; a constant value is the field's default.
void TcwsCompiler::compileFieldDeclaration(TStructuredTypeSymbol& owner, TcwsVisibility visibility) {
    State& s = *s_;
    std::vector<UnicodeString> names;
    std::vector<TScriptPos> positions;
    readNameList(names, positions);
    TTypeSymbol* type = nullptr;
    const bool typed = tok().Take(ttCOLON);
    // The type being declared is not a name yet, and could not hold itself anyway.
    if (typed && !owner.HasReferenceSemantics() && tok().PeekIdentifier() && !owner.Name.isEmpty() &&
        sameNames(tok().GetToken()->Str.view(), owner.Name.view()))
        msgs().ReportAbortFmt(tok().GetToken()->Pos, u"Record type \"%s\" is not fully defined", {Variant(owner.Name)});
    if (typed) type = readTypeName();
    Ref<IDataContext> initialValue;
    TTypedExpr* initializer = nullptr;
    if (tok().Take(ttEQ) || tok().Take(ttASSIGN)) {
        const TScriptPos valuePos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
        TTypedExpr* value = compileExpression(type);
        if (value && type) value = convertChecked(valuePos, type, value, u"Incompatible types: \"%s\" and \"%s\"");
        if (value && value->IsFoldable()) value = static_cast<TTypedExpr*>(value->Simplify(*s.Context));
        if (!type && value) type = value->Typ;
        if (type == s.Types->TypNil) msgs().ReportError(valuePos, u"Type could not be inferenced");
        if (auto* constant = dynamic_cast<TConstExpr*>(value)) initialValue = constant->LocateData(s.Context->CompileTimeExecution());
        // An anonymous record value computes its fields each time it is made.
        else if (owner.Name.isEmpty() && !owner.HasReferenceSemantics() && value) initializer = value;
        else msgs().ReportError(valuePos, u"Constant expression expected");
    } else if (!typed) {
        msgs().ReportError(tok().LastPos(), u"Colon \":\" expected");
    }
    if (!type) type = s.Types->TypVariant;
    std::vector<TFieldSymbol*> declared;
    for (size_t i = 0; i < names.size(); ++i) {
        if (TSymbol* existing = owner.Members()->LookupOwn(names[i].view())) {
            reportMemberClash(positions[i], names[i], *existing);
            continue;
        }
        auto field = makeRef<TFieldSymbol>(names[i], type, visibility);
        field->InitialValue = initialValue;
        field->InitialExpr = initializer;
        owner.AdoptField(field);
        declared.push_back(field.get());
    }
    if (!tok().Take(ttSEMI) && !tok().Peek(ttEND)) msgs().ReportError(tok().LastPos(), u"\";\" expected");
    // In a class, "readonly;" after the declaration marks its fields; a readonly that is not
    // followed by ";" names the next field.
    if (owner.HasReferenceSemantics() && tok().Peek(ttREADONLY)) {
        const TScriptPos readonlyPos = tok().GetToken()->Pos;
        const UnicodeString word = tok().GetToken()->Str;
        tok().Advance();
        if (tok().Take(ttSEMI)) {
            for (TFieldSymbol* field : declared) field->ReadOnly = true;
        } else {
            tok().InjectName(readonlyPos, word);
        }
    }
}

// A member name used twice: the message names the kind of the member already there.
void TcwsCompiler::reportMemberClash(const TScriptPos& pos, const UnicodeString& name, TSymbol& existing) {
    const char16_t* format = u"Name \"%s\" already exists";
    if (dynamic_cast<TFieldSymbol*>(&existing)) format = u"There is already a field with name \"%s\"";
    else if (dynamic_cast<TPropertySymbol*>(&existing)) format = u"There is already a property with name \"%s\"";
    else if (dynamic_cast<TFuncSymbol*>(&existing)) format = u"There is already a method with name \"%s\"";
    msgs().ReportErrorFmt(pos, format, {Variant(name)});
}

} // namespace cws
