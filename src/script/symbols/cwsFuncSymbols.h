// Routines and routine types. This holds what types need of routines (kind, parameters, result);
// declarations, overloads and conditions build on it.
#pragma once

#include <vector>

#include "cwsArrayMethodKind.h"
#include "cwsDataSymbols.h"

namespace cws {

enum class TFuncKind : uint8_t { fkFunction, fkProcedure, fkConstructor, fkDestructor, fkMethod, fkLambda };

class TFuncSymbol : public TTypeSymbol {
public:
    TFuncSymbol(UnicodeString name, TFuncKind kind);
    ~TFuncSymbol() override;

    TFuncSymbol* AsRoutine() const override { return const_cast<TFuncSymbol*>(this); }
    bool DenotesType() const override { return IsType; }
    void WriteDefaults(IDataContext& data, int64_t offset) const override;
    std::u16string_view ClassName() const noexcept override { return u"TFuncSymbol"; }

    void AddParam(Ref<TParamSymbol> param);
    size_t ParamCount() const noexcept { return params_.size(); }
    TParamSymbol* Param(size_t index) const { return params_[index].get(); }
    // A function's result type; nil for procedures.
    TTypeSymbol* ResultType() const noexcept { return TypeRef; }
    void SetResultType(TTypeSymbol* type) noexcept { TypeRef = type; }

    TFuncKind Kind;
    bool IsType = false;  // declared as a procedural type

private:
    std::vector<Ref<TParamSymbol>> params_;
};

class TPseudoMethodSymbol : public TFuncSymbol {
public:
    TPseudoMethodSymbol(TArrayMethodKind method, TFuncKind kind);
    std::u16string_view ClassName() const noexcept override { return u"TPseudoMethodSymbol"; }

    TArrayMethodKind Method;
};

} // namespace cws
