#include "script/util/cwsMemoryBudget.h"

#include <cstdlib>
#include <malloc.h>

namespace cws {

namespace {

thread_local TMemoryBudget* currentBudget = nullptr;

// What is left for reporting the failure and leaving the run once the limit was passed.
int64_t reserveFor(int64_t limit) noexcept { return limit / 8 + (int64_t(16) << 20); }

void creditBlock(void* block) noexcept {
    if (TMemoryBudget* budget = currentBudget; budget && block) budget->Credit(malloc_usable_size(block));
}

void* allocate(size_t bytes) {
    TMemoryBudget* budget = currentBudget;
    if (!budget) return std::malloc(bytes ? bytes : 1);
    // Refused before anything is asked of the system: a huge request never reaches it.
    budget->Charge(bytes);
    void* block = std::malloc(bytes ? bytes : 1);
    if (!block) {
        budget->Credit(bytes);
        return nullptr;
    }
    budget->Settle(int64_t(malloc_usable_size(block)) - int64_t(bytes));
    return block;
}

} // namespace

// The failure ends the run (a script cannot catch it), so once passed the limit stays raised by
// the reserve: the unwinding and the report must not fail again.
void TMemoryBudget::Charge(size_t bytes) {
    const int64_t used = used_ + int64_t(bytes);
    if (used > (exceeded_ ? limit_ + reserveFor(limit_) : limit_)) {
        exceeded_ = true;
        throw EMemoryLimitExceeded(limit_);
    }
    used_ = used;
}

TMemoryBudget* CurrentMemoryBudget() noexcept { return currentBudget; }

TMemoryBudgetScope::TMemoryBudgetScope(TMemoryBudget* budget) noexcept : previous_(currentBudget) { currentBudget = budget; }

TMemoryBudgetScope::~TMemoryBudgetScope() { currentBudget = previous_; }

void* BudgetedMalloc(size_t bytes) { return allocate(bytes); }

void* BudgetedRealloc(void* block, size_t bytes) {
    TMemoryBudget* budget = currentBudget;
    if (!budget) return std::realloc(block, bytes);
    const size_t before = block ? malloc_usable_size(block) : 0;
    // Checked before the block changes, so that a refusal leaves it as it was.
    const int64_t charged = bytes > before ? int64_t(bytes - before) : 0;
    budget->Charge(size_t(charged));
    void* moved = std::realloc(block, bytes);
    if (!moved) {
        budget->Settle(-charged);
        return nullptr;
    }
    budget->Settle(int64_t(malloc_usable_size(moved)) - int64_t(before) - charged);
    return moved;
}

void BudgetedFree(void* block) noexcept {
    creditBlock(block);
    std::free(block);
}

} // namespace cws

// Every C++ allocation of a thread with a budget is charged to it.
void* operator new(size_t bytes) {
    if (void* block = cws::BudgetedMalloc(bytes)) return block;
    throw std::bad_alloc();
}
void* operator new[](size_t bytes) {
    if (void* block = cws::BudgetedMalloc(bytes)) return block;
    throw std::bad_alloc();
}
void* operator new(size_t bytes, const std::nothrow_t&) noexcept {
    try {
        return cws::BudgetedMalloc(bytes);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept {
    try {
        return cws::BudgetedMalloc(bytes);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* block) noexcept { cws::BudgetedFree(block); }
void operator delete[](void* block) noexcept { cws::BudgetedFree(block); }
void operator delete(void* block, size_t) noexcept { cws::BudgetedFree(block); }
void operator delete[](void* block, size_t) noexcept { cws::BudgetedFree(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { cws::BudgetedFree(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { cws::BudgetedFree(block); }
