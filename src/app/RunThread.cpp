/*
 * Runs a function on a new thread with a chosen stack size and waits for it to end. Either way the
 * body runs once, on that thread or, if it cannot be made, on the caller's.
 */
#include "app/RunThread.h"

#include <pthread.h>

#include <exception>

namespace plumet {

namespace {

struct TThreadWork {
    const std::function<void()>* Body;
    std::exception_ptr Failure;
};

void* runWork(void* argument) {
    auto* work = static_cast<TThreadWork*>(argument);
    // An exception leaving a thread's start function would end the process, so it is carried back
    // in Failure.
    try {
        (*work->Body)();
    } catch (...) {
        work->Failure = std::current_exception();
    }
    return nullptr;
}

} // namespace

void RunOnOwnStack(size_t stackBytes, const std::function<void()>& body) {
    TThreadWork work{&body, nullptr};
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) {
        body();
        return;
    }
    pthread_t thread;
    const bool started = pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
                         pthread_create(&thread, &attributes, &runWork, &work) == 0;
    pthread_attr_destroy(&attributes);
    if (!started) {
        body();
        return;
    }
    // work and body belong to the caller's frame, so the join must come before returning and
    // before Failure is read.
    pthread_join(thread, nullptr);
    if (work.Failure) std::rethrow_exception(work.Failure);
}

} // namespace plumet
