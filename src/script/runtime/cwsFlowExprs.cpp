/*
 * Runs statement lists, conditions, loops and swaps by walking the node tree. Control flow travels
 * through exec.Status: break, continue and exit set it, a statement list stops as soon as it is
 * not esNone, and the innermost loop clears break and continue in continueLoop. Exit and raise
 * stay set, so the enclosing lists and loops end as well. Loops call Step before each run of their
 * body, which gives even an empty endless loop a point to stop at.
 */
#include "script/runtime/cwsFlowExprs.h"

#include "script/runtime/cwsDataContext.h"
#include "script/runtime/cwsDataExprs.h"
#include "script/symbols/cwsSymbols.h"

namespace cws {

namespace {

// Records the statement being run when an exception leaves it; nothing is caught.
class TStatementRecorder {
public:
    explicit TStatementRecorder(TcwsExecution& exec) : exec_(exec) {}
    TStatementRecorder(const TStatementRecorder&) = delete;
    TStatementRecorder& operator=(const TStatementRecorder&) = delete;
    ~TStatementRecorder() {
        // Non-null here means that Perform threw, since every normal way out of the list passes
        // the reset. With nested blocks the innermost recorder reports first during unwinding,
        // then the outer ones.
        if (running_) exec_.RecordErrorExpr(running_);
    }
    TExprBase* running_ = nullptr;

private:
    TcwsExecution& exec_;
};

} // namespace

void TBlockExprBase::performRecording(TcwsExecution& exec) {
    TStatementRecorder recorder(exec);
    for (TExprBase* statement : Statements) {
        // Step comes before running_ is set, so an exception thrown by Step itself records no
        // statement of this list.
        exec.Step(*statement);
        recorder.running_ = statement;
        statement->Perform(exec);
        recorder.running_ = nullptr;
        if (exec.Status != TFlowStatus::esNone) return;
    }
}

// The same walk without a recorder: an exception from here is recorded by an enclosing block that
// records, under that block's own statement.
void TBlockExprNoTable::Perform(TcwsExecution& exec) {
    for (TExprBase* statement : Statements) {
        exec.Step(*statement);
        statement->Perform(exec);
        if (exec.Status != TFlowStatus::esNone) return;
    }
}

} // namespace cws

namespace cws {

namespace {

// Consumes break and continue; false when the loop must end.
inline bool continueLoop(TcwsExecution& exec) {
    switch (exec.Status) {
    case TFlowStatus::esNone: return true;
    case TFlowStatus::esContinue: exec.Status = TFlowStatus::esNone; return true;
    case TFlowStatus::esBreak: exec.Status = TFlowStatus::esNone; return false;
    case TFlowStatus::esExit:
    case TFlowStatus::esRaise: return false;
    }
    return false;
}

// Relies on the declaration order of TLoopExitable; reordering its values would change what an
// if-else reports.
inline TLoopExitable lesser(TLoopExitable a, TLoopExitable b) { return a < b ? a : b; }

} // namespace

void TIfThenExpr::Perform(TcwsExecution& exec) {
    if (Condition->ComputeBool(exec)) {
        exec.Step(*Then);
        Then->Perform(exec);
    }
}

void TIfThenElseExpr::Perform(TcwsExecution& exec) {
    TExprBase* branch = Condition->ComputeBool(exec) ? Then : Else;
    exec.Step(*branch);
    branch->Perform(exec);
}

TLoopExitable TIfThenElseExpr::ExitKind() const { return lesser(Then->ExitKind(), Else->ExitKind()); }

TExprBase* TForExpr::ChildAt(size_t i) const {
    switch (i) {
    case 0: return Variable;
    case 1: return From;
    case 2: return To;
    case 3: return Body;
    default: return nullptr;
    }
}

bool TForExpr::runBody(TcwsExecution& exec) {
    exec.Step(*Body);
    Body->Perform(exec);
    return continueLoop(exec);
}

// A loop without step ends after the iteration with the end value, so an end value of
// High(Integer) (or Low(Integer) downwards) does not wrap the counter into an endless loop.
void TForUpwardExpr::Perform(TcwsExecution& exec) {
    // From is stored before To is evaluated, so a bound that reads the loop variable sees the
    // start value: for i := 5 to i + 2 runs with 5, 6 and 7. To is evaluated once.
    Variable->StoreInt(exec, From->ComputeInt(exec));
    const int64_t to = To->ComputeInt(exec);
    for (;;) {
        int64_t v = Variable->ComputeInt(exec);
        if (v > to) return;
        if (!runBody(exec)) return;
        // Read again because the body may have assigned the variable. From 1 to 3 the variable is
        // left at 4, while a break keeps the value it had in the interrupted turn.
        v = Variable->ComputeInt(exec);
        Variable->StoreInt(exec, int64_t(uint64_t(v) + 1));
        if (v >= to) return;
    }
}

void TForDownwardExpr::Perform(TcwsExecution& exec) {
    Variable->StoreInt(exec, From->ComputeInt(exec));
    const int64_t to = To->ComputeInt(exec);
    for (;;) {
        int64_t v = Variable->ComputeInt(exec);
        if (v < to) return;
        if (!runBody(exec)) return;
        v = Variable->ComputeInt(exec);
        Variable->StoreInt(exec, int64_t(uint64_t(v) - 1));
        // Compares the value from before the decrement. From 3 downto 1 the last turn has v = 1,
        // stores 0 and returns here.
        if (v <= to) return;
    }
}

// Called after the variable has received From and To has been evaluated, so a rejected step leaves
// the variable changed although the body never ran.
int64_t TForStepExpr::evalStep(TcwsExecution& exec) {
    int64_t step = StepExpr->ComputeInt(exec);
    if (step <= 0) FailWithFmt(exec, u"FOR loop STEP should be strictly positive: %d", {Variant(step)});
    return step;
}

void TForUpwardStepExpr::Perform(TcwsExecution& exec) {
    Variable->StoreInt(exec, From->ComputeInt(exec));
    const int64_t to = To->ComputeInt(exec);
    const int64_t step = evalStep(exec);
    for (;;) {
        if (Variable->ComputeInt(exec) > to) return;
        if (!runBody(exec)) return;
        // A step past the end of the integer range is past the loop's bound as well.
        int64_t next;
        // On overflow the variable keeps its last value, since next is not stored.
        if (__builtin_add_overflow(Variable->ComputeInt(exec), step, &next)) return;
        Variable->StoreInt(exec, next);
    }
}

void TForDownwardStepExpr::Perform(TcwsExecution& exec) {
    Variable->StoreInt(exec, From->ComputeInt(exec));
    const int64_t to = To->ComputeInt(exec);
    const int64_t step = evalStep(exec);
    for (;;) {
        if (Variable->ComputeInt(exec) < to) return;
        if (!runBody(exec)) return;
        // A step past the end of the integer range is past the loop's bound as well.
        int64_t next;
        if (__builtin_sub_overflow(Variable->ComputeInt(exec), step, &next)) return;
        Variable->StoreInt(exec, next);
    }
}

template <class Assign>
void TForInStrExpr::walk(TcwsExecution& exec, Assign assign) {
    // The string expression is evaluated once, before the first turn, and n is fixed from that
    // result.
    const UnicodeString s = Str->ComputeText(exec);
    const size_t n = s.length();
    for (size_t i = 0; i < n; ++i) {
        char16_t c = s[i];
        if (c >= 0xDC00 && c <= 0xDFFF) continue;  // consumed with its high surrogate, or alone
        // The test i + 1 < n guards the look at the next unit. A high surrogate without a low one
        // after it is handed on alone, as one unit.
        bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF;
        assign(s.view().substr(i, pair ? 2 : 1));
        exec.Step(*Body);
        Body->Perform(exec);
        if (!continueLoop(exec)) return;
    }
}

void TForCharCodeInStrExpr::Perform(TcwsExecution& exec) {
    walk(exec, [&](std::u16string_view unit) {
        // For the pair D83D DE00 this is 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
        int64_t code = unit.size() == 2 ? 0x10000 + (int64_t(unit[0]) - 0xD800) * 0x400 + (int64_t(unit[1]) - 0xDC00)
                                        : int64_t(unit[0]);
        Variable->StoreInt(exec, code);
    });
}

void TForCharInStrExpr::Perform(TcwsExecution& exec) {
    walk(exec, [&](std::u16string_view unit) { Variable->StoreText(exec, UnicodeString(unit)); });
}

// Condition is not looked at: the loop ends through break, exit, raise or an exception.
void TLoopExpr::Perform(TcwsExecution& exec) {
    for (;;) {
        exec.Step(*Body);
        Body->Perform(exec);
        if (!continueLoop(exec)) return;
    }
}

// A body that reports leBreak does not leave the code around the loop, because the loop consumes
// break and continue itself.
TLoopExitable TLoopExpr::ExitKind() const {
    return Body->ExitKind() == TLoopExitable::leExit ? TLoopExitable::leExit : TLoopExitable::leNotExitable;
}

void TWhileExpr::Perform(TcwsExecution& exec) {
    for (;;) {
        exec.Step(*Condition);
        if (!Condition->ComputeBool(exec)) return;
        exec.Step(*Body);
        Body->Perform(exec);
        if (!continueLoop(exec)) return;
    }
}

void TRepeatExpr::Perform(TcwsExecution& exec) {
    for (;;) {
        exec.Step(*Body);
        Body->Perform(exec);
        if (!continueLoop(exec)) return;
        // A continue in the body still gets here, because continueLoop clears it and returns true;
        // the condition is then tested as usual.
        exec.Step(*this);
        if (Condition->ComputeBool(exec)) return;
    }
}

TLoopExitable TRepeatExpr::ExitKind() const {
    TLoopExitable kind = Body->ExitKind();
    return kind == TLoopExitable::leBreak ? TLoopExitable::leNotExitable : kind;
}

void TSwapExpr::Perform(TcwsExecution& exec) {
    // An expression without a type counts as one cell.
    int64_t size = First->Typ ? First->Typ->CellCount : 1;
    if (size == 1) {
        // Both values are read before either is stored, so neither store can spoil the other's
        // source.
        Variant a = First->ComputeVariant(exec);
        Variant b = Second->ComputeVariant(exec);
        First->StoreVariant(exec, b);
        Second->StoreVariant(exec, a);
        return;
    }
    Ref<IDataContext> first = First->LocateData(exec);
    Ref<IDataContext> second = Second->LocateData(exec);
    Ref<IDataContext> temp = exec.Stack().NewContext(size);
    // The first operand's cells are saved before they are overwritten: with 1 and 2, temp gets 1,
    // first gets 2 and second gets 1 from temp.
    temp->WriteCellsFrom(0, *first, 0, size);
    first->WriteCellsFrom(0, *second, 0, size);
    second->WriteCellsFrom(0, *temp, 0, size);
}

} // namespace cws
