// Compile and run messages, their lists and display texts, and the compile exceptions.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/base/cwsScriptSource.h"
#include "script/util/cwsExceptions.h"
#include "script/util/cwsRefCounted.h"
#include "script/util/cwsUnicodeString.h"

namespace cws {

// Declares the messages a script's compilation and run produce, the lists that collect them and
// the exceptions that end a compilation. Two virtual methods of a message, CountsAsError and
// StillApplies, tell a list whether to count it and whether to keep it. Lists hold their messages
// through counted references, while a message points back to its first list with a plain pointer.
// A compile list filters by level and merges repeats, a run list adds what it is given, and an
// optimization list also forwards to a compile list.
class Variant;
class TcwsMessageList;
class TScriptMessage;
class TClassSymbol;

// The numeric order matters: a hint is reported when its level is not above the list's HintsLevel.
enum class TcwsHintsLevel : uint8_t { hlDisabled = 0, hlNormal = 1, hlStrict = 2, hlPedantic = 3 };

// TCheckAbstractClassConstruction applies in mpCompleted only, so whoever finishes a compilation
// must set that phase before calling Revalidate.
enum class TMessagesPhase : uint8_t { mpCompiling = 0, mpAborted = 1, mpCompleted = 2 };

// One entry of a run-time call stack, as messages print it.
struct TcwsExprLocation {
    UnicodeString LocationText;  // where the call stands
    UnicodeString RoutineTitle;  // the qualified name of the routine it called
};
using TcwsExprLocationArray = std::vector<TcwsExprLocation>;

// Reference-counted because one message can stand in two lists, as when
// TcwsOptimizationMessageList forwards it.
class TcwsMessage : public RefCounted {
public:
    explicit TcwsMessage(UnicodeString text) : Text(std::move(text)) {}
    virtual UnicodeString InfoText() const = 0;
    // Read together with StillApplies, when the message is appended and again in Revalidate; a
    // change in between does not alter the total.
    virtual bool CountsAsError() const { return false; }
    // Revalidate removes a message for which this is false, so an override must not answer false
    // for a mere delay once Revalidate can run.
    virtual bool StillApplies() const { return true; }
    virtual std::u16string_view ClassName() const noexcept = 0;

    // The first list the message was appended to, set by Append. A plain pointer: it does not keep
    // the list alive.
    TcwsMessageList* Owner = nullptr;
    UnicodeString Text;
};

// The editor buffer a suggested fix would be applied to; this host never applies fixes.
class IAutoFixBuffer {
public:
    // Asked before each inserted line, not once per fix.
    virtual int InsertionLine() = 0;
    virtual void InsertLine(int line, const UnicodeString& text) = 0;
    // Called once, after the last line has been inserted.
    virtual void EditComplete() = 0;

protected:
    // Protected and not virtual, so a buffer cannot be deleted through this interface and stays
    // its implementer's property.
    ~IAutoFixBuffer() = default;
};

// A link in a chain of suggested fixes. The message owns the first action and each action owns the
// next, so releasing the message releases the whole chain.
class TcwsAutoFixAction {
public:
    explicit TcwsAutoFixAction(UnicodeString caption) : Caption(std::move(caption)) {}
    virtual ~TcwsAutoFixAction() = default;
    virtual void Apply(IAutoFixBuffer& buffer) = 0;

    UnicodeString Caption;
    // Set by AddAutoFix and null before. It is a plain pointer because the message already owns
    // the action, and a counted one would keep both alive for good.
    TScriptMessage* Message = nullptr;
    std::unique_ptr<TcwsAutoFixAction> Next;  // the action attached before this one
};

class TcwsAFAAddImplementation : public TcwsAutoFixAction {
public:
    // Code for a routine declared but never implemented, from its declaration text.
    static UnicodeString CodeForDeclaration(std::u16string_view declaration);
    TcwsAFAAddImplementation(UnicodeString caption, UnicodeString code)
        : TcwsAutoFixAction(std::move(caption)), Code(std::move(code)) {}
    void Apply(IAutoFixBuffer& buffer) override;

    // Lines must be separated by CRLF, since Apply splits there and leaves a lone line feed inside
    // the line.
    UnicodeString Code;
};

class TScriptMessage : public TcwsMessage {
public:
    TScriptMessage(const TScriptPos& pos, UnicodeString text) : TcwsMessage(std::move(text)), Pos(pos) {}
    // Nothing is put between text and position, so any separator has to come from Pos.InfoText.
    UnicodeString InfoText() const override { return Text + Pos.InfoText(); }
    std::u16string_view ClassName() const noexcept override { return u"TScriptMessage"; }
    // Chains the action in front of those already attached.
    void AddAutoFix(std::unique_ptr<TcwsAutoFixAction> action);

    TScriptPos Pos;
    std::unique_ptr<TcwsAutoFixAction> AutoFix;
};

class THintMessage : public TScriptMessage {
public:
    THintMessage(const TScriptPos& pos, UnicodeString text, TcwsHintsLevel level)
        : TScriptMessage(pos, std::move(text)), Level(level) {}
    UnicodeString InfoText() const override { return u"Hint: " + TScriptMessage::InfoText(); }
    std::u16string_view ClassName() const noexcept override { return u"THintMessage"; }
    // Part of the key for repeated messages. addOnce casts a found message to the class whose Kind
    // it searched for, so a class used there needs a Kind of its own.
    static constexpr std::u16string_view Kind = u"THintMessage";

    TcwsHintsLevel Level;
};

// Inherits the Kind of THintMessage and so must go through add: addOnce could find a plain hint
// under that key and cast it to this class.
class TCaseMismatchHintMessage : public THintMessage {
public:
    TCaseMismatchHintMessage(const TScriptPos& pos, UnicodeString text, UnicodeString expected)
        : THintMessage(pos, std::move(text), TcwsHintsLevel::hlPedantic), Expected(std::move(expected)) {}
    std::u16string_view ClassName() const noexcept override { return u"TCaseMismatchHintMessage"; }

    // The full spelling, whereas the copy quoted in Text is cut when it is longer than
    // kMaxMessageArgLength.
    UnicodeString Expected;
};

class TWarningMessage : public TScriptMessage {
public:
    using TScriptMessage::TScriptMessage;
    UnicodeString InfoText() const override { return u"Warning: " + TScriptMessage::InfoText(); }
    std::u16string_view ClassName() const noexcept override { return u"TWarningMessage"; }
    static constexpr std::u16string_view Kind = u"TWarningMessage";
};

// The base of what counts as an error; hints and warnings keep the default false. It adds no
// prefix to the display text, so derived classes supply their own.
class TErrorMessage : public TScriptMessage {
public:
    using TScriptMessage::TScriptMessage;
    bool CountsAsError() const override { return true; }
    std::u16string_view ClassName() const noexcept override { return u"TErrorMessage"; }
};

class TCompilerErrorMessage : public TErrorMessage {
public:
    using TErrorMessage::TErrorMessage;
    // Calls the TScriptMessage version by name, so just one prefix stands before the text.
    UnicodeString InfoText() const override { return u"Compile Error: " + TScriptMessage::InfoText(); }
    std::u16string_view ClassName() const noexcept override { return u"TCompilerErrorMessage"; }
    static constexpr std::u16string_view Kind = u"TCompilerErrorMessage";
};

class TSyntaxErrorMessage : public TErrorMessage {
public:
    using TErrorMessage::TErrorMessage;
    UnicodeString InfoText() const override { return u"Syntax Error: " + TScriptMessage::InfoText(); }
    std::u16string_view ClassName() const noexcept override { return u"TSyntaxErrorMessage"; }
    static constexpr std::u16string_view Kind = u"TSyntaxErrorMessage";
};

// Has no Kind, as run-time errors are not merged: the same error raised twice is listed twice.
class TRuntimeErrorMessage : public TErrorMessage {
public:
    TRuntimeErrorMessage(const TScriptPos& pos, UnicodeString text, TcwsExprLocationArray callStack)
        : TErrorMessage(pos, std::move(text)), CallStack(std::move(callStack)) {}
    UnicodeString InfoText() const override;
    std::u16string_view ClassName() const noexcept override { return u"TRuntimeErrorMessage"; }

    TcwsExprLocationArray CallStack;  // innermost entry first
};

// An abstract-class error that only counts once compilation has completed and the class is still
// abstract then: implementations declared later may make it moot.
class TCheckAbstractClassConstruction : public TErrorMessage {
public:
    TCheckAbstractClassConstruction(const TScriptPos& pos, std::u16string_view text, TClassSymbol* classSym,
                                    std::function<bool()> classIsAbstract);
    // Depends on the owner's phase and on the predicate, so the answer can change during the
    // message's life.
    bool StillApplies() const override;
    std::u16string_view ClassName() const noexcept override { return u"TCheckAbstractClassConstruction"; }

    TClassSymbol* ClassSym;

private:
    // Asked anew on each check in the completed phase, so what it refers to must live as long as
    // the message. An empty function makes the message not apply.
    std::function<bool()> classIsAbstract_;
};

// Keeps messages in the order they were appended, along with the error total and the phase. Append
// is the way in for new messages and is virtual, so a derived list can pass them on.
class TcwsMessageList {
public:
    virtual ~TcwsMessageList();
    // Takes a reference to the message; the list keeps it alive.
    virtual void Append(TcwsMessage* message);

    size_t MessageCount() const noexcept { return messages_.size(); }
    // The index is not checked and must be below MessageCount. The pointer stays valid while the
    // list or another reference holds the message.
    TcwsMessage* Item(size_t index) const { return messages_[index].get(); }
    // As of the last Append or Revalidate. An abstract-class error reported while compiling is
    // missing from it until Revalidate runs in the completed phase.
    int32_t ErrorTotal() const noexcept { return errorTotal_; }
    bool HasErrors() const noexcept { return errorTotal_ > 0; }
    TMessagesPhase Phase() const noexcept { return phase_; }
    void SetPhase(TMessagesPhase phase) noexcept { phase_ = phase; }

    UnicodeString InfoText() const;
    // Empties the list and the error total but leaves the phase as it is; a caller starting over
    // sets that with SetPhase.
    void Reset();
    void Revalidate();

protected:
    template <class M, class... Args>
    M* add(Args&&... args) {
        // The new message has no other holder, so Append must take its reference before the
        // pointer is returned. The call is virtual and reaches a derived list's forwarding as
        // well.
        M* m = new M(std::forward<Args>(args)...);
        Append(m);
        return m;
    }
    // The message of the kind already reported at the position with the text, or nil.
    TcwsMessage* findReported(std::u16string_view kind, const TScriptPos& pos, std::u16string_view text) const;
    void rememberReported(std::u16string_view kind, const TScriptPos& pos, TcwsMessage* message);

private:
    std::vector<Ref<TcwsMessage>> messages_;
    // Points to messages held by messages_ without keeping them alive, so code that removes a
    // message must also drop its entry here.
    std::unordered_map<std::u16string, TcwsMessage*> reported_;
    int32_t errorTotal_ = 0;
    TMessagesPhase phase_ = TMessagesPhase::mpCompiling;
};

enum class TErrorMessageKind : uint8_t { emSyntax, emCompiler };

class TcwsCompileMessageList : public TcwsMessageList {
public:
    // Compared when a hint is reported; changing it later does not touch hints already listed.
    TcwsHintsLevel HintsLevel = TcwsHintsLevel::hlNormal;
    bool WarningsDisabled = false;

    // Answers null when the level is filtered out, and the earlier message when the same text was
    // already reported at that place.
    THintMessage* ReportHint(const TScriptPos& pos, const UnicodeString& text,
                             TcwsHintsLevel level = TcwsHintsLevel::hlNormal);
    TWarningMessage* ReportWarning(const TScriptPos& pos, const UnicodeString& text);
    // Does not answer null: errors are not filtered, and a repeat gives the message already
    // listed. Compiling goes on afterwards, unlike with ReportAbort.
    TErrorMessage* ReportError(const TScriptPos& pos, const UnicodeString& text,
                               TErrorMessageKind kind = TErrorMessageKind::emSyntax);
    // Records the error, marks the list as aborted and throws ECompileError with the same text and
    // position.
    [[noreturn]] void ReportAbort(const TScriptPos& pos, const UnicodeString& text,
                                  TErrorMessageKind kind = TErrorMessageKind::emSyntax);

    THintMessage* ReportHintFmt(const TScriptPos& pos, std::u16string_view fmt, std::initializer_list<Variant> args,
                                TcwsHintsLevel level = TcwsHintsLevel::hlNormal);
    TWarningMessage* ReportWarningFmt(const TScriptPos& pos, std::u16string_view fmt, std::initializer_list<Variant> args);
    TErrorMessage* ReportErrorFmt(const TScriptPos& pos, std::u16string_view fmt, std::initializer_list<Variant> args);
    [[noreturn]] void ReportAbortFmt(const TScriptPos& pos, std::u16string_view fmt, std::initializer_list<Variant> args);

    TCaseMismatchHintMessage* ReportCaseMismatch(const TScriptPos& pos, const UnicodeString& found,
                                                 const UnicodeString& expected);
    // The error is listed at once but not counted until Revalidate runs in the completed phase and
    // classIsAbstract still answers true.
    TCheckAbstractClassConstruction* ReportAbstractClassConstruction(const TScriptPos& pos, std::u16string_view text,
                                                                     TClassSymbol* classSym,
                                                                     std::function<bool()> classIsAbstract);

private:
    // A construct compiled again and again (a loop body inside nested loops, say) would report
    // the same problem once per pass: each message is listed once per place.
    template <class M, class... Args>
    M* addOnce(const TScriptPos& pos, const UnicodeString& text, Args&&... args) {
        const std::u16string_view kind = M::Kind;
        // The kind is part of the key, which is what makes the cast valid. The extra arguments are
        // not compared: a hint repeated with another level returns the first one, level unchanged.
        if (auto* same = findReported(kind, pos, text.view())) return static_cast<M*>(same);
        M* m = add<M>(pos, text, std::forward<Args>(args)...);
        rememberReported(kind, pos, m);
        return m;
    }
};

class TcwsRuntimeMessageList : public TcwsMessageList {
public:
    TRuntimeErrorMessage* ReportRuntimeError(const TScriptPos& pos, const UnicodeString& text,
                                             TcwsExprLocationArray callStack = {});
};

// Problems found while the compiler evaluates expressions are compile messages as well.
class TcwsOptimizationMessageList : public TcwsRuntimeMessageList {
public:
    // The target may be null, and then nothing is forwarded. It is not owned and must outlive the
    // appends made here.
    explicit TcwsOptimizationMessageList(TcwsCompileMessageList* forward) : Forward(forward) {}
    void Append(TcwsMessage* message) override;

    TcwsCompileMessageList* Forward;
};

// Texts longer than this (a huge literal, say) are cut when a message quotes them.
constexpr size_t kMaxMessageArgLength = 256;
// Text up to the limit is returned whole; longer text is cut so that the three dots still fit
// within the limit.
UnicodeString ShortenForMessage(std::u16string_view text);

class ECompileException : public Exception {
public:
    // The position is kept apart from the message, so a handler can read it without parsing the
    // text.
    ECompileException(UnicodeString message, const TScriptPos& pos) : Exception(std::move(message)), Pos(pos) {}
    std::u16string_view ClassName() const noexcept override { return u"ECompileException"; }
    TScriptPos Pos;
};

// Raised only to abort a compilation whose message is already recorded.
class ECompileError : public ECompileException {
public:
    using ECompileException::ECompileException;
    std::u16string_view ClassName() const noexcept override { return u"ECompileError"; }
};

CWS_EXCEPTION_CLASS(EReraise, Exception);

} // namespace cws
