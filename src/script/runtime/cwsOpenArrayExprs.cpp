/*
 * Reads open arrays through the data context holding their elements, with the length taken from
 * the context itself and checked on element access.
 */
#include "script/runtime/cwsOpenArrayExprs.h"

#include "script/runtime/cwsDataContext.h"
#include "script/runtime/cwsExecution.h"
#include "script/symbols/cwsSymbols.h"

namespace cws {

// A context of capacity 10 with base offset 7 has 3 elements.
int64_t OpenArrayLength(const IDataContext& cells) { return cells.CellCapacity() - cells.BaseOffset(); }

Ref<IDataContext> TOpenArrayCopyExpr::LocateData(TcwsExecution& exec) {
    Ref<IDataContext> source = Source->LocateData(exec);
    const int64_t cells = Source->Typ ? Source->Typ->CellCount : 0;
    Ref<IDataContext> copy = exec.Stack().NewContext(cells);
    copy->WriteCellsFrom(0, *source, 0, cells);
    return copy;
}

Ref<IDataContext> TOpenArrayExpr::element(TcwsExecution& exec, int64_t& index) {
    Ref<IDataContext> cells = Base->LocateData(exec);
    index = Index->ComputeInt(exec);
    // The unsigned comparison rejects negative indexes as well: -1 becomes the largest 64-bit
    // value, which no length reaches.
    if (uint64_t(index) >= uint64_t(OpenArrayLength(*cells))) FailOutOfRange(exec, index);
    return cells;
}

Variant TOpenArrayExpr::ComputeVariant(TcwsExecution& exec) {
    int64_t index = 0;
    Ref<IDataContext> cells = element(exec, index);
    return cells->ReadVariant(index);
}

Ref<IDataContext> TOpenArrayExpr::LocateData(TcwsExecution& exec) {
    int64_t index = 0;
    Ref<IDataContext> cells = element(exec, index);
    return cells->ViewAt(index);
}

int64_t TOpenArrayLengthExpr::ComputeInt(TcwsExecution& exec) {
    Ref<IDataContext> cells = Base->LocateData(exec);
    // An empty array with Delta -1 gives -1, so a loop from 0 to High makes no pass.
    return OpenArrayLength(*cells) + Delta;
}

} // namespace cws
