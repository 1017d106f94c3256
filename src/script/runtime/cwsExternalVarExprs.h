// Class variables whose storage is outside the script: a host handler reads and writes them in
// the running execution.
#pragma once

#include "script/runtime/cwsExprs.h"
#include "script/symbols/cwsMemberSymbols.h"

namespace cws {

class TExternalClassVarSymbol;

class IExternalVariableHandler {
public:
    // False when the handler does not serve the variable.
    virtual bool Read(TcwsExecution& exec, const TExternalClassVarSymbol& variable, Variant& value) = 0;
    virtual bool Write(TcwsExecution& exec, const TExternalClassVarSymbol& variable, const Variant& value) = 0;

protected:
    ~IExternalVariableHandler() = default;
};

class TExternalClassVarSymbol final : public TClassVarSymbol {
public:
    TExternalClassVarSymbol(UnicodeString name, TTypeSymbol* type, IExternalVariableHandler* handler)
        : TClassVarSymbol(std::move(name), type), Handler(handler) {}
    std::u16string_view ClassName() const noexcept override { return u"TExternalVarSymbol"; }
    bool AcceptsWrites() const override { return !ReadOnly; }

    IExternalVariableHandler* Handler;  // lives as long as the process
    // A host instance (the page's Editor): macros read it and never assign it.
    bool ReadOnly = false;
};

class TExternalVarExpr final : public TDataExpr {
public:
    TExternalVarExpr(const TScriptPos& pos, TExternalClassVarSymbol* variable) : TDataExpr(pos, variable->TypeRef), Variable(variable) {}
    Variant ComputeVariant(TcwsExecution& exec) override;
    void StoreVariant(TcwsExecution& exec, const Variant& value) override;
    void StoreFromNode(TcwsExecution& exec, TTypedExpr& source) override { StoreVariant(exec, source.ComputeVariant(exec)); }
    // A copy of the value: what is written to it stays there.
    Ref<IDataContext> LocateData(TcwsExecution& exec) override;
    bool IsOutside() const override { return true; }
    bool CanStore() const override;
    std::u16string_view ClassName() const noexcept override { return u"TExternalVarExpr"; }

    TExternalClassVarSymbol* Variable;
};

} // namespace cws
