/*
 * Compiles the methods of composite types: the header inside the type, and the body that may
 * follow there or come later under a heading with the type's name. A header becomes a method
 * symbol adopted by its owner. A later heading is matched against the symbols of that name, and
 * its body is compiled for the declared symbol, with the heading as written serving only for
 * comparison. Both ways end in compileRoutineBody.
 */
#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsCompilerState.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsCompositeSymbols.h"
#include "script/symbols/cwsMemberSymbols.h"
#include "script/symbols/cwsMethodSymbols.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/util/cwsVariant.h"

#include <utility>
#include <vector>

namespace cws {

namespace {

// Any token not listed, "procedure" among them, gives rkProcedure, so callers must have checked
// the token already.
TRoutineKind kindOf(TTokenType token) {
    switch (token) {
    case ttFUNCTION: return TRoutineKind::rkFunction;
    case ttMETHOD: return TRoutineKind::rkMethod;
    case ttCONSTRUCTOR: return TRoutineKind::rkConstructor;
    case ttDESTRUCTOR: return TRoutineKind::rkDestructor;
    default: return TRoutineKind::rkProcedure;
    }
}

} // namespace

// A method header inside a type, with an optional body right after it.
TMethodSymbol* TcwsCompiler::compileMethodDeclaration(TCompositeTypeSymbol& owner, TcwsVisibility visibility,
                                                      TTokenType kindToken, bool isClassMethod) {
    if (!tok().PeekIdentifier()) msgs().ReportAbort(tok().LastPos(), u"Name expected");
    const UnicodeString name = tok().GetToken()->Str;
    const TScriptPos namePos = tok().GetToken()->Pos;
    tok().Advance();
    // Looked up before the new method is adopted, since afterwards the name would find the method
    // itself. The result is needed again below, once the directives show whether this is an
    // overload.
    TSymbol* existing = owner.Members()->LookupOwn(name.view());
    if (existing && !dynamic_cast<TMethodSymbol*>(existing)) reportMemberClash(namePos, name, *existing);

    // A static class has no instances, so all its methods must be class methods.
    if (!isClassMethod && owner.DeclaredStatic())
        msgs().ReportErrorFmt(namePos, u"Class \"%s\" is static, no instances allowed", {Variant(owner.Name)});
    Ref<TSourceMethodSymbol> method = owner.MakeMethod(kindOf(kindToken), visibility, isClassMethod);
    method->Name = name;
    method->SetDeclaredAt(namePos);
    if (tok().Take(ttBLEFT) && !tok().Take(ttBRIGHT)) readParameterGroups(*method);
    readResultType(*method);
    if (!tok().Take(ttSEMI)) msgs().ReportError(tok().LastPos(), u"\";\" expected");
    bool isForward = false;
    bool isOverload = false;
    // Classes have a directive reader of their own, which also gets the class. Other owners,
    // interfaces included, use the one for plain routines.
    if (auto* cls = dynamic_cast<TClassSymbol*>(&owner)) readClassMethodDirectives(*cls, *method, namePos, isOverload);
    else readRoutineDirectives(*method, isForward, isOverload);
    // Sharing a name is allowed only if the new method is marked as an overload. A method that
    // breaks this is still adopted, so that its body can be compiled.
    if (existing && dynamic_cast<TMethodSymbol*>(existing) && !isOverload)
        msgs().ReportErrorFmt(namePos, u"There is already a method with name \"%s\"", {Variant(name)});
    if (isOverload) method->SetOverloaded();
    // The owner must know the method before the body is compiled, so that the body can call it by
    // name. It also keeps the symbol alive once the local Ref ends.
    owner.AdoptMethod(method);
    // These tokens can only begin a body here; with any other the declaration ends and the body is
    // expected elsewhere.
    if (tok().Peek(ttBEGIN) || tok().Peek(ttREQUIRE) || tok().Peek(ttVAR) || tok().Peek(ttCONST)) {
        if (method->HasAttribute(TMethodAttribute::maAbstract)) reportAbstractImplementation(*method, namePos);
        compileRoutineBody(method.get());
    }
    return method.get();
}

// procedure TType.Name(...): the body of a method declared in the type. A header of just the name
// takes the declared signature.
void TcwsCompiler::compileMethodImplementation(TCompositeTypeSymbol& owner, TTokenType kindToken, bool isClassMethod) {
    if (!tok().PeekAnyWord()) msgs().ReportAbort(tok().LastPos(), u"Name expected");
    const UnicodeString name = tok().GetToken()->Str;
    const TScriptPos namePos = tok().GetToken()->Pos;
    tok().Advance();
    std::vector<TMethodSymbol*> overloads;
    // Returning false continues the enumeration, so all overloads are gathered.
    owner.Members()->EachLocalNamed(name.view(), [&](TSymbol* symbol) {
        if (auto* method = dynamic_cast<TMethodSymbol*>(symbol)) overloads.push_back(method);
        return false;
    });

    Ref<TSourceMethodSymbol> header;
    // A semicolon right after the name means the signature is left out, and header stays null. The
    // tests of header below depend on this.
    if (!tok().Peek(ttSEMI)) {
        header = owner.MakeMethod(kindOf(kindToken), TcwsVisibility::cvPublic, isClassMethod);
        header->Name = name;
        // The heading names the type's nested types as its declaration does.
        TCompositeTypeSymbol* enclosing = std::exchange(s_->DeclaringType, &owner);
        try {
            if (tok().Take(ttBLEFT) && !tok().Take(ttBRIGHT)) readParameterGroups(*header);
            readResultType(*header);
        } catch (...) {
            // Aborts leave as exceptions, so DeclaringType is put back on this path too; otherwise
            // later names would be resolved inside the wrong type.
            s_->DeclaringType = enclosing;
            throw;
        }
        s_->DeclaringType = enclosing;
    }
    if (!tok().Take(ttSEMI)) msgs().ReportWarning(tok().LastPos(), u"\";\" expected");
    bool isForward = false;
    bool isOverload = false;
    // The header as written (a bare name gets one of its own): it takes the directives, and it is
    // the method itself when the type declares none of that name.
    Ref<TSourceMethodSymbol> written = header ? header : owner.MakeMethod(kindOf(kindToken), TcwsVisibility::cvPublic, isClassMethod);
    written->Name = name;
    readRoutineDirectives(*written, isForward, isOverload);

    TMethodSymbol* declared = nullptr;
    // A lone method that isn't overloaded is taken whatever its signature, so a difference is
    // reported as a parameter mismatch and not as an unknown method.
    if (overloads.size() == 1 && !overloads[0]->IsOverloaded()) {
        declared = overloads[0];
    } else if (!overloads.empty()) {
        for (TMethodSymbol* candidate : overloads)
            if (header && candidate->SameSignatureAs(*header)) declared = candidate;
        if (!declared) {
            msgs().ReportErrorFmt(namePos, u"There is no overloaded version of \"%s\" declared with these arguments", {Variant(name)});
            return;
        }
    }
    if (!declared) {
        // The body is still compiled, as a method of the type.
        msgs().ReportErrorFmt(namePos, u"\"%s\" is not a method of class \"%s\"", {Variant(name), Variant(owner.Name)});
        owner.AdoptMethod(written);
        declared = written.get();
    } else {
        if (declared->IsClassMethod() != isClassMethod)
            msgs().ReportError(namePos, isClassMethod ? u"Declaration shouldn't start with \"class\"" : u"Declaration should start with \"class\"");
        // Self, the first parameter of an instance method, is not written in the header.
        const size_t first = declared->SelfSymbol && declared->ParamCount() > 0 && declared->Param(0) == declared->SelfSymbol ? 1 : 0;
        // Skipped if only one of the two is a class method, since that has just been reported, and
        // for a bare name, which has nothing to compare.
        if (header && header->IsClassMethod() == declared->IsClassMethod()) checkMatchingParameters(*declared, *header, namePos, first);
        if (declared->Kind != written->Kind)
            msgs().ReportErrorFmt(namePos, u"Declaration should be \"%s\"", {Variant(UnicodeString(RoutineKindWord(declared->Kind)))});
        if (declared->HasAttribute(TMethodAttribute::maAbstract)) {
            reportAbstractImplementation(*declared, namePos);
            return;
        }
        // Body is already set if the method was implemented inside the type or by an earlier
        // heading. Compiling again would replace that code.
        if (declared->Body) {
            msgs().ReportErrorFmt(namePos, u"There is already a method with name \"%s\"", {Variant(name)});
            return;
        }
    }
    compileRoutineBody(declared);
}

// Only reports. The callers decide what follows: a body inside the type is still compiled, one
// under a separate heading is not.
void TcwsCompiler::reportAbstractImplementation(const TMethodSymbol& method, const TScriptPos& pos) {
    const UnicodeString owner = method.Owner ? method.Owner->Name : UnicodeString();
    msgs().ReportErrorFmt(pos, u"\"%s.%s\" is declared \"abstract\", no implementation allowed", {Variant(owner), Variant(method.Name)});
}

} // namespace cws
