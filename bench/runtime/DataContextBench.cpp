// Cell access, frames and pooled views: the interpreter's innermost paths. Each benchmark reports
// "allocs/iter", counted by the global operator new below; these paths must not allocate.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "script/runtime/cwsDataContext.h"
#include "script/runtime/cwsStack.h"

namespace {

// Atomic because operator new can be called from any thread. Relaxed order is enough, since the
// number guards no other data.
std::atomic<uint64_t> allocationCount{0};

void* countedAllocation(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null without having failed. Asking for at least one byte makes null
    // mean failure only, which operator new must report by throwing.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

// Counts the allocations of the timed loop only.
class AllocationCounter {
public:
    // Takes the starting count, so allocations made while setting up the stack or context are left
    // out.
    explicit AllocationCounter(benchmark::State& state)
        : state_(state), start_(allocationCount.load(std::memory_order_relaxed)) {}
    // Runs at the end of the inner block that encloses the timed loop, before the benchmark's
    // later reads and clean-up can add to the count.
    ~AllocationCounter() {
        const uint64_t allocations = allocationCount.load(std::memory_order_relaxed) - start_;
        // With no iterations the divisor becomes 1, which avoids dividing by zero.
        const double iterations = state_.iterations() ? double(state_.iterations()) : 1.0;
        state_.counters["allocs/iter"] = double(allocations) / iterations;
    }

private:
    benchmark::State& state_;
    uint64_t start_;
};

} // namespace

// Replacement operators must be global, so they stand outside the unnamed namespace. They apply to
// the whole program, and since memory comes from malloc, every delete below has to use free.
void* operator new(std::size_t size) { return countedAllocation(size); }
void* operator new[](std::size_t size) { return countedAllocation(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace cws;

namespace {

TStackLimits benchLimits() {
    TStackLimits limits;
    // Two levels are used here: level 0 for the main block and level 1 for the routine in
    // BM_StackFramePushPop.
    limits.LevelCount = 2;
    return limits;
}

// A stack in the state a run leaves it in while its main block executes.
void beginRun(TExecutionStack& stack, int32_t globals) {
    // The limits are set before the stack is reset, and the level 0 frame is pushed before the
    // globals are reserved in it.
    stack.Prepare(benchLimits());
    stack.Reset();
    stack.PushFrame(0);
    stack.ReserveGlobals(globals);
    // Gives each global an integer, its own index, so the benchmarks' integer reads find integers.
    for (int32_t i = 0; i < globals; ++i) stack.WriteInteger(i, i);
}

void BM_DataContextIntegerReadWrite(benchmark::State& state) {
    Ref<TDataContext> owner = makeRef<TDataContext>(64);
    for (int64_t i = 0; i < 64; ++i) owner->WriteInteger(i, i);
    IDataContext& context = *owner;
    int64_t i = 0;
    {
        AllocationCounter counter(state);
        for (auto _ : state) {
            // The mask works as modulo 64, the number of cells: 63 stays 63 and 64 becomes 0.
            const int64_t addr = i++ & 63;
            context.WriteInteger(addr, context.ReadInteger(addr) + 1);
        }
    }
    benchmark::DoNotOptimize(context.ReadInteger(0));
}
BENCHMARK(BM_DataContextIntegerReadWrite);

void BM_StackIntegerReadWrite(benchmark::State& state) {
    TExecutionStack stack;
    beginRun(stack, 64);
    int32_t i = 0;
    {
        AllocationCounter counter(state);
        for (auto _ : state) {
            const int32_t index = i++ & 63;
            stack.WriteInteger(index, stack.ReadInteger(index) + 1);
            // Makes the compiler treat memory as read and changed here, so the store must happen
            // in every iteration.
            benchmark::ClobberMemory();
        }
    }
    benchmark::DoNotOptimize(stack.ReadInteger(0));
}
BENCHMARK(BM_StackIntegerReadWrite);

void BM_StackIntegerInPlace(benchmark::State& state) {
    TExecutionStack stack;
    beginRun(stack, 64);
    int32_t i = 0;
    {
        AllocationCounter counter(state);
        for (auto _ : state) {
            // Raises the cell through a reference with one index lookup, where
            // BM_StackIntegerReadWrite makes separate read and write calls.
            ++stack.IntegerAt(i++ & 63);
            benchmark::ClobberMemory();
        }
    }
    benchmark::DoNotOptimize(stack.ReadInteger(0));
}
BENCHMARK(BM_StackIntegerInPlace);

// A call of a level-1 routine with two parameters and three locals, the way call nodes drive it.
void BM_StackFramePushPop(benchmark::State& state) {
    TExecutionStack stack;
    beginRun(stack, 8);
    {
        AllocationCounter counter(state);
        for (auto _ : state) {
            // The caller pushes the arguments before the frame, so they end up just below the base
            // of the routine's frame.
            stack.PushCells(2);
            stack.WriteInteger(stack.TopIndex() - 2, 1);
            stack.WriteInteger(stack.TopIndex() - 1, 2);
            // The returned value belongs to the calling frame and has to be kept for PopFrame.
            const int32_t caller = stack.PushFrame(1);
            stack.PushCells(3);
            // Base - 2 is the first parameter, so the first local receives 1.
            stack.WriteInteger(stack.BaseIndexOfFrame(), stack.ReadInteger(stack.BaseIndexOfFrame() - 2));
            // Everything is undone in reverse order: locals, frame, arguments. The top is then
            // back where the iteration began; otherwise the stack would grow with each pass.
            stack.PopCells(3);
            stack.PopFrame(1, caller);
            stack.PopCells(2);
        }
    }
    benchmark::DoNotOptimize(stack.TopIndex());
}
BENCHMARK(BM_StackFramePushPop);

void BM_PooledViewTakeRelease(benchmark::State& state) {
    TExecutionStack stack;
    beginRun(stack, 16);
    // Taking and dropping one view before the counter starts keeps the cost of creating it out of
    // the count.
    stack.FrameViewAt(0).reset();  // a warm pool
    int64_t sum = 0;
    {
        AllocationCounter counter(state);
        for (auto _ : state) {
            // The reference goes out of scope at the end of each iteration, so the view can be
            // taken from the pool again in the next.
            Ref<IDataContext> view = stack.FrameViewAt(4);
            sum += view->ReadInteger(1);
        }
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_PooledViewTakeRelease);

void BM_PooledViewAtOfView(benchmark::State& state) {
    TExecutionStack stack;
    beginRun(stack, 16);
    // This outer view is held throughout; only the inner view is taken and released in the loop.
    Ref<IDataContext> frame = stack.FrameViewAt(0);
    frame->ViewAt(0).reset();  // a warm pool
    int64_t sum = 0;
    {
        AllocationCounter counter(state);
        for (auto _ : state) {
            Ref<IDataContext> field = frame->ViewAt(3);
            sum += field->ReadInteger(0);
        }
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_PooledViewAtOfView);

} // namespace
