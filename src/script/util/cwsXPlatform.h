// The platform services the engine needs: a millisecond clock, locks, threads and sleeping.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <shared_mutex>
#include <thread>

#include "script/util/cwsExceptions.h"

namespace cws {

CWS_EXCEPTION_CLASS(EThread, Exception);

// Milliseconds since a fixed but arbitrary start; never goes backwards (wall-clock changes do not
// affect it), so differences measure elapsed time.
int64_t GetSystemMilliseconds() noexcept;

// Zero or less yields the rest of the time slice.
void cwsSleep(int64_t milliseconds);

// The lowest address the calling thread's stack may grow down to, and the stack's size; both 0
// when the platform does not tell.
struct TNativeStackBounds {
    uintptr_t Lowest = 0;
    size_t Size = 0;
};
TNativeStackBounds CurrentThreadStackBounds() noexcept;

// A lock its owner thread may enter again; each Enter needs its Leave.
class TcwsCriticalSection {
public:
    void Enter() { mutex_.lock(); }
    void Leave() { mutex_.unlock(); }
    bool TryEnter() { return mutex_.try_lock(); }

private:
    std::recursive_mutex mutex_;
};

class TcwsCriticalSectionGuard {
public:
    explicit TcwsCriticalSectionGuard(TcwsCriticalSection& cs) : cs_(cs) { cs_.Enter(); }
    ~TcwsCriticalSectionGuard() { cs_.Leave(); }
    TcwsCriticalSectionGuard(const TcwsCriticalSectionGuard&) = delete;
    TcwsCriticalSectionGuard& operator=(const TcwsCriticalSectionGuard&) = delete;

private:
    TcwsCriticalSection& cs_;
};

// Many readers or one writer. Not recursive: a thread must not ask again for what it holds.
class TMultiReadSingleWrite {
public:
    void BeginRead() { mutex_.lock_shared(); }
    void EndRead() { mutex_.unlock_shared(); }
    bool TryBeginRead() { return mutex_.try_lock_shared(); }
    void BeginWrite() { mutex_.lock(); }
    void EndWrite() { mutex_.unlock(); }
    bool TryBeginWrite() { return mutex_.try_lock(); }

private:
    std::shared_mutex mutex_;
};

class TReadGuard {
public:
    explicit TReadGuard(TMultiReadSingleWrite& lock) : lock_(lock) { lock_.BeginRead(); }
    ~TReadGuard() { lock_.EndRead(); }
    TReadGuard(const TReadGuard&) = delete;
    TReadGuard& operator=(const TReadGuard&) = delete;

private:
    TMultiReadSingleWrite& lock_;
};

class TWriteGuard {
public:
    explicit TWriteGuard(TMultiReadSingleWrite& lock) : lock_(lock) { lock_.BeginWrite(); }
    ~TWriteGuard() { lock_.EndWrite(); }
    TWriteGuard(const TWriteGuard&) = delete;
    TWriteGuard& operator=(const TWriteGuard&) = delete;

private:
    TMultiReadSingleWrite& lock_;
};

// A thread running Execute. Terminate only asks: Execute polls Terminated and returns.
// A subclass must WaitFor its thread before its own members go away; the base destructor's
// Terminate-and-wait comes too late for them.
class TcwsThread {
public:
    TcwsThread() = default;
    TcwsThread(const TcwsThread&) = delete;
    TcwsThread& operator=(const TcwsThread&) = delete;
    virtual ~TcwsThread();

    // Raises EThread when the thread was already started.
    void Start();
    void Terminate() noexcept { terminated_.store(true, std::memory_order_release); }
    bool Terminated() const noexcept { return terminated_.load(std::memory_order_acquire); }
    // Waits until Execute has returned; at once when the thread never started or was waited for.
    // One waiter at a time; raises EThread when called from Execute itself.
    void WaitFor();
    bool Finished() const noexcept { return finished_.load(std::memory_order_acquire); }
    // What escaped Execute, if anything (it does not end the process).
    std::exception_ptr FatalException() const noexcept { return fatal_; }

protected:
    virtual void Execute() = 0;
    // Best effort, from inside Execute: gives this thread the highest scheduling priority the
    // process may grant. False when the system refused or when called from another thread.
    bool RaiseToTimeCriticalPriority();

private:
    void run() noexcept;

    std::thread thread_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    std::exception_ptr fatal_;  // written by the thread before finished_, read after WaitFor
};

} // namespace cws
