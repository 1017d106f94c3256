#include "cwsAssignExprs.h"

#include "cwsBaseTypes.h"
#include "cwsCompilerContext.h"
#include "cwsDataContext.h"
#include "cwsNodeArena.h"

namespace cws {

TExprBase* TAssignExpr::Simplify(TcwsCompilerContext& context) {
    auto* constant = dynamic_cast<TConstExpr*>(Right);
    if (!constant || !Left->Typ) return this;
    TTypeSymbol* type = Left->Typ->ResolvedType();
    Variant value = constant->FirstCell();
    TNodeArena& arena = context.Arena;
    if (dynamic_cast<TBaseIntegerSymbol*>(type))
        return arena.New<TAssignConstToIntegerVarExpr>(Pos, Left, Right, value.toInt64());
    if (dynamic_cast<TBaseFloatSymbol*>(type))
        return arena.New<TAssignConstToFloatVarExpr>(Pos, Left, Right, value.toFloat());
    if (dynamic_cast<TBaseBooleanSymbol*>(type))
        return arena.New<TAssignConstToBoolVarExpr>(Pos, Left, Right, value.toBoolean());
    if (dynamic_cast<TBaseStringSymbol*>(type))
        return arena.New<TAssignConstToStringVarExpr>(Pos, Left, Right, value.toText());
    if (dynamic_cast<TBaseVariantSymbol*>(type))
        return arena.New<TAssignConstToVariantVarExpr>(Pos, Left, Right, value);
    return this;
}

void TAssignConstDataToVarExpr::Perform(TcwsExecution& exec) {
    Ref<IDataContext> source = static_cast<TConstExpr*>(Right)->LocateData(exec);
    Left->CopyFromContext(exec, *source);
}

void TAppendStringVarExpr::Perform(TcwsExecution& exec) {
    UnicodeString text = Right->ComputeText(exec);
    static_cast<TStrVarExpr*>(Left)->AppendText(exec, text.view());
}

} // namespace cws
