/*
 * Builds the state machine that splits Pascal script text into tokens. The constructor creates the
 * states, then fills each one's table, which maps a character class to a transition: what to do
 * with the character, the next state and the conversion to run on the stored text. Consuming
 * stores the character, seeking skips it, and checking leaves it for the next state to read. Paths
 * leave sStart, gather a token or comment and lead back there; final transitions end the token,
 * while others let several pieces join into one. The first row to claim a class keeps it, so row
 * order matters.
 */
#include "script/compiler/cwsPascalTokenizer.h"

#include <bitset>
#include <tuple>

#include "script/compiler/cwsKeywords.h"

namespace cws {

namespace {

using CharSet = std::bitset<kCharClassCount>;
using Act = TConvertAction;
using Kind = TTransitionKind;

// Each character must be below kCharClassCount; bitset::set throws std::out_of_range otherwise.
CharSet chars(std::u16string_view list) {
    CharSet s;
    for (char16_t c : list) s.set(c);
    return s;
}

// Both ends are included.
CharSet range(char16_t from, char16_t to) {
    CharSet s;
    for (char16_t c = from; c <= to; ++c) s.set(c);
    return s;
}

// The explicit length keeps the zero character; a view made from the literal alone would be empty.
const CharSet kEnd = chars(std::u16string_view(u"\0", 1));
// Digits are left out, since a name may hold them but not start with one; the name states add
// kDigits themselves.
const CharSet kLetters = range(u'A', u'Z') | range(u'a', u'z') | chars(u"_\x7F");
const CharSet kDigits = range(u'0', u'9');
// Hexadecimal digits and the digit separator.
const CharSet kHexChars = kDigits | range(u'A', u'F') | range(u'a', u'f') | chars(u"_");
// Characters that end a name or number.
const CharSet kTokenEnd = kEnd | chars(u"\t\n\r !\"#%&'()*+,-./:;<=>?@[\\]^{|}");
// Characters that may follow an operator.
const CharSet kAfterOperator = kEnd | chars(u"\t\n\r") | range(u' ', u'_') | range(u'a', u'}') | chars(u"\x7F");

// Builds one state's entries; explicit entries first, then `Otherwise` fills the rest.
class StateBuilder {
public:
    explicit StateBuilder(TState* state) : state_(state) {}

    // Adds one transition shared by the classes in set that are still free. In sCharCodeDec, '#'
    // belongs to both the second row and kTokenEnd, and the second row wins because it comes
    // first.
    StateBuilder& On(const CharSet& set, Kind kind, TState* target, Act act = Act::actNone, bool marksStart = false,
                     bool endsToken = false) {
        auto t = std::make_unique<TTransition>();
        t->Kind = kind;
        t->Target = target;
        t->Conversion = act;
        t->MarksStart = marksStart;
        t->EndsToken = endsToken;
        // Has to come before the move below, which leaves t null. The table holds plain pointers
        // to objects that Owned keeps, and these stay put when Owned grows.
        assign(set, t.get());
        state_->Owned.push_back(std::move(t));
        return *this;
    }
    // Error rows carry no target state. atTokenStart asks for the message at the start of the
    // token instead of where the problem was noticed, which suits strings that run on to the end
    // of the text.
    StateBuilder& Error(const CharSet& set, std::u16string_view message, bool atTokenStart = false) {
        auto t = std::make_unique<TTransition>();
        t->Kind = Kind::tkError;
        t->Message = UnicodeString(message);
        t->AtTokenStart = atTokenStart;
        assign(set, t.get());
        state_->Owned.push_back(std::move(t));
        return *this;
    }
    // Must be the last row, as it claims each class still free and leaves nothing for rows after
    // it. Every state in the constructor ends with this or OtherwiseError, so its builder leaves
    // no table entry null.
    StateBuilder& Otherwise(Kind kind, TState* target, Act act = Act::actNone, bool endsToken = false) {
        return On(unassigned(), kind, target, act, false, endsToken);
    }
    StateBuilder& OtherwiseError(std::u16string_view message) { return Error(unassigned(), message); }

private:
    void assign(const CharSet& set, const TTransition* t) {
        for (size_t c = 0; c < kCharClassCount; ++c)
            if (set.test(c) && !state_->Transitions[c]) state_->Transitions[c] = t;
    }
    CharSet unassigned() const {
        CharSet s;
        for (size_t c = 0; c < kCharClassCount; ++c)
            if (!state_->Transitions[c]) s.set(c);
        return s;
    }
    TState* state_;
};

constexpr Kind kCheck = Kind::tkCheck, kSeek = Kind::tkSeek, kConsume = Kind::tkConsume, kGalop = Kind::tkGalop;
// Both are plain true and only name the argument they fill. On takes marksStart before endsToken,
// so kFinal there needs a value ahead of it, while Otherwise has only endsToken.
constexpr bool kStart = true, kFinal = true;

const char16_t kInvalidChar[] = u"Invalid character";
const char16_t kUnfinishedComment[] = u"Unexpected end of file (unfinished comment)";
const char16_t kNumberExpected[] = u"Number expected";
const char16_t kHexExpected[] = u"Hexadecimal digit expected";
const char16_t kBinExpected[] = u"Binary digit expected";
const char16_t kNumPointExp[] = u"Number, point or exponent expected";
const char16_t kEqualExpected[] = u"\"=\" expected";
const char16_t kGreaterOrEqualExpected[] = u"\">\" or \"=\" expected";
const char16_t kEndOfFile[] = u"End of string constant not found (end of file)";
const char16_t kEndOfLine[] = u"End of string constant not found (end of line)";

} // namespace

// Creates every state before filling the first table, because transitions point forwards and in
// circles, as between sStart and sName.
TPascalTokenizerStateRules::TPascalTokenizerStateRules(TKeywordCase keywordCase) {
    KeywordCase = keywordCase;
    ReservedSet = ReservedWords();
    SymbolSet = {ttStrVal, ttIntVal, ttFloatVal, ttDOT, ttDOTDOT, ttPLUS, ttMINUS, ttTIMES, ttDIVIDE, ttPERCENT,
                 ttCARET, ttAT, ttTILDE, ttDOLLAR, ttEQ, ttNOT_EQ, ttGTR, ttGTR_EQ, ttLESS, ttLESS_EQ, ttEQ_GTR,
                 ttEQ_EQ, ttLESS_LESS, ttGTR_GTR, ttSEMI, ttCOMMA, ttCOLON, ttASSIGN, ttPLUS_ASSIGN,
                 ttMINUS_ASSIGN, ttTIMES_ASSIGN, ttDIVIDE_ASSIGN, ttPERCENT_ASSIGN, ttCARET_ASSIGN, ttAT_ASSIGN,
                 ttTILDE_ASSIGN, ttPLUS_PLUS, ttMINUS_MINUS, ttBLEFT, ttBRIGHT, ttALEFT, ttARIGHT, ttCRIGHT};
    // Contextual keywords are in neither set, so a word such as the one for ttREAD or ttINDEX is
    // not ruled out as a name.
    NotAName = SymbolSet + ReservedSet;

    TState* sStart = NewState();
    TState* sBraceOpen = NewState();
    TState* sBraceComment = NewState();
    TState* sSwitchStart = NewState();
    TState* sSwitchName = NewState();
    TState* sSlash = NewState();
    TState* sLineComment = NewState();
    TState* sParen = NewState();
    TState* sParenComment = NewState();
    TState* sParenCommentStar = NewState();
    TState* sBlockComment = NewState();
    TState* sBlockCommentStar = NewState();
    TState* sCharCode = NewState();
    TState* sCharCodeDec = NewState();
    TState* sCharCodeHexStart = NewState();
    TState* sCharCodeHex = NewState();
    TState* sName = NewState();
    TState* sAmp = NewState();
    TState* sEscapedName = NewState();
    TState* sIntFirst = NewState();
    TState* sInt = NewState();
    TState* sFracStart = NewState();
    TState* sFrac = NewState();
    TState* sExp = NewState();
    TState* sExpSign = NewState();
    TState* sExpDigits = NewState();
    TState* sDollar = NewState();
    TState* sHex = NewState();
    TState* sBinStart = NewState();
    TState* sBin = NewState();
    TState* sStringSingle = NewState(u"sStringSingle");
    TState* sStringSingleF = NewState(u"sStringSingleF");
    TState* sStringTriple = NewState(u"sStringTriple");
    TState* sStringTripleF1 = NewState(u"sStringTripleF1");
    TState* sStringTripleF2 = NewState(u"sStringTripleF2");
    TState* sStringDouble = NewState(u"sStringDouble");
    TState* sStringDoubleF = NewState(u"sStringDoubleF");
    TState* sStringIndentSingle = NewState(u"sStringIndentSingle");
    TState* sStringIndentSingleF = NewState(u"sStringIndentSingleF");
    TState* sStringIndentDouble = NewState(u"sStringIndentDouble");
    TState* sStringIndentDoubleF = NewState(u"sStringIndentDoubleF");
    TState* sColonLike = NewState();
    TState* sPlus = NewState();
    TState* sMinus = NewState();
    TState* sStar = NewState();
    TState* sPipe = NewState();
    TState* sPercent = NewState();
    TState* sGreater = NewState();
    TState* sLess = NewState();
    TState* sEqual = NewState();
    TState* sEqualEqual = NewState();
    TState* sExclamation = NewState();
    TState* sDot = NewState();
    TState* sQuestion = NewState();
    start_ = sStart;

    const Act word = Act::actSymbolOrWord;
    // The quotes, '#', '&' and '{' are skipped, not stored, so the conversions do not receive
    // them. The characters of the row marked both kStart and kFinal are complete tokens by
    // themselves and end at once.
    StateBuilder(sStart)
        .On(chars(u"\t "), kGalop, sStart)
        .On(kEnd | chars(u"\n\r"), kSeek, sStart)
        .On(kLetters, kConsume, sName, Act::actNone, kStart)
        .On(chars(u"&"), kSeek, sAmp, Act::actNone, kStart)
        .On(kDigits, kConsume, sIntFirst, Act::actNone, kStart)
        .On(chars(u"'"), kSeek, sStringSingle, Act::actNone, kStart)
        .On(chars(u"\""), kSeek, sStringDouble, Act::actNone, kStart)
        .On(chars(u"#"), kSeek, sCharCode, Act::actNone, kStart)
        .On(chars(u":@^~"), kConsume, sColonLike, Act::actNone, kStart)
        .On(chars(u"+"), kConsume, sPlus, Act::actNone, kStart)
        .On(chars(u"-"), kConsume, sMinus, Act::actNone, kStart)
        .On(chars(u"*"), kConsume, sStar, Act::actNone, kStart)
        .On(chars(u"|"), kConsume, sPipe, Act::actNone, kStart)
        .On(chars(u"%"), kConsume, sPercent, Act::actNone, kStart)
        .On(chars(u"="), kConsume, sEqual, Act::actNone, kStart)
        .On(chars(u"?"), kConsume, sQuestion, Act::actNone, kStart)
        .On(chars(u"!"), kConsume, sExclamation, Act::actNone, kStart)
        .On(chars(u"("), kConsume, sParen, Act::actNone, kStart)
        .On(chars(u"/"), kConsume, sSlash, Act::actNone, kStart)
        .On(chars(u"<"), kConsume, sLess, Act::actNone, kStart)
        .On(chars(u">"), kConsume, sGreater, Act::actNone, kStart)
        .On(chars(u"."), kConsume, sDot, Act::actNone, kStart)
        .On(chars(u"$"), kConsume, sDollar, Act::actNone, kStart)
        .On(chars(u"),;[\\]}"), kConsume, sStart, word, kStart, kFinal)
        .On(chars(u"{"), kSeek, sBraceOpen, Act::actNone, kStart)
        .OtherwiseError(kInvalidChar);

    // Only a '$' directly after the brace makes a directive: "{$X" starts one, "{ $X" is a
    // comment.
    StateBuilder(sBraceOpen)
        .On(chars(u"}"), kSeek, sStart, Act::actReset)
        .On(chars(u"$"), kSeek, sSwitchStart, Act::actNone, kStart)
        .Otherwise(kSeek, sBraceComment);
    StateBuilder(sBraceComment)
        .On(chars(u"}"), kSeek, sStart, Act::actReset)
        .Error(kEnd, kUnfinishedComment)
        .Otherwise(kSeek, sBraceComment);
    // The start is marked again at the first letter, so the token begins at the switch name and
    // not at the brace.
    StateBuilder(sSwitchStart)
        .On(kLetters, kConsume, sSwitchName, Act::actNone, kStart)
        .Error(kEnd, u"Unexpected end of file (unfinished directive)")
        .OtherwiseError(u"Name of compiler switch expected");
    // Only the name is gathered. In "{$NAME x}" the check on the space ends the token and leaves
    // the parameter and the closing brace unread.
    StateBuilder(sSwitchName)
        .On(kDigits | kLetters, kConsume, sSwitchName)
        .On(kTokenEnd, kCheck, sStart, Act::actDirective, false, kFinal)
        .OtherwiseError(kInvalidChar);

    // The '/' is already stored when the next character shows that a comment begins. The comment
    // states therefore return to sStart with actReset, and without ending a token.
    StateBuilder(sSlash)
        .On(chars(u"/"), kSeek, sLineComment)
        .On(chars(u"="), kConsume, sStart, word, false, kFinal)
        .On(chars(u"*"), kConsume, sBlockComment)
        .Otherwise(kCheck, sStart, word, kFinal);
    // Has no error row for the end of the text, unlike the bracketed comments, so a comment on a
    // last line without a line break does not count as unfinished.
    StateBuilder(sLineComment).On(chars(u"\n\r"), kSeek, sStart, Act::actReset).Otherwise(kSeek, sLineComment);
    StateBuilder(sParen).On(chars(u"*"), kSeek, sParenComment).Otherwise(kCheck, sStart, word, kFinal);
    // An unfinished comment is reported wherever it ends, not only right after a '*': silently
    // dropping the rest of the macro would hide code the user wrote.
    StateBuilder(sParenComment)
        .On(chars(u"*"), kSeek, sParenCommentStar)
        .Error(kEnd, kUnfinishedComment)
        .Otherwise(kSeek, sParenComment);
    // A further '*' stays in this state, or "(***)" would miss its end: the third star would fall
    // back to sParenComment and the ')' would be taken as comment text.
    StateBuilder(sParenCommentStar)
        .On(chars(u")"), kSeek, sStart, Act::actReset)
        .On(chars(u"*"), kSeek, sParenCommentStar)
        .Error(kEnd, kUnfinishedComment)
        .Otherwise(kSeek, sParenComment);
    StateBuilder(sBlockComment)
        .On(chars(u"*"), kSeek, sBlockCommentStar)
        .Error(kEnd, kUnfinishedComment)
        .Otherwise(kSeek, sBlockComment);
    StateBuilder(sBlockCommentStar)
        .On(chars(u"/"), kSeek, sStart, Act::actReset)
        .On(chars(u"*"), kSeek, sBlockCommentStar)
        .Error(kEnd, kUnfinishedComment)
        .Otherwise(kSeek, sBlockComment);

    // After '#' comes a character code, decimal or, behind a '$', hexadecimal; a quote opens an
    // indented string instead.
    StateBuilder(sCharCode)
        .On(kDigits, kConsume, sCharCodeDec)
        .On(chars(u"$"), kConsume, sCharCodeHexStart)
        .On(chars(u"'"), kSeek, sStringIndentSingle)
        .On(chars(u"\""), kSeek, sStringIndentDouble)
        .OtherwiseError(kNumberExpected);
    // A quote or '#' right after the code converts this piece without ending the token, so
    // "#13#10" and "#65'b'" are each one string. That row has to precede kTokenEnd, which holds
    // the same characters. In "#13 #10" the space ends the first token.
    StateBuilder(sCharCodeDec)
        .On(kDigits, kConsume, sCharCodeDec)
        .On(chars(u"'\"#"), kCheck, sStart, Act::actCharCode)
        .On(kTokenEnd, kCheck, sStart, Act::actCharCode, false, kFinal)
        .OtherwiseError(kInvalidChar);
    StateBuilder(sCharCodeHexStart).On(kHexChars, kConsume, sCharCodeHex).OtherwiseError(kHexExpected);
    StateBuilder(sCharCodeHex)
        .On(kHexChars, kConsume, sCharCodeHex)
        .On(chars(u"'\"#"), kCheck, sStart, Act::actCharCodeHex)
        .On(kTokenEnd, kCheck, sStart, Act::actCharCodeHex, false, kFinal)
        .OtherwiseError(kHexExpected);

    StateBuilder(sName)
        .On(kDigits | kLetters, kConsume, sName)
        .On(kTokenEnd, kCheck, sStart, word, false, kFinal)
        .OtherwiseError(kInvalidChar);
    // The next character tells three uses apart: "&begin" gives an escaped name whose start is
    // marked after the '&', "&&" an operator, and anything else a lone '&'. The first '&' is never
    // stored, so the two operators need conversions of their own in place of actSymbolOrWord.
    StateBuilder(sAmp)
        .On(kLetters, kConsume, sEscapedName, Act::actNone, kStart)
        .On(chars(u"&"), kConsume, sStart, Act::actAmpAmp, false, kFinal)
        .Otherwise(kCheck, sStart, Act::actAmp, kFinal);
    StateBuilder(sEscapedName)
        .On(kDigits | kLetters, kConsume, sEscapedName)
        .On(kTokenEnd, kCheck, sStart, Act::actEscapedName, false, kFinal)
        .OtherwiseError(kInvalidChar);

    // Separate from sInt because a base letter is accepted only as the second character: "0xFF"
    // moves to sHex and "0b101" to sBinStart, while "10x" is an error in sInt.
    StateBuilder(sIntFirst)
        .On(kDigits | chars(u"_"), kConsume, sInt)
        .On(chars(u"."), kConsume, sFracStart)
        .On(chars(u"Ee"), kConsume, sExp)
        .On(chars(u"Xx"), kConsume, sHex)
        .On(chars(u"Bb"), kConsume, sBinStart)
        .On(kTokenEnd, kCheck, sStart, Act::actDecimal, false, kFinal)
        .OtherwiseError(kNumPointExp);
    // Underscores are stored like digits, so the text that reaches the conversion still holds
    // them.
    StateBuilder(sInt)
        .On(kDigits | chars(u"_"), kConsume, sInt)
        .On(chars(u"."), kConsume, sFracStart)
        .On(chars(u"Ee"), kConsume, sExp)
        .On(kTokenEnd, kCheck, sStart, Act::actDecimal, false, kFinal)
        .OtherwiseError(kNumPointExp);
    // A dot after a number may begin a fraction or a range. In "1..5" the first dot is stored, so
    // actDecimal gets "1."; the second ends the number and stays unread for sDot, which turns it
    // into the range token. Otherwise a digit or underscore must follow, so "1." before a space is
    // an error.
    StateBuilder(sFracStart)
        .On(chars(u"."), kCheck, sDot, Act::actDecimal, false, kFinal)
        .On(kDigits | chars(u"_"), kConsume, sFrac)
        .OtherwiseError(kNumberExpected);
    StateBuilder(sFrac)
        .On(kDigits | chars(u"_"), kConsume, sFrac)
        .On(chars(u"Ee"), kConsume, sExp)
        .On(kTokenEnd, kCheck, sStart, Act::actFloat, false, kFinal)
        .OtherwiseError(u"Number or exponent expected");
    // Accepts "1e5", "1e+5" and "1e-5". Digit separators are not taken in an exponent: "1e1_0" is
    // an error in sExpDigits.
    StateBuilder(sExp)
        .On(chars(u"+-"), kConsume, sExpSign)
        .On(kDigits, kConsume, sExpDigits)
        .OtherwiseError(u"Number or minus expected");
    StateBuilder(sExpSign).On(kDigits, kConsume, sExpDigits).OtherwiseError(kNumberExpected);
    StateBuilder(sExpDigits)
        .On(kDigits, kConsume, sExpDigits)
        .On(kTokenEnd, kCheck, sStart, Act::actFloat, false, kFinal)
        .OtherwiseError(kNumberExpected);
    // "$FF" is a hexadecimal number, while "$(" yields the '$' alone and leaves the bracket
    // unread.
    StateBuilder(sDollar)
        .On(kHexChars, kConsume, sHex)
        .On(chars(u"("), kCheck, sStart, word, false, kFinal)
        .OtherwiseError(kHexExpected);
    StateBuilder(sHex)
        .On(kHexChars, kConsume, sHex)
        .On(kTokenEnd, kCheck, sStart, Act::actHex, false, kFinal)
        .OtherwiseError(kHexExpected);
    // At least one character must follow the base letter, so "0b" before a space is an error.
    StateBuilder(sBinStart).On(chars(u"01_"), kConsume, sBin).OtherwiseError(kBinExpected);
    StateBuilder(sBin)
        .On(chars(u"01_"), kConsume, sBin)
        .On(kTokenEnd, kCheck, sStart, Act::actBinary, false, kFinal)
        .OtherwiseError(kBinExpected);

    // A line break before the closing quote moves to sStringTriple. Three quotes and a break get
    // there this way: the first opens, the second looks like the end, the third is stored as a
    // doubled quote, then the break follows. A plain literal left open at the end of its line
    // takes the same path.
    StateBuilder(sStringSingle)
        .On(chars(u"\n\r"), kConsume, sStringTriple)
        .On(chars(u"'"), kSeek, sStringSingleF)
        .Error(kEnd, kEndOfFile)
        .Otherwise(kConsume, sStringSingle);
    // A second quote stands for one quote in the text, so "'it''s'" stores it's. With '#' next the
    // token stays open, which makes "'a'#39'b'" one string.
    StateBuilder(sStringSingleF)
        .On(chars(u"'"), kConsume, sStringSingle)
        .On(chars(u"#"), kCheck, sStart, Act::actString)
        .On(kTokenEnd, kCheck, sStart, Act::actString, false, kFinal)
        .OtherwiseError(kInvalidChar);
    // Only three quotes in a row end this state, so an unclosed "'abc" can run on to the end of
    // the text. The error is therefore placed at the token start and speaks of the end of the
    // line.
    StateBuilder(sStringTriple)
        .On(chars(u"'"), kConsume, sStringTripleF1)
        .Error(kEnd, kEndOfLine, true)
        .Otherwise(kConsume, sStringTriple);
    StateBuilder(sStringTripleF1)
        .On(chars(u"'"), kConsume, sStringTripleF2)
        .Error(kEnd, kEndOfLine, true)
        .Otherwise(kConsume, sStringTriple);
    // The third quote is skipped, but the two before it were stored. For three quotes, a line
    // break, an a and three quotes, actTripleString receives one quote, the break, the a and two
    // quotes.
    StateBuilder(sStringTripleF2)
        .On(chars(u"'"), kSeek, sStart, Act::actTripleString, false, kFinal)
        .Error(kEnd, kEndOfLine, true)
        .Otherwise(kConsume, sStringTriple);
    // Line breaks are ordinary characters here, so a double-quoted string may span lines and has
    // no triple form.
    StateBuilder(sStringDouble)
        .On(chars(u"\""), kSeek, sStringDoubleF)
        .Error(kEnd, kEndOfFile)
        .Otherwise(kConsume, sStringDouble);
    StateBuilder(sStringDoubleF)
        .On(chars(u"\""), kConsume, sStringDouble)
        .On(chars(u"#"), kCheck, sStart, Act::actString)
        .On(kTokenEnd, kCheck, sStart, Act::actString, false, kFinal)
        .OtherwiseError(kInvalidChar);
    // Both quote styles get the same pair of states. A doubled quote is kept as one and line
    // breaks are stored; turning the lines into the final text is left to actIndentString.
    for (auto [quote, body, closing] : {std::tuple{u"'", sStringIndentSingle, sStringIndentSingleF},
                                        std::tuple{u"\"", sStringIndentDouble, sStringIndentDoubleF}}) {
        StateBuilder(body)
            .On(chars(quote), kSeek, closing)
            .Error(kEnd, kEndOfFile)
            .Otherwise(kConsume, body);
        StateBuilder(closing)
            .On(chars(quote), kConsume, body)
            .On(chars(u"#"), kCheck, sStart, Act::actIndentString)
            .On(kTokenEnd, kCheck, sStart, Act::actIndentString, false, kFinal)
            .OtherwiseError(kInvalidChar);
    }

    // Operators: the listed continuations are stored, an ordinary next character ends the token.
    auto operatorState = [&](TState* s, std::u16string_view continuations, std::u16string_view error) {
        // The continuations must come first, since kAfterOperator contains them too. One
        // continuation completes the token, so ">>=" is read as ">>" and then "=".
        StateBuilder(s)
            .On(chars(continuations), kConsume, sStart, word, false, kFinal)
            .On(kAfterOperator, kCheck, sStart, word, false, kFinal)
            .OtherwiseError(error);
    };
    // Shared by ':', '@', '^' and '~', whose one continuation is '='.
    operatorState(sColonLike, u"=", kEqualExpected);
    operatorState(sPlus, u"+=", kEqualExpected);
    operatorState(sMinus, u"-=", kEqualExpected);
    operatorState(sStar, u"*=", kEqualExpected);
    operatorState(sPipe, u"|=", kEqualExpected);
    // A 0 or 1 directly after '%' starts a binary number, so "a %1" holds a literal while "a % 1"
    // holds the operator.
    StateBuilder(sPercent)
        .On(chars(u"="), kConsume, sStart, word, false, kFinal)
        .On(chars(u"01"), kConsume, sBin)
        .On(kAfterOperator, kCheck, sStart, word, false, kFinal)
        .OtherwiseError(kNumberExpected);
    operatorState(sGreater, u"=>", kEqualExpected);
    operatorState(sLess, u"=><", kGreaterOrEqualExpected);
    // A second '=' does not end the token yet, because sEqualEqual may still add a third.
    StateBuilder(sEqual)
        .On(chars(u"="), kConsume, sEqualEqual)
        .On(chars(u">"), kConsume, sStart, word, false, kFinal)
        .On(kAfterOperator, kCheck, sStart, word, false, kFinal)
        .OtherwiseError(kGreaterOrEqualExpected);
    operatorState(sEqualEqual, u"=", kEqualExpected);
    operatorState(sExclamation, u"=", kEqualExpected);
    // Also entered straight from sFracStart, with the dot before it already used up by the number.
    // From sStart, "..." gives ".." and then a single dot.
    StateBuilder(sDot)
        .On(chars(u"."), kConsume, sStart, Act::actRange, false, kFinal)
        .Otherwise(kCheck, sStart, word, kFinal);
    StateBuilder(sQuestion)
        .On(chars(u".?"), kConsume, sStart, word, false, kFinal)
        .Otherwise(kCheck, sStart, word, kFinal);

    // Comes after the last builder, when the table of each state is full.
    SealEndOfText();
}

} // namespace cws
