// The engine component's own unit "Default": the output routines Print and PrintLn.
#pragma once

#include "script/symbols/cwsCallBuilderSymbol.h"
#include "script/util/cwsRefCounted.h"

namespace cws {

class TStaticSymbolTable;

// Print and PrintLn take any number of arguments of any type; their calls become print nodes.
class TOutputProcSymbol final : public TCallBuilderSymbol {
public:
    TOutputProcSymbol(UnicodeString name, bool lineBreak) : TCallBuilderSymbol(std::move(name), nullptr), LineBreak(lineBreak) {}
    TExprBase* BuildCall(TNodeArena& arena, const TScriptPos& pos, std::vector<TTypedExpr*> args) const override;
    std::u16string_view ClassName() const noexcept override { return u"TOutputProcSymbol"; }
    bool LineBreak;
};

Ref<TStaticSymbolTable> BuildDefaultUnitTable();

} // namespace cws
