/*
 * Turns member names into expression nodes, whether written after a value, after a type name or
 * bare inside a method. For a value, compileMemberAccess reads the name and offers it to one kind
 * of member after another; the first that knows it wins, and nil mostly means "try the next". Nil
 * can also mean that the member was a statement, left in the state's PendingStatement, so that has
 * to be tested before a search goes on. Method calls put the value first in the argument list,
 * read the written arguments, choose among overloads if there are several and end in makeCall.
 */
#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsCompilerState.h"

#include <typeinfo>

#include "script/runtime/cwsDataExprs.h"
#include "script/runtime/cwsEnumerationExprs.h"
#include "script/runtime/cwsMagicExprs.h"
#include "script/runtime/cwsRecordExprs.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsInterfaceSymbols.h"
#include "script/symbols/cwsHelperSymbols.h"
#include "script/symbols/cwsCompositeSymbols.h"
#include "script/symbols/cwsMemberSymbols.h"
#include "script/symbols/cwsMethodSymbols.h"
#include "script/symbols/cwsRecordSymbols.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/symbols/cwsTypeSymbols.h"
#include "script/util/cwsUnicode.h"
#include "script/util/cwsVariant.h"

namespace cws {

// value.Name: a member of a helper of the value's type (a built-in routine called with the value
// as its first argument), or one of the members every string has.
TTypedExpr* TcwsCompiler::compileMemberAccess(TTypedExpr* node, bool forWrite) {
    State& s = *s_;
    const TBaseTypes& t = *s.Types;
    TNodeArena& arena = s.Program->Arena();
    if (!tok().PeekAnyWord()) msgs().ReportAbort(tok().LastPos(), u"Name expected");
    // Name and position are copied before Advance moves past the token; the lookups and messages
    // below all work from these copies.
    const UnicodeString name = tok().GetToken()->Str;
    const TScriptPos pos = tok().GetToken()->Pos;
    tok().Advance();

    // Helpers come first, so a helper's member hides one of the same name in the type itself.
    if (TTypedExpr* member = compileHelperMember(node, name, pos, forWrite)) return member;
    // A helper property that was written gives no value but leaves a statement. Going on would
    // look the same name up a second time and report it as unknown.
    if (s.PendingStatement) return nullptr;
    if (auto* record = dynamic_cast<TRecordSymbol*>(node->Typ ? node->Typ->ResolvedType() : nullptr)) {
        // A property written leaves its statement pending and no value.
        TTypedExpr* member = compileRecordValueMember(node, *record, name, pos, forWrite);
        if (member || s.PendingStatement) return member;
    }

    // Class values and class references end the search here: the result is returned even if nil.
    // Records, by contrast, fall through to the built-in methods when they have no such member.
    if (auto* cls = dynamic_cast<TClassSymbol*>(node->Typ ? node->Typ->ResolvedType() : nullptr))
        return compileObjectMember(node, *cls, false, name, pos, forWrite);
    if (TClassSymbol* cls = classReferenced(node)) return compileObjectMember(node, *cls, true, name, pos, forWrite);
    // A TConstIntExpr with an interface type is the type's name and not a value, so there is no
    // object to call a method on.
    if (auto* intf = dynamic_cast<TInterfaceSymbol*>(node->Typ ? node->Typ->ResolvedType() : nullptr); intf && !dynamic_cast<TConstIntExpr*>(node))
        return compileInterfaceMember(node, *intf, name, pos, forWrite);

    if (auto* enumeration = dynamic_cast<TEnumerationSymbol*>(node->Typ ? node->Typ->ResolvedType() : nullptr))
        if (TTypedExpr* member = compileEnumerationValueMember(node, *enumeration, name, pos)) return member;
    // Include and Exclude change the set and have no value, so they are handed over as the pending
    // statement with a nil result.
    if (dynamic_cast<TSetOfSymbol*>(node->Typ ? node->Typ->ResolvedType() : nullptr) &&
        (sameNames(name.view(), u"Include") || sameNames(name.view(), u"Exclude"))) {
        s.PendingStatement = compileSetInclude(pos, sameNames(name.view(), u"Include"), node);
        return nullptr;
    }
    if (dynamicArrayOf(node))
        if (TTypedExpr* member = compileArrayMember(node, name, pos)) return member;
    if (mapOf(node))
        if (TTypedExpr* member = compileMapMember(node, name, pos)) return member;
    if (staticArrayOf(node))
        if (TTypedExpr* member = compileStaticArrayMember(node, name, pos)) return member;
    if (openArrayOf(node))
        if (TTypedExpr* member = compileOpenArrayMember(node, name, pos)) return member;

    // Tried before the fixed string members below, so a registered built-in method named Length
    // would take precedence over them.
    if (TTypedExpr* call = compileBuiltinMethodCall(node, name, pos)) return call;

    if (isBase(node->Typ, t.TypString)) {
        // Strings are indexed from 1, so the highest index equals the length: "abc" has High 3 and
        // Low 1. Empty parentheses after the name are accepted.
        const bool isLength = sameNames(name.view(), u"Length") || sameNames(name.view(), u"High");
        const bool isLow = sameNames(name.view(), u"Low");
        if (isLength || isLow) {
            if (tok().Take(ttBLEFT) && !tok().Take(ttBRIGHT)) msgs().ReportAbort(tok().LastPos(), u"No parameters expected");
            // The answer is the same for all strings, so the value is dropped and not evaluated.
            if (isLow) return arena.New<TConstIntExpr>(pos, t.TypInteger, 1);
            return simplifyTyped(arena.New<TStringLengthExpr>(pos, t.TypInteger, node));
        }
    }
    msgs().ReportAbortFmt(pos, u"There is no accessible member with name \"%s\" for type %s",
                          {Variant(name), Variant(node->Typ ? typeName(node->Typ) : UnicodeString(u"void"))});
}

// A field, method, property, constant or class variable of a record value; nil for other names.
TTypedExpr* TcwsCompiler::compileRecordValueMember(TTypedExpr* node, TRecordSymbol& record, const UnicodeString& name,
                                                   const TScriptPos& pos, bool forWrite) {
    TSymbol* member = record.Members()->LookupOwn(name.view());
    auto* field = dynamic_cast<TFieldSymbol*>(member);
    auto* data = dynamic_cast<TDataExpr*>(node);
    // A field is addressed by its offset from a data node, so it can be reached only if the record
    // value is a TDataExpr. Otherwise no later case matches a field and nil is returned.
    if (field && data) return recordMember(pos, data, field);
    if (auto* method = dynamic_cast<TMethodSymbol*>(member)) return methodCall(pos, *method, node);
    if (auto* property = dynamic_cast<TPropertySymbol*>(member)) return compilePropertyAccess(pos, node, *property, false, forWrite, false);
    if (auto* constant = dynamic_cast<TConstSymbol*>(member)) return makeConstant(pos, constant->TypeRef, constant->ValueCells->ReadVariant(0));
    // A class variable is shared by all values of the record, so the node is not part of the
    // result.
    if (auto* variable = dynamic_cast<TClassVarSymbol*>(member)) return makeVariableNode(pos, variable);
    return nullptr;
}

// A built-in routine registered as a method of the value's type, called with the value first;
// nil when none has the name.
TTypedExpr* TcwsCompiler::compileBuiltinMethodCall(TTypedExpr* node, const UnicodeString& name, const TScriptPos& pos) {
    std::vector<TFuncSymbol*> targets;
    if (node->Typ) {
        // Both callbacks return false to keep the enumeration running, so the targets of all
        // helpers of the type are collected, not just those of the first one that matches.
        s_->Table->EachHelper(node->Typ, [&](TSymbol* symbol) {
            auto* helper = dynamic_cast<THelperSymbol*>(symbol);
            if (!helper) return false;
            helper->Members()->EachLocalNamed(name.view(), [&](TSymbol* member) {
                if (auto* alias = dynamic_cast<TAliasMethodSymbol*>(member); alias && alias->AliasTarget)
                    targets.push_back(alias->AliasTarget);
                return false;
            });
            return false;
        });
    }
    if (targets.empty()) return nullptr;
    // The value itself is argument 0, and its position is kept alongside; args and positions have
    // to stay the same length.
    std::vector<TTypedExpr*> args{node};
    std::vector<TScriptPos> positions{node->SourcePos()};
    if (targets.size() == 1) {
        warnIfDeprecated(*targets[0], pos);
        // With one target its parameters are known while the arguments are read. With several,
        // nullptr is passed, and the choice is made from the types of the arguments found.
        readArgumentList(targets[0], args, positions);
        return makeCall(targets[0], pos, std::move(args), positions);
    }
    readArgumentList(nullptr, args, positions);
    TFuncSymbol* chosen = selectOverload(name, pos, targets, args);
    // Nil would mean that no built-in method has the name, and the caller would go on searching.
    // The arguments are already consumed, so an empty Variant ends the search.
    if (!chosen) return makeConstant(pos, s_->Types->TypVariant, Variant());
    warnIfDeprecated(*chosen, pos);
    return makeCall(chosen, pos, std::move(args), positions);
}

// value.Name and value.Value of an enumeration value; nil for other names.
TTypedExpr* TcwsCompiler::compileEnumerationValueMember(TTypedExpr* node, TEnumerationSymbol& enumeration,
                                                        const UnicodeString& name, const TScriptPos& pos) {
    TNodeArena& arena = s_->Program->Arena();
    if (sameNames(name.view(), u"Value")) return simplifyTyped(arena.New<TOrdIntExpr>(pos, s_->Types->TypInteger, node));
    if (!sameNames(name.view(), u"Name")) return nullptr;
    // Elements of enumerations that aren't classic carry the type's name as well. The same flag
    // goes to the run-time node, so constants and variables give the same form of name.
    const bool qualified = enumeration.StyleKind != TEnumerationSymbolStyle::enumClassic;
    if (auto* constant = dynamic_cast<TConstExpr*>(node)) {
        // A constant is resolved while compiling. A value without an element is only a hint and
        // gives "?", or the enumeration's name followed by ".?" when names are qualified.
        const TElementSymbol* element = enumeration.ElementWithValue(constant->ComputeInt(s_->Context->CompileTimeExecution()));
        if (!element) msgs().ReportHint(pos, u"Enumeration element is unnamed or out of range");
        UnicodeString text = element ? (qualified ? element->FullName() : element->Name)
                                     : (qualified ? enumeration.Name + u".?" : UnicodeString(u"?"));
        return makeConstant(pos, s_->Types->TypString, Variant(text));
    }
    return arena.New<TEnumerationElementNameExpr>(pos, s_->Types->TypString, node, &enumeration, qualified);
}

// Compiles a member named after a type, where there is no instance. Constants, class variables and
// class methods are therefore accepted, and anything else, such as a field or an instance method,
// ends in the abort.
TTypedExpr* TcwsCompiler::compileStaticMember(const TScriptPos& typePos, TCompositeTypeSymbol& owner) {
    if (!tok().PeekAnyWord()) msgs().ReportAbort(tok().LastPos(), u"Name expected");
    const UnicodeString name = tok().GetToken()->Str;
    const TScriptPos pos = tok().GetToken()->Pos;
    tok().Advance();
    TSymbol* member = owner.Members()->LookupScoped(name.view(), TcwsVisibility::cvMagic);
    if (auto* constant = dynamic_cast<TConstSymbol*>(member)) {
        // One cell can be read as a Variant and made a plain constant. A value of several cells,
        // such as an array or record, needs a node over all its cells.
        if (constant->CellCount == 1) return makeConstant(pos, constant->TypeRef, constant->ValueCells->ReadVariant(0));
        return s_->Program->Arena().New<TConstExpr>(pos, constant->TypeRef, *constant->ValueCells);
    }
    if (auto* variable = dynamic_cast<TClassVarSymbol*>(member)) return makeVariableNode(pos, variable);
    if (auto* method = dynamic_cast<TMethodSymbol*>(member); method && method->IsClassMethod()) return methodCall(pos, *method, nullptr);
    (void)typePos;
    msgs().ReportAbortFmt(pos, u"There is no accessible member with name \"%s\" for type %s", {Variant(name), Variant(owner.Name)});
}

// A member named inside a method: reached through Self.
TDataExpr* TcwsCompiler::selfNode(const TScriptPos& pos) {
    // Nil outside a method and in a method without Self, such as a static one. Callers must test
    // for that before they use the node.
    auto* method = dynamic_cast<TMethodSymbol*>(s_->CurrentRoutine);
    if (!method || !method->SelfSymbol) return nullptr;
    return dynamic_cast<TDataExpr*>(makeValueNode(pos, method->SelfSymbol));
}

TTypedExpr* TcwsCompiler::selfMember(const TScriptPos& pos, TFieldSymbol* field) {
    TDataExpr* self = selfNode(pos);
    // The order of tests matters: an object's field is reached through the reference, a missing
    // Self or a class reference has no fields to offer, and what is left is a record whose field
    // lies inside Self.
    if (self && dynamic_cast<TClassSymbol*>(self->Typ)) return objectField(pos, self, field);
    if (!self || classReferenced(self)) {
        msgs().ReportError(pos, u"Object reference needed to read/write an object field");
        // The result has the field's type, so the surrounding expression is checked as if the
        // access had worked.
        return errorValue(pos, field->TypeRef);
    }
    return recordMember(pos, self, field);
}

TTypedExpr* TcwsCompiler::selfMethodCall(const TScriptPos& pos, TMethodSymbol& method) {
    if (dynamic_cast<TClassSymbol*>(method.Owner)) {
        TDataExpr* self = selfNode(pos);
        auto* current = dynamic_cast<TMethodSymbol*>(s_->CurrentRoutine);
        if (!self && current && method.IsClassMethod()) {
            // A static class method calls its class's methods on the class itself.
            auto* owner = dynamic_cast<TClassSymbol*>(current->Owner);
            // The class passed is that of the method being compiled, not the one that declares the
            // called method, so the two may differ when the method is inherited.
            if (owner) return objectMethodCall(pos, method, classReference(pos, *owner), true);
        }
        if (!self) msgs().ReportAbort(pos, u"Object reference needed to read/write an object field");
        return objectMethodCall(pos, method, self, classReferenced(self) != nullptr);
    }
    // For records and other owners that aren't classes, a method without Self is called with no
    // value, even where the current method has one.
    if (method.IsClassMethod() || !method.SelfSymbol) return methodCall(pos, method, nullptr);
    TDataExpr* self = selfNode(pos);
    if (!self) msgs().ReportAbort(pos, u"Object reference needed to read/write an object field");
    return methodCall(pos, method, self);
}

// A method called on a value (its Self, passed first), or without one for a static method. The
// overloads of the name in the owner compete.
TTypedExpr* TcwsCompiler::methodCall(const TScriptPos& pos, TMethodSymbol& method, TTypedExpr* self) {
    std::vector<TTypedExpr*> args;
    std::vector<TScriptPos> positions;
    // A value given to a method that takes no Self is dropped; passing it would shift the written
    // arguments by one place.
    if (self && method.SelfSymbol) {
        args.push_back(self);
        positions.push_back(pos);
    }
    warnIfDeprecated(method, pos);
    if (!method.IsOverloaded()) {
        readArgumentList(&method, args, positions);
        return makeCall(&method, pos, std::move(args), positions);
    }
    std::vector<TFuncSymbol*> candidates;
    // Only the owner's local members are collected, and the method that was found is among them as
    // just one candidate. Self is already in args, so it takes part in the matching like any other
    // argument.
    if (auto* owner = dynamic_cast<TCompositeTypeSymbol*>(method.Owner))
        owner->Members()->EachLocalNamed(method.Name.view(), [&](TSymbol* symbol) {
            if (auto* m = dynamic_cast<TMethodSymbol*>(symbol)) candidates.push_back(m);
            return false;
        });
    readArgumentList(nullptr, args, positions);
    TFuncSymbol* chosen = selectOverload(method.Name, pos, candidates, args);
    if (!chosen) return makeConstant(pos, s_->Types->TypVariant, Variant());
    return makeCall(chosen, pos, std::move(args), positions);
}

// base.Field of a record; a member of a member is one node over the outermost base.
TTypedExpr* TcwsCompiler::recordMember(const TScriptPos& pos, TDataExpr* base, TFieldSymbol* field) {
    TNodeArena& arena = s_->Program->Arena();
    int32_t offset = field->CellOffset;
    // Nested members are folded into a single offset. If base is a record member with MemberOffset
    // 2 and the field lies at cell 1 of that member, the new node has offset 3 over the outermost
    // base.
    while (auto* inner = dynamic_cast<TRecordExpr*>(base)) {
        offset += inner->MemberOffset;
        base = inner->Base;
    }
    // Compares the exact type because a class derived from TVarExpr may reach its data in another
    // way. Such bases get the general node.
    if (typeid(*base) == typeid(TVarExpr)) return arena.New<TRecordVarExpr>(pos, static_cast<TVarExpr*>(base), field, offset);
    return arena.New<TRecordExpr>(pos, base, field, offset);
}

} // namespace cws
