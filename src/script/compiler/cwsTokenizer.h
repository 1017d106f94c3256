// The table-driven tokenizer: states map every character class to a transition, and the
// tokenizer walks the text one UTF-16 code unit at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "script/base/cwsScriptSource.h"
#include "script/base/cwsTokenTypes.h"
#include "script/util/cwsUnicodeString.h"

namespace cws {

class TcwsCompileMessageList;
class TStringUnifier;
class TTokenizer;

enum class TConvertAction : uint8_t {
    actNone = 0,
    actReset,
    actSymbolOrWord,
    actEscapedName,
    actBinary,
    actHex,
    actDecimal,
    actFloat,
    actCharCode,
    actCharCodeHex,
    actString,
    actIndentString,
    actTripleString,
    actDirective,
    actRange,
    actAmp,
    actAmpAmp,
};

// Check: look only; Seek: advance one code unit; Consume: store it and advance; Galop: advance
// over the whole run of equal code units; Error: report and stop.
enum class TTransitionKind : uint8_t { tkCheck, tkSeek, tkConsume, tkGalop, tkError };

struct TState;

struct TTransition {
    TState* Target = nullptr;
    bool MarksStart = false;
    bool EndsToken = false;
    TConvertAction Conversion = TConvertAction::actNone;
    TTransitionKind Kind = TTransitionKind::tkCheck;
    bool AtTokenStart = false;  // errors: report at the token's start, not at the scan position
    UnicodeString Message;      // errors: empty for the silent end of text
};

constexpr int kCharClassCount = 128;

struct TState {
    const TTransition* Transitions[kCharClassCount] = {};
    std::vector<std::unique_ptr<TTransition>> Owned;
    UnicodeString Name;
};

inline int CharClassOf(char16_t c) noexcept {
    if (c < 128) return c;
    return c == 0xA0 ? 32 : 127;
}

enum class TKeywordCase : uint8_t { kcIgnore = 0, kcLowerOnly = 1, kcIgnoreWithHint = 2 };

class TTokenizerRules {
public:
    virtual ~TTokenizerRules();
    virtual TState* InitialState() const = 0;

    std::unique_ptr<TTokenizer> CreateTokenizer(TcwsCompileMessageList* messages, TStringUnifier* unifier = nullptr);

    TTokenTypes ReservedSet;
    TTokenTypes SymbolSet;
    TTokenTypes NotAName;
    TKeywordCase KeywordCase = TKeywordCase::kcIgnore;

protected:
    TState* NewState(std::u16string_view name = {});
    // Gives every state without its own end-of-text entry the shared silent one.
    void SealEndOfText();

    std::vector<std::unique_ptr<TState>> States;
    TTransition EndOfText;  // a silent error: the end of the text ends scanning
};

struct TTokenRecord {
    UnicodeString Str;
    TTokenRecord* NextFree = nullptr;
    double FloatValue = 0;
    int64_t IntValue = 0;
    TTokenType TokenType = ttNone;
    TScriptPos Pos;
    const char16_t* TextStart = nullptr;
    // A token put back after it was taken: a recording has it already.
    bool PutBack = false;
};

struct TTokenizerSourceInfo {
    TScriptPos LastPos;
    TScriptPos ScanPos;
    size_t CursorIndex = 0;
    UnicodeString Name;
    UnicodeString Location;
    UnicodeString Text;
    TSourceFile* File = nullptr;
};

enum class TTokenizerConditional : uint8_t { tcIf = 0, tcElse = 1 };

struct TTokenizerConditionalInfo {
    TTokenizerConditional Kind = TTokenizerConditional::tcIf;
    TScriptPos ScriptPos;
};

class TTokenizer {
public:
    TTokenizer(TTokenizerRules& rules, TcwsCompileMessageList* messages, TStringUnifier* unifier);
    ~TTokenizer();
    TTokenizer(const TTokenizer&) = delete;
    TTokenizer& operator=(const TTokenizer&) = delete;

    void EnterSource(TSourceFile* file, const UnicodeString& name = {});
    void LeaveSource();
    size_t SourceDepth() const noexcept { return sourceStack_.size(); }
    TSourceFile* CurrentFile() const noexcept { return file_; }

    bool MoreTokens();
    // The current token (scanned if needed), or nullptr at the end.
    TTokenRecord* GetToken();
    bool Peek(TTokenType t);
    bool Take(TTokenType t);
    TTokenType PeekAny(const TTokenTypes& set);
    TTokenType TakeAny(const TTokenTypes& set);
    bool PeekIdentifier();
    bool PeekAnyWord();
    void SkipUntil(TTokenType t);
    void Discard();
    void Advance();
    void InjectToken(TTokenType t, const TScriptPos& pos);
    void InjectInteger(const TScriptPos& pos, int64_t i);
    void InjectName(const TScriptPos& pos, const UnicodeString& s);
    // A current ">>" taken for its first ">": the second remains the current token.
    bool TakeHalfOfShift();

    // Recording keeps a copy of every token taken from the source (after directives) until it
    // stops; recordings nest, each receiving what is taken while it runs. A replay reads recorded
    // tokens as if they were the source, then ends as a text does. Replays nest; tokens taken
    // while replaying are not recorded.
    void StartRecording(std::vector<TTokenRecord>* into) { recordings_.push_back(into); }
    void StopRecording() { recordings_.pop_back(); }
    void EnterReplay(const std::vector<TTokenRecord>& tokens);
    void LeaveReplay();
    bool Replaying() const noexcept { return !replays_.empty(); }

    const TScriptPos& LastPos() const noexcept { return lastPos_; }
    void SetLastPos(const TScriptPos& pos) noexcept { lastPos_ = pos; }
    const TScriptPos& ScanPos() const noexcept { return scanPos_; }
    TcwsCompileMessageList* Messages() const noexcept { return messages_; }
    TTokenizerRules& Rules() const noexcept { return rules_; }

    // Installed by the compiler. OnSwitchName answers whether a directive name is known;
    // OnDirective processes a complete switch token (the current one) and answers true when it
    // left no token behind.
    std::function<bool(const UnicodeString& name)> OnSwitchName;
    std::function<bool()> OnDirective;
    std::function<void(TSourceFile*)> OnLeaveSource;

    std::vector<TTokenizerConditionalInfo> ConditionalStack;
    // For each included file being read, the stack size when it was entered: its groups lie above.
    std::vector<size_t> IncludeConditionalBases;
    // The conditional symbols this tokenizer reads with: its own list, or one it shares (the main
    // source shares the program's).
    std::vector<UnicodeString> OwnConditionals;
    std::vector<UnicodeString>* Conditionals = &OwnConditionals;

    // The file being read and the files that include it.
    std::vector<const TSourceFile*> OpenFiles() const;

private:
    TTokenRecord* allocToken();
    void releaseToken(TTokenRecord* token);
    void ensureToken();
    TTokenRecord* scan();
    // Performs a conversion; false when scanning must restart with a fresh token.
    bool convert(TConvertAction action, TTokenRecord* token);
    void symbolOrWord(TTokenRecord* token);
    // Silent for the end of text; otherwise records the message and aborts the compilation.
    void reportError(const TTransition& t, const TTokenRecord* token, char16_t found, bool embeddedNul);
    UnicodeString bufferText() const;
    UnicodeString intern(std::u16string_view text) const;

    TTokenizerRules& rules_;
    TcwsCompileMessageList* messages_;
    TStringUnifier* unifier_;

    std::u16string buffer_;
    const TState* scanState_ = nullptr;
    TScriptPos lastPos_;
    TScriptPos scanPos_;
    const char16_t* cursor_ = nullptr;
    UnicodeString sourceName_;
    UnicodeString sourceLocation_;
    UnicodeString text_;
    TSourceFile* file_ = nullptr;

    TTokenRecord* token_ = nullptr;
    TTokenRecord* pushedBack_ = nullptr;
    TTokenRecord* freeTokens_ = nullptr;
    std::vector<std::unique_ptr<TTokenRecord>> allTokens_;
    std::vector<TTokenizerSourceInfo> sourceStack_;

    struct TReplay {
        const std::vector<TTokenRecord>* Tokens;
        size_t Next;
        TTokenRecord* SavedToken;
        TTokenRecord* SavedPushedBack;
        TScriptPos SavedLastPos;
        std::vector<std::vector<TTokenRecord>*> SavedRecordings;
    };
    static void copyTokenValue(TTokenRecord& target, const TTokenRecord& source);
    void record(const TTokenRecord& token);
    std::vector<std::vector<TTokenRecord>*> recordings_;
    std::vector<TReplay> replays_;
    int directiveDepth_ = 0;
};

} // namespace cws
