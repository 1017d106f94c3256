/*
 * Keeps a list of deadlines, soonest first, and a worker thread that calls RequestStopForTimeout
 * on executions whose deadline has passed. Registering inserts a watch in order and wakes the
 * worker; unregistering drops the execution's watches. One mutex guards the list, the thread
 * handle's start and the stop flag. The worker holds it during the stop request too, so once
 * GuardianUnregister returns, the worker makes no further request on the dropped watches.
 */
#include "script/runtime/cwsGuardian.h"

#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

#include "script/runtime/cwsProgram.h"

namespace cws {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kMaxWait = std::chrono::milliseconds(2500);

struct Watch {
    Clock::time_point deadline;
    IcwsProgramExecution* execution;
};

// Started on first use; stopped and joined when the process exits.
class Guardian {
public:
    static Guardian& instance() {
        static Guardian guardian;
        return guardian;
    }

    void add(IcwsProgramExecution* execution, int64_t milliseconds) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
        // With deadlines at 100 and 300, a new 200 goes before the 300. The worker relies on this
        // order, since it looks at the front alone.
        auto it = watches_.begin();
        while (it != watches_.end() && it->deadline < deadline) ++it;
        watches_.insert(it, Watch{deadline, execution});
        wake_.notify_one();
    }

    void remove(IcwsProgramExecution* execution) {
        std::lock_guard<std::mutex> lock(mutex_);
        watches_.remove_if([&](const Watch& w) { return w.execution == execution; });
    }

    ~Guardian() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            wake_.notify_one();
        }
        // Joined after the lock is released, because the worker needs the mutex to wake and see
        // the flag.
        if (thread_.joinable()) thread_.join();
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stopping_) {
            Clock::time_point now = Clock::now();
            while (!watches_.empty() && watches_.front().deadline <= now) {
                IcwsProgramExecution* execution = watches_.front().execution;
                watches_.pop_front();
                // Runs with mutex_ held, so the callee must not register or unregister: the mutex
                // is not recursive.
                execution->RequestStopForTimeout();
            }
            Clock::time_point until = now + kMaxWait;
            if (!watches_.empty() && watches_.front().deadline < until) until = watches_.front().deadline;
            wake_.wait_until(lock, until);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::list<Watch> watches_;
    std::thread thread_;
    bool stopping_ = false;
};

} // namespace

void GuardianRegister(IcwsProgramExecution* execution, int64_t milliseconds) {
    Guardian::instance().add(execution, milliseconds);
}

void GuardianUnregister(IcwsProgramExecution* execution) { Guardian::instance().remove(execution); }

} // namespace cws
