// Statement lists. Each statement gets a Step first (so a stop request ends the run there), and a
// flow interruption (break, continue, exit) ends the list.
#pragma once

#include <vector>

#include "script/runtime/cwsExprs.h"

namespace cws {

class TSymbolTable;

// Base of the statement lists. The statements are also the node's children, in the order they run,
// and they are held as plain pointers that this class does not delete.
class TBlockExprBase : public TNoResultExpr {
public:
    using TNoResultExpr::TNoResultExpr;
    // The statement must not be null, since the list runners dereference each entry without a
    // check.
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
    // May be null, and running the block does not consult it.
    TSymbolTable* Table;
};

// A statement list that carries no symbol table. It runs like TBlockExpr but does not record the
// failing statement.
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

// Runs exactly as TBlockRawExpr does; the separate type and class name tell an initialization
// block from the main body.
class TBlockInitExpr final : public TBlockRawExpr {
public:
    using TBlockRawExpr::TBlockRawExpr;
    std::u16string_view ClassName() const noexcept override { return u"TBlockInitExpr"; }
};

// Runs exactly as TBlockRawExpr does, and differs from it in type and class name alone.
class TBlockFinalExpr final : public TBlockRawExpr {
public:
    using TBlockRawExpr::TBlockRawExpr;
    std::u16string_view ClassName() const noexcept override { return u"TBlockFinalExpr"; }
};

} // namespace cws

namespace cws {

class TIntVarExpr;
class TStrVarExpr;

// If without else. A false condition does nothing, and Then gets no Step in that case.
class TIfThenExpr : public TNoResultExpr {
public:
    TIfThenExpr(const TScriptPos& pos, TTypedExpr* condition, TExprBase* thenExpr)
        : TNoResultExpr(pos), Condition(condition), Then(thenExpr) {}
    void Perform(TcwsExecution& exec) override;
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Condition : i == 1 ? Then : nullptr; }
    size_t ChildCount() const override { return 2; }
    // Then may be skipped, so even "if c then exit" cannot promise to leave the code that follows.
    TLoopExitable ExitKind() const override { return TLoopExitable::leNotExitable; }
    std::u16string_view ClassName() const noexcept override { return u"TIfThenExpr"; }
    TTypedExpr* Condition;
    TExprBase* Then;
};

// If with else. One of the two branches runs in every case, which is why this node, unlike its
// base, can report an exit of its own.
class TIfThenElseExpr final : public TIfThenExpr {
public:
    TIfThenElseExpr(const TScriptPos& pos, TTypedExpr* condition, TExprBase* thenExpr, TExprBase* elseExpr)
        : TIfThenExpr(pos, condition, thenExpr), Else(elseExpr) {}
    void Perform(TcwsExecution& exec) override;
    // Else follows the two children of the base, at index 2.
    TExprBase* ChildAt(size_t i) const override { return i < 2 ? TIfThenExpr::ChildAt(i) : i == 2 ? Else : nullptr; }
    size_t ChildCount() const override { return 3; }
    // The lesser of the two branches' kinds: the node promises no more than its weaker branch
    // does.
    TLoopExitable ExitKind() const override;
    std::u16string_view ClassName() const noexcept override { return u"TIfThenElseExpr"; }
    TExprBase* Else;
};

// for V := From to|downto To [step S] do Body. The loop variable's cell is found again through
// its stack address at every turn, so assignments in the body and stack growth are both seen.
class TForExpr : public TNoResultExpr {
public:
    TForExpr(const TScriptPos& pos, TIntVarExpr* variable, TTypedExpr* from, TTypedExpr* to, TExprBase* body)
        : TNoResultExpr(pos), Variable(variable), From(from), To(to), Body(body) {}
    // Order is Variable, From, To, Body, and null beyond that; TForStepExpr builds on these four
    // indexes.
    TExprBase* ChildAt(size_t i) const override;
    size_t ChildCount() const override { return 4; }
    TIntVarExpr* Variable;
    TTypedExpr* From;
    TTypedExpr* To;
    TExprBase* Body;

protected:
    // Runs the body once; false when the loop must end (break or exit).
    bool runBody(TcwsExecution& exec);
};

// Counts up by one. The bound is tested before the first turn, so 5 to 3 never runs the body and
// leaves the variable at 5.
class TForUpwardExpr final : public TForExpr {
public:
    using TForExpr::TForExpr;
    void Perform(TcwsExecution& exec) override;
    std::u16string_view ClassName() const noexcept override { return u"TForUpwardExpr"; }
};

// Counts down by one. With 3 downto 5 the body never runs and the variable stays at 3.
class TForDownwardExpr final : public TForExpr {
public:
    using TForExpr::TForExpr;
    void Perform(TcwsExecution& exec) override;
    std::u16string_view ClassName() const noexcept override { return u"TForDownwardExpr"; }
};

// Adds a step to the for loop. The step is evaluated once, before the first turn, so changes the
// body makes to its operands have no effect on the running loop.
class TForStepExpr : public TForExpr {
public:
    TForStepExpr(const TScriptPos& pos, TIntVarExpr* variable, TTypedExpr* from, TTypedExpr* to, TExprBase* body,
                 TTypedExpr* step)
        : TForExpr(pos, variable, from, to, body), StepExpr(step) {}
    // The step is child 4, after Body, although it is evaluated before the body runs.
    TExprBase* ChildAt(size_t i) const override { return i < 4 ? TForExpr::ChildAt(i) : i == 4 ? StepExpr : nullptr; }
    size_t ChildCount() const override { return 5; }
    TTypedExpr* StepExpr;

protected:
    // "FOR loop STEP should be strictly positive: %d" for a step of 0 or less.
    int64_t evalStep(TcwsExecution& exec);
};

// The end value need not be hit exactly: 1 to 10 step 4 runs with 1, 5 and 9, and leaves the
// variable at 13.
class TForUpwardStepExpr final : public TForStepExpr {
public:
    using TForStepExpr::TForStepExpr;
    void Perform(TcwsExecution& exec) override;
    std::u16string_view ClassName() const noexcept override { return u"TForUpwardStepExpr"; }
};

// The step is positive here too and is subtracted: 10 downto 1 step 4 runs with 10, 6 and 2, and
// leaves the variable at -2.
class TForDownwardStepExpr final : public TForStepExpr {
public:
    using TForStepExpr::TForStepExpr;
    void Perform(TcwsExecution& exec) override;
    std::u16string_view ClassName() const noexcept override { return u"TForDownwardStepExpr"; }
};

// for c in s do: code points (integer variable) or characters (string variable).
class TForInStrExpr : public TNoResultExpr {
public:
    TForInStrExpr(const TScriptPos& pos, TDataExpr* variable, TTypedExpr* str, TExprBase* body)
        : TNoResultExpr(pos), Variable(variable), Str(str), Body(body) {}
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Variable : i == 1 ? Str : i == 2 ? Body : nullptr; }
    size_t ChildCount() const override { return 3; }
    // Typed as TDataExpr because the two subclasses differ in the store they use: StoreInt for
    // code points, StoreText for characters.
    TDataExpr* Variable;
    TTypedExpr* Str;
    TExprBase* Body;

protected:
    // Calls assign with a view of one or two code units before each run of the body. The view
    // points into a string local to walk, so assign must not keep it. The template is defined in
    // the .cpp, so its callers have to be there too.
    template <class Assign>
    void walk(TcwsExecution& exec, Assign assign);
};

// A surrogate pair arrives as one number above 0xFFFF, and a lone high surrogate as its own unit
// value.
class TForCharCodeInStrExpr final : public TForInStrExpr {
public:
    using TForInStrExpr::TForInStrExpr;
    void Perform(TcwsExecution& exec) override;
    std::u16string_view ClassName() const noexcept override { return u"TForCharCodeInStrExpr"; }
};

// A surrogate pair arrives as one string of two code units, so the variable's length may be 2.
class TForCharInStrExpr final : public TForInStrExpr {
public:
    using TForInStrExpr::TForInStrExpr;
    void Perform(TcwsExecution& exec) override;
    std::u16string_view ClassName() const noexcept override { return u"TForCharInStrExpr"; }
};

// while, repeat and the endless loop (no condition).
class TLoopExpr : public TNoResultExpr {
public:
    TLoopExpr(const TScriptPos& pos, TTypedExpr* condition, TExprBase* body)
        : TNoResultExpr(pos), Condition(condition), Body(body) {}
    void Perform(TcwsExecution& exec) override;
    // For the endless loop child 0 is null while ChildCount is still 2, so code that walks the
    // tree has to accept a null child.
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? Condition : i == 1 ? Body : nullptr; }
    size_t ChildCount() const override { return 2; }
    TLoopExitable ExitKind() const override;
    std::u16string_view ClassName() const noexcept override { return u"TLoopExpr"; }
    TTypedExpr* Condition;
    TExprBase* Body;
};

// Tests the condition before each turn, with a Step of its own, so a turn takes two Steps.
// Condition must not be null here, unlike in the base.
class TWhileExpr final : public TLoopExpr {
public:
    using TLoopExpr::TLoopExpr;
    void Perform(TcwsExecution& exec) override;
    // The body may not run at all, so an exit inside it is not certain.
    TLoopExitable ExitKind() const override { return TLoopExitable::leNotExitable; }
    std::u16string_view ClassName() const noexcept override { return u"TWhileExpr"; }
};

// Runs the body before the first test and ends when the condition is true. Condition must not be
// null.
class TRepeatExpr final : public TLoopExpr {
public:
    using TLoopExpr::TLoopExpr;
    void Perform(TcwsExecution& exec) override;
    // The body runs at least once, so its leExit holds for the loop too; leBreak is dropped
    // because the loop consumes it.
    TLoopExitable ExitKind() const override;
    std::u16string_view ClassName() const noexcept override { return u"TRepeatExpr"; }
};

// These nodes just set exec.Status and return; the statement lists and loops around them act on
// it.
class TFlowControlExpr : public TNoResultExpr {
public:
    using TNoResultExpr::TNoResultExpr;
};

class TBreakExpr final : public TFlowControlExpr {
public:
    using TFlowControlExpr::TFlowControlExpr;
    void Perform(TcwsExecution& exec) override { exec.Status = TFlowStatus::esBreak; }
    TLoopExitable ExitKind() const override { return TLoopExitable::leBreak; }
    std::u16string_view ClassName() const noexcept override { return u"TBreakExpr"; }
};

class TContinueExpr final : public TFlowControlExpr {
public:
    using TFlowControlExpr::TFlowControlExpr;
    void Perform(TcwsExecution& exec) override { exec.Status = TFlowStatus::esContinue; }
    // Reported as leBreak, like a break: both skip the rest of the body and go no further than the
    // innermost loop.
    TLoopExitable ExitKind() const override { return TLoopExitable::leBreak; }
    std::u16string_view ClassName() const noexcept override { return u"TContinueExpr"; }
};

// Leaves the surrounding statements for good: no loop here clears esExit, so each one ends and
// hands it outward.
class TExitExpr : public TFlowControlExpr {
public:
    using TFlowControlExpr::TFlowControlExpr;
    void Perform(TcwsExecution& exec) override { exec.Status = TFlowStatus::esExit; }
    TLoopExitable ExitKind() const override { return TLoopExitable::leExit; }
    std::u16string_view ClassName() const noexcept override { return u"TExitExpr"; }
};

class TExitValueExpr final : public TExitExpr {
public:
    TExitValueExpr(const TScriptPos& pos, TExprBase* assignResult) : TExitExpr(pos), AssignResult(assignResult) {}
    void Perform(TcwsExecution& exec) override {
        // The assignment runs first; if it throws, the exit status is never set.
        AssignResult->Perform(exec);
        exec.Status = TFlowStatus::esExit;
    }
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? AssignResult : nullptr; }
    size_t ChildCount() const override { return 1; }
    std::u16string_view ClassName() const noexcept override { return u"TExitValueExpr"; }
    TExprBase* AssignResult;
};

// Swap(a, b).
class TSwapExpr final : public TNoResultExpr {
public:
    TSwapExpr(const TScriptPos& pos, TDataExpr* first, TDataExpr* second)
        : TNoResultExpr(pos), First(first), Second(second) {}
    void Perform(TcwsExecution& exec) override;
    TExprBase* ChildAt(size_t i) const override { return i == 0 ? First : i == 1 ? Second : nullptr; }
    size_t ChildCount() const override { return 2; }
    std::u16string_view ClassName() const noexcept override { return u"TSwapExpr"; }
    // Operands of one cell are evaluated twice, once to read and once to store, so side effects
    // inside them happen twice. Larger ones are located once.
    TDataExpr* First;
    TDataExpr* Second;
};

// Performing it does nothing, but a statement list still calls Step with this node, as with any
// other statement.
class TDebugBreakExpr final : public TNoResultExpr {
public:
    using TNoResultExpr::TNoResultExpr;
    void Perform(TcwsExecution&) override {}
    std::u16string_view ClassName() const noexcept override { return u"TDebugBreakExpr"; }
};

} // namespace cws
