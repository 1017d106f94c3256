#include "script/util/cwsXPlatform.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>

namespace cws {

namespace {
// The TcwsThread whose Execute runs on this thread. The thread cannot ask its own std::thread
// object: the starting thread may still be assigning it.
thread_local const TcwsThread* tCurrentThread = nullptr;
} // namespace

int64_t GetSystemMilliseconds() noexcept {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void cwsSleep(int64_t milliseconds) {
    if (milliseconds <= 0) std::this_thread::yield();
    else std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

TcwsThread::~TcwsThread() {
    if (thread_.joinable()) {
        Terminate();
        thread_.join();
    }
}

void TcwsThread::Start() {
    if (thread_.joinable() || finished_.load(std::memory_order_acquire))
        throw EThread(std::string_view("Cannot call Start on a running or finished thread"));
    thread_ = std::thread([this] { run(); });
}

void TcwsThread::run() noexcept {
    tCurrentThread = this;
    try {
        Execute();
    } catch (...) {
        fatal_ = std::current_exception();
    }
    finished_.store(true, std::memory_order_release);
}

void TcwsThread::WaitFor() {
    if (tCurrentThread == this) throw EThread(std::string_view("A thread cannot wait for itself"));
    if (thread_.joinable()) thread_.join();
}

bool TcwsThread::RaiseToTimeCriticalPriority() {
    if (tCurrentThread != this) return false;
    // The closest unprivileged-safe equivalent: the lowest nice value for this thread alone. Real-time
    // scheduling is avoided on purpose, since a busy real-time thread can starve the whole machine.
    return ::setpriority(PRIO_PROCESS, id_t(::gettid()), -20) == 0;
}

TNativeStackBounds CurrentThreadStackBounds() noexcept {
    TNativeStackBounds bounds;
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return bounds;
    void* lowest = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attributes, &lowest, &size) == 0) {
        bounds.Lowest = reinterpret_cast<uintptr_t>(lowest);
        bounds.Size = size;
    }
    pthread_attr_destroy(&attributes);
    return bounds;
}

} // namespace cws
