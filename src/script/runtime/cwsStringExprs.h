// Reading and writing one character of a string: s[i] and s[i] := c.
#pragma once

#include "script/runtime/cwsDataExprs.h"

namespace cws {

class TStringArrayOpExpr final : public TTypedExpr {
public:
    TStringArrayOpExpr(const TScriptPos& pos, TTypeSymbol* stringType, TTypedExpr* str, TTypedExpr* index)
        : TTypedExpr(stringType), Pos(pos), Str(str), Index(index) {}
    UnicodeString ComputeText(TcwsExecution& exec) override;
    // The code unit.
    int64_t ComputeInt(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override { return Variant(ComputeText(exec)); }
    TScriptPos SourcePos() const override { return Pos; }
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Str : i == 1 ? Index : nullptr; }
    size_t ChildCount() const override { return 2; }
    std::u16string_view ClassName() const noexcept override { return u"TStringArrayOpExpr"; }

    TScriptPos Pos;
    TTypedExpr* Str;
    TTypedExpr* Index;

private:
    char16_t codeUnitAt(TcwsExecution& exec);
};

// Base of the character stores; children are the string, the index and the value.
class TStringSetExprBase : public TNoResultExpr {
public:
    TStringSetExprBase(const TScriptPos& pos, TDataExpr* str, TTypedExpr* index, TTypedExpr* value)
        : TNoResultExpr(pos), Str(str), Index(index), Value(value) {}
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Str : i == 1 ? Index : i == 2 ? Value : nullptr; }
    size_t ChildCount() const override { return 3; }

    TDataExpr* Str;
    TTypedExpr* Index;
    TTypedExpr* Value;

protected:
    // "Input data of invalid size: %d instead of 1"
    [[noreturn]] void failSize(TcwsExecution& exec, int64_t size) const;
    char16_t oneCharValue(TcwsExecution& exec) const;
};

// s[i] := c for a string variable: the character is set in place.
class TVarStringArraySetExpr final : public TStringSetExprBase {
public:
    TVarStringArraySetExpr(const TScriptPos& pos, TStrVarExpr* str, TTypedExpr* index, TTypedExpr* value)
        : TStringSetExprBase(pos, str, index, value) {}
    void Perform(TcwsExecution& exec) override;
    std::u16string_view ClassName() const noexcept override { return u"TVarStringArraySetExpr"; }
};

// The same with an integer character code.
class TVarStringArraySetChrExpr final : public TStringSetExprBase {
public:
    TVarStringArraySetChrExpr(const TScriptPos& pos, TStrVarExpr* str, TTypedExpr* index, TTypedExpr* value)
        : TStringSetExprBase(pos, str, index, value) {}
    void Perform(TcwsExecution& exec) override;
    std::u16string_view ClassName() const noexcept override { return u"TVarStringArraySetChrExpr"; }
};

// s[i] := c for any writable string: a new string is stored back.
class TStringArraySetExpr final : public TStringSetExprBase {
public:
    using TStringSetExprBase::TStringSetExprBase;
    void Perform(TcwsExecution& exec) override;
    std::u16string_view ClassName() const noexcept override { return u"TStringArraySetExpr"; }
};

} // namespace cws
