/*
 * Reads, writes and queries associative arrays held behind an interface value. An access first
 * gets the map, failing if there is none, then computes the key, and only then searches or
 * inserts. Pointers returned by the map lead into its own storage, so values are copied out, and
 * sources are evaluated before an entry is requested. One-cell values travel as variants, larger
 * ones cell by cell.
 */
#include "script/runtime/cwsAssociativeArrayExprs.h"

#include "script/runtime/cwsAssociativeArrays.h"
#include "script/runtime/cwsDataContext.h"
#include "script/runtime/cwsExecution.h"
#include "script/symbols/cwsSymbols.h"

namespace cws {

TAssociativeArrayGetExpr::TAssociativeArrayGetExpr(const TScriptPos& pos, TTypeSymbol* valueType, TTypedExpr* base,
                                                   TTypedExpr* key)
    : TDataExpr(pos, valueType), Base(base), Key(key) {
    // Only one-cell values have a ready default; larger ones get theirs from WriteDefaults in
    // LocateData.
    if (valueType && valueType->CellCount == 1) valueType->DefaultAsVariant(defaultValue_);
}

Ref<IScriptAssociativeArray> TAssociativeArrayGetExpr::map(TcwsExecution& exec) {
    Ref<IScriptAssociativeArray> m = queryInterface<IScriptAssociativeArray>(Base->ComputeIntf(exec));
    if (!m) FailWith(exec, u"Associative array not assigned");
    return m;
}

Variant TAssociativeArrayGetExpr::ComputeVariant(TcwsExecution& exec) {
    Ref<IScriptAssociativeArray> m = map(exec);
    const Variant key = Key->ComputeVariant(exec);
    const Variant* value = m->Find(&key);
    // The value is copied while the map is still held by m; a missing key leaves the map
    // unchanged.
    return value ? *value : defaultValue_;
}

void TAssociativeArrayGetExpr::StoreVariant(TcwsExecution& exec, const Variant& value) {
    Ref<IScriptAssociativeArray> m = map(exec);
    const Variant key = Key->ComputeVariant(exec);
    *m->FindOrAdd(&key) = value;
}

void TAssociativeArrayGetExpr::StoreFromNode(TcwsExecution& exec, TTypedExpr& source) {
    Ref<IScriptAssociativeArray> m = map(exec);
    const Variant key = Key->ComputeVariant(exec);
    if (m->ValueSize() == 1) {
        // The source runs before FindOrAdd, as it may change this same map and move its entries.
        // It also means that m[k] := m[k] + 1 on a missing k still reads the default.
        const Variant value = source.ComputeVariant(exec);
        *m->FindOrAdd(&key) = value;
        return;
    }
    // Multi-cell sources must be data expressions, since the cast is unchecked; they too are
    // located before the entry is requested.
    Ref<IDataContext> cells = static_cast<TDataExpr&>(source).LocateData(exec);
    Variant* target = m->FindOrAdd(&key);
    for (int32_t i = 0; i < m->ValueSize(); ++i) target[i] = cells->ReadVariant(i);
}

int64_t TAssociativeArrayGetExpr::AddToInt(TcwsExecution& exec, int64_t delta) {
    Ref<IScriptAssociativeArray> m = map(exec);
    const Variant key = Key->ComputeVariant(exec);
    Variant* value = m->FindOrAdd(&key);
    // Added as unsigned so that overflow wraps; the new value is both stored and returned.
    const int64_t result = int64_t(uint64_t(value->toInt64()) + uint64_t(delta));
    *value = Variant(result);
    return result;
}

Ref<IDataContext> TAssociativeArrayGetExpr::LocateData(TcwsExecution& exec) {
    Ref<IScriptAssociativeArray> m = map(exec);
    const Variant key = Key->ComputeVariant(exec);
    const int32_t size = m->ValueSize();
    // These cells are separate from the map, so writing to them does not change the entry.
    Ref<IDataContext> cells = exec.Stack().NewContext(size);
    if (const Variant* value = m->Find(&key)) {
        for (int32_t i = 0; i < size; ++i) cells->WriteVariant(i, value[i]);
    } else if (Typ) {
        // A missing key yields a block of defaults and inserts nothing.
        Typ->WriteDefaults(*cells, 0);
    }
    return cells;
}

Variant TAssociativeArrayMethodExpr::ComputeVariant(TcwsExecution& exec) {
    Ref<IScriptAssociativeArray> m = queryInterface<IScriptAssociativeArray>(Base->ComputeIntf(exec));
    if (!m) FailWith(exec, u"Associative array not assigned");
    switch (Operation) {
    case TMapOperation::moCount: return Variant(m->Count());
    case TMapOperation::moClear: m->Clear(); return {};
    case TMapOperation::moKeys: {
        Ref<IScriptDynArray> keys = m->Keys(KeyType);
        return Variant(static_cast<IInterface*>(keys.get()));
    }
    case TMapOperation::moContains:
    case TMapOperation::moDelete: {
        // Only these two operations evaluate the key; the others work on the whole map.
        const Variant key = Key->ComputeVariant(exec);
        // Delete passes on the map's own result, while the membership test only asks whether an
        // entry was found.
        if (Operation == TMapOperation::moDelete) return Variant(m->Delete(&key));
        return Variant(m->Find(&key) != nullptr);
    }
    }
    return {};
}

} // namespace cws
