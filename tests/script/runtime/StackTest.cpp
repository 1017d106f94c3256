/*
 * Tests the execution stack: an array of variant cells that grows in steps up to a ceiling, a top
 * index, and a record of frame bases for each nesting level. The cases follow the order a run
 * needs: Prepare with limits, Reset, PushFrame(0), globals, then pushed cells and nested frames
 * undone in reverse. They pin down that views survive the cells being moved, that popped cells
 * release what they held even when a destructor uses the stack again, and that misuse stops a
 * debug build.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RuntimeTestObjects.h"
#include "script/runtime/cwsStack.h"

using namespace cws;
using cws::testing::asInterface;
using cws::testing::TTracedObject;

namespace {

// Limits not named here keep their defaults. The level count is the highest level allowed, so 1
// permits levels 0 and 1.
TStackLimits limitsWith(int32_t growthStep, int32_t byteCeiling, int32_t levelCount = 1) {
    TStackLimits limits;
    limits.GrowthStep = growthStep;
    limits.ByteCeiling = byteCeiling;
    limits.LevelCount = levelCount;
    return limits;
}

// Prepared and reset, then the run's level-0 frame entered: the state globals are reserved in.
void beginRun(TExecutionStack& stack, const TStackLimits& limits) {
    // The order matters: Prepare sets the limits, Reset empties the stack under them, and
    // ReserveGlobals is only valid once the level-0 frame is open.
    stack.Prepare(limits);
    stack.Reset();
    stack.PushFrame(0);
}

template <class E>
std::string messageOf(const std::function<void()>& f) {
    // Only E is caught; an exception of another type escapes and fails the test. The fixed text
    // returned when nothing is thrown cannot match an expected message.
    try {
        f();
    } catch (const E& e) {
        return e.Message().toUtf8();
    }
    return "(no exception)";
}

} // namespace

TEST(ExecutionStack, CellCeilingComesFromTheByteCeiling) {
    // The ceiling is the byte limit divided by 24 and rounded down: 240 gives 10, 263 still gives
    // 10, and 23 leaves no room for even one cell. Zero and negative limits count as 2147483647
    // bytes, hence 89478485.
    const std::pair<int32_t, int32_t> cases[] = {
        {0, 89478485},  // no ceiling configured: 2147483647 bytes
        {-5, 89478485},
        {2147483647, 89478485},
        {240, 10},
        {263, 10},
        {23, 0},
    };
    for (const auto& [bytes, cells] : cases) {
        SCOPED_TRACE(bytes);
        TExecutionStack stack;
        stack.Prepare(limitsWith(4096, bytes));
        EXPECT_EQ(stack.CellCeiling(), cells);
    }
}

TEST(ExecutionStack, GrowsInSteps) {
    struct Case {
        int32_t step, byteCeiling;
        int64_t request;
        int32_t capacity;
    };
    // Capacity is the request plus one spare cell, rounded up to a multiple of the step: 25 + 1
    // with step 10 gives 30. The ceiling wins over both rules: with step 4, a request for 9 would
    // round to 12 but stops at 10, and a request for 10 gets no spare cell. A request for nothing
    // allocates nothing.
    const Case cases[] = {
        {4096, 0, 1, 4096},
        {4096, 0, 4095, 4096},
        {4096, 0, 4096, 8192},  // always one cell to spare
        {4096, 0, 0, 0},
        {10, 0, 25, 30},
        {1, 0, 5, 6},
        {4, 240, 9, 10},  // the ceiling stops the step
        {4, 240, 10, 10},
        {2147483647, 240, 3, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + " step, request " + std::to_string(c.request));
        TExecutionStack stack;
        stack.Prepare(limitsWith(c.step, c.byteCeiling));
        stack.Reset();
        stack.EnsureCapacity(c.request);
        EXPECT_EQ(stack.Capacity(), c.capacity);
        EXPECT_EQ(stack.StackCells()->Length(), c.capacity);
        // Half the request lies below the current capacity, so the array must neither grow nor
        // shrink.
        stack.EnsureCapacity(c.request / 2);  // room already: nothing changes
        EXPECT_EQ(stack.Capacity(), c.capacity);
    }
}

TEST(ExecutionStack, GrowingPastTheCeilingFails) {
    TExecutionStack stack;
    // 240 bytes make a ceiling of 10 cells, which the message below reports as its limit.
    stack.Prepare(limitsWith(4, 240));
    stack.Reset();
    stack.EnsureCapacity(10);  // exactly the ceiling
    EXPECT_EQ(stack.Capacity(), 10);
    EXPECT_EQ(messageOf<EScriptStackException>([&] { stack.EnsureCapacity(11); }),
              "Maximal data size exceeded (10 Variants)");
    EXPECT_EQ(stack.Capacity(), 10);

    stack.PushCells(7);
    // 7 + 4 = 11 is over the ceiling. The check has to come before the top moves, or the failed
    // push would leave the top at 11.
    EXPECT_THROW(stack.PushCells(4), EScriptStackException);
    EXPECT_EQ(stack.TopIndex(), 7);

    TExecutionStack unlimited;
    unlimited.Prepare(TStackLimits());
    unlimited.Reset();
    EXPECT_EQ(messageOf<EScriptStackException>([&] { unlimited.EnsureCapacity(89478486); }),
              "Maximal data size exceeded (89478485 Variants)");
    // The largest 32-bit count: adding a spare cell to it in 32-bit arithmetic would wrap to a
    // negative number and slip under the ceiling.
    EXPECT_EQ(messageOf<EScriptStackException>([&] { unlimited.PushCells(2147483647); }),
              "Maximal data size exceeded (89478485 Variants)");
}

TEST(ExecutionStack, GrowingKeepsCellsAndViews) {
    TExecutionStack stack;
    beginRun(stack, limitsWith(8, 0));
    stack.ReserveGlobals(4);
    stack.WriteString(1, u"kept");
    stack.WriteInteger(3, 33);
    // The two views start at different cells: cell 0 of the pooled view is stack cell 1, and cell
    // 0 of the relative view is stack cell 3.
    Ref<IDataContext> pooled = stack.FrameViewAt(1);
    Ref<TRelativeDataContext> relative = makeRef<TRelativeDataContext>(stack.CellsGetter(), 3);
    // Kept only for comparison; once the push below has moved the cells, it must not be
    // dereferenced.
    const Variant* before = stack.FramePointer();

    stack.PushCells(1000);
    EXPECT_NE(stack.FramePointer(), before);  // the cells moved
    EXPECT_EQ(stack.FramePointer(), stack.StackCells()->Cells());
    EXPECT_EQ(stack.ReadString(1), u"kept");
    EXPECT_TRUE(stack.Cell(500).isEmpty());
    EXPECT_EQ(pooled->ReadString(0), u"kept");
    EXPECT_EQ(relative->ReadInteger(0), 33);
    // Writes through the old views must reach the new array: index 600 lands in cell 1 + 600 =
    // 601, and index 1 of the relative view in cell 3 + 1 = 4.
    pooled->WriteInteger(600, 6);
    relative->WriteFloat(1, 0.5);
    EXPECT_EQ(stack.ReadInteger(601), 6);
    EXPECT_EQ(stack.ReadFloat(4), 0.5);
    // A view reports the capacity of the whole array, not the number of cells left after its own
    // start.
    EXPECT_EQ(pooled->CellCapacity(), stack.Capacity());
}

TEST(ExecutionStack, ResetLeavesOneBasePerLevelAndUnbindsViews) {
    TExecutionStack stack;
    beginRun(stack, limitsWith(16, 0, 3));
    stack.ReserveGlobals(2);
    stack.WriteInteger(0, 1);
    stack.PushCells(5);
    // This frame is left open on purpose, to show that Reset also clears up a run that ended
    // without unwinding.
    stack.PushFrame(2);
    Ref<IDataContext> view = stack.FrameViewAt(0);

    stack.Reset();
    EXPECT_EQ(stack.Capacity(), 0);
    EXPECT_EQ(stack.TopIndex(), 0);
    EXPECT_EQ(stack.BaseIndexOfFrame(), 0);
    EXPECT_EQ(stack.StackCells()->Length(), 0);
    // The loop includes 3 because a level count of 3 means levels 0 to 3. Each keeps a single base
    // of 0, so looking up a level that has no open frame still finds an entry.
    for (int32_t level = 0; level <= 3; ++level) {
        EXPECT_EQ(stack.LevelDepth(level), 1);
        EXPECT_EQ(stack.LevelBase(level), 0);
    }
    // The test still holds a reference, so the view outlives the Reset; it must be cut off from
    // the pool and the cells instead of pointing at freed storage.
    EXPECT_EQ(dynamic_cast<TDataContext*>(view.get())->Pool(), nullptr);
    EXPECT_EQ(view->CellCapacity(), 0);

    // A new run starts over.
    stack.PushFrame(0);
    stack.ReserveGlobals(3);
    // Cell 0 held 1 in the previous run, and the new run must not see it.
    EXPECT_TRUE(stack.Cell(0).isEmpty());
    EXPECT_EQ(stack.TopIndex(), 3);
}

TEST(ExecutionStack, FramesNestAndOuterLevelsStayReachable) {
    TExecutionStack stack;
    beginRun(stack, limitsWith(4, 0, 2));
    stack.ReserveGlobals(2);
    stack.WriteInteger(0, 100);
    stack.WriteInteger(1, 101);

    // P (level 1) is called with two parameters and has three locals.
    stack.PushCells(2);
    // Writes take absolute cell indexes. With two globals and two pushed parameters the top is 4,
    // so the parameters are cells 2 and 3.
    stack.WriteInteger(stack.TopIndex() - 2, 1);
    stack.WriteInteger(stack.TopIndex() - 1, 2);
    // PushFrame makes the current top, 4, the new base and returns the caller's base, 0. The
    // caller must keep that value, as PopFrame needs it to restore the frame.
    const int32_t mainBase = stack.PushFrame(1);
    EXPECT_EQ(mainBase, 0);
    EXPECT_EQ(stack.BaseIndexOfFrame(), 4);
    stack.PushCells(3);
    stack.WriteString(stack.BaseIndexOfFrame(), u"P local");
    // View offsets count from the frame base, so parameters have negative ones: 4 - 2 = cell 2.
    EXPECT_EQ(stack.FrameViewAt(-2)->ReadInteger(0), 1);  // parameters sit below the base
    EXPECT_EQ(stack.FrameViewAt(-1)->ReadInteger(0), 2);

    // Q, nested in P (level 2), reaches P's locals and the globals.
    stack.PushCells(1);
    const int32_t pBase = stack.PushFrame(2);
    EXPECT_EQ(pBase, 4);
    EXPECT_EQ(stack.BaseIndexOfFrame(), 8);
    // A level view starts from the newest base recorded for that level: 4 for level 1 and 0 for
    // level 0.
    EXPECT_EQ(stack.LevelViewAt(1, 0)->ReadString(0), u"P local");
    EXPECT_EQ(stack.LevelViewAt(0, 1)->ReadInteger(0), 101);

    // Q calls P again: level 1 now means the inner P.
    stack.PushCells(2);
    // The top is 8 + 2 = 10, which becomes a second base for level 1 and hides base 4 until this
    // frame is popped.
    const int32_t qBase = stack.PushFrame(1);
    EXPECT_EQ(stack.LevelBase(1), 10);
    stack.PushCells(3);
    stack.WriteString(stack.BaseIndexOfFrame(), u"inner P local");
    EXPECT_EQ(stack.LevelViewAt(1, 0)->ReadString(0), u"inner P local");
    EXPECT_EQ(stack.FramePointer(), &stack.Cell(10));

    stack.PopCells(3);
    // Popping removes the newest base of level 1, so the level means the outer frame again. The
    // locals are popped first, which brings the top back to the callee's base.
    stack.PopFrame(1, qBase);
    EXPECT_EQ(stack.TopIndex(), 10);  // the callee's base
    EXPECT_EQ(stack.BaseIndexOfFrame(), 8);
    EXPECT_EQ(stack.LevelViewAt(1, 0)->ReadString(0), u"P local");
    stack.PopCells(2);

    stack.PopFrame(2, pBase);
    EXPECT_EQ(stack.BaseIndexOfFrame(), 4);
    // One base remains although no level-2 frame is open: the one Reset put there.
    EXPECT_EQ(stack.LevelDepth(2), 1);
    stack.PopCells(1);
    stack.PopCells(3);
    stack.PopFrame(1, mainBase);
    EXPECT_EQ(stack.TopIndex(), 4);
    EXPECT_EQ(stack.BaseIndexOfFrame(), 0);
    EXPECT_EQ(stack.FramePointer(), &stack.Cell(0));
    stack.PopCells(2);

    // The end of the run: every used cell cleared, level 0 left.
    stack.PopCells(stack.TopIndex());
    stack.PopFrame(0, 0);
    EXPECT_EQ(stack.TopIndex(), 0);
    EXPECT_EQ(stack.LevelDepth(0), 1);
    // Goes up to the capacity, not the top, to catch values left behind in cells that were popped.
    for (int32_t i = 0; i < stack.Capacity(); ++i) EXPECT_TRUE(stack.Cell(i).isEmpty()) << i;
}

TEST(ExecutionStack, PopCellsClearsFromTheTopDown) {
    std::vector<std::string> deaths;  // outlives the objects left in the stack
    TExecutionStack stack;
    beginRun(stack, limitsWith(4, 0));
    stack.PushCells(3);
    for (int32_t i = 0; i < 3; ++i) {
        Ref<TTracedObject> object = makeRef<TTracedObject>(&deaths, std::to_string(i));
        // The cell takes its own reference and the local one ends with the iteration, so popping
        // the cell destroys the object.
        stack.WriteInterface(i, asInterface(object.get()));
    }
    stack.PopCells(2);
    // Cell 2 is cleared before cell 1, so the objects die in reverse order of their pushing.
    EXPECT_EQ(deaths, (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(stack.TopIndex(), 1);
    EXPECT_TRUE(stack.Cell(1).isEmpty());
    EXPECT_EQ(stack.Cell(0).tag(), varUnknown);
}

TEST(ExecutionStack, ADyingObjectMayGrowTheStackWhileItsCellIsOverwrittenOrCleared) {
    std::vector<std::string> deaths;  // outlives the objects left in the stack
    TExecutionStack stack;
    // Small growth steps leave little spare room, so the large frame pushed by a destructor has to
    // move the array.
    beginRun(stack, limitsWith(4, 0));
    // Its destructor calls a routine with a big frame, which moves the cells.
    auto callDeepRoutine = [&stack](int32_t frameSize) {
        return [&stack, frameSize] {
            // A destructor has to leave the stack as it found it: the frame and its cells are
            // popped again before it returns to the interrupted operation.
            const int32_t caller = stack.PushFrame(1);
            stack.PushCells(frameSize);
            // Touches the last cell of the frame, so the whole requested range must really exist.
            stack.WriteString(stack.TopIndex() - 1, u"deep");
            stack.PopCells(frameSize);
            stack.PopFrame(1, caller);
        };
    };
    stack.PushCells(4);
    stack.WriteInteger(0, 7);
    stack.WriteString(1, u"below");
    {
        // Both local references end with this block, which leaves the cells as the only owners.
        Ref<TTracedObject> cleared = makeRef<TTracedObject>(&deaths, "cleared", callDeepRoutine(5000));
        Ref<TTracedObject> overwritten = makeRef<TTracedObject>(&deaths, "overwritten", callDeepRoutine(9000));
        stack.WriteInterface(2, asInterface(cleared.get()));
        stack.WriteInterface(3, asInterface(overwritten.get()));
    }
    // Releasing the old value runs the destructor, which pushes 9000 cells above the 4 in use and
    // moves the array. The integer must then land in the new array; a cell address taken before
    // the release would point to the old one.
    stack.WriteInteger(3, 1);
    EXPECT_EQ(deaths, std::vector<std::string>{"overwritten"});
    EXPECT_GE(stack.Capacity(), 9004);
    EXPECT_EQ(stack.ReadInteger(3), 1);

    // Clearing cell 2 starts another routine in the middle of the pop. Its frame must neither
    // disturb the cells below nor change where the pop ends: 4 - 2 = 2.
    stack.PopCells(2);
    EXPECT_EQ(deaths, (std::vector<std::string>{"overwritten", "cleared"}));
    EXPECT_EQ(stack.TopIndex(), 2);
    EXPECT_EQ(stack.ReadInteger(0), 7);
    EXPECT_EQ(stack.ReadString(1), u"below");
    EXPECT_TRUE(stack.Cell(2).isEmpty());
    EXPECT_TRUE(stack.Cell(3).isEmpty());
}

TEST(ExecutionStack, TypedAccessByIndex) {
    TExecutionStack stack;
    beginRun(stack, limitsWith(8, 0));
    stack.ReserveGlobals(6);
    stack.WriteString(0, u"text");
    stack.WriteInteger(0, -17);  // a string cell re-made as an integer
    EXPECT_EQ(stack.Cell(0).tag(), varInt64);
    EXPECT_EQ(stack.ReadString(0), u"-17");
    // IntegerAt gives direct access to the stored number without converting, so the cell must
    // already hold an integer, as it does since the write above.
    ++stack.IntegerAt(0);
    EXPECT_EQ(stack.ReadInteger(0), -16);

    stack.WriteFloat(1, 1.5);
    stack.FloatAt(1) *= 2;
    EXPECT_EQ(stack.ReadFloat(1), 3.0);
    // Reads convert where in-place access does not: the float 3.0 is read as the integer 3.
    EXPECT_EQ(stack.ReadInteger(1), 3);

    stack.WriteBoolean(2, true);
    EXPECT_TRUE(stack.ReadBoolean(2));
    EXPECT_EQ(stack.ReadString(2), u"True");

    stack.WriteString(3, u"ab");
    stack.StringAt(3).append(u"c");
    EXPECT_EQ(stack.ReadString(3), u"abc");

    Ref<TTracedObject> object = makeRef<TTracedObject>(nullptr, "o");
    stack.WriteInterface(4, asInterface(object.get()));
    EXPECT_EQ(stack.InterfaceAt(4), asInterface(object.get()));
    EXPECT_EQ(stack.ReadInterface(4).get(), asInterface(object.get()));
    // One reference is the local variable and the other is the cell's.
    EXPECT_EQ(object->RefCount(), 2);

    stack.WriteVariant(5, Variant::Null());
    EXPECT_TRUE(stack.ReadVariant(5).isNull());
    // Overwriting the interface cell with Null must release the object, which drops the count from
    // 2 to 1.
    stack.WriteVariant(4, stack.ReadVariant(5));
    EXPECT_EQ(object->RefCount(), 1);
}

TEST(ExecutionStack, MoveCellsAndCopyOut) {
    struct Case {
        const char* name;
        int32_t source, target, count;
        std::vector<int64_t> expected;
    };
    // The result must be as if the source had been copied aside first. Moving cells 0-3 up to 2-5
    // in ascending order would overwrite cells 2 and 3 before they are read and give 0, 1, 0, 1,
    // 0, 1 instead of 0, 1, 0, 1, 2, 3.
    const Case cases[] = {
        {"down, overlapping", 2, 0, 4, {2, 3, 4, 5, 4, 5, 6, 7}},
        {"up, overlapping", 0, 2, 4, {0, 1, 0, 1, 2, 3, 6, 7}},
        {"apart", 0, 6, 2, {0, 1, 2, 3, 4, 5, 0, 1}},
        {"nothing", 0, 6, 0, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TExecutionStack stack;
        beginRun(stack, limitsWith(16, 0));
        stack.ReserveGlobals(8);
        for (int32_t i = 0; i < 8; ++i) stack.WriteInteger(i, i);
        stack.MoveCells(c.source, c.target, c.count);
        std::vector<int64_t> values;
        for (int32_t i = 0; i < 8; ++i) values.push_back(stack.ReadInteger(i));
        EXPECT_EQ(values, c.expected);
    }

    TExecutionStack stack;
    beginRun(stack, limitsWith(16, 0));
    stack.ReserveGlobals(3);
    stack.WriteInteger(0, 1);
    stack.WriteString(1, u"two");
    stack.WriteFloat(2, 3.0);
    Ref<TDataContext> target = makeRef<TDataContext>(5);
    // Copies two cells starting at stack cell 1. The target index counts from the view, which
    // itself starts at 1, so they arrive in cells 1 + 1 = 2 and 3, and the neighbours stay empty.
    stack.CopyOut(1, *target->ViewAt(1), 1, 2);
    EXPECT_TRUE(target->IsNilOrEmpty(1));
    EXPECT_EQ(target->ReadString(2), u"two");
    EXPECT_EQ(target->ReadFloat(3), 3.0);
    EXPECT_TRUE(target->IsNilOrEmpty(4));
}

TEST(ExecutionStack, SetStringChar) {
    struct Case {
        const char16_t* text;
        int64_t position;
        bool replaced;
        const char16_t* after;
    };
    // Positions count from 1, so 3 is the last character of "abc". Anything outside the text,
    // including 0 and negative positions, returns false and changes nothing.
    const Case cases[] = {
        {u"abc", 1, true, u"Xbc"}, {u"abc", 3, true, u"abX"}, {u"abc", 4, false, u"abc"},
        {u"abc", 0, false, u"abc"}, {u"abc", -1, false, u"abc"}, {u"", 1, false, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.position));
        TExecutionStack stack;
        beginRun(stack, limitsWith(4, 0));
        stack.ReserveGlobals(1);
        const UnicodeString original(c.text);
        // The cell and the local string share one buffer at this point, so the character write has
        // to make its own copy first.
        stack.WriteString(0, original);
        EXPECT_EQ(stack.SetStringChar(0, c.position, u'X'), c.replaced);
        EXPECT_EQ(stack.ReadString(0), c.after);
        EXPECT_EQ(original, c.text);  // the shared buffer was copied, not written
    }

    TExecutionStack stack;
    beginRun(stack, limitsWith(4, 0));
    stack.ReserveGlobals(1);
    stack.WriteInteger(0, 5);
    // A cell that holds no string is refused instead of converted, and its value stays as it was.
    EXPECT_THROW(stack.SetStringChar(0, 1, u'X'), EVariantError);
    EXPECT_EQ(stack.ReadInteger(0), 5);
}

TEST(ExecutionStack, ViewsComeFromThePool) {
    TExecutionStack stack;
    beginRun(stack, limitsWith(8, 0));
    stack.ReserveGlobals(4);
    stack.WriteInteger(3, 3);

    Ref<IDataContext> fresh = stack.NewContext(3);
    EXPECT_EQ(fresh->CellCapacity(), 3);
    for (int64_t i = 0; i < 3; ++i) EXPECT_TRUE(fresh->IsNilOrEmpty(i));

    Variant value(u"value");
    Ref<IDataContext> single = stack.VariantContext(value);
    // Changing the variable afterwards must not show in the context, which took its own copy of
    // the value.
    value.setInt64(1);
    EXPECT_EQ(single->CellCapacity(), 1);
    EXPECT_EQ(single->ReadString(0), u"value");

    // The top is 4, so an offset of -1 is cell 3.
    EXPECT_EQ(stack.TopViewAt(-1)->ReadInteger(0), 3);
    // Offsets add up: a view at 1 with a further 2 on top also reaches cell 3.
    EXPECT_EQ(stack.ViewOnto(*stack.FrameViewAt(1), 2)->ReadInteger(0), 3);
    EXPECT_EQ(stack.EmptyContext()->CellCapacity(), 0);

    for (IDataContext* view : {fresh.get(), single.get()}) {
        EXPECT_EQ(dynamic_cast<TDataContext*>(view)->Pool(), stack.ContextPool());
    }
    IDataContext* const object = fresh.get();
    fresh.reset();
    // The view released last is handed out again for a different purpose, so a bare pointer to a
    // released view may soon refer to unrelated cells.
    EXPECT_EQ(stack.LevelViewAt(0, 0).get(), object);
}

TEST(ExecutionStack, LimitErrors) {
    struct Case {
        std::function<void()> raise;
        const char* message;
        const char16_t* className;
    };
    const Case cases[] = {
        {[] { raiseDataSizeExceeded(10); }, "Maximal data size exceeded (10 Variants)", u"EScriptStackException"},
        {[] { raiseRecursionExceeded(1024); }, "Maximal recursion exceeded (1024 calls)", u"EScriptStackOverflow"},
        {[] { raiseExceptionDepthExceeded(11); }, "Maximal exception depth exceeded (11 nested exceptions)",
         u"EScriptExceptionOverflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            c.raise();
            // Without this, a function that returned normally would pass the case unnoticed.
            ADD_FAILURE() << "nothing raised";
        } catch (const EScriptStackException& e) {  // all of them are stack exceptions
            EXPECT_EQ(e.Message().toUtf8(), c.message);
            EXPECT_EQ(UnicodeString(e.ClassName()), c.className);
            EXPECT_NE(dynamic_cast<const Exception*>(&e), nullptr);
        }
    }
}

#ifndef NDEBUG
TEST(ExecutionStackDeathTest, MisuseIsAProgrammingError) {
    // This style starts the test program afresh for the child process instead of continuing from a
    // fork, which is dependable when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::pair<const char*, std::function<void(TExecutionStack&)>> cases[] = {
        {"globals outside a run's start", [](TExecutionStack& s) { s.ReserveGlobals(2); }},
        {"globals inside a frame", [](TExecutionStack& s) {
             // The level-0 frame is opened properly here, so what is wrong is the level-1 frame
             // still open when the globals are reserved.
             s.PushFrame(0);
             s.PushCells(1);
             s.PushFrame(1);
             s.ReserveGlobals(2);
         }},
        {"level above the count", [](TExecutionStack& s) { s.LevelViewAt(2, 0); }},
        {"frame above the count", [](TExecutionStack& s) { s.PushFrame(2); }},
        {"integer in place on a string", [](TExecutionStack& s) {
             s.PushCells(1);
             s.WriteString(0, u"s");
             s.IntegerAt(0);
         }},
        {"string in place on an empty cell", [](TExecutionStack& s) {
             s.PushCells(1);
             s.StringAt(0);
         }},
        {"cell above the array", [](TExecutionStack& s) { s.ReadInteger(0); }},
    };
    for (const auto& [name, misuse] : cases) {
        SCOPED_TRACE(name);
        // The stack is built inside the statement because that part runs in the child process. The
        // empty pattern accepts whatever the dying process prints; only its death matters.
        EXPECT_DEATH(
            {
                TExecutionStack stack;
                stack.Prepare(limitsWith(4, 0, 1));
                stack.Reset();
                misuse(stack);
            },
            "");
    }
}
#endif
