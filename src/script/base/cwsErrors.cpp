/*
 * Creates, counts and prints the messages of script compilation and script runs. The Report
 * methods build a message and hand it to Append, which stores it and adds it to the error total if
 * it counts at that moment. Hints, warnings and plain compile errors are first looked up in a map
 * by kind, place and text, so that a repeat returns the earlier message. Some errors become valid
 * only later, so Revalidate must run after the phase is set to completed to drop or count them.
 */
#include "script/base/cwsErrors.h"

#include "script/util/cwsFormat.h"
#include "script/util/cwsVariant.h"

namespace cws {

namespace {

// Arguments are names, types and token texts; a huge literal must not be echoed whole.
UnicodeString formatText(std::u16string_view fmt, std::initializer_list<Variant> args) {
    // Elements of an initializer_list are const, so the arguments are copied before long strings
    // are replaced.
    std::vector<Variant> shortened(args.begin(), args.end());
    for (Variant& arg : shortened)
        if (arg.isString() && arg.stringPayload().length() > kMaxMessageArgLength)
            arg = Variant(ShortenForMessage(arg.stringPayload().view()));
    return Format(fmt, std::span<const Variant>(shortened.data(), shortened.size()));
}

// The key under which a message counts as reported once: kind, place and text.
std::u16string reportKey(std::u16string_view kind, const TScriptPos& pos, std::u16string_view text) {
    std::u16string key(kind);
    // The source counts by address, so two source objects with equal contents give different keys.
    const uintptr_t file = reinterpret_cast<uintptr_t>(pos.Source);
    for (uint64_t part : {uint64_t(file), uint64_t(uint32_t(pos.Line)), uint64_t(uint32_t(pos.Col))}) {
        key += u'|';
        for (int shift = 0; shift < 64; shift += 16) key += char16_t((part >> shift) & 0xFFFF);
    }
    key += u'|';
    key += text;
    return key;
}

} // namespace

// The result has at most 256 units: 253 are kept and three dots added. If the last kept unit is
// the first half of a surrogate pair, it is dropped too, which gives 255.
UnicodeString ShortenForMessage(std::u16string_view text) {
    if (text.size() <= kMaxMessageArgLength) return UnicodeString(text);
    size_t keep = kMaxMessageArgLength - 3;
    if (text[keep - 1] >= 0xD800 && text[keep - 1] <= 0xDBFF) --keep;  // never half a surrogate pair
    return UnicodeString(text.substr(0, keep)) + u"...";
}

// The first empty "()" is replaced by a space and trailing spaces are cut, so "procedure Foo()"
// becomes "procedure Foo". Parameter lists that are not empty stay as they are.
UnicodeString TcwsAFAAddImplementation::CodeForDeclaration(std::u16string_view declaration) {
    std::u16string text;
    size_t parens = declaration.find(u"()");
    if (parens == std::u16string_view::npos) {
        text = declaration;
    } else {
        text = declaration.substr(0, parens);
        text += u' ';
        text += declaration.substr(parens + 2);
    }
    while (!text.empty() && text.back() == u' ') text.pop_back();
    UnicodeString code(u"\r\n");
    code += text;
    code += u";\r\nbegin\r\n\t|\r\nend;\r\n";
    return code;
}

// Inserts Code line by line, split at CRLF. The insertion line is asked for again before each one,
// so the order of the result rests on the buffer's answers.
void TcwsAFAAddImplementation::Apply(IAutoFixBuffer& buffer) {
    std::u16string_view code = Code.view();
    size_t start = 0;
    while (start <= code.size()) {
        size_t end = code.find(u"\r\n", start);
        size_t stop = end == std::u16string_view::npos ? code.size() : end;
        // A CRLF at the very end adds no empty line: for "\r\nA;\r\n" an empty line and "A;" are
        // inserted, then start equals the size and the loop ends.
        if (end == std::u16string_view::npos && start == code.size()) break;
        buffer.InsertLine(buffer.InsertionLine(), UnicodeString(code.substr(start, stop - start)));
        if (end == std::u16string_view::npos) break;
        start = end + 2;
    }
    buffer.EditComplete();
}

void TScriptMessage::AddAutoFix(std::unique_ptr<TcwsAutoFixAction> action) {
    action->Message = this;
    // The old head must move into Next before AutoFix is overwritten, or the earlier actions would
    // be destroyed.
    action->Next = std::move(AutoFix);
    AutoFix = std::move(action);
}

UnicodeString TRuntimeErrorMessage::InfoText() const {
    UnicodeString t = Text;
    if (Pos.IsSet()) t += Pos.InfoText();
    else if (!CallStack.empty()) t = t + u" in " + CallStack.back().RoutineTitle;
    if (!CallStack.empty()) {
        for (const TcwsExprLocation& entry : CallStack) {
            t += u"\r\n";
            t += entry.LocationText;
        }
    }
    return u"Runtime Error: " + t;
}

TCheckAbstractClassConstruction::TCheckAbstractClassConstruction(const TScriptPos& pos, std::u16string_view text,
                                                                 TClassSymbol* classSym,
                                                                 std::function<bool()> classIsAbstract)
    : TErrorMessage(pos, u"Error: " + UnicodeString(text)), ClassSym(classSym),
      classIsAbstract_(std::move(classIsAbstract)) {}

// False until the owner's phase is mpCompleted, so the message is not counted while compiling, and
// a Revalidate before that phase would remove it.
bool TCheckAbstractClassConstruction::StillApplies() const {
    return Owner && Owner->Phase() == TMessagesPhase::mpCompleted && classIsAbstract_ && classIsAbstract_();
}

TcwsMessageList::~TcwsMessageList() = default;

void TcwsMessageList::Append(TcwsMessage* message) {
    // Must come before StillApplies below, which may read Owner. A message that already has an
    // owner keeps it when a second list takes it.
    if (!message->Owner) message->Owner = this;
    messages_.emplace_back(message);
    if (message->CountsAsError() && message->StillApplies()) ++errorTotal_;
}

UnicodeString TcwsMessageList::InfoText() const {
    UnicodeString t;
    for (const auto& m : messages_) {
        t += m->InfoText();
        t += u"\r\n";
    }
    return t;
}

void TcwsMessageList::Reset() {
    messages_.clear();
    // The map holds plain pointers to the messages just released, so it must be emptied with them.
    reported_.clear();
    errorTotal_ = 0;
}

TcwsMessage* TcwsMessageList::findReported(std::u16string_view kind, const TScriptPos& pos,
                                           std::u16string_view text) const {
    auto found = reported_.find(reportKey(kind, pos, text));
    return found == reported_.end() ? nullptr : found->second;
}

void TcwsMessageList::rememberReported(std::u16string_view kind, const TScriptPos& pos, TcwsMessage* message) {
    // The key uses the message's own text, so a message class must store the reported text
    // unchanged to be found again.
    reported_.emplace(reportKey(kind, pos, message->Text.view()), message);
}

void TcwsMessageList::Revalidate() {
    // Emptied because messages may be erased below. A problem reported again after this gets a new
    // message, even if the old one is still listed.
    reported_.clear();
    int32_t total = 0;
    // Walking backwards keeps the indices still to be visited valid after an erase.
    for (size_t i = messages_.size(); i-- > 0;) {
        TcwsMessage* m = messages_[i].get();
        if (!m->StillApplies()) {
            messages_.erase(messages_.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (m->CountsAsError()) ++total;
    }
    errorTotal_ = total;
}

THintMessage* TcwsCompileMessageList::ReportHint(const TScriptPos& pos, const UnicodeString& text,
                                                 TcwsHintsLevel level) {
    // With the setting at hlNormal (1), a hlStrict (2) hint is dropped. Callers must expect null.
    if (level > HintsLevel) return nullptr;
    return addOnce<THintMessage>(pos, text, level);
}

TWarningMessage* TcwsCompileMessageList::ReportWarning(const TScriptPos& pos, const UnicodeString& text) {
    if (WarningsDisabled) return nullptr;
    return addOnce<TWarningMessage>(pos, text);
}

TErrorMessage* TcwsCompileMessageList::ReportError(const TScriptPos& pos, const UnicodeString& text,
                                                   TErrorMessageKind kind) {
    // The kind selects the class and with it the key, so the same text at the same place can be
    // listed once as a syntax error and once as a compiler error.
    if (kind == TErrorMessageKind::emCompiler) return addOnce<TCompilerErrorMessage>(pos, text);
    return addOnce<TSyntaxErrorMessage>(pos, text);
}

void TcwsCompileMessageList::ReportAbort(const TScriptPos& pos, const UnicodeString& text, TErrorMessageKind kind) {
    // The message must be in the list before the throw, since ECompileError stands for a problem
    // already recorded.
    ReportError(pos, text, kind);
    SetPhase(TMessagesPhase::mpAborted);
    throw ECompileError(text, pos);
}

THintMessage* TcwsCompileMessageList::ReportHintFmt(const TScriptPos& pos, std::u16string_view fmt,
                                                    std::initializer_list<Variant> args, TcwsHintsLevel level) {
    // Checked before formatting to save the work for a hint that ReportHint would drop.
    if (level > HintsLevel) return nullptr;
    return ReportHint(pos, formatText(fmt, args), level);
}

TWarningMessage* TcwsCompileMessageList::ReportWarningFmt(const TScriptPos& pos, std::u16string_view fmt,
                                                          std::initializer_list<Variant> args) {
    if (WarningsDisabled) return nullptr;
    return ReportWarning(pos, formatText(fmt, args));
}

TErrorMessage* TcwsCompileMessageList::ReportErrorFmt(const TScriptPos& pos, std::u16string_view fmt,
                                                      std::initializer_list<Variant> args) {
    return ReportError(pos, formatText(fmt, args));
}

void TcwsCompileMessageList::ReportAbortFmt(const TScriptPos& pos, std::u16string_view fmt,
                                            std::initializer_list<Variant> args) {
    ReportAbort(pos, formatText(fmt, args));
}

TCaseMismatchHintMessage* TcwsCompileMessageList::ReportCaseMismatch(const TScriptPos& pos, const UnicodeString& found,
                                                                     const UnicodeString& expected) {
    if (HintsLevel < TcwsHintsLevel::hlPedantic) return nullptr;
    UnicodeString text = formatText(u"Case mismatch for \"%s\" should be \"%s\"", {Variant(found), Variant(expected)});
    return add<TCaseMismatchHintMessage>(pos, text, expected);
}

TCheckAbstractClassConstruction* TcwsCompileMessageList::ReportAbstractClassConstruction(
    const TScriptPos& pos, std::u16string_view text, TClassSymbol* classSym, std::function<bool()> classIsAbstract) {
    return add<TCheckAbstractClassConstruction>(pos, text, classSym, std::move(classIsAbstract));
}

TRuntimeErrorMessage* TcwsRuntimeMessageList::ReportRuntimeError(const TScriptPos& pos, const UnicodeString& text,
                                                                  TcwsExprLocationArray callStack) {
    return add<TRuntimeErrorMessage>(pos, text, std::move(callStack));
}

void TcwsOptimizationMessageList::Append(TcwsMessage* message) {
    // The base call comes first so that this list becomes the owner; Forward then stores and
    // counts the same message without changing that.
    TcwsRuntimeMessageList::Append(message);
    if (Forward) Forward->Append(message);
}

} // namespace cws
