// Routines a host declares by name and implements with a handler that reads its arguments and
// writes its result through the call's TProgramInfo.
#pragma once

#include <functional>

#include "script/symbols/cwsHostDeclarations.h"

namespace cws {

class TProgramInfo;
class TMagicFuncSymbol;

using THostFunctionHandler = std::function<void(TProgramInfo& info)>;

// A function (or, without a result type, a procedure) of `table`, not yet adopted by it. A var
// parameter reaches the handler as the caller's variable; a failure of the handler is a script
// error at the call.
Ref<TMagicFuncSymbol> MakeHostFunction(TSymbolTable& table, const UnicodeString& name, const TParamArray& params,
                                       std::u16string_view resultType, THostFunctionHandler handler);

} // namespace cws
