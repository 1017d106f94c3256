/*
 * Turns script text into tokens, one at a time, by walking a table of states in which a
 * character's class selects the next transition. Parser calls such as Peek, Take and Advance go
 * through ensureToken, which fills token_ from a put-back token, a running replay or scan, in that
 * order. scan collects characters in buffer_, and convert turns them into the token's type and
 * value. Included texts are stacked by EnterSource and unstacked when scan reaches their end,
 * while directives are handed to a callback before the parser sees a token. Token records are
 * recycled, so a token pointer is good until that token is discarded.
 */
#include "script/compiler/cwsTokenizer.h"

#include <cassert>
#include <utility>

#include "script/base/cwsErrors.h"
#include "script/compiler/cwsKeywords.h"
#include "script/compiler/cwsTokenizerLiterals.h"
#include "script/util/cwsExceptions.h"
#include "script/util/cwsStringUnifier.h"
#include "script/util/cwsVariant.h"

namespace cws {

TTokenizerRules::~TTokenizerRules() = default;

// The tokenizer keeps a reference to these rules and plain pointers to the message list and
// unifier, so all of them must outlive it.
std::unique_ptr<TTokenizer> TTokenizerRules::CreateTokenizer(TcwsCompileMessageList* messages,
                                                             TStringUnifier* unifier) {
    return std::make_unique<TTokenizer>(*this, messages, unifier);
}

// States holds the states through unique_ptr, so the returned pointer stays valid as more states
// are added and transitions can use it as their target.
TState* TTokenizerRules::NewState(std::u16string_view name) {
    States.push_back(std::make_unique<TState>());
    States.back()->Name = UnicodeString(name);
    return States.back().get();
}

// Call this after the states and their transitions are set up, since states added later are not
// covered. Slot 0 is the class of NUL: an error entry already there is kept with its own message,
// while an empty slot or a non-error one is replaced. The replacement has no message, so
// reportError stays silent.
void TTokenizerRules::SealEndOfText() {
    EndOfText.Kind = TTransitionKind::tkError;
    for (auto& state : States) {
        const TTransition* t = state->Transitions[0];
        if (!t || t->Kind != TTransitionKind::tkError) state->Transitions[0] = &EndOfText;
    }
}

TTokenizer::TTokenizer(TTokenizerRules& rules, TcwsCompileMessageList* messages, TStringUnifier* unifier)
    : rules_(rules), messages_(messages), unifier_(unifier) {
    buffer_.reserve(256);
}

TTokenizer::~TTokenizer() = default;

// Works for the first text and for an include. The current and put-back tokens are not saved, so
// any that exist are delivered before the new text is scanned.
void TTokenizer::EnterSource(TSourceFile* file, const UnicodeString& name) {
    if (cursor_) {
        TTokenizerSourceInfo info;
        info.LastPos = lastPos_;
        info.ScanPos = scanPos_;
        // The offset is saved, not the pointer, because text_ is about to be replaced and its
        // buffer may sit elsewhere when it is restored.
        info.CursorIndex = size_t(cursor_ - text_.data());
        info.Name = sourceName_;
        info.Location = sourceLocation_;
        info.Text = text_;
        info.File = file_;
        sourceStack_.push_back(std::move(info));
    }
    file_ = file;
    sourceName_ = name.isEmpty() ? file->SourceName : name;
    sourceLocation_ = file->SourceLocation;
    // CR LF guarantees every token is ended before the terminating NUL.
    text_ = file->SourceCode + u"\r\n";
    // This NUL is counted in text_.length(), and scan relies on that: the character at length() -
    // 1 is the real end, and a NUL before it belongs to the text.
    text_.append(u'\0');
    lastPos_ = TScriptPos(file, 0, 0);
    scanPos_ = TScriptPos(file, 1, 1);
    cursor_ = text_.data();
    scanState_ = rules_.InitialState();
}

// The current file comes first, then its includers from the outermost inwards: if A includes B and
// B includes C, the result is C, A, B.
std::vector<const TSourceFile*> TTokenizer::OpenFiles() const {
    std::vector<const TSourceFile*> files;
    if (file_) files.push_back(file_);
    for (const TTokenizerSourceInfo& info : sourceStack_) files.push_back(info.File);
    return files;
}

void TTokenizer::LeaveSource() {
    if (!sourceStack_.empty()) {
        // The callback runs before anything is restored, so it still sees the included file as
        // current. It is not called for the outermost text.
        if (OnLeaveSource) OnLeaveSource(file_);
        TTokenizerSourceInfo& info = sourceStack_.back();
        lastPos_ = info.LastPos;
        scanPos_ = info.ScanPos;
        text_ = std::move(info.Text);
        // The text must be back in text_ before the cursor is rebuilt from its offset.
        cursor_ = text_.data() + info.CursorIndex;
        sourceName_ = std::move(info.Name);
        sourceLocation_ = std::move(info.Location);
        file_ = info.File;
        sourceStack_.pop_back();
        scanState_ = rules_.InitialState();
        return;
    }
    // Leaving the outermost text clears the cursor, which makes scan return null until EnterSource
    // is called again.
    lastPos_ = NullPos;
    scanPos_ = NullPos;
    cursor_ = nullptr;
    file_ = nullptr;
    text_.clear();
}

// allTokens_ owns the records and the free list only links them. A recycled record still holds old
// values, so each field is reset here.
TTokenRecord* TTokenizer::allocToken() {
    TTokenRecord* t = freeTokens_;
    if (t) {
        freeTokens_ = t->NextFree;
    } else {
        allTokens_.push_back(std::make_unique<TTokenRecord>());
        t = allTokens_.back().get();
    }
    t->NextFree = nullptr;
    t->Str.clear();
    t->FloatValue = 0;
    t->IntValue = 0;
    t->TokenType = ttNone;
    t->Pos = NullPos;
    t->TextStart = nullptr;
    t->PutBack = false;
    return t;
}

// The record goes to the head of the free list, so the next allocToken hands out this same record.
void TTokenizer::releaseToken(TTokenRecord* token) {
    token->Str.clear();
    token->NextFree = freeTokens_;
    freeTokens_ = token;
}

// Leaves token_ null only when the source or the current replay has run out. The loop repeats when
// a directive leaves no token behind.
void TTokenizer::ensureToken() {
    while (!token_) {
        if (pushedBack_) {
            token_ = std::exchange(pushedBack_, nullptr);
            return;
        }
        if (!replays_.empty()) {
            TReplay& replay = replays_.back();
            // A finished replay reads as the end of text, even if the source has more, until
            // LeaveReplay is called.
            if (replay.Next >= replay.Tokens->size()) return;
            token_ = allocToken();
            copyTokenValue(*token_, (*replay.Tokens)[replay.Next++]);
            lastPos_ = token_->Pos;
            return;
        }
        TTokenRecord* t = scan();
        if (!t) return;
        token_ = t;
        lastPos_ = t->Pos;
        // Without a directive callback, a switch token is passed on like any other.
        if (t->TokenType != ttSWITCH || !OnDirective) return;
        // A directive that leaves nothing behind is replaced by the next token; the tokens it
        // reads are not part of any recording.
        ++directiveDepth_;
        // The callback may read tokens itself and so re-enter this method. token_ holds the switch
        // token while it starts.
        const bool replaced = OnDirective();
        // Discard has to run before the depth drops, otherwise the directive's token would be
        // added to the recordings.
        if (replaced && token_) Discard();
        --directiveDepth_;
    }
}

// What a token is, without its place in the tokenizer's lists or its source text.
void TTokenizer::copyTokenValue(TTokenRecord& target, const TTokenRecord& source) {
    target.Str = source.Str;
    target.FloatValue = source.FloatValue;
    target.IntValue = source.IntValue;
    target.TokenType = source.TokenType;
    target.Pos = source.Pos;
}

void TTokenizer::record(const TTokenRecord& token) {
    for (std::vector<TTokenRecord>* recording : recordings_) copyTokenValue(recording->emplace_back(), token);
}

// Only a pointer to the vector is kept, so it must live until LeaveReplay. The current token,
// put-back token and recordings are set aside, so reading starts at the first recorded token and
// the outer recordings receive nothing.
void TTokenizer::EnterReplay(const std::vector<TTokenRecord>& tokens) {
    replays_.push_back({&tokens, 0, std::exchange(token_, nullptr), std::exchange(pushedBack_, nullptr), lastPos_,
                        std::exchange(recordings_, {})});
}

// Pairs with the latest EnterReplay. Tokens the replay left unread are released before the saved
// ones take their place, and the outer recordings resume.
void TTokenizer::LeaveReplay() {
    assert(!replays_.empty());
    TReplay replay = std::move(replays_.back());
    replays_.pop_back();
    if (token_) releaseToken(token_);
    if (pushedBack_) releaseToken(pushedBack_);
    token_ = replay.SavedToken;
    pushedBack_ = replay.SavedPushedBack;
    lastPos_ = replay.SavedLastPos;
    recordings_ = std::move(replay.SavedRecordings);
}

// With ">>" at column 10, a ">" at column 10 is recorded and the current token becomes a ">" at
// column 11. That second half is recorded when it is discarded, so a replay yields two separate
// tokens.
bool TTokenizer::TakeHalfOfShift() {
    ensureToken();
    if (!token_ || token_->TokenType != ttGTR_GTR) return false;
    token_->TokenType = ttGTR;
    if (directiveDepth_ == 0) record(*token_);
    token_->Pos.Col += 1;
    return true;
}

UnicodeString TTokenizer::intern(std::u16string_view text) const {
    if (unifier_) return unifier_->Unify(text);
    return UnicodeString(text);
}

UnicodeString TTokenizer::bufferText() const { return intern(buffer_); }

TTokenRecord* TTokenizer::scan() {
    if (!cursor_) return nullptr;
    const TState* start = rules_.InitialState();
    // Scanning resumes in the state the last token ended in, which need not be the initial one.
    const TState* state = scanState_;
    if (!state) return nullptr;
    TTokenRecord* token = allocToken();
    buffer_.clear();
    // Only the NUL after the text ends it; one inside the text is read as any other control
    // character, so that the rest of the macro is not silently dropped.
    for (;;) {
        char16_t c = *cursor_;
        // The end is taken afresh: leaving an included text changes the text being read.
        const bool embeddedNul = c == 0 && cursor_ != text_.data() + text_.length() - 1;
        // The result is used unchecked, so the table needs an entry for each class a state can
        // meet.
        const TTransition* t = state->Transitions[embeddedNul ? CharClassOf(1) : CharClassOf(c)];
        if (t->Kind == TTransitionKind::tkError) {
            reportError(*t, token, c, embeddedNul);
            buffer_.clear();
            state = start;
            // At the end of an included text, scanning goes on in the includer with the same token
            // record. At the end of the outermost text the cursor stays on the NUL, so a later
            // call meets the end again.
            if (!sourceStack_.empty()) {
                LeaveSource();
                continue;
            }
            scanState_ = start;
            releaseToken(token);
            return nullptr;
        }
        // The start is marked before the cursor moves, so it is the place of the character just
        // looked at.
        if (t->MarksStart) {
            token->Pos = scanPos_;
            token->TextStart = cursor_;
        }
        switch (t->Kind) {
        case TTransitionKind::tkConsume:
            buffer_ += c;
            [[fallthrough]];
        case TTransitionKind::tkSeek:
            ++cursor_;
            // CR, LF and CR LF each end a line.
            if (c == u'\n' || (c == u'\r' && *cursor_ != u'\n')) {
                ++scanPos_.Line;
                scanPos_.Col = 1;
            } else {
                ++scanPos_.Col;
            }
            break;
        // Only the column advances, so this kind suits characters that do not end a line.
        case TTransitionKind::tkGalop:
            do {
                ++cursor_;
                ++scanPos_.Col;
            } while (*cursor_ == c);
            break;
        default:
            break;
        }
        // Conversion follows the move, so convert sees scanPos_ and cursor_ already past a
        // consumed character.
        if (t->Conversion != TConvertAction::actNone) {
            bool goOn = convert(t->Conversion, token);
            buffer_.clear();
            if (!goOn) {
                // An unknown directive was skipped: start over with a fresh token.
                releaseToken(token);
                token = allocToken();
                state = start;
                continue;
            }
        }
        if (t->EndsToken) {
            scanState_ = t->Target;
            return token;
        }
        state = t->Target;
    }
}

// The branches rely on the abort calls not returning. A tab gives "found #9" and a NUL inside the
// text "found #0", while at the real end nothing is added because no character was found.
void TTokenizer::reportError(const TTransition& t, const TTokenRecord* token, char16_t found, bool embeddedNul) {
    if (t.Message.isEmpty()) return;
    if (t.AtTokenStart) messages_->ReportAbort(token->Pos, t.Message);
    if (found == 0 && !embeddedNul) messages_->ReportAbort(scanPos_, t.Message);
    if (found < 32)
        messages_->ReportAbortFmt(scanPos_, u"%s (found #%d)", {Variant(t.Message), Variant(int64_t(found))});
    messages_->ReportAbortFmt(scanPos_, u"%s (found \"%s\")", {Variant(t.Message), Variant(UnicodeString(&found, 1))});
}

// Works on buffer_, which scan clears afterwards. The string cases extend token->Str instead of
// replacing it, so one token can gather several pieces.
bool TTokenizer::convert(TConvertAction action, TTokenRecord* token) {
    auto fail = [&](std::u16string_view format) {
        messages_->ReportAbortFmt(token->Pos, format, {Variant(UnicodeString(buffer_))});
    };
    switch (action) {
    case TConvertAction::actNone:
        break;
    case TConvertAction::actReset:
        token->Pos = TScriptPos(file_, 0, 0);
        token->TextStart = nullptr;
        break;
    case TConvertAction::actSymbolOrWord:
        symbolOrWord(token);
        break;
    // No keyword lookup is made here, so an escaped word stays a name even if it spells a keyword.
    case TConvertAction::actEscapedName:
        token->TokenType = ttNAME;
        token->Str = bufferText();
        break;
    case TConvertAction::actBinary:
        token->TokenType = ttIntVal;
        if (!BinaryLiteral(buffer_, token->IntValue))
            throw EIntOverflow(u"Invalid integer constant \"" + ShortenForMessage(buffer_) + u"\"");
        break;
    case TConvertAction::actHex:
        token->TokenType = ttIntVal;
        if (!HexLiteral(buffer_, token->IntValue)) fail(u"Invalid hexadecimal constant \"%s\"");
        break;
    case TConvertAction::actDecimal:
        token->TokenType = ttIntVal;
        if (!DecimalLiteral(buffer_, token->IntValue)) fail(u"Invalid integer constant \"%s\"");
        break;
    case TConvertAction::actFloat:
        token->TokenType = ttFloatVal;
        if (!FloatLiteral(buffer_, token->FloatValue)) fail(u"Invalid floating point constant \"%s\"");
        break;
    case TConvertAction::actCharCode:
    case TConvertAction::actCharCodeHex: {
        std::u16string value(token->Str.view());
        if (!AppendCharCode(buffer_, action == TConvertAction::actCharCodeHex, value))
            fail(u"Invalid char constant \"%s\"");
        token->Str = UnicodeString(value);
        token->TokenType = ttStrVal;
        break;
    }
    case TConvertAction::actString:
        token->Str.append(buffer_);
        token->TokenType = ttStrVal;
        break;
    case TConvertAction::actIndentString:
        token->Str.append(RemoveCommonIndentation(buffer_));
        token->TokenType = ttStrVal;
        break;
    case TConvertAction::actTripleString: {
        std::u16string value;
        // The two failing cases have no break because ReportAbort does not return.
        switch (TripleStringValue(buffer_, value)) {
        case TTripleStringResult::tsOk: break;
        case TTripleStringResult::tsIncorrect: messages_->ReportAbort(token->Pos, u"Incorrect triple apostrophe string");
        case TTripleStringResult::tsBadIndentation:
            messages_->ReportAbort(token->Pos, u"Incorrect triple apostrophe string indentation");
        }
        token->Str.append(value);
        token->TokenType = ttStrVal;
        break;
    }
    case TConvertAction::actDirective: {
        std::u16string name(buffer_);
        for (char16_t& ch : name)
            if (ch >= u'a' && ch <= u'z') ch = char16_t(ch - 32);
        token->Str = intern(name);
        // A directive is placed at its "$", just before the name.
        token->Pos = TScriptPos(file_, token->Pos.Line, token->Pos.Col - 1);
        // Set before the name is checked, so that OnSwitchName finds the directive's own place in
        // LastPos.
        lastPos_ = token->Pos;
        // With no callback installed, any name is accepted. A false answer makes scan start over
        // with a fresh token.
        if (OnSwitchName && !OnSwitchName(token->Str)) return false;
        token->TokenType = ttSWITCH;
        break;
    }
    case TConvertAction::actRange:
        token->TokenType = ttDOTDOT;
        token->Str = intern(u"..");
        // This case and the two below count back from the scan position instead of using the
        // marked start: at scan column 12, ".." and "&" are placed at 11 and "&&" at 10.
        token->Pos = TScriptPos(file_, scanPos_.Line, scanPos_.Col - 1);
        token->TextStart = cursor_;
        break;
    case TConvertAction::actAmp:
        token->TokenType = ttAMP;
        token->Str = intern(u"&");
        token->Pos = TScriptPos(file_, scanPos_.Line, scanPos_.Col - 1);
        break;
    case TConvertAction::actAmpAmp:
        token->TokenType = ttAMP_AMP;
        token->Str = intern(u"&&");
        token->Pos = TScriptPos(file_, scanPos_.Line, scanPos_.Col - 2);
        break;
    }
    return true;
}

// Symbols are looked up first, then keywords. A keyword keeps its source spelling in Str, which
// lets PeekIdentifier accept it as a name when the rules allow.
void TTokenizer::symbolOrWord(TTokenRecord* token) {
    token->Str = bufferText();
    std::u16string_view text = buffer_;
    if (TTokenType symbol = SymbolTokenType(text); symbol != ttNone) {
        token->TokenType = symbol;
        return;
    }
    if (!IsWordStart(text.empty() ? u'\0' : text[0])) {
        token->TokenType = ttNAME;  // the one two-character symbol with no spelling: "|="
        return;
    }
    TTokenType keyword = KeywordTokenType(text, rules_.KeywordCase == TKeywordCase::kcLowerOnly);
    token->TokenType = keyword == ttNone ? ttNAME : keyword;
    // The hint needs a message list at the pedantic level and does not change the token.
    if (keyword != ttNone && rules_.KeywordCase == TKeywordCase::kcIgnoreWithHint && messages_ &&
        messages_->HintsLevel == TcwsHintsLevel::hlPedantic) {
        UnicodeString spelling(TokenSpelling(keyword));
        if (token->Str != spelling) messages_->ReportCaseMismatch(token->Pos, token->Str, spelling);
    }
}

bool TTokenizer::MoreTokens() {
    ensureToken();
    return token_ != nullptr;
}

TTokenRecord* TTokenizer::GetToken() {
    ensureToken();
    return token_;
}

bool TTokenizer::Peek(TTokenType t) {
    ensureToken();
    if (!token_) return false;
    // A put-back or injected token does not update lastPos_ when it becomes current, so it is done
    // here.
    lastPos_ = token_->Pos;
    return token_->TokenType == t;
}

bool TTokenizer::Take(TTokenType t) {
    if (!Peek(t)) return false;
    Discard();
    return true;
}

// ttNone stands both for the end and for a token outside the set.
TTokenType TTokenizer::PeekAny(const TTokenTypes& set) {
    ensureToken();
    if (!token_) return ttNone;
    lastPos_ = token_->Pos;
    return set.Contains(token_->TokenType) ? token_->TokenType : ttNone;
}

TTokenType TTokenizer::TakeAny(const TTokenTypes& set) {
    TTokenType t = PeekAny(set);
    if (t != ttNone) Discard();
    return t;
}

// Number tokens fail because their Str is empty; string literals have text, so NotAName must
// exclude them. Unlike Peek, this leaves lastPos_ alone.
bool TTokenizer::PeekIdentifier() {
    ensureToken();
    return token_ && !token_->Str.isEmpty() && !rules_.NotAName.Contains(token_->TokenType);
}

bool TTokenizer::PeekAnyWord() {
    ensureToken();
    return token_ && !token_->Str.isEmpty() && !rules_.SymbolSet.Contains(token_->TokenType);
}

// Stops with the wanted token still current, or with none at the end. Skipped tokens still reach
// the recordings.
void TTokenizer::SkipUntil(TTokenType t) {
    while (MoreTokens() && token_->TokenType != t) Discard();
}

// Does nothing without a current token, and does not fetch the next one. Tokens read by a
// directive or marked PutBack are kept out of the recordings.
void TTokenizer::Discard() {
    if (!token_) return;
    if (!recordings_.empty() && directiveDepth_ == 0 && !token_->PutBack) record(*token_);
    releaseToken(token_);
    token_ = nullptr;
}

// Fetches the next token at once, so directives standing before it are processed during this call.
void TTokenizer::Advance() {
    Discard();
    ensureToken();
}

// The new token becomes current and the old one waits in pushedBack_: injecting a name before "("
// gives the name, then "(". There is one waiting slot, hence the assertion. If nothing was
// current, reading goes on from the source or replay.
void TTokenizer::InjectToken(TTokenType t, const TScriptPos& pos) {
    assert(!pushedBack_ && "only one token may be put back at a time");
    pushedBack_ = token_;
    token_ = allocToken();
    token_->TokenType = t;
    token_->Pos = pos;
}

void TTokenizer::InjectInteger(const TScriptPos& pos, int64_t i) {
    InjectToken(ttIntVal, pos);
    token_->IntValue = i;
}

void TTokenizer::InjectName(const TScriptPos& pos, const UnicodeString& s) {
    InjectToken(ttNAME, pos);
    token_->Str = s;
    // Set so that Discard does not record a name that was already recorded when first taken. The
    // other two Inject methods leave it false, so their tokens are recorded.
    token_->PutBack = true;
}

} // namespace cws
