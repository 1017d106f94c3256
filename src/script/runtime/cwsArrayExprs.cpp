/*
 * Evaluates array literals and delivers them to static or dynamic array targets. The literal's
 * constructor fixes one cell size and one way of reading for all its elements; LocateData then
 * lays them end to end in a fresh block of cells. The assignment node evaluates the whole literal
 * before it touches its target, while the conversion node builds a new dynamic array and returns
 * it. Elements larger than one cell are moved by cell offset, so literal and dynamic array must
 * agree on the element size.
 */
#include "script/runtime/cwsArrayExprs.h"

#include <algorithm>

#include "script/runtime/cwsDataContext.h"
#include "script/runtime/cwsDynArrays.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsTypeSymbols.h"
#include "script/util/cwsNumberText.h"

namespace cws {

TArrayConstantExpr::TArrayConstantExpr(const TScriptPos& pos, TStaticArraySymbol* type,
                                       std::vector<TTypedExpr*> elements)
    : TDataExpr(pos, type), Elements(std::move(elements)) {
    TTypeSymbol* elementType = type ? type->TypeRef : nullptr;
    TTypeSymbol* core = CoreTypeOf(elementType);
    // Without a core type the elements count as one cell each, and since the casts below yield
    // null for a null pointer, they are read as variants.
    elementSize_ = core ? core->CellCount : 1;
    if (elementSize_ != 1) kind_ = TElementKind::ekCells;
    else if (dynamic_cast<TBaseIntegerSymbol*>(core)) kind_ = TElementKind::ekInteger;
    else if (dynamic_cast<TBaseFloatSymbol*>(core)) kind_ = TElementKind::ekFloat;
    else if (dynamic_cast<TBaseStringSymbol*>(core)) kind_ = TElementKind::ekString;
    else if (dynamic_cast<TBaseBooleanSymbol*>(core)) kind_ = TElementKind::ekBoolean;
    else kind_ = TElementKind::ekVariant;
}

Ref<IDataContext> TArrayConstantExpr::LocateData(TcwsExecution& exec) {
    Ref<IDataContext> cells = exec.Stack().NewContext(ElementCount() * elementSize_);
    // Offsets advance by the element size: with three-cell elements, element 2 starts at cell 6.
    for (size_t i = 0; i < Elements.size(); ++i) fillElement(exec, *Elements[i], *cells, int64_t(i) * elementSize_);
    return cells;
}

void TArrayConstantExpr::fillElement(TcwsExecution& exec, TTypedExpr& element, IDataContext& cells, int64_t at) const {
    switch (kind_) {
    case TElementKind::ekInteger: cells.WriteInteger(at, element.ComputeInt(exec)); return;
    case TElementKind::ekFloat: cells.WriteFloat(at, element.ComputeFloat(exec)); return;
    case TElementKind::ekString: cells.WriteString(at, element.ComputeText(exec)); return;
    case TElementKind::ekBoolean: cells.WriteBoolean(at, element.ComputeBool(exec)); return;
    case TElementKind::ekVariant: cells.WriteVariant(at, element.ComputeVariant(exec)); return;
    case TElementKind::ekCells: break;
    }
    // Only elements whose size is not one cell get here. A node without cells of its own can
    // supply just one variant, which goes into the element's first cell; for a zero-sized element
    // it is not even evaluated.
    auto* data = dynamic_cast<TDataExpr*>(&element);
    if (!data) {
        if (elementSize_ > 0) cells.WriteVariant(at, element.ComputeVariant(exec));
        return;
    }
    Ref<IDataContext> source = data->LocateData(exec);
    // The source may start part way into its storage: a capacity of 10 with a base offset of 8
    // leaves 2 cells, too few for a three-cell element.
    const int64_t available = source->CellCapacity() - source->BaseOffset();
    if (available < elementSize_)
        FailWith(exec, u"Array element of " + intToText(available) + u" cells where " + intToText(elementSize_) +
                           u" are expected");
    cells.WriteCellsFrom(at, *source, 0, elementSize_);
}

void TAssignArrayConstantExpr::Perform(TcwsExecution& exec) {
    auto& literal = static_cast<TArrayConstantExpr&>(*Right);
    // The literal is complete before the target is written, so a := [a[1], a[0]] reads both old
    // values and swaps them.
    Ref<IDataContext> cells = literal.LocateData(exec);
    const int64_t literalCells = literal.ElementCount() * literal.ElementSize();
    if (auto* arrayType = dynamic_cast<TDynamicArraySymbol*>(ResolvedOf(Left->Typ))) {
        Ref<IScriptDynArray> array = NewDynamicArray(arrayType->TypeRef);
        const int32_t size = array->ElementSize();
        // The offsets i * size below are valid in the literal's cells only if both sides use the
        // same element size.
        if (size != literal.ElementSize())
            FailWith(exec, u"Cannot assign an array literal of " + intToText(literal.ElementSize()) +
                               u"-cell elements to " + array->ToString());
        array->SetArrayLength(literal.ElementCount());
        for (int64_t i = 0; i < literal.ElementCount(); ++i) array->SetFromData(i, *cells, i * size);
        Left->StoreDynArray(exec, array.get());
        return;
    }
    const int64_t targetCells = Left->Typ ? Left->Typ->CellCount : 1;
    // With unequal sizes only the shorter length is copied: a literal of 3 cells into a target of
    // 5 writes cells 0 to 2.
    if (targetCells == literalCells) Left->CopyFromContext(exec, *cells);
    else Left->LocateData(exec)->WriteCellsFrom(0, *cells, 0, std::min(targetCells, literalCells));
}

TConvArrayConstantToDynamicExpr::TConvArrayConstantToDynamicExpr(const TScriptPos& pos, TDynamicArraySymbol* type,
                                                                 TArrayConstantExpr* literal)
    : TDynArrayValueExpr(type), Pos(pos), Literal(literal) {}

Ref<IScriptDynArray> TConvArrayConstantToDynamicExpr::ComputeDynArray(TcwsExecution& exec) {
    auto* arrayType = static_cast<TDynamicArraySymbol*>(Typ);
    Ref<IScriptDynArray> array = NewDynamicArray(arrayType->TypeRef);
    // One-cell elements are handed over as nodes, with no intermediate block of cells, so the
    // literal's own element size plays no part here.
    if (array->ElementSize() == 1) {
        array->SetArrayLength(Literal->ElementCount());
        for (int64_t i = 0; i < Literal->ElementCount(); ++i) array->SetFromExpr(exec, i, *Literal->Elements[size_t(i)]);
        return array;
    }
    const int32_t size = array->ElementSize();
    if (size != Literal->ElementSize())
        FailWith(exec, u"Cannot assign an array literal of " + intToText(Literal->ElementSize()) +
                           u"-cell elements to " + array->ToString());
    Ref<IDataContext> cells = Literal->LocateData(exec);
    // The length is set before the loop so that each index exists when its element is stored.
    array->SetArrayLength(Literal->ElementCount());
    for (int64_t i = 0; i < Literal->ElementCount(); ++i) array->SetFromData(i, *cells, i * size);
    return array;
}

Ref<IInterface> TDynArrayValueExpr::ComputeIntf(TcwsExecution& exec) {
    Ref<IScriptDynArray> array = ComputeDynArray(exec);
    return Ref<IInterface>(array.get());
}

Variant TDynArrayValueExpr::ComputeVariant(TcwsExecution& exec) {
    Ref<IScriptDynArray> array = ComputeDynArray(exec);
    // The cast makes the variant hold the array as an interface pointer.
    return Variant(static_cast<IInterface*>(array.get()));
}

Variant TNewEmptyArrayExpr::ComputeVariant(TcwsExecution&) {
    Variant value;
    // The type itself supplies the empty array, so this node needs no case for each array kind.
    Typ->DefaultAsVariant(value);
    return value;
}

} // namespace cws
