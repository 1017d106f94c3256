/*
 * Converts between enumeration values and element names at run time, with fallback results instead
 * of errors when nothing matches.
 */
#include "script/runtime/cwsEnumerationExprs.h"

#include "script/symbols/cwsTypeSymbols.h"
#include "script/util/cwsUnicode.h"

namespace cws {

UnicodeString TEnumerationElementNameExpr::ComputeText(TcwsExecution& exec) {
    const TElementSymbol* element = Enumeration->ElementWithValue(Expr->ComputeInt(exec));
    if (!Qualified) return element ? element->Name : UnicodeString(u"?");
    return element ? element->FullName() : Enumeration->Name + u".?";
}

int64_t TEnumerationElementByNameExpr::ComputeInt(TcwsExecution& exec) {
    auto* enumeration = static_cast<TEnumerationSymbol*>(Typ);
    const UnicodeString text = Expr->ComputeText(exec);
    std::u16string_view name = text.view();
    // Splits at the first dot: in "TColor.Red", TColor must match the enumeration's name and Red
    // is looked up. A wrong prefix gives 0, like an unknown name.
    if (const size_t dot = name.find(u'.'); dot != std::u16string_view::npos) {
        if (!sameNames(name.substr(0, dot), enumeration->Name.view())) return 0;
        name = name.substr(dot + 1);
    }
    const TElementSymbol* element = enumeration->ElementNamed(name);
    return element ? element->Value() : 0;
}

} // namespace cws
