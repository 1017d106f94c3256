/*
 * Declares helpers, which add members to an existing type, and finds those members when a value is
 * used. The declaration checks the helped type against the word before "helper", puts a named
 * helper in the current table and reads its members up to "end". Later, member access asks the
 * table for helpers of the value's type and turns the first match into a method call or property
 * access.
 */
#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsCompilerState.h"
#include "script/runtime/cwsExprs.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsHelperSymbols.h"
#include "script/symbols/cwsInterfaceSymbols.h"
#include "script/symbols/cwsMethodSymbols.h"
#include "script/symbols/cwsRecordSymbols.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/symbols/cwsTypeSymbols.h"
#include "script/util/cwsVariant.h"

namespace cws {

// After "helper": "for" the helped type, then members as in a record, public by default. kind
// is the word written before "helper" (class, record, interface, or none).
Ref<TTypeSymbol> TcwsCompiler::compileHelperDeclaration(const UnicodeString& name, TTokenType kind, bool strict) {
    State& s = *s_;
    if (!tok().Take(ttFOR)) msgs().ReportAbort(tok().LastPos(), u"FOR expected");
    const TScriptPos typePos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
    TTypeSymbol* helped = readTypeName();
    // The checks look at the resolved type, while the helper keeps the type as it was written.
    // They only report, so the members are read even after a mismatch. A record helper also
    // accepts base types, and a class helper accepts class references.
    TTypeSymbol* resolved = helped->ResolvedType();
    if (routineTypeOf(resolved)) msgs().ReportError(typePos, u"Helpers not allowed for delegates or function pointers");
    else if (kind == ttRECORD && !dynamic_cast<TRecordSymbol*>(resolved) && !dynamic_cast<TBaseSymbol*>(resolved))
        msgs().ReportError(typePos, u"Record type expected");
    else if (kind == ttCLASS && !dynamic_cast<TClassSymbol*>(resolved) && !dynamic_cast<TClassOfSymbol*>(resolved))
        msgs().ReportError(typePos, u"Class reference expected");
    else if (kind == ttINTERFACE && !dynamic_cast<TInterfaceSymbol*>(resolved))
        msgs().ReportError(typePos, u"Interface expected");
    auto helper = makeRef<THelperSymbol>(name, helped, strict, s.CurrentUnit);
    // Adopted before its members are read, so they can name the helper. One without a name is not
    // put in the table.
    if (!name.isEmpty()) s.Table->Adopt(helper.get());

    static const TTokenTypes kMethods{ttPROCEDURE, ttFUNCTION, ttMETHOD};
    TcwsVisibility visibility = TcwsVisibility::cvPublic;
    while (!tok().Take(ttEND)) {
        if (!tok().MoreTokens()) msgs().ReportAbort(tok().LastPos(), u"END expected");
        const TScriptPos memberPos = tok().GetToken()->Pos;
        // True means a visibility word was handled; it changes visibility for the members that
        // follow.
        if (readVisibility(visibility, false, TcwsHintsLevel::hlNormal, u"Helpers do not supported \"protected\" visibility specifier"))
            continue;
        if (const TTokenType method = tok().PeekAny(kMethods); method != ttNone) {
            tok().Advance();
            compileMethodDeclaration(*helper, visibility, method, false);
            continue;
        }
        bool classMethod = false;
        if (compileTypeMember(*helper, visibility, classMethod)) continue;
        // A helper adds no storage to the values it helps.
        if (tok().PeekIdentifier()) msgs().ReportAbort(memberPos, u"Helpers cannot declare fields");
        msgs().ReportAbort(memberPos, u"END expected");
    }
    return helper;
}

// A method or property that a helper of the value's type declares; nil when none does.
TTypedExpr* TcwsCompiler::compileHelperMember(TTypedExpr* node, const UnicodeString& name, const TScriptPos& pos, bool forWrite) {
    if (!node->Typ) return nullptr;
    TSymbol* found = nullptr;
    // Returning true ends the walk, so the first helper with a matching member wins over later
    // ones.
    s_->Table->EachHelper(node->Typ, [&](TSymbol* symbol) {
        auto* helper = dynamic_cast<THelperSymbol*>(symbol);
        if (!helper) return false;
        helper->Members()->EachLocalNamed(name.view(), [&](TSymbol* member) {
            // Aliases are passed over and the search goes on, so a real member of that name can
            // still be found.
            if (dynamic_cast<TAliasMethodSymbol*>(member)) return false;
            found = member;
            return true;
        });
        return found != nullptr;
    });
    // The value itself is passed on as the object of the call or access. A match of another kind
    // gives null, and later helpers are not tried.
    if (auto* method = dynamic_cast<TMethodSymbol*>(found)) return methodCall(pos, *method, node);
    if (auto* property = dynamic_cast<TPropertySymbol*>(found)) return compilePropertyAccess(pos, node, *property, false, forWrite, false);
    return nullptr;
}

} // namespace cws
