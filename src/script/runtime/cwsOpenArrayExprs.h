// Open-array parameters (`const a: array of const`): the parameter's cell refers to a data context
// holding exactly the argument's elements, one variant cell each, indexed from 0.
#pragma once

#include "script/runtime/cwsExprs.h"

namespace cws {

class IDataContext;

// The element count of the cells an open-array parameter refers to.
int64_t OpenArrayLength(const IDataContext& cells);

// A static array passed to an open-array parameter: a copy of exactly its cells, since a view into
// the caller's frame or object would reach past the array's end.
class TOpenArrayCopyExpr final : public TDataExpr {
public:
    TOpenArrayCopyExpr(const TScriptPos& pos, TTypeSymbol* type, TDataExpr* source) : TDataExpr(pos, type), Source(source) {}
    bool CanStore() const override { return false; }
    Ref<IDataContext> LocateData(TcwsExecution& exec) override;
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Source : nullptr; }
    size_t ChildCount() const override { return 1; }
    std::u16string_view ClassName() const noexcept override { return u"TOpenArrayCopyExpr"; }

    TDataExpr* Source;
};

// a[i] of an open array: 0 <= i < length, read only.
class TOpenArrayExpr final : public TDataExpr {
public:
    TOpenArrayExpr(const TScriptPos& pos, TTypeSymbol* elementType, TDataExpr* base, TTypedExpr* index)
        : TDataExpr(pos, elementType), Base(base), Index(index) {}
    Variant ComputeVariant(TcwsExecution& exec) override;
    Ref<IDataContext> LocateData(TcwsExecution& exec) override;
    bool CanStore() const override { return false; }
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Base : i == 1 ? Index : nullptr; }
    size_t ChildCount() const override { return 2; }
    std::u16string_view ClassName() const noexcept override { return u"TOpenArrayExpr"; }

    TDataExpr* Base;
    TTypedExpr* Index;

private:
    Ref<IDataContext> element(TcwsExecution& exec, int64_t& index);
};

// Length (delta 0) and High (delta -1) of an open array.
class TOpenArrayLengthExpr final : public TTypedExpr {
public:
    TOpenArrayLengthExpr(const TScriptPos& pos, TTypeSymbol* integerType, TDataExpr* base, int64_t delta)
        : TTypedExpr(integerType), Pos(pos), Base(base), Delta(delta) {}
    TScriptPos SourcePos() const override { return Pos; }
    int64_t ComputeInt(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override { return Variant(ComputeInt(exec)); }
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Base : nullptr; }
    size_t ChildCount() const override { return 1; }
    std::u16string_view ClassName() const noexcept override { return u"TOpenArrayLengthExpr"; }

    TScriptPos Pos;
    TDataExpr* Base;
    int64_t Delta;
};

} // namespace cws
