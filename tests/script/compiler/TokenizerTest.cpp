/*
 * Feeds short sources to the Pascal tokenizer and compares tokens, positions and messages as text.
 * Most cases go through one helper that builds a source, a message list and a tokenizer, reads to
 * the end or to the first fatal error, and returns both texts. The later tests work on a tokenizer
 * directly, to check peeking and taking, names put back, compiler switches, include files, and the
 * recording and replaying of tokens. In all of them a token stays current until it is taken or
 * discarded.
 */
#include <gtest/gtest.h>

#include <string>

#include "script/base/cwsErrors.h"
#include "script/compiler/cwsPascalTokenizer.h"
#include "script/util/cwsNumberText.h"
#include "script/util/cwsStringUnifier.h"
#include "script/util/cwsVariant.h"

using namespace cws;

namespace {

// Gives a token as kind, value and position, such as "int 1 @1:1". Tokens without a value show
// their fixed spelling, so "BEGIN" in the source appears as "begin".
std::string describe(const TTokenRecord& t) {
    std::string s;
    switch (t.TokenType) {
    case ttIntVal: s = "int " + std::to_string(t.IntValue); break;
    case ttFloatVal: s = "float " + floatToShortestText(t.FloatValue).toUtf8(); break;
    case ttNAME: s = "name " + t.Str.toUtf8(); break;
    case ttSWITCH: s = "switch " + t.Str.toUtf8(); break;
    case ttStrVal:
        s = "str ";
        for (char16_t c : t.Str.view()) {
            // Characters outside printable ASCII are written as # and their number, one UTF-16
            // unit at a time, so a surrogate pair shows as two numbers.
            if (c < 32 || c > 126) s += "#" + std::to_string(unsigned(c));
            else s += char(c);
        }
        break;
    default: s = UnicodeString(TokenSpelling(t.TokenType)).toUtf8();
    }
    return s + " @" + std::to_string(t.Pos.Line) + ":" + std::to_string(t.Pos.Col);
}

struct Lexed {
    std::string tokens;    // one token per line
    std::string messages;  // the message list's text
};

// The result holds plain strings, so nothing in it refers to the sources, messages or tokenizer,
// which end with this call.
Lexed lex(std::u16string_view source, TKeywordCase mode = TKeywordCase::kcIgnore,
          TcwsHintsLevel hints = TcwsHintsLevel::hlNormal) {
    TScriptSourceList sources;
    TSourceFile* file = sources.AddSource(kMainModuleName, UnicodeString(source), TSourceKind::skMain);
    TcwsCompileMessageList messages;
    messages.HintsLevel = hints;
    TPascalTokenizerStateRules rules(mode);
    auto tokenizer = rules.CreateTokenizer(&messages);
    tokenizer->EnterSource(file);
    Lexed out;
    try {
        // MoreTokens reads the next token if none is waiting, so a bad one throws here and the
        // tokens before it are already in the output. The exception itself can be ignored because
        // its text is in the message list.
        while (tokenizer->MoreTokens()) {
            out.tokens += describe(*tokenizer->GetToken()) + "\n";
            tokenizer->Discard();
        }
    } catch (const ECompileError&) {
    }
    out.messages = messages.InfoText().toUtf8();
    return out;
}

struct Case {
    std::u16string_view source;
    const char* tokens;
    const char* messages = "";
};

// The source is printed on failure, since a table case has no name of its own. Both texts are
// checked, so a case with no message given also proves that none was reported.
void checkCases(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        Lexed l = lex(c.source);
        EXPECT_EQ(l.tokens, c.tokens) << UnicodeString(c.source);
        EXPECT_EQ(l.messages, c.messages) << UnicodeString(c.source);
    }
}

} // namespace

// In "1..5" the point belongs to the range, not to the number. Sixteen hexadecimal digits fill all
// 64 bits, so $FFFFFFFFFFFFFFFF is -1, and a seventeenth digit is too much; a decimal number has
// to stay within the positive range. When the source ends inside a number, the character reported
// is #13, one column after the last.
TEST(Tokenizer, Numbers) {
    checkCases({
        {u"1..5", "int 1 @1:1\n.. @1:3\nint 5 @1:4\n"},
        {u"1.5 1e5 1E+5 2.5e-3", "float 1.5 @1:1\nfloat 100000 @1:5\nfloat 100000 @1:9\nfloat 0.0025 @1:14\n"},
        {u"1_000 12", "int 1000 @1:1\nint 12 @1:7\n"},
        {u"$FF 0xFF 7xFF $ff_ff", "int 255 @1:1\nint 255 @1:5\nint 255 @1:10\nint 65535 @1:15\n"},
        {u"%101 0b101", "int 5 @1:1\nint 5 @1:6\n"},
        {u"$FFFFFFFFFFFFFFFF", "int -1 @1:1\n"},
        {u"9223372036854775807", "int 9223372036854775807 @1:1\n"},
        {u"$(", "$ @1:1\n( @1:2\n"},
        {u"1. ", "", "Syntax Error: Number expected (found \" \") [line: 1, column: 3]\r\n"},
        {u"$G", "", "Syntax Error: Hexadecimal digit expected (found \"G\") [line: 1, column: 2]\r\n"},
        {u"12a", "", "Syntax Error: Number, point or exponent expected (found \"a\") [line: 1, column: 3]\r\n"},
        {u"1.5x", "", "Syntax Error: Number or exponent expected (found \"x\") [line: 1, column: 4]\r\n"},
        {u"1e", "", "Syntax Error: Number or minus expected (found #13) [line: 1, column: 3]\r\n"},
        {u"0b2", "", "Syntax Error: Binary digit expected (found \"2\") [line: 1, column: 3]\r\n"},
        {u"9223372036854775808", "",
         "Syntax Error: Invalid integer constant \"9223372036854775808\" [line: 1, column: 1]\r\n"},
        {u"$10000000000000000", "",
         "Syntax Error: Invalid hexadecimal constant \"$10000000000000000\" [line: 1, column: 1]\r\n"},
        {u"1e999", "", "Syntax Error: Invalid floating point constant \"1e999\" [line: 1, column: 1]\r\n"},
    });
}

TEST(Tokenizer, BinaryOverflowIsAnIntegerError) {
    // Sixty-four digits may set the sign bit; a sixty-fifth overflows.
    std::u16string ok = u"%1" + std::u16string(63, u'0');
    EXPECT_EQ(lex(ok).tokens, "int -9223372036854775808 @1:1\n");
    std::u16string tooLong = u"%1" + std::u16string(64, u'0');
    // Set up by hand because the helper swallows compile errors and returns text, while here the
    // type of the exception matters.
    TScriptSourceList sources;
    TSourceFile* file = sources.AddSource(kMainModuleName, UnicodeString(tooLong), TSourceKind::skMain);
    TcwsCompileMessageList messages;
    TPascalTokenizerStateRules rules;
    auto tokenizer = rules.CreateTokenizer(&messages);
    tokenizer->EnterSource(file);
    EXPECT_THROW(tokenizer->MoreTokens(), EIntOverflow);
}

// Quoted pieces and # codes join only when they touch, and the joined string has the position of
// its last piece: 'a'#13 is reported at column 4. #$1F600 becomes the pair 55357, 56832, and
// 1114112 is one past the last Unicode code point. An apostrophe string must end on its line,
// while a double-quoted one may span lines.
TEST(Tokenizer, Strings) {
    checkCases({
        {u"'it''s'", "str it's @1:1\n"},
        {u"'a'#13 'a' #13", "str a#13 @1:4\nstr a @1:8\nstr #13 @1:12\n"},
        {u"'ab'#13#10'cd'", "str ab#13#10cd @1:11\n"},
        {u"#65#66 #$41", "str AB @1:4\nstr A @1:8\n"},
        {u"#$1F600", "str #55357#56832 @1:1\n"},
        {u"#$D800", "str #55296 @1:1\n"},
        {u"''", "str  @1:1\n"},
        {u"\"say \"\"hi\"\"\"", "str say \"hi\" @1:1\n"},
        {u"\"two\nlines\"", "str two#10lines @1:1\n"},
        {u"#1114112", "", "Syntax Error: Invalid char constant \"1114112\" [line: 1, column: 1]\r\n"},
        {u"#x", "", "Syntax Error: Number expected (found \"x\") [line: 1, column: 2]\r\n"},
        {u"'abc", "", "Syntax Error: End of string constant not found (end of line) [line: 1, column: 1]\r\n"},
        {u"x := \"abc", "name x @1:1\n:= @1:3\n",
         "Syntax Error: End of string constant not found (end of file) [line: 2, column: 1]\r\n"},
        {u"'a'b", "", "Syntax Error: Invalid character (found \"b\") [line: 1, column: 4]\r\n"},
    });
}

// Both forms cut the common indentation: with four spaces removed, a line indented by six keeps
// two. The #' form keeps the line break before the closing quote, the triple form drops it. In the
// triple form an empty line needs no indentation, but text indented less than the closing quotes,
// such as " b" against two spaces, is an error.
TEST(Tokenizer, IndentedAndTripleStrings) {
    checkCases({
        {u"#'\n    line one\n      line two\n    '", "str line one#10  line two#10 @1:1\n"},
        {u"#'   abc'", "str abc @1:1\n"},
        {u"'''\n  first\n\n   second\n  '''", "str first#10#10 second @1:1\n"},
        {u"'''\r\n\tx\r\n\t'''", "str x @1:1\n"},
        {u"'''x\n  '''", "", "Syntax Error: Incorrect triple apostrophe string [line: 1, column: 1]\r\n"},
        {u"'''\n  a\n b\n  '''", "",
         "Syntax Error: Incorrect triple apostrophe string indentation [line: 1, column: 1]\r\n"},
    });
}

// An & directly before a word makes it a name, so &begin is the name "begin" at column 2; followed
// by a space it is an operator. A bad character that touches a token loses that token too: "a~"
// yields nothing, while in "a `b" the space has already ended the name.
TEST(Tokenizer, NamesKeywordsAndSymbols) {
    checkCases({
        {u"a.b", "name a @1:1\n. @1:2\nname b @1:3\n"},
        {u"Begin BEGIN end", "begin @1:1\nbegin @1:7\nend @1:13\n"},
        {u"fastcall True", "name fastcall @1:1\nTrue @1:10\n"},
        {u"&begin & && a&b", "name begin @1:2\n& @1:8\n&& @1:10\nname a @1:13\nname b @1:15\n"},
        {u"x:=1; y+=2", "name x @1:1\n:= @1:2\nint 1 @1:4\n; @1:5\nname y @1:7\n+= @1:8\nint 2 @1:10\n"},
        {u"<> <= >= => == === != ?? ?. ** ++ -- |= ||",
         "<> @1:1\n<= @1:4\n>= @1:7\n=> @1:10\n== @1:13\n=== @1:16\n!= @1:20\n?? @1:23\n?. @1:26\n"
         "** @1:29\n++ @1:32\n-- @1:35\nname |= @1:38\n|| @1:41\n"},
        {u"(a)[b]{c}d", "( @1:1\nname a @1:2\n) @1:3\n[ @1:4\nname b @1:5\n] @1:6\nname d @1:10\n"},
        {u"caf\u00E9\u00A0x", "name caf\xC3\xA9 @1:1\nname x @1:6\n"},
        {u"a~", "", "Syntax Error: Invalid character (found \"~\") [line: 1, column: 2]\r\n"},
        {u"a$", "", "Syntax Error: Invalid character (found \"$\") [line: 1, column: 2]\r\n"},
        {u"a `b", "name a @1:1\n", "Syntax Error: Invalid character (found \"`\") [line: 1, column: 3]\r\n"},
        {u"+~", "", "Syntax Error: \"=\" expected (found \"~\") [line: 1, column: 2]\r\n"},
        {u"<~", "", "Syntax Error: \">\" or \"=\" expected (found \"~\") [line: 1, column: 2]\r\n"},
        {u"x\x01", "", "Syntax Error: Invalid character (found #1) [line: 1, column: 2]\r\n"},
    });
}

// A tab counts as one column, so b after it is at 2:2. An unfinished comment is reported where
// reading ended, on the line after the text, not where the comment began. A switch has the
// position of its $ and its name in upper case.
TEST(Tokenizer, CommentsAndPositions) {
    checkCases({
        {u"a // note\n\tb { c } (* d *) /* e */ f", "name a @1:1\nname b @2:2\nname f @2:26\n"},
        {u"x\r\n  y", "name x @1:1\nname y @2:3\n"},
        {u"{ open", "", "Syntax Error: Unexpected end of file (unfinished comment) [line: 2, column: 1]\r\n"},
        {u"(* open", "", "Syntax Error: Unexpected end of file (unfinished comment) [line: 2, column: 1]\r\n"},
        {u"/* open", "", "Syntax Error: Unexpected end of file (unfinished comment) [line: 2, column: 1]\r\n"},
        {u"{$", "", "Syntax Error: Name of compiler switch expected (found #13) [line: 1, column: 3]\r\n"},
        {u"{$ifdef X}", "switch IFDEF @1:2\nname X @1:9\n} @1:10\n"},
        {u"{$if~}", "", "Syntax Error: Invalid character (found \"~\") [line: 1, column: 5]\r\n"},
    });
}

// The hint needs both the keyword mode that asks for it and the pedantic level; the two checks
// further down each take one of them away.
TEST(Tokenizer, CaseMismatchHint) {
    Lexed pedantic = lex(u"Begin true", TKeywordCase::kcIgnoreWithHint, TcwsHintsLevel::hlPedantic);
    EXPECT_EQ(pedantic.tokens, "begin @1:1\nTrue @1:7\n");
    EXPECT_EQ(pedantic.messages,
              "Hint: Case mismatch for \"Begin\" should be \"begin\" [line: 1, column: 1]\r\n"
              "Hint: Case mismatch for \"true\" should be \"True\" [line: 1, column: 7]\r\n");
    EXPECT_EQ(lex(u"Begin", TKeywordCase::kcIgnoreWithHint, TcwsHintsLevel::hlStrict).messages, "");
    EXPECT_EQ(lex(u"Begin", TKeywordCase::kcIgnore, TcwsHintsLevel::hlPedantic).messages, "");
    // Lower-case-only mode: a keyword with upper-case letters after the first is a name.
    EXPECT_EQ(lex(u"BEGIN Begin", TKeywordCase::kcLowerOnly).tokens, "name BEGIN @1:1\nbegin @1:7\n");
}

TEST(Tokenizer, TokenStreamOperations) {
    TScriptSourceList sources;
    TSourceFile* file = sources.AddSource(kMainModuleName, u"begin x ; end", TSourceKind::skMain);
    TcwsCompileMessageList messages;
    TPascalTokenizerStateRules rules;
    TStringUnifier unifier;
    auto t = rules.CreateTokenizer(&messages, &unifier);
    t->EnterSource(file);
    // Peeking leaves the token in place, so the next two calls still see the same "begin"; Take
    // then removes it because the type matches.
    EXPECT_FALSE(t->PeekIdentifier());  // a reserved word is not a name
    EXPECT_TRUE(t->PeekAnyWord());
    EXPECT_TRUE(t->Take(ttBEGIN));
    EXPECT_TRUE(t->PeekIdentifier());
    // Names pass through the unifier given to the tokenizer, so unifying the same text again gives
    // the identical string.
    EXPECT_TRUE(t->GetToken()->Str.identicalTo(unifier.Unify(u"x")));
    // Returns the type that was taken; the order of the list does not matter.
    EXPECT_EQ(t->TakeAny({ttSEMI, ttNAME}), ttNAME);
    // The x is already taken, so the injected name stands in front of the semicolon, and LastPos
    // reports the position it was given.
    t->InjectName(TScriptPos(file, 9, 9), u"injected");
    EXPECT_TRUE(t->Peek(ttNAME));
    EXPECT_EQ(t->LastPos(), TScriptPos(file, 9, 9));
    t->Advance();  // the token put back comes first
    EXPECT_EQ(t->PeekAny({ttSEMI}), ttSEMI);
    // Stops in front of the wanted token without taking it, so the Take that follows succeeds.
    t->SkipUntil(ttEND);
    EXPECT_TRUE(t->Take(ttEND));
    EXPECT_FALSE(t->MoreTokens());
    // A token can be put in even after the source has ended.
    t->InjectInteger(NullPos, 7);
    EXPECT_EQ(t->GetToken()->IntValue, 7);
}

TEST(Tokenizer, DirectivesAndIncludes) {
    TScriptSourceList sources;
    TSourceFile* main = sources.AddSource(kMainModuleName, u"a {$FOO} {$INCLUDE} b", TSourceKind::skMain);
    TSourceFile* inc = sources.AddSource(u"lib.inc", u"c", TSourceKind::skInclude);
    TcwsCompileMessageList messages;
    TPascalTokenizerStateRules rules;
    auto t = rules.CreateTokenizer(&messages);
    std::vector<std::string> left;
    // A compiler-like handler: FOO is unknown, INCLUDE opens the include file.
    t->OnSwitchName = [&](const UnicodeString& name) {
        if (name == u"INCLUDE") return true;
        messages.ReportErrorFmt(t->LastPos(), u"Compiler switch \"%s\" unknown", {Variant(name)});
        while (t->MoreTokens() && !t->Take(ttCRIGHT)) t->Discard();
        return false;
    };
    t->OnDirective = [&] {
        // The order matters: first the switch token goes, then its closing brace, and only then
        // does the include file open. The brace belongs to the main source and has to be gone
        // before reading moves to another one.
        t->Discard();
        t->Take(ttCRIGHT);
        t->EnterSource(inc);
        return true;
    };
    t->OnLeaveSource = [&](TSourceFile* f) { left.push_back(f->SourceName.toUtf8()); };
    t->EnterSource(main);
    std::string out;
    while (t->MoreTokens()) {
        out += describe(*t->GetToken()) + "\n";
        t->Discard();
    }
    // The include's token comes between a and b with a position in its own file, and b keeps its
    // column 21 in the main source.
    EXPECT_EQ(out, "name a @1:1\nname c @1:1\nname b @1:21\n");
    // The end of the include file is reported, the end of the main source is not.
    EXPECT_EQ(left, std::vector<std::string>{"lib.inc"});
    EXPECT_EQ(messages.InfoText().toUtf8(), "Syntax Error: Compiler switch \"FOO\" unknown [line: 1, column: 4]\r\n");
}

// A recording holds what was taken, once each: a name put back is not taken twice, and a ">>"
// taken for its first ">" becomes two ">" tokens. A replay reads them back and then ends.
TEST(Tokenizer, RecordingAndReplay) {
    TScriptSourceList sources;
    TSourceFile* file = sources.AddSource(kMainModuleName, UnicodeString(u"a b>> c d"), TSourceKind::skMain);
    TcwsCompileMessageList messages;
    TPascalTokenizerStateRules rules(TKeywordCase::kcIgnore);
    auto t = rules.CreateTokenizer(&messages);
    t->EnterSource(file);
    // The tokenizer writes into this vector through the pointer, so it has to live until
    // StopRecording.
    std::vector<TTokenRecord> recorded;
    t->StartRecording(&recorded);
    const TScriptPos aPos = t->GetToken()->Pos;
    t->Advance();                 // a
    t->InjectName(aPos, u"a");    // put back
    t->Advance();                 // a again
    t->Advance();                 // b
    // Takes the first ">" of the pair and leaves the second as a token of its own, one column
    // further on, for the Take below.
    ASSERT_TRUE(t->TakeHalfOfShift());
    ASSERT_TRUE(t->Take(ttGTR));
    ASSERT_TRUE(t->PeekIdentifier());
    t->Discard();                 // c
    t->StopRecording();
    // This d is read but not taken when the replay begins, so the replay must set it aside.
    ASSERT_TRUE(t->PeekIdentifier());  // d, not recorded

    std::string replayed;
    t->EnterReplay(recorded);
    // Ends with the recording, although the source still has a token waiting.
    while (t->MoreTokens()) {
        replayed += describe(*t->GetToken()) + "\n";
        t->Discard();
    }
    // Brings back the token that was current before the replay, so reading goes on at d as if
    // nothing had come between.
    t->LeaveReplay();
    EXPECT_EQ(replayed, "name a @1:1\nname b @1:3\n> @1:4\n> @1:5\nname c @1:7\n");
    ASSERT_TRUE(t->PeekIdentifier());
    EXPECT_EQ(t->GetToken()->Str.toUtf8(), "d");
}
