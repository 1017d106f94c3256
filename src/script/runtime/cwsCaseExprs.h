// case statements: the value is evaluated once, then the conditions are tried in order.
#pragma once

#include <memory>
#include <vector>

#include "script/runtime/cwsExprs.h"

namespace cws {

// A condition of a case branch; the same conditions serve the "in" operator (no statement then).
class TCaseCondition {
public:
    TCaseCondition(const TScriptPos& pos, TExprBase* statement) : Pos(pos), Statement(statement) {}
    virtual ~TCaseCondition() = default;
    virtual bool Matches(TcwsExecution& exec, const Variant& value) = 0;
    virtual bool MatchesString(TcwsExecution& exec, const UnicodeString& value) = 0;
    virtual bool MatchesInteger(int64_t value) const { (void)value; return false; }
    // Constant single values and ranges allow the integer and string forms of the statement.
    virtual bool IsConstantInteger() const { return false; }
    virtual bool IsConstantString() const { return false; }
    // The branch statement (nil for "in"), then the value nodes.
    virtual size_t ChildCount() const = 0;
    virtual TExprBase* ChildAt(size_t i) const = 0;

    TScriptPos Pos;
    TExprBase* Statement;
};

class TCompareCaseCondition final : public TCaseCondition {
public:
    TCompareCaseCondition(const TScriptPos& pos, TExprBase* statement, TTypedExpr* value)
        : TCaseCondition(pos, statement), Value(value) {}
    bool Matches(TcwsExecution& exec, const Variant& value) override;
    bool MatchesString(TcwsExecution& exec, const UnicodeString& value) override;
    bool MatchesInteger(int64_t value) const override;
    bool IsConstantInteger() const override;
    bool IsConstantString() const override;
    size_t ChildCount() const override { return 2; }
    TExprBase* ChildAt(size_t i) const override;
    TTypedExpr* Value;
};

class TRangeCaseCondition final : public TCaseCondition {
public:
    TRangeCaseCondition(const TScriptPos& pos, TExprBase* statement, TTypedExpr* lower, TTypedExpr* upper)
        : TCaseCondition(pos, statement), Lower(lower), Upper(upper) {}
    bool Matches(TcwsExecution& exec, const Variant& value) override;
    bool MatchesString(TcwsExecution& exec, const UnicodeString& value) override;
    bool MatchesInteger(int64_t value) const override;
    bool IsConstantInteger() const override;
    bool IsConstantString() const override;
    size_t ChildCount() const override { return 3; }
    TExprBase* ChildAt(size_t i) const override;
    TTypedExpr* Lower;
    TTypedExpr* Upper;
};

class TCaseExpr : public TNoResultExpr {
public:
    TCaseExpr(const TScriptPos& pos, TTypedExpr* value) : TNoResultExpr(pos), Value(value) {}
    void Perform(TcwsExecution& exec) override;
    TExprBase* ChildAt(size_t i) const override;
    size_t ChildCount() const override;
    TLoopExitable ExitKind() const override;
    // Integer values with constant conditions, or strings with constant conditions, get the
    // typed forms.
    TExprBase* Simplify(TcwsCompilerContext& context) override;
    std::u16string_view ClassName() const noexcept override { return u"TCaseExpr"; }

    TTypedExpr* Value;
    std::vector<std::unique_ptr<TCaseCondition>> Conditions;
    TExprBase* Else = nullptr;

protected:
    void run(TcwsExecution& exec, TCaseCondition* matched);
};

class TCaseStringExpr final : public TCaseExpr {
public:
    using TCaseExpr::TCaseExpr;
    void Perform(TcwsExecution& exec) override;
    TExprBase* Simplify(TcwsCompilerContext&) override { return this; }
    std::u16string_view ClassName() const noexcept override { return u"TCaseStringExpr"; }
};

class TCaseIntegerExpr final : public TCaseExpr {
public:
    using TCaseExpr::TCaseExpr;
    void Perform(TcwsExecution& exec) override;
    TExprBase* Simplify(TcwsCompilerContext&) override { return this; }
    std::u16string_view ClassName() const noexcept override { return u"TCaseIntegerExpr"; }
};

// x in [c1, c2..c3]: the left operand evaluated once, the conditions tried in order. The forms
// read it as an integer (constant conditions; a bit mask when they all lie in 0..31), as a string
// (a sorted list when all are constant strings), or as a variant.
enum class TInOpForm : uint8_t { ioVariant, ioInteger, ioBitwise, ioString, ioStringSet };

class TInOpExpr final : public TTypedExpr {
public:
    TInOpExpr(const TScriptPos& pos, TTypeSymbol* boolean, TTypedExpr* left,
              std::vector<std::unique_ptr<TCaseCondition>> conditions);
    bool ComputeBool(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override { return Variant(ComputeBool(exec)); }
    TScriptPos SourcePos() const override { return Pos; }
    TExprBase* ChildAt(size_t i) const override;
    size_t ChildCount() const override;
    bool IsFoldable() const override;
    TExprBase* Simplify(TcwsCompilerContext& context) override;
    std::u16string_view ClassName() const noexcept override;

    TScriptPos Pos;
    TTypedExpr* Left;
    std::vector<std::unique_ptr<TCaseCondition>> Conditions;
    TInOpForm Form = TInOpForm::ioVariant;

private:
    uint32_t mask_ = 0;
    std::vector<UnicodeString> sorted_;
};

} // namespace cws
