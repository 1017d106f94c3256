/*
 * Answers at run time whether a name is declared or a conditional symbol is defined, using the
 * root program of the current execution. Declared names are resolved one dotted part at a time,
 * and a missing program yields False rather than an error.
 */
#include "script/runtime/cwsSymbolQueryExprs.h"

#include "script/runtime/cwsProgram.h"
#include "script/symbols/cwsCompositeSymbols.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/symbols/cwsUnitSymbols.h"
#include "script/util/cwsUnicode.h"

namespace cws {

TSymbol* ResolveDottedName(TSymbolTable& root, std::u16string_view name) {
    size_t dot = name.find(u'.');
    TSymbol* symbol = root.LookupScoped(name.substr(0, dot), TcwsVisibility::cvMagic);
    // For "A.B.C" the first pass has part "B" and qualified "A.B", the second has "C" and "A.B.C".
    // A part that is not found makes `symbol` null and ends the walk.
    while (symbol && dot != std::u16string_view::npos) {
        const size_t start = dot + 1;
        dot = name.find(u'.', start);
        const std::u16string_view part = name.substr(start, dot == std::u16string_view::npos ? dot : dot - start);
        const std::u16string_view qualified = name.substr(0, dot);
        if (auto* unit = dynamic_cast<TUnitSymbol*>(symbol)) {
            // A namespace matching the whole prefix wins over a member of the unit with the same
            // name; only without one is the unit's public scope searched.
            if (TUnitSymbol* deeper = unit->NamespaceLookup(qualified)) symbol = deeper;
            else symbol = unit->Main ? unit->Main->PublicScope->LookupOwn(part) : nullptr;
        } else if (auto* composite = dynamic_cast<TCompositeTypeSymbol*>(symbol)) {
            symbol = composite->Members()->LookupOwn(part);
        } else {
            // Other symbols have no members to search, so a further part after them cannot
            // resolve.
            symbol = nullptr;
        }
    }
    return symbol;
}

bool TDeclaredExpr::ComputeBool(TcwsExecution& exec) {
    const UnicodeString name = Expr->ComputeText(exec);
    const TcwsMainProgram* program = exec.RootProgram();
    // An empty name counts as undeclared and never reaches the lookup.
    if (name.isEmpty() || !program || !program->RootTable) return false;
    return ResolveDottedName(*program->RootTable, name.view()) != nullptr;
}

bool TConditionalDefinedExpr::ComputeBool(TcwsExecution& exec) {
    const UnicodeString name = Expr->ComputeText(exec);
    const TcwsMainProgram* program = exec.RootProgram();
    if (!program) return false;
    for (const UnicodeString& symbol : program->Conditionals)
        if (sameNames(symbol.view(), name.view())) return true;
    return false;
}

} // namespace cws
