// Associative arrays in expressions: m[k], k in m, and Length, Count, Keys, Delete, Clear. The map is
// evaluated first, then the key.
#pragma once

#include "script/runtime/cwsExprs.h"

namespace cws {

class IScriptAssociativeArray;

// m[k]: a missing key reads as the value type's default and is not inserted; a write inserts it.
class TAssociativeArrayGetExpr final : public TDataExpr {
public:
    TAssociativeArrayGetExpr(const TScriptPos& pos, TTypeSymbol* valueType, TTypedExpr* base, TTypedExpr* key);
    Variant ComputeVariant(TcwsExecution& exec) override;
    void StoreVariant(TcwsExecution& exec, const Variant& value) override;
    void StoreFromNode(TcwsExecution& exec, TTypedExpr& source) override;
    int64_t AddToInt(TcwsExecution& exec, int64_t delta) override;
    // The value as cells (a copy: the map may move its entries).
    Ref<IDataContext> LocateData(TcwsExecution& exec) override;
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Base : i == 1 ? Key : nullptr; }
    size_t ChildCount() const override { return 2; }
    std::u16string_view ClassName() const noexcept override { return u"TAssociativeArrayGetExpr"; }

    TTypedExpr* Base;
    TTypedExpr* Key;

private:
    Ref<IScriptAssociativeArray> map(TcwsExecution& exec);
    Variant defaultValue_;
};

enum class TMapOperation : uint8_t { moContains, moDelete, moClear, moKeys, moCount };

class TAssociativeArrayMethodExpr final : public TTypedExpr {
public:
    TAssociativeArrayMethodExpr(const TScriptPos& pos, TTypeSymbol* type, TMapOperation operation, TTypedExpr* base,
                                TTypedExpr* key, TTypeSymbol* keyType)
        : TTypedExpr(type), Pos(pos), Operation(operation), Base(base), Key(key), KeyType(keyType) {}
    TScriptPos SourcePos() const override { return Pos; }
    Variant ComputeVariant(TcwsExecution& exec) override;
    void Perform(TcwsExecution& exec) override { (void)ComputeVariant(exec); }
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Base : i == 1 ? Key : nullptr; }
    size_t ChildCount() const override { return Key ? 2 : 1; }
    std::u16string_view ClassName() const noexcept override { return u"TAssociativeArrayMethodExpr"; }

    TScriptPos Pos;
    TMapOperation Operation;
    TTypedExpr* Base;
    TTypedExpr* Key;
    TTypeSymbol* KeyType;
};

} // namespace cws
