/*
 * These tests exercise the clock, the locks and the thread class against real threads. Lock checks
 * try to enter from a second, short-lived thread, because the holder's own attempt would say
 * nothing about exclusion. Thread checks use one worker whose behaviour is picked at construction;
 * they start it, wait for it, and only then read the results it left behind.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "script/util/cwsXPlatform.h"

using namespace cws;

namespace {

// Runs f on another thread and answers its result.
template <class F>
bool onOtherThread(F f) {
    // A plain bool is enough, since join makes the write visible before it is read. An exception
    // leaving f would end the whole process, so f must not throw.
    bool result = false;
    std::thread([&] { result = f(); }).join();
    return result;
}

} // namespace

TEST(XPlatform, ClockNeverGoesBackAndCountsSleptTime) {
    int64_t previous = GetSystemMilliseconds();
    for (int i = 0; i < 1000; ++i) {
        int64_t now = GetSystemMilliseconds();
        ASSERT_GE(now, previous);
        previous = now;
    }
    int64_t before = GetSystemMilliseconds();
    cwsSleep(5);  // sleeping lasts at least as long as asked
    // Holds only if the clock and the sleep agree: a sleep cut short, or a clock that stood still
    // meanwhile, would give less than 5.
    EXPECT_GE(GetSystemMilliseconds() - before, 5);
    // Zero and negative times must simply return.
    cwsSleep(0);
    cwsSleep(-1);
}

TEST(XPlatform, CriticalSectionIsRecursiveForItsOwnerOnly) {
    TcwsCriticalSection cs;
    cs.Enter();
    // The owner now holds it twice, so it takes two calls of Leave before another thread can get
    // in.
    EXPECT_TRUE(cs.TryEnter());  // the owner enters again
    EXPECT_FALSE(onOtherThread([&] { return cs.TryEnter(); }));
    cs.Leave();
    EXPECT_FALSE(onOtherThread([&] { return cs.TryEnter(); }));  // still held once
    cs.Leave();
    EXPECT_TRUE(onOtherThread([&] {
        bool entered = cs.TryEnter();
        // The thread that entered must also leave; otherwise the section would stay held after
        // that thread ended and the guard below could not get it.
        if (entered) cs.Leave();
        return entered;
    }));
    {
        TcwsCriticalSectionGuard guard(cs);
        EXPECT_FALSE(onOtherThread([&] { return cs.TryEnter(); }));
    }
    EXPECT_TRUE(cs.TryEnter());
    cs.Leave();
}

TEST(XPlatform, ReadersShareWritersExclude) {
    TMultiReadSingleWrite lock;
    // Both probes give back whatever they obtain, so one check cannot disturb the next.
    auto otherCanRead = [&] {
        return onOtherThread([&] {
            bool ok = lock.TryBeginRead();
            if (ok) lock.EndRead();
            return ok;
        });
    };
    auto otherCanWrite = [&] {
        return onOtherThread([&] {
            bool ok = lock.TryBeginWrite();
            if (ok) lock.EndWrite();
            return ok;
        });
    };
    {
        TReadGuard read(lock);
        EXPECT_TRUE(otherCanRead());
        EXPECT_FALSE(otherCanWrite());
    }
    {
        TWriteGuard write(lock);
        EXPECT_FALSE(otherCanRead());
        EXPECT_FALSE(otherCanWrite());
    }
    EXPECT_TRUE(otherCanRead());
    EXPECT_TRUE(otherCanWrite());
}

namespace {

class WorkerThread final : public TcwsThread {
public:
    enum Behaviour { RunUntilTerminated, Throw, WaitForItself, RaisePriority };
    explicit WorkerThread(Behaviour behaviour) : behaviour_(behaviour) {}
    // Stops and joins before the members below are destroyed, since Execute still uses them. This
    // also covers a test that leaves early on a failed assertion, and it relies on WaitFor being
    // harmless when repeated or when the thread never started.
    ~WorkerThread() override {
        Terminate();
        WaitFor();
    }

    // The atomics can be read while the worker runs; the two plain fields after them may be read
    // only once WaitFor has returned.
    std::atomic<int> rounds{0};
    std::atomic<bool> running{false};
    bool raised = false;
    int niceAfterRaise = 0;

protected:
    void Execute() override {
        // Set before the behaviour is chosen, so a test can spin on it to know that Execute has
        // really begun.
        running = true;
        switch (behaviour_) {
        case RunUntilTerminated:
            while (!Terminated()) {
                ++rounds;
                cwsSleep(1);
            }
            break;
        case Throw: throw EConvertError(std::string_view("worker failed"));
        // A thread waiting for its own end would hang forever, so WaitFor is expected to raise
        // EThread here.
        case WaitForItself: WaitFor(); break;
        case RaisePriority:
            raised = RaiseToTimeCriticalPriority();
            // On Linux the nice value belongs to the single thread, so it is queried by thread id
            // from inside the worker.
            niceAfterRaise = ::getpriority(PRIO_PROCESS, id_t(::gettid()));
            break;
        }
    }

private:
    Behaviour behaviour_;
};

} // namespace

TEST(XPlatform, ThreadRunsUntilAskedToStop) {
    WorkerThread worker(WorkerThread::RunUntilTerminated);
    worker.WaitFor();  // never started: nothing to wait for
    worker.Start();
    while (!worker.running) cwsSleep(0);
    EXPECT_FALSE(worker.Terminated());
    // Refused while the thread is running, and again below after it has finished.
    EXPECT_THROW(worker.Start(), EThread);
    worker.Terminate();
    worker.WaitFor();
    EXPECT_TRUE(worker.Finished());
    EXPECT_TRUE(worker.Terminated());
    EXPECT_EQ(worker.FatalException(), nullptr);
    EXPECT_THROW(worker.Start(), EThread);  // a thread runs once
}

TEST(XPlatform, WhatEscapesExecuteIsKeptNotFatal) {
    struct Case {
        WorkerThread::Behaviour behaviour;
        const char16_t* className;
    };
    const Case cases[] = {{WorkerThread::Throw, u"EConvertError"}, {WorkerThread::WaitForItself, u"EThread"}};
    for (const Case& c : cases) {
        WorkerThread worker(c.behaviour);
        worker.Start();
        worker.WaitFor();
        ASSERT_NE(worker.FatalException(), nullptr);
        try {
            // Rethrowing is the way to reach the object behind the stored exception pointer and
            // ask for its class name.
            std::rethrow_exception(worker.FatalException());
        } catch (const Exception& e) {
            EXPECT_EQ(e.ClassName(), c.className);
        }
    }
}

TEST(XPlatform, PriorityIsRaisedOnlyFromInsideTheThread) {
    WorkerThread worker(WorkerThread::RaisePriority);
    worker.Start();
    worker.WaitFor();
    // Whether the system grants it depends on privileges; when it says so, it holds.
    if (worker.raised) {
        // -20 is the strongest nice value Linux has.
        EXPECT_EQ(worker.niceAfterRaise, -20);
    }

    // Exposes the raise to a caller that is not the thread itself. It is never started, so the
    // call below comes from the test's own thread and must be refused.
    class Outsider final : public TcwsThread {
    public:
        bool raiseFromCaller() { return RaiseToTimeCriticalPriority(); }

    protected:
        void Execute() override {}
    } outsider;
    EXPECT_FALSE(outsider.raiseFromCaller());
}
