/*
 * Compiles interface declarations and the expressions that convert, test or use interface values.
 * A declaration becomes one TInterfaceSymbol whose ancestor is settled before its methods and
 * properties are read. Classes are tied to their interfaces in bindClassInterfaces, and later
 * conversions ask InterfaceMethodsOf whether that tie exists. Ordinary errors are reported and a
 * usable symbol or node still comes back, so compiling goes on, while ReportAbort does not return.
 */
#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsCompilerState.h"
#include "script/runtime/cwsDataExprs.h"
#include "script/runtime/cwsMethodExprs.h"
#include "script/runtime/cwsObjectOpExprs.h"
#include "script/runtime/cwsScriptInterfaces.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsInterfaceSymbols.h"
#include "script/symbols/cwsMethodSymbols.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/util/cwsVariant.h"

namespace cws {

namespace {

// Looks through aliases by way of ResolvedType and accepts a null type, so callers can pass the
// outcome of readTypeName or an untyped node's Typ directly.
TInterfaceSymbol* interfaceOf(const TTypeSymbol* type) {
    return dynamic_cast<TInterfaceSymbol*>(type ? type->ResolvedType() : nullptr);
}

} // namespace

// After "interface": a forward declaration, or the ancestry, an optional [GUID] and the method
// headers and properties up to "end".
Ref<TTypeSymbol> TcwsCompiler::compileInterfaceDeclaration(const UnicodeString& name, const TScriptPos& pos,
                                                          TInterfaceSymbol* forward) {
    State& s = *s_;
    // A semicolon straight after the header makes this a forward declaration. A repeated one is an
    // error, but the first symbol is returned so that there is still just one symbol for the name.
    if (tok().Peek(ttSEMI)) {
        if (forward) {
            msgs().ReportErrorFmt(pos, u"There is already a forward declaration of the \"%s\" interface", {Variant(name)});
            return forward;
        }
        auto declared = makeRef<TInterfaceSymbol>(name, s.CurrentUnit);
        declared->SetForwardPosition(pos);
        return declared;
    }
    // Completing a forward declaration fills in the same symbol, so whatever already points at it
    // sees the finished interface. A new named interface enters the table before its ancestor and
    // members are read, which lets them refer to it.
    Ref<TInterfaceSymbol> intf = forward ? Ref<TInterfaceSymbol>(forward) : makeRef<TInterfaceSymbol>(name, s.CurrentUnit);
    if (forward) intf->ClearForwardPosition();
    else if (!name.isEmpty()) s.Table->Adopt(intf.get());
    // The ancestor when none is written, or when the one written is rejected below. It may be
    // null, so it is tested before use.
    TInterfaceSymbol* ancestor = dynamic_cast<TInterfaceSymbol*>(s.Config->SystemSymbols().Table().LookupOwn(u"IInterface"));
    if (tok().Take(ttBLEFT)) {
        const TScriptPos namePos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
        TTypeSymbol* named = readTypeName();
        TInterfaceSymbol* parent = interfaceOf(named);
        if (!parent) msgs().ReportErrorFmt(namePos, u"\"%s\" is not an interface", {Variant(named ? named->Name : UnicodeString())});
        else if (parent == intf.get() || parent->AwaitsDefinition())
            msgs().ReportErrorFmt(namePos, u"Interface \"%s\" isn't defined completely", {Variant(parent->Name)});
        else ancestor = parent;
        if (!tok().Take(ttBRIGHT)) msgs().ReportAbort(tok().LastPos(), u"\")\" expected");
    }
    // The last test keeps the interface from becoming its own parent when it is itself the default
    // ancestor.
    if (ancestor && !intf->Ancestor() && ancestor != intf.get()) {
        int depth = 0;
        // Counts the ancestor and everything above it, so an ancestor that has one parent of its
        // own gives a depth of 2. The check comes before SetParent, while the chain is still
        // unchanged.
        for (const TCompositeTypeSymbol* type = ancestor; type; type = type->Ancestor()) ++depth;
        if (depth >= kMaxNesting) reportNestingTooDeep(msgs(), tok().LastPos());
        intf->SetParent(*ancestor);
    }
    if (tok().Take(ttALEFT)) {
        // The string is only checked for being present and then skipped; nothing of it is kept on
        // the symbol. A missing string is a plain error, a missing bracket ends compilation.
        if (!tok().Peek(ttStrVal)) msgs().ReportError(tok().LastPos(), u"String expected");
        else tok().Advance();
        if (!tok().Take(ttARIGHT)) msgs().ReportAbort(tok().LastPos(), u"\"]\" expected");
    }
    static const TTokenTypes kMethods{ttPROCEDURE, ttFUNCTION, ttMETHOD};
    while (!tok().Take(ttEND)) {
        if (!tok().MoreTokens()) msgs().ReportAbort(tok().LastPos(), u"END expected");
        if (tok().Take(ttPROPERTY)) {
            compilePropertyDeclaration(*intf, TcwsVisibility::cvPublished);
            continue;
        }
        // The kind is peeked first because compileMethodDeclaration expects the current token to
        // be the method's name and gets the kind as an argument. MoreTokens was tested above, so
        // GetToken can be used for the error position.
        const TTokenType kind = tok().PeekAny(kMethods);
        if (kind == ttNone) msgs().ReportAbort(tok().GetToken()->Pos, u"END expected");
        tok().Advance();
        compileMethodDeclaration(*intf, TcwsVisibility::cvPublished, kind, false);
    }
    return intf;
}

// The interfaces a class names after its ancestor, bound once its members are known.
void TcwsCompiler::bindClassInterfaces(TClassSymbol& cls, const std::vector<TInterfaceSymbol*>& interfaces,
                                       const TScriptPos& pos) {
    for (TInterfaceSymbol* intf : interfaces) {
        TMethodSymbol* missing = nullptr;
        // An error is given only when BindInterface names the method it missed. The loop then goes
        // on, so a class that fails two interfaces gets a message for each of them.
        if (!cls.BindInterface(*intf, TcwsVisibility::cvPublic, missing) && missing)
            msgs().ReportErrorFmt(pos, u"Missing matching method \"%s\" for interface \"%s\"", {Variant(missing->Name), Variant(intf->Name)});
    }
}

// A value of a class type where an interface is wanted: the class must implement it.
TTypedExpr* TcwsCompiler::objectAsInterface(const TScriptPos& pos, TTypedExpr* node, TTypeSymbol* target) {
    TInterfaceSymbol* intf = interfaceOf(target);
    auto* cls = dynamic_cast<TClassSymbol*>(node->Typ ? node->Typ->ResolvedType() : nullptr);
    // Pairs other than class value and interface target come back unchanged, so this can be
    // applied without first checking the types.
    if (!intf || !cls) return node;
    if (!InterfaceMethodsOf(cls, intf))
        msgs().ReportErrorFmt(pos, u"Class \"%s\" does not implement interface \"%s\"", {Variant(cls->Name), Variant(intf->Name)});
    // The cast is built even after the error, which gives the expression the wanted type and
    // avoids follow-on messages about a type mismatch.
    return s_->Program->Arena().New<TInterfaceCastExpr>(pos, target, TInterfaceCast::icObjectToInterface, node);
}

// as and implements where an interface takes part; nil when none does.
TTypedExpr* TcwsCompiler::makeInterfaceBinary(TTokenType op, const TScriptPos& pos, TTypedExpr* left, TTypedExpr* right) {
    TNodeArena& arena = s_->Program->Arena();
    // A type name used as an operand is a TConstIntExpr carrying that type. Without this test an
    // interface variable on the right would be taken for the interface itself.
    const bool rightIsType = dynamic_cast<TConstIntExpr*>(right) != nullptr;
    TInterfaceSymbol* targetIntf = rightIsType ? interfaceOf(right->Typ) : nullptr;
    TInterfaceSymbol* leftIntf = interfaceOf(left->Typ);
    auto* leftClass = dynamic_cast<TClassSymbol*>(left->Typ ? left->Typ->ResolvedType() : nullptr);
    if (op == ttIMPLEMENTS) {
        if (!targetIntf) {
            msgs().ReportError(right->SourcePos(), u"Interface expected");
            return errorValue(pos, s_->Types->TypBoolean);
        }
        // The left side may be a class instead of an object. The flag tells the node that its
        // operand is the class reference, not an instance to take the class from.
        if (classReferenced(left)) {
            auto* test = arena.New<TImplementsIntfExpr>(pos, s_->Types->TypBoolean, left, targetIntf);
            test->FromClassReference = true;
            return test;
        }
        if (!leftClass) msgs().ReportError(left->SourcePos(), u"Object expected");
        return arena.New<TImplementsIntfExpr>(pos, s_->Types->TypBoolean, left, targetIntf);
    }
    if (op != ttAS) return nullptr;
    // Unlike objectAsInterface, nothing here checks that the class implements the interface; the
    // decision is left to the cast node.
    if (targetIntf && leftClass) return arena.New<TInterfaceCastExpr>(pos, right->Typ, TInterfaceCast::icObjectToInterface, left);
    if (targetIntf && leftIntf) return arena.New<TInterfaceCastExpr>(pos, right->Typ, TInterfaceCast::icInterfaceToInterface, left);
    // From an interface back to an object: the right side has to name a class, and the node takes
    // that class as its type. On an error the left value is returned, since nil would tell the
    // caller that no interface takes part.
    if (leftIntf) {
        TClassSymbol* target = classReferenced(right);
        if (!target) {
            msgs().ReportError(right->SourcePos(), u"Class reference expected");
            return left;
        }
        return arena.New<TInterfaceCastExpr>(pos, target, TInterfaceCast::icInterfaceToClass, left);
    }
    return nullptr;
}

// value.Name on an interface value: its methods are called through the value's table.
TTypedExpr* TcwsCompiler::compileInterfaceMember(TTypedExpr* node, TInterfaceSymbol& intf, const UnicodeString& name,
                                                 const TScriptPos& pos, bool forWrite) {
    TSymbol* member = intf.Members()->LookupScoped(name.view(), TcwsVisibility::cvMagic);
    // The mcInterface form matters here: the interface declares the method, while the body to run
    // depends on the object behind the value.
    if (auto* method = dynamic_cast<TMethodSymbol*>(member)) return makeMethodCall(pos, *method, TMethodCallForm::mcInterface, node);
    if (auto* property = dynamic_cast<TPropertySymbol*>(member)) return compilePropertyAccess(pos, node, *property, false, forWrite, false);
    msgs().ReportAbortFmt(pos, u"There is no accessible member with name \"%s\" for type %s", {Variant(name), Variant(intf.Name)});
}

} // namespace cws
