/*
 * Wraps a host's handler as the implementation of a script routine. MakeHostFunction builds the
 * symbol from its declaration and attaches a THostFunctionBody; at each call the body gathers the
 * arguments as data contexts, prepares a result, hands both to the handler in a TProgramInfo and
 * returns what the handler left in the result.
 */
#include "script/lib/cwsHostFunctions.h"

#include "script/runtime/cwsMagicFuncExprs.h"
#include "script/runtime/cwsProgramInfo.h"
#include "script/symbols/cwsDataSymbols.h"

namespace cws {

namespace {

class THostFunctionBody final : public TInternalMagicFunction {
public:
    THostFunctionBody(TFuncSymbol& routine, THostFunctionHandler handler) : routine_(routine), handler_(std::move(handler)) {}
    TMagicFamily Family() const override {
        // Procedures also run through DoEvalAsVariant, which then returns an unassigned Variant.
        return routine_.ResultType() ? TMagicFamily::mfVariant : TMagicFamily::mfProcedure;
    }

    Variant DoEvalAsVariant(const TExprBaseListExec& args) override {
        std::vector<Ref<IDataContext>> params;
        for (size_t i = 0; i < args.Count() && i < routine_.ParamCount(); ++i) params.push_back(argument(args, i));
        Ref<IDataContext> result;
        if (TTypeSymbol* type = routine_.ResultType()) {
            result = Ref<IDataContext>(makeRef<TDataContext>(type->CellCount).get());
            // Defaults go in first, so a handler that never sets its result still returns the
            // type's default value.
            type->WriteDefaults(*result, 0);
        }
        TProgramInfo info(args.Exec, nullptr, &routine_, nullptr, std::move(params), result);
        handler_(info);
        return result ? result->ReadVariant(0) : Variant();
    }

private:
    // The caller's variable for a var parameter, a copy of the value otherwise.
    Ref<IDataContext> argument(const TExprBaseListExec& args, size_t i) const {
        TParamSymbol* param = routine_.Param(i);
        auto* data = dynamic_cast<TDataExpr*>(args.Expr(i));
        // Handing over the location itself lets the handler's writes reach the caller.
        if (data && param->PassingMode() == TParamPassing::ppVar) return data->LocateData(args.Exec);
        TTypeSymbol* type = param->TypeRef;
        // A value of several cells does not fit in one Variant, so its cells are copied whole;
        // changes by the handler stay in the copy.
        if (data && type && type->CellCount != 1) return Ref<IDataContext>(TDataContext::CopyOf(*data->LocateData(args.Exec)).get());
        auto cell = makeRef<TDataContext>(1);
        cell->WriteVariant(0, args.AsVariant(i));
        return Ref<IDataContext>(cell.get());
    }

    // A plain reference, since a counted one would form a cycle with the routine and keep both
    // alive.
    TFuncSymbol& routine_;  // owns this body
    THostFunctionHandler handler_;
};

} // namespace

Ref<TMagicFuncSymbol> MakeHostFunction(TSymbolTable& table, const UnicodeString& name, const TParamArray& params,
                                       std::u16string_view resultType, THostFunctionHandler handler) {
    Ref<TMagicFuncSymbol> routine = RoutineFromDeclaration<TMagicFuncSymbol>(table, name, params, resultType);
    auto body = makeRef<THostFunctionBody>(*routine, std::move(handler));
    routine->SetImplementation(Ref<RefCounted>(body.get()), body.get());
    return routine;
}

} // namespace cws
