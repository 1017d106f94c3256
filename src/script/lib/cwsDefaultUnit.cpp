#include "script/lib/cwsDefaultUnit.h"

#include "script/symbols/cwsSymbolTable.h"

namespace cws {

Ref<TStaticSymbolTable> BuildDefaultUnitTable() {
    auto table = makeRef<TStaticSymbolTable>();
    table->Adopt(makeRef<TOutputProcSymbol>(u"Print", false).get());
    table->Adopt(makeRef<TOutputProcSymbol>(u"PrintLn", true).get());
    return table;
}

} // namespace cws
