// The system table every compilation starts from: the base types, the Variant constants and the
// operator registry. Built once per configuration and shared, read-only, by all its programs.
#pragma once

#include "script/lib/cwsOperators.h"
#include "script/symbols/cwsTypeSymbols.h"
#include "script/util/cwsRefCounted.h"

namespace cws {

class TSystemSymbolTable;

class TSystemSymbols : public RefCounted {
public:
    TSystemSymbols();
    ~TSystemSymbols() override;

    TSystemSymbolTable& Table() const noexcept { return *table_; }
    const TBaseTypes& Types() const noexcept { return types_; }
    const TOperators& Operators() const noexcept { return operators_; }

private:
    Ref<TSystemSymbolTable> table_;
    TBaseTypes types_;
    TOperators operators_;
    Ref<TTypeSymbol> nilType_;
};

} // namespace cws
