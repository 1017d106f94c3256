// An in-memory control that also tells what it was asked to do, and can be made to fail ending an
// undo block, for tests of the code that drives a control.
#pragma once

#include <functional>
#include <vector>

#include "editor/MemoryEditorControl.h"

namespace plumet::test {

class TObservedEditorControl final : public TEditorControl {
public:
    TMemoryEditorControl& Inner() { return inner_; }

    // Every command code executed, in order.
    const std::vector<TEditorCommand>& Commands() const { return commands_; }
    // Calls to AddLine so far.
    int AddLineCalls() const { return addLineCalls_; }
    // Calls to EndUndoBlock so far, failed ones included.
    int EndUndoBlockCalls() const { return endUndoBlockCalls_; }
    // The call to EndUndoBlock with this number (counting from 1, all calls so far included) runs
    // `fail` instead of ending a block.
    void FailEndUndoBlock(int call, std::function<void()> fail) {
        failingCall_ = call;
        fail_ = std::move(fail);
    }

    cws::UnicodeString GetText() const override { return inner_.GetText(); }
    void SetText(const cws::UnicodeString& text) override { inner_.SetText(text); }
    void Clear() override { inner_.Clear(); }
    int32_t LineCount() const override { return inner_.LineCount(); }
    cws::UnicodeString GetLine(int32_t index) const override { return inner_.GetLine(index); }
    void PutLine(int32_t index, const cws::UnicodeString& text) override { inner_.PutLine(index, text); }
    void AddLine(const cws::UnicodeString& text) override {
        ++addLineCalls_;
        inner_.AddLine(text);
    }
    void DeleteLine(int32_t index) override { inner_.DeleteLine(index); }
    int32_t CaretX() const override { return inner_.CaretX(); }
    int32_t CaretY() const override { return inner_.CaretY(); }
    void SetCaretX(int32_t column) override { inner_.SetCaretX(column); }
    void SetCaretY(int32_t line) override { inner_.SetCaretY(line); }
    void SetCaretXY(TTextPos pos) override { inner_.SetCaretXY(pos); }
    TTextPos BlockBegin() const override { return inner_.BlockBegin(); }
    TTextPos BlockEnd() const override { return inner_.BlockEnd(); }
    void SetBlockBegin(TTextPos pos) override { inner_.SetBlockBegin(pos); }
    void SetBlockEnd(TTextPos pos) override { inner_.SetBlockEnd(pos); }
    cws::UnicodeString SelText() const override { return inner_.SelText(); }
    void SetSelText(const cws::UnicodeString& text) override { inner_.SetSelText(text); }
    void ExecuteCommand(TEditorCommand command, char16_t character, const TCommandData& data) override {
        commands_.push_back(command);
        inner_.ExecuteCommand(command, character, data);
    }
    void BeginUndoBlock() override { inner_.BeginUndoBlock(); }
    void EndUndoBlock() override {
        if (++endUndoBlockCalls_ == failingCall_ && fail_) fail_();
        inner_.EndUndoBlock();
    }
    void SetHighlighter(THighlighter* highlighter) override { inner_.SetHighlighter(highlighter); }

private:
    TMemoryEditorControl inner_;
    std::vector<TEditorCommand> commands_;
    int endUndoBlockCalls_ = 0;
    int addLineCalls_ = 0;
    int failingCall_ = 0;
    std::function<void()> fail_;
};

} // namespace plumet::test
