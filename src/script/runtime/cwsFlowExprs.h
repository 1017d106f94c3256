// Statement lists. Each statement gets a Step first (so a stop request ends the run there), and a
// flow interruption (break, continue, exit) ends the list.
#pragma once

#include <vector>

#include "cwsExprs.h"

namespace cws {

class TSymbolTable;

class TBlockExprBase : public TNoResultExpr {
public:
    using TNoResultExpr::TNoResultExpr;
    void AddStatement(TExprBase* statement) { Statements.push_back(statement); }
    bool IsStatementList() const override { return true; }
    TExprBase* ChildAt(size_t index) const override { return index < Statements.size() ? Statements[index] : nullptr; }
    size_t ChildCount() const override { return Statements.size(); }

    std::vector<TExprBase*> Statements;

protected:
    // The failing statement is recorded, so that host errors are reported where they happened.
    void performRecording(TcwsExecution& exec);
};

// A block with its own declarations.
class TBlockExpr : public TBlockExprBase {
public:
    TBlockExpr(const TScriptPos& pos, TSymbolTable* table = nullptr) : TBlockExprBase(pos), Table(table) {}
    void Perform(TcwsExecution& exec) override { performRecording(exec); }
    std::u16string_view ClassName() const noexcept override { return u"TBlockExpr"; }
    TSymbolTable* Table;
};

class TBlockExprNoTable final : public TBlockExprBase {
public:
    using TBlockExprBase::TBlockExprBase;
    void Perform(TcwsExecution& exec) override;
    std::u16string_view ClassName() const noexcept override { return u"TBlockExprNoTable"; }
};

// The main body, initialization and finalization of a program.
class TBlockRawExpr : public TBlockExprBase {
public:
    using TBlockExprBase::TBlockExprBase;
    void Perform(TcwsExecution& exec) override { performRecording(exec); }
    std::u16string_view ClassName() const noexcept override { return u"TBlockRawExpr"; }
};

class TBlockInitExpr final : public TBlockRawExpr {
public:
    using TBlockRawExpr::TBlockRawExpr;
    std::u16string_view ClassName() const noexcept override { return u"TBlockInitExpr"; }
};

class TBlockFinalExpr final : public TBlockRawExpr {
public:
    using TBlockRawExpr::TBlockRawExpr;
    std::u16string_view ClassName() const noexcept override { return u"TBlockFinalExpr"; }
};

} // namespace cws
