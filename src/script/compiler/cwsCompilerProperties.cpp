/*
 * Compiles property declarations and the reads and writes of properties. A declaration ties the
 * property to a reader and a writer symbol, each a field, a class variable or a method that
 * readPropertyAccessor has checked, or to hidden storage made by giveOwnStorage.
 * compilePropertyAccess later turns a use into direct access to that symbol or into a call through
 * accessorCall. Both halves depend on one argument order, which accessorParamsFit checks and
 * compilePropertyAccess produces: the bracketed indexes, the index constant, then the written
 * value. A write returns null and leaves its node in PendingStatement.
 */
#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsCompilerState.h"
#include "script/runtime/cwsDataExprs.h"
#include "script/runtime/cwsExecution.h"
#include "script/runtime/cwsMethodExprs.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsDataSymbols.h"
#include "script/symbols/cwsMemberSymbols.h"
#include "script/symbols/cwsMethodSymbols.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/util/cwsVariant.h"

namespace cws {

namespace {

// Null passes through, so a procedure's missing result type can be compared with a property's type
// and simply differs from it.
TTypeSymbol* resolved(TTypeSymbol* type) { return type ? type->ResolvedType() : nullptr; }

// The accessor's parameters, after Self: the index parameters, the index value, then `extra`
// (the written value) when given.
bool accessorParamsFit(const TMethodSymbol& method, const TPropertySymbol& property, TTypeSymbol* extra) {
    // For a property with one Integer index parameter, an Integer index constant and type String,
    // a writer needs Integer, Integer, String, and a reader only the first two.
    std::vector<TTypeSymbol*> wanted;
    if (property.IndexParameters)
        for (int i = 0; i < property.IndexParameters->Count(); ++i)
            wanted.push_back(static_cast<TDataSymbol*>(property.IndexParameters->Entry(i))->TypeRef);
    if (property.IndexConstType) wanted.push_back(property.IndexConstType);
    if (extra) wanted.push_back(extra);
    // Self, where it is a parameter, comes first and is not written.
    const size_t first = method.SelfSymbol && method.ParamCount() > 0 && method.Param(0) == method.SelfSymbol ? 1 : 0;
    // The count must match exactly, so an accessor with an additional parameter is refused even if
    // that parameter has a default value.
    if (method.ParamCount() != wanted.size() + first) return false;
    for (size_t i = 0; i < wanted.size(); ++i)
        if (resolved(method.Param(i + first)->TypeRef) != resolved(wanted[i])) return false;
    return true;
}

} // namespace

// property Name[index parameters]: Type [index N] [read R] [write W]; [default;]
void TcwsCompiler::compilePropertyDeclaration(TCompositeTypeSymbol& owner, TcwsVisibility visibility, bool isClass) {
    State& s = *s_;
    if (!tok().PeekIdentifier()) msgs().ReportAbort(tok().LastPos(), u"Name expected");
    const UnicodeString name = tok().GetToken()->Str;
    const TScriptPos namePos = tok().GetToken()->Pos;
    tok().Advance();
    // A clash is reported here, before the rest is read, and parsing carries on through the whole
    // declaration.
    if (TSymbol* existing = owner.Members()->LookupOwn(name.view())) reportMemberClash(namePos, name, *existing);

    // Collected first because the property symbol can't be made until its type has been read, and
    // that comes after the brackets.
    std::vector<Ref<TParamSymbol>> indexParams;
    if (tok().Take(ttALEFT)) {
        // Each round reads one group of names that share a type: "x, y: Integer; s: String" gives
        // three parameters in that order. A leading const is accepted and has no effect on them.
        do {
            std::vector<UnicodeString> names;
            tok().Take(ttCONST);
            do {
                if (!tok().PeekIdentifier()) msgs().ReportAbort(tok().LastPos(), u"Parameters expected");
                names.push_back(tok().GetToken()->Str);
                tok().Advance();
            } while (tok().Take(ttCOMMA));
            if (!tok().Take(ttCOLON)) msgs().ReportAbort(tok().LastPos(), u"Colon \":\" expected");
            TTypeSymbol* type = readTypeName();
            for (const UnicodeString& paramName : names) indexParams.push_back(makeRef<TParamSymbol>(paramName, type));
        } while (tok().Take(ttSEMI));
        if (!tok().Take(ttARIGHT)) msgs().ReportAbort(tok().LastPos(), u"\"]\" expected");
    }
    if (!tok().Take(ttCOLON)) msgs().ReportAbort(tok().LastPos(), u"Colon \":\" expected");
    TTypeSymbol* type = readTypeName();
    auto property = makeRef<TPropertySymbol>(name, type, visibility);
    for (Ref<TParamSymbol>& param : indexParams) property->AppendIndexParam(param);

    // Has to be handled before the accessors, since the constant adds a parameter that
    // accessorParamsFit expects them to have.
    if (tok().Take(ttINDEX)) {
        const TScriptPos valuePos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
        // Simplified first, so an expression that reduces to a constant is accepted; its data is
        // then located with the compile-time execution.
        TTypedExpr* value = simplifyTyped(compileExpression(nullptr));
        if (auto* constant = dynamic_cast<TConstExpr*>(value))
            property->SetIndexConstant(*constant->LocateData(s.Context->CompileTimeExecution()), value->Typ);
        else
            msgs().ReportError(valuePos, u"Constant expression expected");
    }
    // A property gets its own storage when the declaration ends, or gives a value, where an
    // accessor would stand. Index parameters rule this out, because one hidden member can't hold a
    // value for each index.
    const bool ownStorage = !property->HasIndexParams() && owner.AllowsFields() &&
                            (tok().Peek(ttSEMI) || tok().Peek(ttEQ) || tok().Peek(ttASSIGN));
    if (ownStorage) {
        giveOwnStorage(owner, *property, namePos, isClass);
    } else {
        // The order is fixed: read, if present, comes before write.
        if (tok().Take(ttREAD)) property->Reader = readPropertyAccessor(owner, *property, false, isClass);
        if (tok().Take(ttWRITE)) property->Writer = readPropertyAccessor(owner, *property, true, isClass);
    }
    if (!property->Reader && !property->Writer) msgs().ReportError(namePos, u"Neither \"read\" nor \"write\" directive found");
    if (!tok().Take(ttSEMI)) msgs().ReportError(tok().LastPos(), u"\";\" expected");
    // The property joins its owner only now, so the names after read and write were looked up
    // without it. It is added even after errors, which lets later uses of its name find it.
    owner.AdoptProperty(property);

    const TScriptPos defaultPos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
    // This word follows the semicolon that ends the property and takes a semicolon of its own.
    if (tok().Take(ttDEFAULT)) {
        // Only a property with index parameters can be used as obj[i]. The first default property
        // of an owner stays in place when a second one is declared.
        if (!property->HasIndexParams() || !owner.AllowsDefaultProperty())
            msgs().ReportError(defaultPos, u"No default property is allowed here");
        else if (owner.DefaultIndexedProperty)
            msgs().ReportErrorFmt(defaultPos, u"\"%s\" already has \"%s\" as default property",
                                  {Variant(owner.Name), Variant(owner.DefaultIndexedProperty->Name)});
        else
            owner.DefaultIndexedProperty = property.get();
        if (!tok().Take(ttSEMI)) msgs().ReportError(tok().LastPos(), u"\";\" expected");
    }
}

// property Name: Type [= value]; with no accessors: a hidden member (a field, or a class variable
// for a class property) that no name in the macro can reach, read and written by the property.
void TcwsCompiler::giveOwnStorage(TCompositeTypeSymbol& owner, TPropertySymbol& property, const TScriptPos& pos, bool isClass) {
    State& s = *s_;
    TTypedExpr* value = nullptr;
    if (tok().Take(ttEQ) || tok().Take(ttASSIGN)) {
        const TScriptPos valuePos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
        // The value is converted to the property's type before it is simplified, so what is stored
        // already has that type.
        value = simplifyTyped(convertChecked(valuePos, property.TypeRef, compileExpression(property.TypeRef),
                                             u"Incompatible types: \"%s\" and \"%s\""));
        // A field's initial value is kept as data in the field symbol, so it must be constant. A
        // class variable receives the expression itself and isn't restricted here.
        if (!isClass && !dynamic_cast<TConstExpr*>(value)) {
            msgs().ReportError(valuePos, u"Constant expression expected");
            value = nullptr;
        }
    }
    // A property Size gets the member "@Size"; the prefix keeps it from clashing with declared
    // names.
    const UnicodeString hidden = u"@" + property.Name;
    TSymbol* storage;
    if (isClass) {
        storage = declareClassVariable(owner, hidden, pos, property.TypeRef, value, TcwsVisibility::cvPrivate);
    } else {
        auto field = makeRef<TFieldSymbol>(hidden, property.TypeRef, TcwsVisibility::cvPrivate);
        // The cast relies on the check above, which set anything but a constant to null.
        if (value) field->InitialValue = static_cast<TConstExpr*>(value)->LocateData(s.Context->CompileTimeExecution());
        storage = field.get();
        // Reader and Writer are set from a plain pointer, so the owner's hold on the field has to
        // outlast the local reference.
        owner.AdoptField(field);
    }
    property.Reader = storage;
    property.Writer = storage;
}

// A field or a method of the owner named after read or write, checked against the property.
TSymbol* TcwsCompiler::readPropertyAccessor(TCompositeTypeSymbol& owner, TPropertySymbol& property, bool write, bool isClass) {
    if (!tok().PeekIdentifier()) msgs().ReportAbort(tok().LastPos(), u"Name expected");
    const UnicodeString name = tok().GetToken()->Str;
    const TScriptPos pos = tok().GetToken()->Pos;
    tok().Advance();
    // Looked up with private visibility, since accessors are usually the owner's private members.
    TSymbol* member = owner.Members()->LookupScoped(name.view(), TcwsVisibility::cvPrivate);
    if (!member) {
        msgs().ReportErrorFmt(pos, u"Field/method \"%s\" not found", {Variant(name)});
        return nullptr;
    }
    TTypeSymbol* type = resolved(property.TypeRef);
    // Tested before the class-property rules because a class variable can serve both kinds of
    // property.
    if (auto* variable = dynamic_cast<TClassVarSymbol*>(member)) {
        if (resolved(variable->TypeRef) != type) {
            msgs().ReportErrorFmt(pos, write ? u"Symbol \"%s\" has an incompatible type" : u"Field/method \"%s\" has an incompatible type",
                                  {Variant(name)});
            return nullptr;
        }
        return variable;
    }
    // A class property is used without an object, so neither a field nor an instance method can
    // stand behind it.
    if (isClass) {
        auto* method = dynamic_cast<TMethodSymbol*>(member);
        if (dynamic_cast<TFieldSymbol*>(member)) {
            msgs().ReportError(pos, u"Class member expected");
            return nullptr;
        }
        if (method && !method->IsClassMethod()) {
            msgs().ReportError(pos, u"Class method or constructor expected");
            return nullptr;
        }
    }
    if (auto* field = dynamic_cast<TFieldSymbol*>(member)) {
        // A field has no way to receive the index values, so an indexed property needs a method
        // here.
        if (property.HasIndexParams()) {
            msgs().ReportError(pos, write ? u"Procedure expected" : u"Function expected");
            return nullptr;
        }
        if (resolved(field->TypeRef) != type) {
            msgs().ReportErrorFmt(pos, write ? u"Symbol \"%s\" has an incompatible type" : u"Field/method \"%s\" has an incompatible type",
                                  {Variant(name)});
            return nullptr;
        }
        return field;
    }
    auto* method = dynamic_cast<TMethodSymbol*>(member);
    if (!method) {
        msgs().ReportErrorFmt(pos, u"Field/method \"%s\" not found", {Variant(name)});
        return nullptr;
    }
    // A writer returns nothing and takes the written value as its last parameter; a reader returns
    // exactly the property's type and takes only the indexes.
    if (write) {
        if (method->ResultType()) {
            msgs().ReportError(pos, u"Procedure expected");
            return nullptr;
        }
        if (!accessorParamsFit(*method, property, property.TypeRef)) {
            msgs().ReportErrorFmt(pos, u"Method \"%s\" has incompatible parameters", {Variant(name)});
            return nullptr;
        }
        return method;
    }
    if (resolved(method->ResultType()) != type) {
        msgs().ReportErrorFmt(pos, u"Field/method \"%s\" has an incompatible type", {Variant(name)});
        return nullptr;
    }
    if (!accessorParamsFit(*method, property, nullptr)) {
        msgs().ReportErrorFmt(pos, u"Method \"%s\" has incompatible parameters", {Variant(name)});
        return nullptr;
    }
    return method;
}

// An accessor of a class or interface is a method call on the base; one whose Self is its first
// parameter (records, helpers) gets the base as its first argument.
TTypedExpr* TcwsCompiler::accessorCall(const TScriptPos& pos, TMethodSymbol& method, TTypedExpr* base, bool classSide,
                                       std::vector<TTypedExpr*> args, std::vector<TScriptPos>& positions) {
    // With Self as an explicit parameter, the arguments (i) become (base, i). The positions get an
    // entry at the same place, so that each still belongs to its argument.
    if (method.SelfSymbol && method.ParamCount() > 0 && method.Param(0) == method.SelfSymbol) {
        args.insert(args.begin(), base);
        positions.insert(positions.begin(), pos);
        return makeCall(&method, pos, std::move(args), positions);
    }
    // The form is worked out from the accessor, so a virtual getter or setter is dispatched like
    // any other virtual method.
    return buildMethodCall(pos, method, methodCallForm(pos, method, base, classSide), base, std::move(args), positions);
}

// A property read, or written when it is an assignment target: the index arguments in
// brackets, then the accessor. A write leaves its statement pending and answers nil.
TTypedExpr* TcwsCompiler::compilePropertyAccess(const TScriptPos& pos, TTypedExpr* base, TPropertySymbol& property,
                                                bool classSide, bool forWrite, bool bracketsRead) {
    State& s = *s_;
    std::vector<TTypedExpr*> args;
    std::vector<TScriptPos> positions;
    // When the access came from obj[i], the caller has already taken the opening bracket and
    // reading starts at the first index.
    if (property.HasIndexParams() && !bracketsRead) {
        if (!tok().Take(ttALEFT)) msgs().ReportAbort(tok().LastPos(), u"\"[\" expected");
    }
    if (property.HasIndexParams()) {
        int index = 0;
        do {
            const TScriptPos argPos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
            // Each index is compiled against its declared type. An index beyond the declared ones
            // is still read, without an expected type.
            auto* param = index < property.IndexParameters->Count()
                              ? static_cast<TDataSymbol*>(property.IndexParameters->Entry(index)) : nullptr;
            args.push_back(compileExpression(param ? param->TypeRef : nullptr));
            positions.push_back(argPos);
            ++index;
        } while (tok().Take(ttCOMMA));
        if (!tok().Take(ttARIGHT)) msgs().ReportAbort(tok().LastPos(), u"\"]\" expected");
    }
    // The constant follows the written indexes. With index constant 5, "Items[3] := v" passes 3,
    // 5, v.
    if (property.IndexConstType) {
        args.push_back(makeConstant(pos, property.IndexConstType, property.IndexConstValue->ReadVariant(0)));
        positions.push_back(pos);
    }

    // Being a possible assignment target isn't enough: if no assignment operator comes next, as
    // for P in "obj.P.X := 1", the property is read and the suffix after it is compiled on the
    // result.
    const TTokenType op = forWrite ? tok().PeekAny(kAssignOperators) : ttNone;
    if (op == ttNone) {
        // A field needs the base to be read from, a class variable doesn't, and a method gets the
        // base together with the collected arguments.
        if (auto* field = dynamic_cast<TFieldSymbol*>(property.Reader)) return memberField(pos, base, field);
        if (auto* variable = dynamic_cast<TClassVarSymbol*>(property.Reader)) return makeVariableNode(pos, variable);
        if (auto* method = dynamic_cast<TMethodSymbol*>(property.Reader))
            return accessorCall(pos, *method, base, classSide, std::move(args), positions);
        msgs().ReportError(pos, property.Writer ? u"Cannot read a write only property" : u"Property cannot be read-accessed");
        return errorValue(pos, property.TypeRef);
    }
    const TScriptPos opPos = tok().GetToken()->Pos;
    tok().Advance();
    // After this error the statement is compiled as a plain assignment, so the right side is still
    // read and checked.
    if (op != ttASSIGN) msgs().ReportError(opPos, u"Cannot use combined assignment on property");
    TTypedExpr* value = compileExpression(property.TypeRef);
    // Each branch below sets PendingStatement, the error branch with an empty node, so the caller
    // finds a statement there whenever null is returned.
    if (auto* variable = dynamic_cast<TClassVarSymbol*>(property.Writer)) {
        s.PendingStatement = makeAssignment(opPos, ttASSIGN, makeVariableNode(pos, variable), value);
    } else if (auto* field = dynamic_cast<TFieldSymbol*>(property.Writer)) {
        s.PendingStatement = makeAssignment(opPos, ttASSIGN, static_cast<TDataExpr*>(memberField(pos, base, field)), value);
    } else if (auto* method = dynamic_cast<TMethodSymbol*>(property.Writer)) {
        // The value goes last, in the place where accessorParamsFit required the writer's final
        // parameter.
        args.push_back(value);
        positions.push_back(opPos);
        TTypedExpr* call = accessorCall(pos, *method, base, classSide, std::move(args), positions);
        // The call is wrapped because it stands as a whole statement and has no value to hand on.
        s.PendingStatement = s.Program->Arena().New<TNoResultWrapperExpr>(pos, call);
    } else {
        msgs().ReportError(pos, u"Cannot set a value for a read-only property");
        s.PendingStatement = s.Program->Arena().New<TNullExpr>(pos);
    }
    // Null is the sign that a write took place and that its node waits in PendingStatement; reads
    // return their node earlier.
    return nullptr;
}

} // namespace cws
