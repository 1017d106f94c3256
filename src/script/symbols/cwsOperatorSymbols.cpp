/*
 * Builds the names and display texts of operator symbols, both global and class ones. The token's
 * spelling supplies the name, and the texts add the operand types and the routine that carries out
 * the operator. Either kind can be printed before its routine is set, with question marks in its
 * place.
 */
#include "script/symbols/cwsOperatorSymbols.h"

#include "script/symbols/cwsMethodSymbols.h"

namespace cws {

namespace {

// Texts name a missing routine or operand type this way.
constexpr std::u16string_view kUnknown = u"???";

UnicodeString nameOrUnknown(const TSymbol* symbol) {
    return symbol ? symbol->Name : UnicodeString(kUnknown);
}

} // namespace

TOperatorSymbol::TOperatorSymbol(TTokenType token)
    : TSymbol(u"operator " + UnicodeString(TokenSpelling(token)), nullptr), token_(token) {}

// For + on Integer and String giving String through AddText, the text is "operator + (Integer,
// String) : String uses AddText".
UnicodeString TOperatorSymbol::ShortText() const {
    UnicodeString text = u"operator " + UnicodeString(TokenSpelling(token_)) + u" (";
    for (size_t i = 0; i < operandTypes_.size(); ++i) {
        if (i > 0) text += u", ";
        text += ShortTextOf(operandTypes_[i]);
    }
    return text + u") : " + ShortTextOf(TypeRef) + u" uses " + nameOrUnknown(UsesRoutine);
}

TClassOperatorSymbol::TClassOperatorSymbol(TTokenType token)
    : TSymbol(UnicodeString(TokenSpelling(token)), nullptr), token_(token) {}

UnicodeString TClassOperatorSymbol::ShortText() const {
    // The operand comes from the routine's first parameter, not from TypeRef, so without a routine
    // both operand and routine print as unknown.
    const TTypeSymbol* operand = UsesRoutine ? UsesRoutine->TypeOfParam(0) : nullptr;
    return u"class operator " + UnicodeString(TokenSpelling(token_)) + u" " + nameOrUnknown(operand) + u" uses " +
           nameOrUnknown(UsesRoutine);
}

UnicodeString TClassOperatorSymbol::FullName() const {
    return Owner ? Owner->FullName() + u"." + Name : Name;
}

} // namespace cws
