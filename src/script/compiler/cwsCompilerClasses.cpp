#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsCompilerState.h"
#include "script/runtime/cwsFlowExprs.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsDataSymbols.h"
#include "script/symbols/cwsInterfaceSymbols.h"
#include "script/symbols/cwsMemberSymbols.h"
#include "script/symbols/cwsMethodSymbols.h"
#include "script/symbols/cwsOperatorSymbols.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/util/cwsUnicode.h"
#include "script/util/cwsVariant.h"

#include <algorithm>
#include <utility>

namespace cws {

namespace {

// A visibility word ends a section of class variables, as it ends any member list.
const TTokenTypes kVisibilityWords{ttPRIVATE, ttPROTECTED, ttPUBLIC, ttPUBLISHED, ttSTRICT};

} // namespace

// After "class": a forward declaration ("class;"), or modifiers, the ancestry in parentheses and
// the members up to "end". A forward declaration found under the name is completed.
Ref<TTypeSymbol> TcwsCompiler::compileClassDeclaration(const UnicodeString& name, const TScriptPos& pos,
                                                      TClassSymbol* forward, uint16_t prefixFlags) {
    State& s = *s_;
    // static, abstract or sealed, external ['name'], partial.
    uint16_t flags = prefixFlags;
    if (tok().Take(ttSTATIC)) flags |= csfStatic;
    if (tok().Take(ttABSTRACT)) flags |= csfAbstract;
    else if (tok().Take(ttSEALED)) flags |= csfSealed;
    if (tok().Take(ttEXTERNAL)) {
        flags |= csfExternal;
        if (tok().Peek(ttStrVal)) tok().Advance();
    }
    if (tok().Take(ttPARTIAL)) flags |= csfPartial;
    constexpr uint16_t kModifiers = csfStatic | csfAbstract | csfSealed | csfExternal | csfPartial;
    if (forward && forward->IsPartial() && !forward->AwaitsDefinition()) {
        // A partial class goes on: same modifiers, same ancestor, more members.
        if (!(flags & csfPartial)) msgs().ReportHint(pos, u"Previous declaration of class was \"partial\"");
        else if ((forward->ClassFlags & kModifiers) != flags)
            msgs().ReportError(pos, u"Modifiers do not match previous \"partial\" declaration of class");
        const std::vector<TInterfaceSymbol*> interfaces = readClassAncestry(*forward);
        if (!tok().Peek(ttSEMI)) compileClassMembers(*forward);
        bindClassInterfaces(*forward, interfaces, pos);
        return forward;
    }
    if (forward && (flags & csfPartial)) msgs().ReportError(pos, u"Previous declaration of class was not \"partial\"");
    if (tok().Peek(ttSEMI) && !(flags & csfPartial)) {
        if (name.isEmpty()) msgs().ReportError(pos, u"Anonymous classes must be fully defined");
        if (forward) {
            msgs().ReportErrorFmt(pos, u"There is already a forward declaration of the \"%s\" class", {Variant(name)});
            return forward;
        }
        auto declared = makeRef<TClassSymbol>(name, s.CurrentUnit);
        declared->SetForwardPosition(pos);
        return declared;
    }
    Ref<TClassSymbol> cls = forward ? Ref<TClassSymbol>(forward) : makeRef<TClassSymbol>(name, s.CurrentUnit);
    if (forward) cls->ClearForwardPosition();
    // Known by its name from here on, so that its members may refer to it.
    else if (!name.isEmpty()) s.Table->Adopt(cls.get());
    cls->ClassFlags = uint16_t(cls->ClassFlags | flags);
    const std::vector<TInterfaceSymbol*> interfaces = readClassAncestry(*cls);
    if (!tok().Peek(ttSEMI)) compileClassMembers(*cls);
    bindClassInterfaces(*cls, interfaces, pos);
    return cls;
}

// "(" ancestor ")": fully defined, not itself, not sealed; without one a class inherits TObject.
std::vector<TInterfaceSymbol*> TcwsCompiler::readClassAncestry(TClassSymbol& cls) {
    State& s = *s_;
    std::vector<TInterfaceSymbol*> interfaces;
    // An interface named first is implemented, and the class inherits TObject.
    auto addInterface = [&](TInterfaceSymbol* intf, const TScriptPos& at) {
        if (intf->AwaitsDefinition())
            msgs().ReportErrorFmt(at, u"Interface \"%s\" isn't defined completely", {Variant(intf->Name)});
        else if (std::find(interfaces.begin(), interfaces.end(), intf) != interfaces.end())
            msgs().ReportErrorFmt(at, u"Interface \"%s\" already implemented", {Variant(intf->Name)});
        else
            interfaces.push_back(intf);
    };
    TClassSymbol* root = static_cast<TClassSymbol*>(s.Config->SystemSymbols().Table().LookupOwn(u"TObject"));
    TClassSymbol* ancestor = root;
    if (tok().Take(ttBLEFT)) {
        if (!tok().PeekIdentifier()) msgs().ReportAbort(tok().LastPos(), u"Name expected");
        const UnicodeString ancestorName = tok().GetToken()->Str;
        TScriptPos namePos = tok().GetToken()->Pos;
        tok().Advance();
        UnicodeString resolvedName = ancestorName;
        TSymbol* symbol = s.Table->LookupScoped(ancestorName.view(), TcwsVisibility::cvMagic);
        if (symbol && tok().Peek(ttDOT)) symbol = resolveUnitMember(symbol, resolvedName, namePos);
        symbol = specializeIfGeneric(symbol, namePos);
        TClassSymbol* named = nullptr;
        TInterfaceSymbol* firstInterface = nullptr;
        if (auto* type = dynamic_cast<TTypeSymbol*>(symbol)) {
            named = dynamic_cast<TClassSymbol*>(type->ResolvedType());
            firstInterface = dynamic_cast<TInterfaceSymbol*>(type->ResolvedType());
        }
        if (firstInterface) {
            addInterface(firstInterface, namePos);
        } else if (!named) {
            msgs().ReportErrorFmt(namePos, u"\"%s\" is not a class", {Variant(ancestorName)});
        } else if (named == &cls || named->AwaitsDefinition()) {
            msgs().ReportErrorFmt(namePos, u"Class \"%s\" isn't defined completely", {Variant(named->Name)});
        } else if (named->IsSealed()) {
            msgs().ReportErrorFmt(namePos, u"Class \"%s\" is sealed, inheriting is not allowed", {Variant(named->Name)});
        } else if (named->IsInternal()) {
            msgs().ReportErrorFmt(namePos, u"Class \"%s\" is internal, inheriting is not allowed", {Variant(named->Name)});
        } else {
            ancestor = named;
        }
        while (tok().Take(ttCOMMA)) {
            const TScriptPos at = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
            TTypeSymbol* type = readTypeName();
            if (auto* intf = dynamic_cast<TInterfaceSymbol*>(type ? type->ResolvedType() : nullptr)) addInterface(intf, at);
            else msgs().ReportErrorFmt(at, u"\"%s\" is not an interface", {Variant(type ? type->Name : UnicodeString())});
        }
        if (!tok().Take(ttBRIGHT)) msgs().ReportAbort(tok().LastPos(), u"\")\" expected");
    }
    if (cls.Ancestor()) {
        if (ancestor != root && ancestor != cls.Ancestor()) msgs().ReportError(tok().LastPos(), u"Class ancestor does not match with previous declaration");
    } else if (ancestor) {
        // Lookups and layout walk the chain of ancestors: it is bounded like every other nesting.
        int depth = 0;
        for (const TCompositeTypeSymbol* type = ancestor; type; type = type->Ancestor()) ++depth;
        if (depth >= kMaxNesting) reportNestingTooDeep(msgs(), tok().LastPos());
        if (cls.IsStatic() && !ancestor->IsStatic() && ancestor != root)
            msgs().ReportErrorFmt(tok().LastPos(), u"Class \"%s\" is not static, cannot inherit as static", {Variant(ancestor->Name)});
        cls.SetParent(*ancestor);
    }
    return interfaces;
}

// Members up to "end", starting published.
void TcwsCompiler::compileClassMembers(TClassSymbol& cls) {
    TCompositeTypeSymbol* enclosing = std::exchange(s_->DeclaringType, &cls);
    try {
        compileClassMemberList(cls);
    } catch (...) {
        s_->DeclaringType = enclosing;
        throw;
    }
    s_->DeclaringType = enclosing;
}

void TcwsCompiler::compileClassMemberList(TClassSymbol& cls) {
    static const TTokenTypes kMethods{ttPROCEDURE, ttFUNCTION, ttMETHOD, ttCONSTRUCTOR, ttDESTRUCTOR};
    TcwsVisibility visibility = TcwsVisibility::cvPublished;
    bool first = true;
    while (!tok().Take(ttEND)) {
        if (!tok().MoreTokens()) msgs().ReportAbort(tok().LastPos(), u"END expected");
        if (!tok().Peek(ttALEFT)) attachAttributes();
        if (readVisibility(visibility, first, TcwsHintsLevel::hlStrict, nullptr)) {
            first = false;
            continue;
        }
        first = false;
        if (const TTokenType kind = tok().PeekAny(kMethods); kind != ttNone) {
            tok().Advance();
            compileMethodDeclaration(cls, visibility, kind, false);
            continue;
        }
        bool classMethod = false;
        if (compileTypeMember(cls, visibility, classMethod)) continue;
        if (tok().Take(ttTYPE)) {
            compileNestedTypes(cls);
            continue;
        }
        if (tok().Peek(ttALEFT)) {
            compileAttributes();
            continue;
        }
        compileFieldDeclaration(cls, visibility);
    }
    reportDanglingAttributes();
}

// class const: constants read as in a const section, declared as members.
void TcwsCompiler::compileClassConstDeclaration(TCompositeTypeSymbol& cls, TcwsVisibility visibility) {
    compileConstDeclaration([&](const UnicodeString& name, const TScriptPos& pos, TTypeSymbol* type, Ref<IDataContext> value) {
        if (TSymbol* existing = cls.Members()->LookupOwn(name.view())) {
            reportMemberClash(pos, name, *existing);
            return;
        }
        cls.AdoptClassConst(makeRef<TClassConstSymbol>(name, type, std::move(value), visibility));
    });
}

// class var: one storage for the class, among the program's globals, set to its default (or
// the given constant) when the program starts.
void TcwsCompiler::compileClassVarDeclaration(TCompositeTypeSymbol& cls, TcwsVisibility visibility) {
    State& s = *s_;
    do {
        std::vector<UnicodeString> names;
        std::vector<TScriptPos> positions;
        readNameList(names, positions);
        TTypeSymbol* type = nullptr;
        if (tok().Take(ttCOLON)) type = readTypeName();
        TTypedExpr* value = nullptr;
        if (tok().Take(ttEQ) || tok().Take(ttASSIGN)) {
            const TScriptPos valuePos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
            value = compileExpression(type);
            if (type) value = convertChecked(valuePos, type, value, u"Incompatible types: \"%s\" and \"%s\"");
            if (!type) type = value->Typ;
        } else if (!type) {
            msgs().ReportError(tok().LastPos(), u"Colon \":\" expected");
        }
        if (!type) type = s.Types->TypVariant;
        for (size_t i = 0; i < names.size(); ++i) {
            if (TSymbol* existing = cls.Members()->LookupOwn(names[i].view())) {
                reportMemberClash(positions[i], names[i], *existing);
                continue;
            }
            declareClassVariable(cls, names[i], positions[i], type, value, visibility);
        }
        if (!tok().Take(ttSEMI) && !tok().Peek(ttEND)) msgs().ReportError(tok().LastPos(), u"\";\" expected");
    } while (tok().PeekIdentifier() && !tok().Peek(ttEND) && tok().PeekAny(kVisibilityWords) == ttNone);
}

TClassVarSymbol* TcwsCompiler::declareClassVariable(TCompositeTypeSymbol& cls, const UnicodeString& name, const TScriptPos& pos,
                                                    TTypeSymbol* type, TTypedExpr* value, TcwsVisibility visibility) {
    State& s = *s_;
    auto variable = makeRef<TClassVarSymbol>(name, type, visibility);
    variable->FrameLevel = 0;
    variable->FrameOffset = s.Program->Locals.Allocate(type->CellCount);
    cls.AdoptClassVar(variable);
    // Initialised by the main program, whatever scope declares the class.
    const int level = std::exchange(s.Level, 0);
    TcwsProgram* program = std::exchange(s.CurrentProgram, s.Program.get());
    if (value) static_cast<TBlockExprBase*>(s.Program->InitCode)->AddStatement(
        makeAssignment(pos, ttASSIGN, makeVariableNode(pos, variable.get()), value));
    else addDefaultInitialization(variable.get());
    s.Level = level;
    s.CurrentProgram = program;
    return variable.get();
}

// type Name = ...; inside a class: the types become members, while names of the enclosing scope
// stay visible to their declarations.
void TcwsCompiler::compileNestedTypes(TCompositeTypeSymbol& owner) {
    TSymbolTable* outer = s_->Table;
    owner.Members()->AttachParent(outer);
    enterScope(owner.Members());
    try {
        compileTypeSection(true);
    } catch (...) {
        leaveScope();
        owner.Members()->DetachParent(outer);
        throw;
    }
    leaveScope();
    owner.Members()->DetachParent(outer);
}

// [Attr, Attr(args)]: constructor calls of attribute classes, kept for the next declaration.
void TcwsCompiler::compileAttributes() {
    State& s = *s_;
    tok().Take(ttALEFT);
    if (s.PendingAttributes.empty()) s.PendingAttributesPos = tok().LastPos();
    do {
        const TScriptPos pos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
        TTypeSymbol* type = tok().PeekIdentifier() ? readTypeName() : nullptr;
        auto* cls = dynamic_cast<TClassSymbol*>(type ? type->ResolvedType() : nullptr);
        TMethodSymbol* constructor = cls && cls->IsAttribute() ? cls->DefaultConstructorFor(TcwsVisibility::cvPublic) : nullptr;
        if (!constructor) msgs().ReportAbort(pos, u"Attribute constructor expected");
        s.PendingAttributes.push_back(objectMethodCall(pos, *constructor, classReference(pos, *cls), true));
    } while (tok().Take(ttCOMMA));
    if (!tok().Take(ttARIGHT)) msgs().ReportError(tok().LastPos(), u"\"]\" expected");
}

void TcwsCompiler::attachAttributes() { s_->PendingAttributes.clear(); }

void TcwsCompiler::reportDanglingAttributes() {
    if (s_->PendingAttributes.empty()) return;
    msgs().ReportError(s_->PendingAttributesPos, u"Dangling attribute declaration");
    s_->PendingAttributes.clear();
}

// The directives of a method inside a class that concern inheritance; the hiding of a virtual
// ancestor method nothing settled is warned about.
void TcwsCompiler::readClassMethodDirectives(TClassSymbol& cls, TMethodSymbol& method, const TScriptPos& namePos,
                                             bool& isOverload) {
    TMethodSymbol* inherited = nullptr;
    if (TCompositeTypeSymbol* ancestor = cls.Ancestor())
        inherited = dynamic_cast<TMethodSymbol*>(ancestor->Members()->LookupScoped(method.Name.view(), TcwsVisibility::cvProtected));
    bool settled = false;
    bool isForward = false;
    for (;;) {
        const TScriptPos directivePos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
        if (tok().Take(ttREINTRODUCE)) {
            if (!inherited || !inherited->HasAttribute(TMethodAttribute::maVirtual))
                msgs().ReportErrorFmt(directivePos, u"Method \"%s\" isn't overlapping a virtual method", {Variant(method.Name)});
            method.SetAttribute(TMethodAttribute::maReintroduce);
            settled = true;
        } else if (tok().Take(ttVIRTUAL)) {
            method.SetAttribute(TMethodAttribute::maVirtual);
            if (method.Visibility == TcwsVisibility::cvPrivate)
                msgs().ReportHint(directivePos, u"Private virtual methods cannot be overridden");
        } else if (tok().Take(ttOVERRIDE)) {
            checkOverride(method, inherited, directivePos);
            settled = true;
        } else if (tok().Take(ttABSTRACT)) {
            if (method.HasAttribute(TMethodAttribute::maVirtual))
                method.SetAttribute(TMethodAttribute::maAbstract);
            else
                msgs().ReportError(directivePos, u"\"abstract\" is only valid for virtual methods");
        } else if (tok().Take(ttDEFAULT)) {
            if (method.Kind != TRoutineKind::rkConstructor) {
                msgs().ReportError(directivePos, u"Only a constructor can be marked as default");
            } else {
                for (TSymbol* member : cls.DeclaredMembers())
                    if (auto* other = dynamic_cast<TMethodSymbol*>(member); other && other->HasAttribute(TMethodAttribute::maDefault))
                        msgs().ReportErrorFmt(directivePos, u"Class \"%s\" already has \"%s\" as default constructor",
                                              {Variant(cls.Name), Variant(other->Name)});
                method.SetAttribute(TMethodAttribute::maDefault);
            }
        } else if (tok().Take(ttFINAL)) {
            if (!method.HasAttribute(TMethodAttribute::maOverride)) msgs().ReportError(directivePos, u"Cannot mark \"final\" without overriding");
            else method.SetAttribute(TMethodAttribute::maFinal);
        } else if (tok().Take(ttSTATIC)) {
            if (!method.IsClassMethod() || method.HasAttribute(TMethodAttribute::maVirtual))
                msgs().ReportError(directivePos, u"Only non-virtual class methods can be marked as static");
            else method.MarkStatic();
        } else {
            const TTokenRecord* before = tok().GetToken();
            bool overload = false;
            readRoutineDirectives(method, isForward, overload);
            if (overload) isOverload = settled = true;
            if (tok().GetToken() == before) break;
            continue;
        }
        if (!tok().Take(ttSEMI)) msgs().ReportError(tok().LastPos(), u"\";\" expected");
    }
    if (inherited && !settled && inherited->HasAttribute(TMethodAttribute::maVirtual)) {
        method.MarkOverlap(*inherited);
        msgs().ReportWarningFmt(namePos, u"Method \"%s\" overlaps a virtual method", {Variant(method.Name)});
    }
}

// override: the remembered ancestor method must be virtual, of the same kind, side, result and
// parameters, and not final.
void TcwsCompiler::checkOverride(TMethodSymbol& method, TMethodSymbol* inherited, const TScriptPos& pos) {
    if (!inherited) {
        msgs().ReportErrorFmt(pos, u"No method \"%s\" found in class: \"override\" not applicable", {Variant(method.Name)});
        return;
    }
    if (!inherited->HasAttribute(TMethodAttribute::maVirtual)) {
        msgs().ReportErrorFmt(pos, u"Inherited method \"%s\" isn't virtual. \"override\" not applicable", {Variant(method.Name)});
        return;
    }
    if (inherited->Kind != method.Kind) {
        msgs().ReportErrorFmt(pos, u"Cannot override a %s with a %s",
                              {Variant(UnicodeString(RoutineKindWord(inherited->Kind))), Variant(UnicodeString(RoutineKindWord(method.Kind)))});
        return;
    }
    if (inherited->IsClassMethod() != method.IsClassMethod()) {
        msgs().ReportError(pos, u"\"override\" not applicable between class and instance methods");
        return;
    }
    if (inherited->ResultType() != method.ResultType()) {
        msgs().ReportError(pos, u"Result type doesn't match the inherited method");
        return;
    }
    bool sameParameters = inherited->ParamCount() == method.ParamCount();
    for (size_t i = 0; sameParameters && i < method.ParamCount(); ++i) {
        TParamSymbol* a = inherited->Param(i);
        TParamSymbol* b = method.Param(i);
        sameParameters = a->TypeRef == b->TypeRef && a->PassingMode() == b->PassingMode();
    }
    if (!sameParameters) {
        msgs().ReportError(pos, u"Parameter list doesn't match the inherited method");
        return;
    }
    if (inherited->HasAttribute(TMethodAttribute::maFinal)) {
        msgs().ReportErrorFmt(pos, u"Method \"%s\" marked as final. \"override\" not applicable", {Variant(method.Name)});
        return;
    }
    method.MarkOverride(*inherited);
}

} // namespace cws

namespace cws {

// class operator op Type uses Method;
void TcwsCompiler::compileClassOperator(TClassSymbol& cls) {
    static const TTokenTypes kOperators{ttIN, ttPLUS_ASSIGN, ttMINUS_ASSIGN, ttTIMES_ASSIGN, ttDIVIDE_ASSIGN, ttCARET_ASSIGN};
    const TTokenType token = tok().PeekAny(kOperators);
    if (token == ttNone) msgs().ReportAbort(tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos(), u"Overloadable operator expected");
    tok().Advance();
    const TScriptPos typePos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
    TTypeSymbol* operand = readTypeName();
    if (cls.ClassOperatorExact(token, operand, false))
        msgs().ReportErrorFmt(typePos, u"Class operator already defined for type \"%s\"", {Variant(typeName(operand))});
    if (!tok().Take(ttUSES)) msgs().ReportAbort(tok().LastPos(), u"\"USES\" expected");
    if (!tok().PeekIdentifier()) {
        msgs().ReportError(tok().LastPos(), u"Name expected");
        return;
    }
    const UnicodeString name = tok().GetToken()->Str;
    const TScriptPos namePos = tok().GetToken()->Pos;
    tok().Advance();
    auto* method = dynamic_cast<TMethodSymbol*>(cls.Members()->LookupScoped(name.view(), TcwsVisibility::cvPrivate));
    if (!method) msgs().ReportAbort(namePos, u"Procedure expected");
    if (method->ParamCount() != 1) msgs().ReportAbort(namePos, u"Single parameter expected");
    const TTypeSymbol* param = method->Param(0)->TypeRef;
    if (!param || param->ResolvedType() != operand->ResolvedType())
        msgs().ReportErrorFmt(namePos, u"Method \"%s\" has an incompatible parameter type", {Variant(name)});
    else if (token == ttIN && (!method->ResultType() || method->ResultType()->ResolvedType() != s_->Types->TypBoolean))
        msgs().ReportErrorFmt(namePos, u"Invalid type \"%s\" for function result",
                              {Variant(method->ResultType() ? typeName(method->ResultType()) : UnicodeString())});
    auto op = makeRef<TClassOperatorSymbol>(token);
    op->TypeRef = operand;
    op->UsesRoutine = method;
    cls.AdoptOperator(op);
    if (!tok().Take(ttSEMI)) msgs().ReportError(tok().LastPos(), u"\";\" expected");
}

} // namespace cws
