#include "cwsFuncSymbols.h"

#include "cwsDataContext.h"

namespace cws {

TFuncSymbol::TFuncSymbol(UnicodeString name, TFuncKind kind) : TTypeSymbol(std::move(name), nullptr), Kind(kind) {
    CellCount = 1;
}

TFuncSymbol::~TFuncSymbol() = default;

void TFuncSymbol::WriteDefaults(IDataContext& data, int64_t offset) const { data.ClearToNil(offset); }

void TFuncSymbol::AddParam(Ref<TParamSymbol> param) { params_.push_back(std::move(param)); }

TPseudoMethodSymbol::TPseudoMethodSymbol(TArrayMethodKind method, TFuncKind kind)
    : TFuncSymbol(UnicodeString(ArrayMethodName(method)), kind), Method(method) {}

} // namespace cws
