// An editor control reached through the proxy, owned by a thread of its own as the window's page
// control is: the conformance suite runs against it, so results and exceptions must come back
// exactly as from the control itself.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "editor/EditorControlProxy.h"
#include "editor/MemoryEditorControl.h"

namespace plumet::test {

// A thread that runs the calls handed to it, one at a time, as an event loop does.
class TWorkerThread final : public TControlThread {
public:
    // The loop may start before this constructor returns, so everything it touches must already be
    // built; thread_ is therefore declared last.
    TWorkerThread() : thread_([this] { loop(); }) {}
    // Calls still queued are run before join returns, because the loop leaves only once the queue
    // is empty.
    ~TWorkerThread() override {
        {
            // Set under the mutex, so that the loop cannot test the flag, miss this change and
            // then sleep through the notification.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    // Blocks the caller until the worker has run the call. An exception must not leave the call:
    // nothing in the loop catches it, and one escaping a thread's function ends the program.
    void Run(const std::function<void()>& call) override {
        // Called from the worker itself, Run would wait for a loop that is busy running its
        // caller.
        EXPECT_NE(std::this_thread::get_id(), thread_.get_id());
        bool done = false;
        std::unique_lock lock(mutex_);
        // Capturing by reference works because this frame stays until done is set, which is the
        // last use of it.
        queue_.push_back([&] {
            call();
            std::lock_guard inner(mutex_);
            done = true;
        });
        wake_.notify_all();
        // Waiting releases the mutex, which lets the worker take the call. With several callers
        // waiting, each wakes and tests its own done.
        finished_.wait(lock, [&] { return done; });
    }

private:
    void loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            // Empty here means stopping_ is set, since the wait ends for no other reason.
            if (queue_.empty()) return;
            std::function<void()> next = std::move(queue_.front());
            queue_.pop_front();
            // The queued call locks the mutex itself to set done, and the mutex is not recursive,
            // so holding it here would deadlock.
            lock.unlock();
            next();
            finished_.notify_all();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

// The proxy with the control and the thread it lives on.
class TThreadedControl final : public TEditorControl {
public:
    TThreadedControl() : proxy_(control_, thread_) {}
    cws::UnicodeString GetText() const override { return proxy_.GetText(); }
    void SetText(const cws::UnicodeString& text) override { proxy_.SetText(text); }
    void Clear() override { proxy_.Clear(); }
    int32_t LineCount() const override { return proxy_.LineCount(); }
    cws::UnicodeString GetLine(int32_t index) const override { return proxy_.GetLine(index); }
    void PutLine(int32_t index, const cws::UnicodeString& text) override { proxy_.PutLine(index, text); }
    void AddLine(const cws::UnicodeString& text) override { proxy_.AddLine(text); }
    void DeleteLine(int32_t index) override { proxy_.DeleteLine(index); }
    int32_t CaretX() const override { return proxy_.CaretX(); }
    int32_t CaretY() const override { return proxy_.CaretY(); }
    void SetCaretX(int32_t column) override { proxy_.SetCaretX(column); }
    void SetCaretY(int32_t line) override { proxy_.SetCaretY(line); }
    void SetCaretXY(TTextPos pos) override { proxy_.SetCaretXY(pos); }
    TTextPos BlockBegin() const override { return proxy_.BlockBegin(); }
    TTextPos BlockEnd() const override { return proxy_.BlockEnd(); }
    void SetBlockBegin(TTextPos pos) override { proxy_.SetBlockBegin(pos); }
    void SetBlockEnd(TTextPos pos) override { proxy_.SetBlockEnd(pos); }
    cws::UnicodeString SelText() const override { return proxy_.SelText(); }
    void SetSelText(const cws::UnicodeString& text) override { proxy_.SetSelText(text); }
    void ExecuteCommand(TEditorCommand command, char16_t character, const TCommandData& data) override {
        proxy_.ExecuteCommand(command, character, data);
    }
    void BeginUndoBlock() override { proxy_.BeginUndoBlock(); }
    void EndUndoBlock() override { proxy_.EndUndoBlock(); }
    void SetHighlighter(THighlighter* highlighter) override { proxy_.SetHighlighter(highlighter); }

private:
    // The order matters: members go in reverse, so the proxy goes first, then the worker is
    // joined, and the control outlives both.
    TMemoryEditorControl control_;
    TWorkerThread thread_;
    mutable TEditorControlProxy proxy_;
};

} // namespace plumet::test
