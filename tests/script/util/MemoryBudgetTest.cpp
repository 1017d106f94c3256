#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "script/util/cwsMemoryBudget.h"
#include "script/util/cwsUnicodeString.h"

using namespace cws;

// Past its limit a budget refuses; once refused it grants a reserve for the unwinding, and
// refuses again beyond that.
TEST(MemoryBudget, LimitThenReserve) {
    TMemoryBudget budget(int64_t(64) << 20);
    budget.Charge(size_t(60) << 20);
    EXPECT_THROW(budget.Charge(size_t(8) << 20), EMemoryLimitExceeded);
    EXPECT_EQ(budget.Used(), int64_t(60) << 20);
    EXPECT_TRUE(budget.Exceeded());
    budget.Charge(size_t(8) << 20);  // within the reserve
    EXPECT_THROW(budget.Charge(size_t(64) << 20), EMemoryLimitExceeded);
    budget.Credit(size_t(68) << 20);
    EXPECT_EQ(budget.Used(), 0);
}

// Allocations of the thread with the budget are charged and given back; other threads' are not.
TEST(MemoryBudget, ChargesTheThreadsAllocations) {
    TMemoryBudget budget(int64_t(1) << 30);
    {
        TMemoryBudgetScope scope(&budget);
        auto block = std::make_unique<char[]>(100000);
        UnicodeString text(50000, u'x');
        void* raw = BudgetedMalloc(10000);
        raw = BudgetedRealloc(raw, 300000);
        EXPECT_GE(budget.Used(), 100000 + 100000 + 300000);
        std::thread other([] { std::string elsewhere(1000000, 'y'); });
        other.join();
        EXPECT_LT(budget.Used(), 100000 + 100000 + 300000 + 100000);
        BudgetedFree(raw);
        text = UnicodeString();
        block.reset();
        EXPECT_LT(budget.Used(), 10000);
    }
    EXPECT_EQ(CurrentMemoryBudget(), nullptr);
}

// A refused allocation changes nothing: the string keeps its text, the budget its count.
TEST(MemoryBudget, ARefusalChangesNothing) {
    TMemoryBudget budget(int64_t(1) << 20);
    TMemoryBudgetScope scope(&budget);
    UnicodeString text(1000, u'a');
    const int64_t used = budget.Used();
    EXPECT_THROW(text = text + UnicodeString(size_t(1) << 20, u'b'), std::bad_alloc);
    EXPECT_EQ(text.length(), 1000u);
    EXPECT_EQ(budget.Used(), used);
    EXPECT_THROW((void)std::make_unique<char[]>(size_t(64) << 20), EMemoryLimitExceeded);
    EXPECT_EQ(budget.Used(), used);
}
