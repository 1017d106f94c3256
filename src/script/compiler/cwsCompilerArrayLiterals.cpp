/*
 * Compiles bracketed array literals into constant-array nodes and wraps them for conversion where
 * a dynamic array is wanted. compileArrayLiteral takes the element type from the expected array
 * when it has one; readArrayLiteralElements fills the element list, and without an expected type
 * commonElementType derives one from that list. Ranges are expanded while compiling, so the
 * finished node holds a plain list. convertArrayLiteral works on a finished literal and tests its
 * element type against the dynamic target.
 */
#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsCompilerState.h"
#include "script/runtime/cwsArrayExprs.h"
#include "script/runtime/cwsDataExprs.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsTypeSymbols.h"
#include "script/util/cwsVariant.h"

namespace cws {

namespace {

// Bounds the distance between the two ends, not the count: 0..1024 passes and gives 1025 elements,
// while 0..1025 is refused.
constexpr int64_t kMaxLiteralRange = 1024;

bool isOrdinal(const TBaseTypes& t, TTypeSymbol* type) {
    TTypeSymbol* core = CoreTypeOf(type);
    return core && (core == t.TypInteger || core == t.TypBoolean || dynamic_cast<TEnumerationSymbol*>(core));
}

// The element type of a literal without one given: the common type of its elements, integers
// widened to floats beside floats, a type that accepts the others when there is one, otherwise
// Variant.
TTypeSymbol* commonElementType(const TBaseTypes& t, const std::vector<TTypedExpr*>& elements) {
    // Folds the elements from left to right, keeping the type that fits so far. An untyped element
    // or a pair with no fit ends the search with Variant; an empty list gives the nil type.
    TTypeSymbol* common = nullptr;
    for (TTypedExpr* element : elements) {
        TTypeSymbol* type = element->Typ;
        if (!type) return t.TypVariant;
        if (!common || common == type) {
            common = type;
            continue;
        }
        TTypeSymbol* a = common->ResolvedType();
        TTypeSymbol* b = type->ResolvedType();
        if (a == b || a->AcceptsValueOf(b)) continue;
        // [1, 2.5] gets here with Integer as common and Float as the new type; Float takes over,
        // and the conversion in compileArrayLiteral later widens the 1.
        if ((a == t.TypInteger && b == t.TypFloat) || b->AcceptsValueOf(a)) {
            common = type;
            continue;
        }
        return t.TypVariant;
    }
    return common ? common : t.TypNil;
}

} // namespace

// Reads the elements after "[" into `elements`; a..b adds the constants of the range.
void TcwsCompiler::readArrayLiteralElements(TTypeSymbol* elementType, std::vector<TTypedExpr*>& elements) {
    const TBaseTypes& t = *s_->Types;
    do {
        TScriptPos pos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
        TTypedExpr* element = compileExpression(elementType);
        if (!element) msgs().ReportAbort(pos, u"Expression expected");
        if (!tok().Take(ttDOTDOT)) {
            elements.push_back(element);
            // In a do-while loop, continue jumps to the condition, so the comma is still consumed
            // and the next element read. The error branches below go on after a bad range in the
            // same way.
            continue;
        }
        TScriptPos stopPos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
        TTypedExpr* stop = compileExpression(elementType);
        if (!stop) msgs().ReportAbort(stopPos, u"Expression expected");
        // Folding both ends first lets a constant expression such as 1 + 2 pass the TConstExpr
        // casts below.
        element = simplifyTyped(element);
        stop = simplifyTyped(stop);
        auto* first = dynamic_cast<TConstExpr*>(element);
        auto* last = dynamic_cast<TConstExpr*>(stop);
        if (!first || !last) {
            msgs().ReportError(first ? stopPos : pos, u"Constant expression expected");
            continue;
        }
        if (!isOrdinal(t, first->Typ) || !isOrdinal(t, last->Typ)) {
            msgs().ReportError(isOrdinal(t, first->Typ) ? stopPos : pos, u"Ordinal expression expected");
            continue;
        }
        if (!first->Typ->AcceptsValueOf(last->Typ) && !last->Typ->AcceptsValueOf(first->Typ)) {
            msgs().ReportErrorFmt(stopPos, u"Range start and range stop are of incompatible types: \"%s\" and \"%s\"",
                                  {Variant(typeName(first->Typ)), Variant(typeName(last->Typ))});
            continue;
        }
        TcwsExecution& exec = s_->Context->CompileTimeExecution();
        const int64_t from = first->ComputeInt(exec);
        const int64_t to = last->ComputeInt(exec);
        // Unsigned subtraction keeps the distance exact across the whole 64-bit range, where a
        // signed difference could overflow. For 3..1 it is 3 - 1 = 2.
        const uint64_t distance = from <= to ? uint64_t(to) - uint64_t(from) : uint64_t(from) - uint64_t(to);
        if (distance > uint64_t(kMaxLiteralRange)) {
            msgs().ReportError(stopPos, u"Range is too large");
            continue;
        }
        const int64_t step = from <= to ? 1 : -1;
        // The end test follows the push, so both ends are included and v never steps past the last
        // one: 3..1 adds 3, 2, 1 and 5..5 adds one 5. Constants take the type of the first end, so
        // an enumeration range stays an enumeration.
        for (int64_t v = from;; v += step) {
            elements.push_back(makeConstant(pos, first->Typ, Variant(v)));
            if (v == to) break;
        }
    } while (tok().Take(ttCOMMA));
}

// "[" elements "]": a static array of the elements, typed by the array expected when there is
// one. An open-array target (array of const) keeps each element as it is.
TTypedExpr* TcwsCompiler::compileArrayLiteral(TTypeSymbol* expected) {
    const TBaseTypes& t = *s_->Types;
    TScriptPos pos = tok().GetToken()->Pos;
    tok().Advance();
    auto* expectedArray = dynamic_cast<TArraySymbol*>(expected ? expected->ResolvedType() : nullptr);
    const bool openTarget = dynamic_cast<TOpenArraySymbol*>(expectedArray) != nullptr;
    TTypeSymbol* wanted = expectedArray && !openTarget ? expectedArray->TypeRef : nullptr;

    std::vector<TTypedExpr*> elements;
    if (!tok().Take(ttARIGHT)) {
        readArrayLiteralElements(wanted, elements);
        if (!tok().Take(ttARIGHT)) msgs().ReportAbort(tok().LastPos(), u"\"]\" expected");
    }
    TTypeSymbol* elementType;
    if (openTarget) elementType = t.TypVariant;
    else if (wanted) elementType = wanted;
    else elementType = elements.empty() ? t.TypNil : commonElementType(t, elements);
    if (!openTarget)
        for (TTypedExpr*& element : elements)
            element = convertChecked(element->SourcePos(), elementType, element, u"Incompatible types: \"%s\" and \"%s\"");

    // Bounds run from 0 to size - 1: three elements give 0..2, an empty literal 0..-1. The size
    // must be read before the list is moved into the node.
    auto type = makeRef<TStaticArraySymbol>(UnicodeString(), elementType, t.TypInteger, 0,
                                            int64_t(elements.size()) - 1);
    TStaticArraySymbol* literalType = type.get();
    s_->Program->AnonymousTypes.push_back(Ref<TSymbol>(type.get()));
    auto* literal = s_->Program->Arena().New<TArrayConstantExpr>(pos, literalType, std::move(elements));
    return literalMembers(literal);
}

// A literal where a dynamic array is wanted becomes a new array on every evaluation; anything
// else is left to the caller's check.
TTypedExpr* TcwsCompiler::convertArrayLiteral(TTypeSymbol* target, TArrayConstantExpr* literal) {
    auto* dynamic = dynamic_cast<TDynamicArraySymbol*>(target->ResolvedType());
    if (!dynamic) return literal;
    TTypeSymbol* elementType = static_cast<TStaticArraySymbol*>(literal->Typ)->TypeRef;
    // An empty literal has no element to check, so its nil element type does not stop it from
    // becoming an empty dynamic array.
    if (literal->ElementCount() > 0 && !AcceptsValueOfNilSafe(dynamic->TypeRef, elementType)) return literal;
    return s_->Program->Arena().New<TConvArrayConstantToDynamicExpr>(literal->Pos, dynamic, literal);
}

} // namespace cws
