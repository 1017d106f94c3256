/*
 * Makes the Default unit's symbol table with Print and PrintLn, two instances of one call-builder
 * symbol; the compiler's BuildCall turns each call into a TPrintExpr node, whose LineBreak flag is
 * what separates them.
 */
#include "script/lib/cwsDefaultUnit.h"

#include "script/runtime/cwsNodeArena.h"
#include "script/runtime/cwsPrintExprs.h"
#include "script/symbols/cwsSymbolTable.h"

namespace cws {

TExprBase* TOutputProcSymbol::BuildCall(TNodeArena& arena, const TScriptPos& pos, std::vector<TTypedExpr*> args) const {
    auto* node = arena.New<TPrintExpr>(pos, LineBreak);
    node->Args = std::move(args);
    return node;
}

Ref<TStaticSymbolTable> BuildDefaultUnitTable() {
    auto table = makeRef<TStaticSymbolTable>();
    table->Adopt(makeRef<TOutputProcSymbol>(u"Print", false).get());
    table->Adopt(makeRef<TOutputProcSymbol>(u"PrintLn", true).get());
    return table;
}

} // namespace cws
