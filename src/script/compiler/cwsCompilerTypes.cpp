#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsCompilerState.h"
#include "script/runtime/cwsDataExprs.h"
#include "script/runtime/cwsExecution.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsInterfaceSymbols.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/symbols/cwsTypeSymbols.h"
#include "script/util/cwsUnicode.h"
#include "script/util/cwsVariant.h"

#include <utility>
#include <vector>

namespace cws {

// type Name = ...; [Name = ...;] — the section ends at the first name not followed by "=", so
// statements may follow without a keyword.
void TcwsCompiler::compileTypeSection(bool insideType) {
    State& s = *s_;
    static const TTokenTypes kMemberStarts{ttPRIVATE, ttPROTECTED, ttPUBLIC, ttPUBLISHED, ttSTRICT};
    for (bool first = true;; first = false) {
        // A nested section ends at a visibility word, which stays unread for the enclosing type's
        // member loop. The test is skipped in the first round because a section needs at least one
        // declaration.
        if (insideType && !first && tok().PeekAny(kMemberStarts) != ttNone) return;
        while (tok().Peek(ttALEFT)) compileAttributes();
        // Without a name the section is over, unless nothing was declared yet. Attributes read
        // just above then have no type to belong to and are reported.
        if (!tok().PeekIdentifier()) {
            if (first) msgs().ReportAbort(tok().LastPos(), u"Name expected");
            reportDanglingAttributes();
            return;
        }
        // Name and position are copied before the token is passed, because the name may have to be
        // put back further down.
        UnicodeString name = tok().GetToken()->Str;
        TScriptPos namePos = tok().GetToken()->Pos;
        tok().Advance();
        // "Name<" starts a generic declaration. An empty parameter list "<>" arrives as the single
        // token for "not equal", so that one is accepted here too and left to
        // compileGenericDeclaration.
        if (tok().Peek(ttLESS) || tok().Peek(ttNOT_EQ)) {
            compileGenericDeclaration(name, namePos);
            if (!tok().Take(ttSEMI)) msgs().ReportError(tok().LastPos(), u"\";\" expected");
            continue;
        }
        // Only after passing the name can the code see that no "=" follows, so the name is
        // injected back. In "type A = Integer; x := 1;" the second round reads x, finds ":=",
        // returns x to the stream and leaves the statement whole.
        if (!tok().Take(ttEQ)) {
            if (first) msgs().ReportAbort(tok().LastPos(), u"\"=\" expected");
            tok().InjectName(namePos, name);
            reportDanglingAttributes();
            return;
        }
        // The attributes belong to this type; its members take their own.
        attachAttributes();
        // Only this table's own symbols count as clashes, so a type may reuse a name from an outer
        // scope.
        TSymbol* existing = s.Table->LookupOwn(name.view());
        auto* forward = dynamic_cast<TClassSymbol*>(existing);
        const bool classFollows = tok().Peek(ttCLASS) || tok().Peek(ttSTATIC) || tok().Peek(ttPARTIAL);
        // The earlier class is kept only if it still awaits its definition or is partial, and a
        // class really follows. After "T = class;" the text "T = Integer;" clears it, so the name
        // counts as a clash below instead of being completed.
        if (forward && ((!forward->AwaitsDefinition() && !forward->IsPartial()) || !classFollows)) forward = nullptr;
        auto* forwardInterface = dynamic_cast<TInterfaceSymbol*>(existing);
        if (forwardInterface && (!forwardInterface->AwaitsDefinition() || !tok().Peek(ttINTERFACE))) forwardInterface = nullptr;
        // One message at most is given per name: reserved names come first, then the class and
        // interface wordings, then the general one. None of these errors stops the declaration
        // from being read.
        if (s.Config->SystemSymbols().Table().LookupOwn(name.view()) || isReservedName(name.view()))
            msgs().ReportErrorFmt(namePos, u"Name \"%s\" is reserved", {Variant(name)});
        else if (existing && !forward && dynamic_cast<TClassSymbol*>(existing) && tok().Peek(ttCLASS))
            msgs().ReportErrorFmt(namePos, u"Class \"%s\" already defined", {Variant(name)});
        else if (existing && !forwardInterface && dynamic_cast<TInterfaceSymbol*>(existing) && tok().Peek(ttINTERFACE))
            msgs().ReportErrorFmt(namePos, u"Interface \"%s\" already defined", {Variant(name)});
        else if (existing && !forward && !forwardInterface)
            msgs().ReportErrorFmt(namePos, u"Name \"%s\" already exists", {Variant(name)});
        // The type is compiled even after a name error, so that the stream ends up behind the
        // declaration and the following ones can be read normally.
        Ref<TTypeSymbol> type = compileTypeAfterEquals(name, namePos, forward, forwardInterface);
        // A completed forward class is already in the table, and Holds finds any other type that
        // is, so no symbol is adopted twice.
        if (type.get() != forward && !s.Table->Holds(type.get())) s.Table->Adopt(type.get());
        if (!tok().Take(ttSEMI)) msgs().ReportError(tok().LastPos(), u"\";\" expected");
    }
}

// What follows "=" in a type declaration; a forward declaration of the name is completed.
Ref<TTypeSymbol> TcwsCompiler::compileTypeAfterEquals(const UnicodeString& name, const TScriptPos& namePos,
                                                      TClassSymbol* forward, TInterfaceSymbol* forwardInterface) {
    if (tok().Peek(ttSTATIC) || tok().Peek(ttPARTIAL)) {
        // The flag is chosen before Advance passes the word it depends on. Only one prefix is
        // read, so "static partial class" stops at the CLASS check.
        const uint16_t prefix = tok().Peek(ttSTATIC) ? csfStatic : csfPartial;
        tok().Advance();
        if (!tok().Take(ttCLASS)) msgs().ReportAbort(tok().LastPos(), u"CLASS expected");
        return compileClassDeclaration(name, namePos, forward, prefix);
    }
    if (tok().Peek(ttCLASS)) {
        tok().Advance();
        return compileClassReference(name, namePos, forward);
    }
    if (tok().Take(ttINTERFACE)) {
        if (tok().Take(ttHELPER)) return compileHelperDeclaration(name, ttINTERFACE, false);
        return compileInterfaceDeclaration(name, namePos, forwardInterface);
    }
    // Forward declarations are not passed on, as only the class and interface branches can
    // complete one.
    return compileTypeDefinition(name);
}

// After "class": "class of Name" (a metaclass) or a class declaration.
Ref<TTypeSymbol> TcwsCompiler::compileClassReference(const UnicodeString& name, const TScriptPos& pos, TClassSymbol* forward) {
    State& s = *s_;
    // "helper" and "of" must be tried before the class declaration, which takes whatever else
    // follows "class".
    if (tok().Take(ttHELPER)) return compileHelperDeclaration(name, ttCLASS, false);
    if (!tok().Take(ttOF)) return compileClassDeclaration(name, pos, forward);
    const TScriptPos targetPos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
    TTypeSymbol* target = readTypeName();
    // ResolvedType looks through aliases, so "class of" accepts an alias of a class.
    auto* cls = dynamic_cast<TClassSymbol*>(target ? target->ResolvedType() : nullptr);
    if (!cls) {
        msgs().ReportErrorFmt(targetPos, u"\"%s\" is not a class", {Variant(target ? target->Name : UnicodeString())});
        // With TObject in place of the wrong target the metaclass still has a class to refer to,
        // and compilation can go on.
        cls = static_cast<TClassSymbol*>(s.Config->SystemSymbols().Table().LookupOwn(u"TObject"));
    }
    return makeRef<TClassOfSymbol>(name, cls);
}

// What follows "=": a classic enumeration, a routine type or another type's name (an alias of it).
Ref<TTypeSymbol> TcwsCompiler::compileTypeDefinition(const UnicodeString& name) {
    State& s = *s_;
    if (tok().Take(ttBLEFT)) return compileEnumeration(name, TEnumerationSymbolStyle::enumClassic);
    if (tok().Peek(ttENUM) || tok().Peek(ttFLAGS)) {
        const auto style = tok().Peek(ttENUM) ? TEnumerationSymbolStyle::enumScoped : TEnumerationSymbolStyle::enumFlags;
        tok().Advance();
        if (!tok().Take(ttBLEFT)) msgs().ReportAbort(tok().LastPos(), u"\"(\" expected");
        return compileEnumeration(name, style);
    }
    if (tok().Take(ttARRAY)) return compileArrayType(name);
    if (tok().Take(ttSET)) return compileSetType(name);
    if (tok().Peek(ttRECORD)) {
        const TScriptPos pos = tok().GetToken()->Pos;
        tok().Advance();
        if (tok().Take(ttHELPER)) return compileHelperDeclaration(name, ttRECORD, false);
        return compileRecordDeclaration(name, pos);
    }
    // A helper without class, record or interface before it passes ttNone, meaning that no kind of
    // target was stated. "strict" is valid only directly before "helper".
    if (tok().Take(ttHELPER)) return compileHelperDeclaration(name, ttNone, false);
    if (tok().Take(ttSTRICT)) {
        if (!tok().Take(ttHELPER)) msgs().ReportAbort(tok().LastPos(), u"\"helper\" expected");
        return compileHelperDeclaration(name, ttNone, true);
    }
    // These words are only peeked at, because compileRoutineType needs to see which one it was.
    if (tok().Peek(ttPROCEDURE) || tok().Peek(ttFUNCTION) || tok().Peek(ttREFERENCE)) return compileRoutineType(name);
    TScriptPos pos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
    if (!tok().PeekIdentifier()) {
        msgs().ReportError(pos, u"Type expected");
        return makeRef<TAliasSymbol>(name, s.Types->TypVariant);
    }
    UnicodeString targetName = tok().GetToken()->Str;
    tok().Advance();
    TSymbol* symbol = s.Table->LookupScoped(targetName.view(), TcwsVisibility::cvMagic);
    // A dot after a known name makes it a qualified one such as Unit1.TFoo, so the member replaces
    // the symbol before the generic and type checks run.
    if (symbol && tok().Peek(ttDOT)) symbol = resolveUnitMember(symbol, targetName, pos);
    symbol = specializeIfGeneric(symbol, pos);
    auto* target = dynamic_cast<TTypeSymbol*>(symbol);
    // An unknown name and a name that is no type get different messages, but both become an alias
    // of Variant, so later uses of the new name still find a type.
    if (!symbol) {
        msgs().ReportErrorFmt(pos, u"Unknown name \"%s\"", {Variant(targetName)});
        target = s.Types->TypVariant;
    } else if (!target || !target->DenotesType()) {
        msgs().ReportErrorFmt(pos, u"%s is not a Type", {Variant(targetName)});
        target = s.Types->TypVariant;
    }
    return makeRef<TAliasSymbol>(name, target);
}

// Elements up to ")": each takes the running value or the one given, and the next runs on from it.
Ref<TTypeSymbol> TcwsCompiler::compileEnumeration(const UnicodeString& name, TEnumerationSymbolStyle style) {
    State& s = *s_;
    const bool flags = style == TEnumerationSymbolStyle::enumFlags;
    auto enumeration = makeRef<TEnumerationSymbol>(name, s.Types->TypInteger, style);
    // Flags run 1, 2, 4 by doubling; the other styles count from 0, so "(a, b = 5, c)" gives 0, 5
    // and 6.
    int64_t running = flags ? 1 : 0;
    // Set by the element before and reported only when the next one needs the running value. A
    // last element at the highest value is therefore fine, and so is a following one with its own
    // value.
    bool overflowed = false;
    do {
        if (!tok().PeekIdentifier()) msgs().ReportAbort(tok().LastPos(), u"Name expected");
        UnicodeString elementName = tok().GetToken()->Str;
        TScriptPos elementPos = tok().GetToken()->Pos;
        tok().Advance();
        int64_t value = running;
        bool explicitValue = false;
        if (tok().Peek(ttEQ) && flags) {
            msgs().ReportError(tok().GetToken()->Pos, u"Flags enumerations cannot have user values");
            tok().Advance();
            // The refused value is still parsed and dropped, which brings the stream to the comma
            // or bracket; the element keeps its running value.
            compileExpression(s.Types->TypInteger);
        } else if (tok().Take(ttEQ)) {
            TScriptPos valuePos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
            // Simplifying first folds expressions such as 2 * 3 into the constant that the cast
            // looks for.
            TTypedExpr* given = simplifyTyped(compileExpression(s.Types->TypInteger));
            auto* constant = dynamic_cast<TConstExpr*>(given);
            if (!constant) {
                msgs().ReportError(valuePos, u"Constant expression expected");
            } else if (!given->Typ || !CoreTypeOf(given->Typ) || CoreTypeOf(given->Typ)->ResolvedType() != s.Types->TypInteger) {
                msgs().ReportError(valuePos, u"Integer expression expected");
            } else {
                value = constant->ComputeInt(s.Context->CompileTimeExecution());
                explicitValue = true;
            }
        } else if (overflowed) {
            msgs().ReportError(elementPos, u"Enumeration element overflow");
        }
        if (enumeration->ElementNamed(elementName.view()))
            msgs().ReportErrorFmt(elementPos, u"Name \"%s\" already exists", {Variant(elementName)});
        auto element = makeRef<TElementSymbol>(elementName, enumeration.get(), value, explicitValue);
        enumeration->AppendElement(element);
        // Classic elements also go into the surrounding table and can be used without the type's
        // name; the other styles are not entered there.
        if (style == TEnumerationSymbolStyle::enumClassic) s.Table->Adopt(element.get());
        // The step is done unsigned because signed overflow is undefined. The highest int64 plus
        // one wraps to the lowest, and a flag of 2^62 doubles to a negative number; both compare
        // below the old value and set the mark.
        running = flags ? int64_t(uint64_t(value) * 2u) : int64_t(uint64_t(value) + 1u);
        overflowed = flags ? (running <= value) : (running < value);
    } while (tok().Take(ttCOMMA));
    if (!tok().Take(ttBRIGHT)) msgs().ReportAbort(tok().LastPos(), u"\")\" expected");
    return enumeration;
}

// What follows "array": the dynamic form (of and the element type) and the associative form
// ([key type] of the element type).
Ref<TTypeSymbol> TcwsCompiler::compileArrayType(const UnicodeString& name) {
    // Only the parameter's own type may be open, not the element type of an array in it.
    const bool openAllowed = std::exchange(s_->ReadingParameterType, false);
    if (tok().Take(ttALEFT)) {
        TTypeSymbol* keyType = nullptr;
        if (tok().PeekIdentifier()) {
            auto* type = dynamic_cast<TTypeSymbol*>(s_->Table->LookupScoped(tok().GetToken()->Str.view(), TcwsVisibility::cvMagic));
            if (type && type->DenotesType()) keyType = type;
        }
        TTypeSymbol* resolved = keyType ? keyType->ResolvedType() : nullptr;
        // A type name as index means an associative array, except Boolean and enumerations, whose
        // few values make a static one. So "[String]" is a key, while "[Boolean]" and "[1..5]" go
        // to compileStaticArrayType. The name was only peeked at, so either path reads it from the
        // start.
        if (keyType && CoreTypeOf(keyType) != s_->Types->TypBoolean && !dynamic_cast<TEnumerationSymbol*>(resolved)) {
            readTypeName();
            if (!tok().Take(ttARIGHT)) msgs().ReportAbort(tok().LastPos(), u"\"]\" expected");
            if (!tok().Take(ttOF)) msgs().ReportAbort(tok().LastPos(), u"OF expected");
            TTypeSymbol* element = readTypeName();
            return makeRef<TAssociativeArraySymbol>(name, element, keyType);
        }
        return compileStaticArrayType(name, openAllowed);
    }
    if (!tok().Take(ttOF)) msgs().ReportAbort(tok().LastPos(), u"OF expected");
    if (tok().Peek(ttCONST)) {
        // "array of const" is an open array of Variant and is allowed only directly as a
        // parameter's type.
        if (!openAllowed) msgs().ReportAbort(tok().GetToken()->Pos, u"Type expected");
        tok().Advance();
        return makeRef<TOpenArraySymbol>(name, s_->Types->TypVariant, s_->Types->TypInteger);
    }
    TTypeSymbol* element = readTypeName();
    return makeRef<TDynamicArraySymbol>(name, element, s_->Types->TypInteger);
}

// After "array [": dimensions (low..high of constant ordinals, a Boolean or an enumeration type),
// "]", "of" and the element type. The last dimension is built over the element type and each
// earlier one over the array built so far, so that the first index of an access is checked against
// the first declared range. Bounds must fit 32 bits and the whole array the type size limit, so
// that no frame or object is ever asked for billions of cells.
Ref<TTypeSymbol> TcwsCompiler::compileStaticArrayType(const UnicodeString& name, bool openAllowed) {
    State& s = *s_;
    const TBaseTypes& t = *s.Types;
    // One dimension: both bounds are inclusive, Type is the index type, and Pos is where errors
    // about it are shown.
    struct TBounds {
        int64_t Low, High;
        TTypeSymbol* Type;
        TScriptPos Pos;
    };
    std::vector<TBounds> dimensions;
    auto isOrdinalType = [&](TTypeSymbol* type) {
        TTypeSymbol* core = CoreTypeOf(type);
        return core == t.TypInteger || core == t.TypBoolean || dynamic_cast<TEnumerationSymbol*>(type ? type->ResolvedType() : nullptr);
    };
    do {
        const TScriptPos pos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
        if (tok().PeekIdentifier()) {
            auto* type = dynamic_cast<TTypeSymbol*>(s.Table->LookupScoped(tok().GetToken()->Str.view(), TcwsVisibility::cvMagic));
            if (type && type->DenotesType()) {
                tok().Advance();
                if (CoreTypeOf(type) == t.TypBoolean) dimensions.push_back({0, 1, type, pos});
                else if (auto* e = dynamic_cast<TEnumerationSymbol*>(type->ResolvedType())) dimensions.push_back({e->Lowest, e->Highest, type, pos});
                else msgs().ReportError(pos, u"Bound isn't of an ordinal type"), dimensions.push_back({0, 0, t.TypInteger, pos});
                // In a do-while loop this jumps to the condition, so the comma is still taken. A
                // name that is no type, such as a constant, falls through and is read as a lower
                // bound.
                continue;
            }
        }
        // Reads one bound. Each failure is reported and yields 0, so the declaration can be read
        // to its end; a value out of range keeps its own type, which avoids a second message about
        // differing types.
        auto bound = [&](const TScriptPos& at) -> std::pair<int64_t, TTypeSymbol*> {
            TTypedExpr* value = simplifyTyped(compileExpression(nullptr));
            auto* constant = dynamic_cast<TConstExpr*>(value);
            if (!constant) {
                msgs().ReportError(at, u"Bound isn't a constant expression");
                return {0, t.TypInteger};
            }
            if (!isOrdinalType(constant->Typ)) {
                msgs().ReportError(at, u"Bound isn't of an ordinal type");
                return {0, t.TypInteger};
            }
            const int64_t v = constant->ComputeInt(s.Context->CompileTimeExecution());
            if (v < INT32_MIN || v > INT32_MAX) {
                msgs().ReportErrorFmt(at, u"Array bound %d is outside the 32-bit range", {Variant(v)});
                return {0, constant->Typ};
            }
            return {v, constant->Typ};
        };
        auto [low, lowType] = bound(pos);
        if (!tok().Take(ttDOTDOT)) msgs().ReportAbort(tok().LastPos(), u"\"..\" expected");
        const TScriptPos highPos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
        auto [high, highType] = bound(highPos);
        if (CoreTypeOf(lowType) != CoreTypeOf(highType)) msgs().ReportError(highPos, u"Array bounds are of different types");
        if (low > high) {
            msgs().ReportError(highPos, u"Lower bound is greater than upper bound");
            // The range shrinks to one cell, 5..1 becoming 5..5, so the symbol is never built with
            // reversed bounds.
            high = low;
        }
        dimensions.push_back({low, high, lowType, pos});
    } while (tok().Take(ttCOMMA));
    if (!tok().Take(ttARIGHT)) msgs().ReportAbort(tok().LastPos(), u"\"]\" expected");
    if (!tok().Take(ttOF)) msgs().ReportAbort(tok().LastPos(), u"OF expected");
    if (tok().Peek(ttCONST)) {
        if (!openAllowed) msgs().ReportAbort(tok().GetToken()->Pos, u"Type expected");
        // An open array takes no indices, so the dimensions are reported and dropped and the
        // result is the same type as for "array of const".
        msgs().ReportError(dimensions.front().Pos, u"No indices expected for open array");
        tok().Advance();
        return makeRef<TOpenArraySymbol>(name, t.TypVariant, t.TypInteger);
    }
    TTypeSymbol* element = readTypeName();
    Ref<TTypeSymbol> built;
    // Counts down to 0 without an unsigned index going below it. For "[0..1, 0..2] of Integer" the
    // first round builds an unnamed 0..2 array of Integer, the second the named 0..1 array of
    // that. There is at least one dimension here, so built is set.
    for (size_t i = dimensions.size(); i-- > 0;) {
        const bool outermost = i == 0;
        Ref<TStaticArraySymbol> array;
        try {
            array = makeRef<TStaticArraySymbol>(outermost ? name : UnicodeString(), element, dimensions[i].Type,
                                                dimensions[i].Low, dimensions[i].High);
        } catch (const ECompileException& e) {
            // The symbol's constructor can refuse the array without knowing the source position;
            // the error is given again at the dimension concerned.
            msgs().ReportAbort(dimensions[i].Pos, e.Message());
        }
        // The program keeps a reference to each inner array, because no table holds it, element is
        // a plain pointer and built lets go of it in the next round.
        if (!outermost) s.Program->AnonymousTypes.push_back(Ref<TSymbol>(array.get()));
        element = array.get();
        built = array;
    }
    return built;
}

} // namespace cws
