// A bound on what one thread may allocate: a run installs a budget for its thread, and every
// allocation of that thread (C++ new, strings, engine buffers) is charged to it. Past the limit the
// allocation fails with EMemoryLimitExceeded, which unwinds the run like any lack of memory; a
// reserve beyond the limit lets the failure be reported and the run be left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace cws {

class EMemoryLimitExceeded : public std::bad_alloc {
public:
    explicit EMemoryLimitExceeded(int64_t limitBytes) noexcept : LimitBytes(limitBytes) {}
    const char* what() const noexcept override { return "Memory limit exceeded"; }
    int64_t LimitBytes;
};

class TMemoryBudget {
public:
    explicit TMemoryBudget(int64_t limitBytes) noexcept : limit_(limitBytes) {}
    int64_t Limit() const noexcept { return limit_; }
    int64_t Used() const noexcept { return used_; }
    bool Exceeded() const noexcept { return exceeded_; }

    // Throws EMemoryLimitExceeded (charging nothing) when the bytes do not fit.
    void Charge(size_t bytes);
    void Credit(size_t bytes) noexcept { used_ -= int64_t(bytes); }
    // Corrects an estimate charged before by what the allocator really did.
    void Settle(int64_t delta) noexcept { used_ += delta; }

private:
    int64_t limit_;
    // Signed: memory allocated before the budget was installed may be given back under it.
    int64_t used_ = 0;
    bool exceeded_ = false;
};

// The budget of the calling thread, or nil.
TMemoryBudget* CurrentMemoryBudget() noexcept;

// Installs a budget for the calling thread for as long as it lives.
class TMemoryBudgetScope {
public:
    explicit TMemoryBudgetScope(TMemoryBudget* budget) noexcept;
    ~TMemoryBudgetScope();
    TMemoryBudgetScope(const TMemoryBudgetScope&) = delete;
    TMemoryBudgetScope& operator=(const TMemoryBudgetScope&) = delete;

private:
    TMemoryBudget* previous_;
};

// malloc, realloc and free charged to the calling thread's budget; for buffers the engine manages
// itself. They answer nil where the C functions do, and throw EMemoryLimitExceeded past the limit.
void* BudgetedMalloc(size_t bytes);
void* BudgetedRealloc(void* block, size_t bytes);
void BudgetedFree(void* block) noexcept;

} // namespace cws
