// Operator overloads: global ones, found by the tables' operator searches, and class operators,
// kept by their class.
#pragma once

#include <span>
#include <vector>

#include "script/base/cwsTokenTypes.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/symbols/cwsSymbols.h"

namespace cws {

class TFuncSymbol;
class TMethodSymbol;

class TOperatorSymbol : public TSymbol, public IOperatorInfo {
public:
    // Named "operator " and the token's text; the result type is TypeRef. Takes no cells.
    explicit TOperatorSymbol(TTokenType token);

    UnicodeString ShortText() const override;
    UnicodeString LongText() const override { return ShortText(); }
    uint8_t AdoptFlags() const override { return tfHasOwnOperators | tfHasOperators; }
    std::u16string_view ClassName() const noexcept override { return u"TOperatorSymbol"; }

    TTokenType OperatorToken() const override { return token_; }
    std::span<TTypeSymbol* const> OperandTypes() const override { return operandTypes_; }
    TTypeSymbol* ResultType() const override { return TypeRef; }
    bool NamesRoutine() const override { return UsesRoutine != nullptr; }

    void AddOperandType(TTypeSymbol* type) { operandTypes_.push_back(type); }

    TFuncSymbol* UsesRoutine = nullptr;  // not owned

private:
    TTokenType token_;
    std::vector<TTypeSymbol*> operandTypes_;  // not owned
};

class TClassOperatorSymbol : public TSymbol {
public:
    // Named by the token's text; TypeRef is the operand type. Takes no cells.
    explicit TClassOperatorSymbol(TTokenType token);

    UnicodeString ShortText() const override;
    UnicodeString LongText() const override { return ShortText(); }
    UnicodeString FullName() const override;
    std::u16string_view ClassName() const noexcept override { return u"TClassOperatorSymbol"; }

    TTokenType OperatorToken() const noexcept { return token_; }

    TTypeSymbol* Owner = nullptr;          // not owned
    TMethodSymbol* UsesRoutine = nullptr;  // not owned; a method of the owner

private:
    TTokenType token_;
};

} // namespace cws
