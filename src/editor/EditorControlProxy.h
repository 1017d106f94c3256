// An editor control that lives on another thread. A macro runs off the window's user-interface
// thread, so that the window stays responsive and a runaway macro can be stopped, while the page
// control may only be touched on its own thread: every call of this proxy is carried to the
// control's thread, waited for, and its result or exception brought back.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

#include "editor/EditorControl.h"

namespace plumet {

// Runs a call on the thread that owns a control and returns when it is done. The window's
// implementation posts to its event loop; the call must not be run if the loop is gone.
class TControlThread {
public:
    virtual ~TControlThread() = default;
    virtual void Run(const std::function<void()>& call) = 0;
};

class TEditorControlProxy final : public TEditorControl {
public:
    // Neither is owned; both outlive the proxy.
    TEditorControlProxy(TEditorControl& target, TControlThread& thread) : target_(target), thread_(thread) {}

    cws::UnicodeString GetText() const override;
    void SetText(const cws::UnicodeString& text) override;
    void Clear() override;
    int32_t LineCount() const override;
    cws::UnicodeString GetLine(int32_t index) const override;
    void PutLine(int32_t index, const cws::UnicodeString& text) override;
    void AddLine(const cws::UnicodeString& text) override;
    void DeleteLine(int32_t index) override;
    int32_t CaretX() const override;
    int32_t CaretY() const override;
    void SetCaretX(int32_t column) override;
    void SetCaretY(int32_t line) override;
    void SetCaretXY(TTextPos pos) override;
    TTextPos BlockBegin() const override;
    TTextPos BlockEnd() const override;
    void SetBlockBegin(TTextPos pos) override;
    void SetBlockEnd(TTextPos pos) override;
    cws::UnicodeString SelText() const override;
    void SetSelText(const cws::UnicodeString& text) override;
    void ExecuteCommand(TEditorCommand command, char16_t character, const TCommandData& data) override;
    void BeginUndoBlock() override;
    void EndUndoBlock() override;
    void SetHighlighter(THighlighter* highlighter) override;

private:
    // f() on the control's thread; what it raises is raised here.
    template <class F>
    auto call(F f) const -> decltype(f()) {
        using Result = decltype(f());
        std::exception_ptr failure;
        if constexpr (std::is_void_v<Result>) {
            thread_.Run([&] {
                try {
                    f();
                } catch (...) {
                    failure = std::current_exception();
                }
            });
            if (failure) std::rethrow_exception(failure);
        } else {
            std::optional<Result> result;
            thread_.Run([&] {
                try {
                    result.emplace(f());
                } catch (...) {
                    failure = std::current_exception();
                }
            });
            if (failure) std::rethrow_exception(failure);
            return std::move(*result);
        }
    }

    TEditorControl& target_;
    TControlThread& thread_;
};

} // namespace plumet
