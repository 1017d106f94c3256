/*
 * Implements the string built-ins of the script language and registers them by name, together with
 * the array routines made elsewhere. A call ends in one DoEval method, which reads its arguments
 * by index from TExprBaseListExec and returns a value; procedures and the Try functions also write
 * back through a SetAs call, at the index of a parameter declared with '@'. The classes hold no
 * fields, so calls share no state. Script positions count UTF-16 units from 1 while the C++ string
 * calls count from 0, hence the index - 1 steps. Input out of range gives a neutral result in some
 * functions and raises an exception in others.
 */
#include "script/lib/cwsStringFunctions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <span>

#include "script/lib/cwsFunctions.h"
#include "script/lib/cwsStringArrayFunctions.h"
#include "script/lib/cwsStringText.h"
#include "script/util/cwsExceptions.h"
#include "script/util/cwsFormat.h"
#include "script/util/cwsNumberText.h"
#include "script/util/cwsUnicode.h"
#include "script/util/cwsVariant.h"

namespace cws {

namespace {

// Formats the message and throws, so callers need no return after it. The span only borrows the
// storage of the list; that storage lives until the end of the calling expression, which is long
// enough for Format to finish.
[[noreturn]] void fail(std::u16string_view format, std::initializer_list<Variant> values) {
    throw Exception(Format(format, std::span<const Variant>(values.begin(), values.size())));
}

// ---- Conversions between numbers, Booleans and text ----

class TChrFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const int64_t code = args.AsInteger(0);
        // Must come before the casts below, which would silently drop the high bits of a larger or
        // negative code.
        if (code < 0 || code > 0x10FFFF) fail(u"Invalid codepoint: %d", {Variant(code)});
        if (code < 0x10000) return UnicodeString(size_t(1), char16_t(code));
        // Codes from 0x10000 up need a surrogate pair: the upper ten bits of the rest go into the
        // first unit, the lower ten into the second. For 0x1F600 the rest is 0xF600, which gives
        // 0xD83D and 0xDE00.
        const int64_t rest = code - 0x10000;
        const char16_t pair[2] = {char16_t(0xD800 + (rest >> 10)), char16_t(0xDC00 + (rest & 0x3FF))};
        return UnicodeString(std::u16string_view(pair, 2));
    }
};

class TIntToStrFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override { return intToText(args.AsInteger(0)); }
};

class TIntToStrBaseFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const int64_t value = args.AsInteger(0);
        const int64_t base = args.AsInteger(1);
        // Base 10 takes the same path as the IntToStr without a base, so both overloads agree on
        // decimal text.
        if (base == 10) return intToText(value);
        // 36 is the limit because ten digits and 26 letters are all the symbols there are. The
        // check also makes the narrowing to int below lossless.
        if (base < 2 || base > 36) fail(u"Invalid base for integer to string conversion (%d)", {Variant(base)});
        return intToBaseText(value, int(base));
    }
};

int64_t strToIntOrFail(const UnicodeString& text) {
    int64_t value = 0;
    // value counts only when the parse reports success; the message quotes the text as the script
    // passed it.
    if (!tryTextToInt64(text.view(), value)) fail(u"\"%s\" is not a valid integer value", {Variant(text)});
    return value;
}

class TStrToIntFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override { return strToIntOrFail(args.AsString(0)); }
};

class TStrToIntDefFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        int64_t value = 0;
        // The default argument is asked for only when the text does not parse.
        return tryTextToInt64(args.AsString(0).view(), value) ? value : args.AsInteger(1);
    }
};

// Converts by way of text: the variant is first turned into its text form and then parsed by the
// same routine as StrToIntDef, so what counts is how the value reads, not which type it holds.
class TVarToIntDefFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        int64_t value = 0;
        return tryTextToInt64(args.AsVariant(0).toText().view(), value) ? value : args.AsInteger(1);
    }
};

// Checks the base for StrToInt with a base and for TryStrToInt. The range test is made on the
// 64-bit value, before the cast to int could cut a large number down to one that looks valid.
int baseOfTextOrFail(int64_t base) {
    if (base < 2 || base > 36) fail(u"Invalid base for string to integer conversion (%d)", {Variant(base)});
    return int(base);
}

class TStrToIntBaseFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        const int base = baseOfTextOrFail(args.AsInteger(1));
        int64_t value = 0;
        // The base is widened back to int64_t for the message, since the variant for %d is built
        // from a 64-bit integer throughout these functions.
        if (!tryBaseTextToInt64(text.view(), base, value))
            fail(u"\"%s\" is not a valid 64bit integer value in base %d", {Variant(text), Variant(int64_t(base))});
        return value;
    }
};

// Reports text that does not parse by returning False, but a base outside 2 to 36 still raises,
// because baseOfTextOrFail runs first.
class TTryStrToIntFunc final : public TInternalMagicBoolFunction {
public:
    bool DoEvalAsBoolean(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        const int base = baseOfTextOrFail(args.AsInteger(1));
        int64_t value = 0;
        if (!tryBaseTextToInt64(text.view(), base, value)) return false;
        // Written only after a successful parse, so on False the script variable keeps its former
        // value.
        args.SetAsInteger(2, value);
        return true;
    }
};

class TIntToHexFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const int64_t digits = args.AsInteger(1);
        // Sixteen hexadecimal digits hold all 64 bits, so a wider request is cut to 16; zero or a
        // negative request becomes 1. The clamp works on the 64-bit value, which keeps the cast to
        // int in range.
        const int minDigits = digits > 16 ? 16 : digits < 1 ? 1 : int(digits);
        // The unsigned cast shows a negative number as its two's complement bits: -1 becomes
        // sixteen F digits.
        return unsignedToDigits(uint64_t(args.AsInteger(0)), 16, minDigits, true);
    }
};

class THexToIntFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        const UnicodeString hexa = args.AsString(0);
        // The "$" prefix makes the general integer parser read the text as hexadecimal. The error
        // below quotes hexa, not the prefixed text, so the script author sees what was passed.
        UnicodeString text(u"$");
        text += hexa;
        int64_t value = 0;
        if (!tryTextToInt64(text.view(), value)) fail(u"''%s'' is not a valid hexadecimal value", {Variant(hexa)});
        return value;
    }
};

class TIntToBinFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        // Negative numbers are shown as their 64-bit two's complement, so -1 gives 64 ones.
        const uint64_t value = uint64_t(args.AsInteger(0));
        const int64_t digits = args.AsInteger(1);
        // Zero has no digits of its own: IntToBin(0, 0) is empty.
        UnicodeString bits = value == 0 ? UnicodeString() : unsignedToDigits(value, 2, 1, false);
        // digits is a minimum and never cuts the number. Comparing as signed also sends a negative
        // digits out here, before the unsigned subtraction below could wrap it into a huge length.
        if (digits <= int64_t(bits.length())) return bits;
        // IntToBin(5, 8) has the bits "101", so five zeros go in front: "00000101".
        UnicodeString result(size_t(uint64_t(digits) - bits.length()), u'0');
        result += bits;
        return result;
    }
};

class TBoolToStrFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        return UnicodeString(args.AsBoolean(0) ? u"True" : u"False");
    }
};

class TStrToBoolFunc final : public TInternalMagicBoolFunction {
public:
    bool DoEvalAsBoolean(const TExprBaseListExec& args) override { return textToBoolean(args.AsString(0).view()); }
};

class TFloatToStrFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override { return floatToShortestText(args.AsFloat(0)); }
};

// The precision selects one of three notations: 99 means the shortest text, as in the FloatToStr
// without a precision; zero or more means that many decimals; a negative number rounds to a power
// of ten, so -2 passes 2 on to the rounding routine.
class TFloatToStrPrecisionFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const double value = args.AsFloat(0);
        const int64_t precision = args.AsInteger(1);
        // Has to stand before the next test, which would otherwise take 99 as a count of decimals.
        if (precision == 99) return floatToShortestText(value);
        if (precision >= 0) return floatToFixedText(value, precision > 400 ? 400 : int(precision));
        // The lower bound is tested before negating, because the lowest 64-bit integer has no
        // positive counterpart. Beyond 400 in either direction the precision stays at 400.
        return floatRoundedToTenPowerText(value, precision < -400 ? 400 : int(-precision));
    }
};

double strToFloatOrFail(const UnicodeString& text) {
    double value = 0;
    if (!tryTextToFloat(text.view(), value)) fail(u"\"%s\" is not a valid floating point value", {Variant(text)});
    return value;
}

class TStrToFloatFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override { return strToFloatOrFail(args.AsString(0)); }
};

class TStrToFloatDefFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        double value = 0;
        // As in StrToIntDef, the default is read only when the parse fails.
        return tryTextToFloat(args.AsString(0).view(), value) ? value : args.AsFloat(1);
    }
};

// Unlike VarToIntDef, which parses the text form, this lets the variant convert itself and turns a
// failed conversion into the default.
class TVarToFloatDefFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        const Variant value = args.AsVariant(0);
        // An empty variant gets the default outright, whatever toFloat would make of it.
        if (value.isEmpty()) return args.AsFloat(1);
        try {
            return value.toFloat();
        } catch (const Exception&) {
            return args.AsFloat(1);
        }
    }
};

class TTryStrToFloatFunc final : public TInternalMagicBoolFunction {
public:
    bool DoEvalAsBoolean(const TExprBaseListExec& args) override {
        double value = 0;
        if (!tryTextToFloat(args.AsString(0).view(), value)) return false;
        // Reached only on success; on False the script variable is left alone.
        args.SetAsFloat(1, value);
        return true;
    }
};

// ---- Cutting and building ----

class TCopyFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        // INT64_MAX as the count asks for everything from the index to the end.
        return copyUnits(args.AsString(0), args.AsInteger(1), INT64_MAX);
    }
};

// Copy (str, index, len), MidStr and SubStr share one rule.
class TCopyCountFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        return copyUnits(args.AsString(0), args.AsInteger(1), args.AsInteger(2));
    }
};

class TLeftStrFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        // A prefix is a copy that starts at position 1, so LeftStr follows the same count rules as
        // Copy.
        return copyUnits(args.AsString(0), 1, args.AsInteger(1));
    }
};

class TRightStrFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        const int64_t count = args.AsInteger(1);
        // Zero and negative counts leave here, so the unsigned cast in the next line is exact. The
        // next line in turn keeps the subtraction after it from wrapping.
        if (count <= 0) return {};
        if (uint64_t(count) >= text.length()) return text;
        return text.substr(text.length() - size_t(count));
    }
};

// Takes an end position that is itself excluded, where Copy takes a count: SubString("abcdef", 2,
// 4) copies 4 - 2 = 2 units from position 2 and gives "bc".
class TSubStringFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        // A start below 1 is moved to 1 before the length is worked out, so the part before the
        // text does not count: start -3 and end 3 give the first two units. With start at least 1
        // and end above it, end - start cannot overflow.
        const int64_t start = std::max<int64_t>(args.AsInteger(1), 1);
        const int64_t end = args.AsInteger(2);
        if (end <= start) return {};
        return copyUnits(args.AsString(0), start, end - start);
    }
};

// Complement of LeftStr: for the same count the two results together make up the text. A count of
// zero or less removes nothing, one that reaches the length removes everything.
class TStrDeleteLeftFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        const int64_t count = args.AsInteger(1);
        if (count <= 0) return text;
        if (uint64_t(count) >= text.length()) return {};
        return text.substr(size_t(count));
    }
};

// Complement of RightStr, with the same limits as StrDeleteLeft: StrDeleteRight("abcdef", 2) gives
// "abcd".
class TStrDeleteRightFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        const int64_t count = args.AsInteger(1);
        if (count <= 0) return text;
        if (uint64_t(count) >= text.length()) return {};
        return text.substr(0, text.length() - size_t(count));
    }
};

// Returns the single UTF-16 unit at a position, or an empty string when the position lies outside
// the text, rather than raising. A character stored as a surrogate pair takes two positions.
class TCharAtFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        const int64_t index = args.AsInteger(1);
        if (index < 1 || uint64_t(index) > text.length()) return {};
        return text.substr(size_t(index - 1), 1);
    }
};

// Removes a range from the variable passed as the first argument. Delete(S, 2, 3) on "abcdef" has
// start 1 and removed 3, and leaves "a" + "ef".
class TDeleteFunc final : public TInternalMagicProcedure {
public:
    void DoEvalProc(const TExprBaseListExec& args) override {
        UnicodeString text = args.AsString(0);
        const int64_t index = args.AsInteger(1);
        const int64_t count = args.AsInteger(2);
        // With nothing to remove the variable is not written at all. An index below 1 is not moved
        // to 1 here, in contrast to Insert and SubString.
        if (index < 1 || uint64_t(index) > text.length() || count <= 0) return;
        const size_t start = size_t(index - 1);
        // Limits the count to what follows start, so start + removed never exceeds the length and
        // a very large count simply deletes the tail.
        const size_t removed = std::min<uint64_t>(uint64_t(count), text.length() - start);
        UnicodeString result = text.substr(0, start);
        result += text.view().substr(start + removed);
        args.SetAsString(0, result);
    }
};

// Writes the longer text back to the second argument; the first is only read.
class TInsertFunc final : public TInternalMagicProcedure {
public:
    void DoEvalProc(const TExprBaseListExec& args) override {
        const UnicodeString inserted = args.AsString(0);
        const UnicodeString text = args.AsString(1);
        const int64_t index = args.AsInteger(2);
        // The position is clamped rather than refused: below 1 inserts at the front, beyond the
        // length appends. Inserting "X" into "abc" at 3 gives at = 2 and "abXc"; at 4 it gives
        // "abcX".
        const size_t at = index < 1 ? 0 : uint64_t(index) > text.length() ? text.length() : size_t(index - 1);
        UnicodeString result = text.substr(0, at);
        result += inserted;
        result += text.view().substr(at);
        args.SetAsString(1, result);
    }
};

// Cuts the variable at the end or fills it with blanks up to the wanted length; a negative length
// counts as 0 and empties it.
class TSetLengthFunc final : public TInternalMagicProcedure {
public:
    void DoEvalProc(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        const int64_t wanted = args.AsInteger(1);
        const size_t length = wanted < 0 ? 0 : size_t(wanted);
        if (length <= text.length()) {
            args.SetAsString(0, text.substr(0, length));
            return;
        }
        UnicodeString result = text;
        // The difference is positive here because the shorter and equal cases have already
        // returned.
        result += UnicodeString(length - text.length(), u' ');
        args.SetAsString(0, result);
    }
};

// ---- Searching ----

class TPosFunc final : public TInternalMagicIntFunction {
public:
    // Same search as PosEx with the offset fixed at 1. The result is a position counted from 1,
    // with 0 for no match, which the StrAfter and StrBefore functions also rely on.
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        return findFrom(args.AsString(0).view(), args.AsString(1).view(), 1);
    }
};

class TPosExFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        return findFrom(args.AsString(0).view(), args.AsString(1).view(), args.AsInteger(2));
    }
};

class TRevPosFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        return findLast(args.AsString(0).view(), args.AsString(1).view());
    }
};

// Takes the text first and the part to find second, the reverse of Pos and PosEx, so the arguments
// are swapped on their way to findFrom.
class TStrFindFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        return findFrom(args.AsString(1).view(), args.AsString(0).view(), args.AsInteger(2));
    }
};

// An empty start is answered with False, although starts_with alone would accept it for any text.
class TStrBeginsWithFunc final : public TInternalMagicBoolFunction {
public:
    bool DoEvalAsBoolean(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        const UnicodeString start = args.AsString(1);
        return !start.isEmpty() && text.view().starts_with(start.view());
    }
};

// Treats an empty ending as StrBeginsWith treats an empty start: the answer is False.
class TStrEndsWithFunc final : public TInternalMagicBoolFunction {
public:
    bool DoEvalAsBoolean(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        const UnicodeString end = args.AsString(1);
        return !end.isEmpty() && text.view().ends_with(end.view());
    }
};

// An empty part is found at offset 0, so the answer is True here, unlike in StrBeginsWith and
// StrEndsWith.
class TStrContainsFunc final : public TInternalMagicBoolFunction {
public:
    bool DoEvalAsBoolean(const TExprBaseListExec& args) override {
        return args.AsString(0).view().find(args.AsString(1).view()) != std::u16string_view::npos;
    }
};

class TStrAfterFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        const UnicodeString delimiter = args.AsString(1);
        const int64_t at = findFrom(delimiter.view(), text.view(), 1);
        // at counts from 1, so at - 1 is the offset of the delimiter and adding its length skips
        // it: in "a=b=c" with "=" at is 2 and the rest starts at offset 2, giving "b=c".
        return at == 0 ? UnicodeString() : text.substr(size_t(at - 1) + delimiter.length());
    }
};

// Cuts after the last delimiter instead of the first: "a=b=c" gives "c". Without a delimiter the
// result is empty, as in StrAfter.
class TStrAfterLastFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        const UnicodeString delimiter = args.AsString(1);
        const int64_t at = findLast(delimiter.view(), text.view());
        return at == 0 ? UnicodeString() : text.substr(size_t(at - 1) + delimiter.length());
    }
};

// Without a delimiter the whole text comes back, whereas StrAfter returns nothing; so for a
// missing delimiter the text counts entirely as the part before it.
class TStrBeforeFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        const int64_t at = findFrom(args.AsString(1).view(), text.view(), 1);
        return at == 0 ? text : text.substr(0, size_t(at - 1));
    }
};

// Cuts at the last delimiter: "a=b=c" with "=" gives "a=b". A missing delimiter returns the text
// unchanged, as in StrBefore.
class TStrBeforeLastFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        const int64_t at = findLast(args.AsString(1).view(), text.view());
        return at == 0 ? text : text.substr(0, size_t(at - 1));
    }
};

// Returns what stands between the first start marker and the next stop marker. For "a[b]c" at is
// 2, from is 3 and stop is 4, so one unit is copied: "b".
class TStrBetweenFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        const UnicodeString start = args.AsString(1);
        const int64_t at = findFrom(start.view(), text.view(), 1);
        // A missing start gives an empty string, while a missing stop takes everything up to the
        // end of the text.
        if (at == 0) return {};
        const int64_t from = at + int64_t(start.length());
        // The search begins behind the start marker, so the same text can serve as start and stop,
        // as with quotes.
        const int64_t stop = findFrom(args.AsString(2).view(), text.view(), from);
        return copyUnits(text, from, stop == 0 ? INT64_MAX : stop - from);
    }
};

// ---- Filling up, trimming and rebuilding ----

// Code units up to and including the blank: every control character and the blank.
bool isTrimmed(char16_t c) { return c <= u' '; }

class TTrimLeftFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        size_t start = 0;
        while (start < text.length() && isTrimmed(text[start])) ++start;
        // When nothing was trimmed the text is returned as it is, without cutting out a new one;
        // TrimRight and Trim do the same.
        return start == 0 ? text : text.substr(start);
    }
};

class TTrimRightFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        // end is one past the last kept unit, so the loop can run down to 0 for a text of blanks
        // without going below it.
        size_t end = text.length();
        while (end > 0 && isTrimmed(text[end - 1])) --end;
        return end == text.length() ? text : text.substr(0, end);
    }
};

class TTrimFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        // Both loops stop where start and end meet. A text of nothing but blanks moves start up to
        // end, and the result is the empty substring there.
        size_t start = 0, end = text.length();
        while (start < end && isTrimmed(text[start])) ++start;
        while (end > start && isTrimmed(text[end - 1])) --end;
        return start == 0 && end == text.length() ? text : text.substr(start, end - start);
    }
};

// The Trim overload that removes a fixed number of units from each side, whatever they are.
// Trim("abcdef", 1, 2) gives "bcd".
class TTrimCountsFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        const uint64_t left = uint64_t(std::max<int64_t>(args.AsInteger(1), 0));
        const uint64_t right = uint64_t(std::max<int64_t>(args.AsInteger(2), 0));
        // Testing left first makes length - left valid for the second test, and comparing by
        // subtraction avoids left + right, which could wrap for very large counts.
        if (left >= text.length() || right >= text.length() - left) return {};
        return text.substr(size_t(left), text.length() - size_t(left) - size_t(right));
    }
};

// Builds just the filling for PadLeft and PadRight: count is the wanted total length, not the
// number of units to add. A text of 2 units with count 5 gets 3 fill units.
UnicodeString padding(const TExprBaseListExec& args, size_t textLength) {
    const int64_t count = args.AsInteger(1);
    const char16_t fill = args.AsChar(2, u' ');
    // A text that is already long enough gets no filling and is never shortened. The sign is
    // tested first because a negative count would look huge as unsigned.
    if (count <= 0 || uint64_t(count) <= textLength) return {};
    return UnicodeString(size_t(count) - textLength, fill);
}

class TPadLeftFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        UnicodeString result = padding(args, text.length());
        // Returns the original when there is nothing to add; otherwise the filling itself is
        // extended by the text.
        if (result.isEmpty()) return text;
        result += text;
        return result;
    }
};

class TPadRightFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        UnicodeString result = args.AsString(0);
        // The length is taken before anything is appended, so it is still that of the original
        // text.
        result += padding(args, result.length());
        return result;
    }
};

class TStrReplaceFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        return replaceAll(args.AsString(0), args.AsString(1).view(), args.AsString(2).view());
    }
};

class TStringOfCharFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const char16_t fill = args.AsChar(0, u' ');
        const int64_t count = args.AsInteger(1);
        // A count below 1 gives an empty string; the test also keeps a negative number out of the
        // unsigned cast.
        return count < 1 ? UnicodeString() : UnicodeString(size_t(count), fill);
    }
};

// StringOfString and DupeString.
class TDupeStringFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        const int64_t count = args.AsInteger(1);
        // The test for an empty text also protects the next check, which divides by its length.
        if (count <= 0 || text.isEmpty()) return {};
        // Checked before multiplying, which could wrap.
        if (uint64_t(count) > UINT32_MAX / text.length())
            throw EOutOfMemory(std::string_view("Out of memory: string too long"));
        UnicodeString result;
        // The check above guarantees that the product is at most UINT32_MAX, so it cannot wrap,
        // and the loop fills one buffer instead of growing it again and again.
        result.reserve(text.length() * size_t(count));
        for (int64_t i = 0; i < count; ++i) result += text;
        return result;
    }
};

class TReverseStringFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        return reverseCodePoints(args.AsString(0).view());
    }
};

// Wraps the text in quotes and doubles each quote inside it, so it's becomes 'it''s'. The
// apostrophe is the fallback quote handed to AsChar.
class TQuotedStrFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        const char16_t quote = args.AsChar(1, u'\'');
        UnicodeString result;
        // Room for the text and the two outer quotes; doubled quotes may still make it grow.
        result.reserve(text.length() + 2);
        result += quote;
        for (char16_t c : text.view()) {
            if (c == quote) result += quote;
            result += c;
        }
        result += quote;
        return result;
    }
};

// Tells whether the unit at a position of the text is one of the delimiters. Each unit of the
// first argument is a delimiter of its own, not part of a longer one. Positions outside the text
// give False.
class TIsDelimiterFunc final : public TInternalMagicBoolFunction {
public:
    bool DoEvalAsBoolean(const TExprBaseListExec& args) override {
        const UnicodeString delimiters = args.AsString(0);
        const UnicodeString text = args.AsString(1);
        const int64_t index = args.AsInteger(2);
        if (index < 1 || uint64_t(index) > text.length()) return false;
        return delimiters.view().find(text[size_t(index - 1)]) != std::u16string_view::npos;
    }
};

class TLastDelimiterFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        const UnicodeString delimiters = args.AsString(0);
        const size_t at = args.AsString(1).view().find_last_of(delimiters.view());
        // npos must be caught before adding 1; no match is reported as 0.
        return at == std::u16string_view::npos ? 0 : int64_t(at) + 1;
    }
};

// Searches forwards for any of the delimiters and reports no match as -1, where LastDelimiter and
// Pos use 0. Callers that test for 0 cannot be moved from one to the other unchanged.
class TFindDelimiterFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        const UnicodeString delimiters = args.AsString(0);
        const UnicodeString text = args.AsString(1);
        const int64_t start = std::max<int64_t>(args.AsInteger(2), 1);
        // Beyond the end of the text there is nothing to find. An empty text always ends here,
        // since start is at least 1.
        if (uint64_t(start) > text.length()) return -1;
        const size_t at = text.view().find_first_of(delimiters.view(), size_t(start - 1));
        return at == std::u16string_view::npos ? -1 : int64_t(at) + 1;
    }
};

// ---- Case and comparison ----

class TLowerCaseFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        // Depends on the default locale of the process, so the result may differ between systems;
        // ASCIILowerCase is the variant for text that must not.
        return toLowerCaseInDefaultLocale(args.AsString(0).view());
    }
};

class TUpperCaseFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        return toUpperCaseInDefaultLocale(args.AsString(0).view());
    }
};

class TASCIILowerCaseFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override { return asciiLowerCase(args.AsString(0).view()); }
};

class TASCIIUpperCaseFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override { return asciiUpperCase(args.AsString(0).view()); }
};

class TSameTextFunc final : public TInternalMagicBoolFunction {
public:
    bool DoEvalAsBoolean(const TExprBaseListExec& args) override {
        const UnicodeString a = args.AsString(0);
        const UnicodeString b = args.AsString(1);
        // The cheap length test settles most unequal pairs before the comparison. It also means
        // that two texts of different length in units never count as the same.
        return a.length() == b.length() && compareTextIgnoringCase(a.view(), b.view()) == 0;
    }
};

// CompareText and AnsiCompareText.
class TCompareTextFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        return compareTextIgnoringCase(args.AsString(0).view(), args.AsString(1).view());
    }
};

// Compares by code unit through compareOrdinal, so case matters and no locale is involved.
class TCompareStrFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        return compareOrdinal(args.AsString(0).view(), args.AsString(1).view());
    }
};

class TAnsiCompareStrFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        return compareInDefaultLocale(args.AsString(0).view(), args.AsString(1).view());
    }
};

// Compares by the rules of a locale named by the script, with the fourth argument deciding whether
// case counts.
class TCompareLocaleStrFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        const UnicodeString a = args.AsString(0);
        const UnicodeString b = args.AsString(1);
        const UnicodeString locale = args.AsString(2);
        int64_t result = 0;
        // A False return stands for a locale that could not be used and is not a comparison
        // result; result holds the outcome only on True.
        if (!tryCompareInLocale(a.view(), b.view(), locale.toUtf8(), args.AsBoolean(3), result))
            fail(u"Unknown locale \"%s\"", {Variant(locale)});
        return result;
    }
};

class TStrMatchesFunc final : public TInternalMagicBoolFunction {
public:
    bool DoEvalAsBoolean(const TExprBaseListExec& args) override {
        return matchesMask(args.AsString(0).view(), args.AsString(1).view());
    }
};

// ---- Encoding for other notations ----

void appendDecimal(UnicodeString& out, unsigned value, int minDigits) {
    // Decimal digits for the numeric character references that the HTML attribute and XML encoders
    // write between "&#" and ";".
    out += unsignedToDigits(value, 10, minDigits, true);
}

class TStrToHtmlFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        UnicodeString out;
        // A first estimate only: entities are longer than the units they replace, so the buffer
        // may still grow.
        out.reserve(text.length());
        for (char16_t c : text.view()) {
            switch (c) {
            case u'"': out += u"&quot;"; break;
            case u'&': out += u"&amp;"; break;
            case u'\'': out += u"&#39;"; break;
            case u'<': out += u"&lt;"; break;
            case u'>': out += u"&gt;"; break;
            // 160 is the no-break space, written as an entity so that it stays visible in the
            // markup.
            case 160: out += u"&nbsp;"; break;
            default: out += c;
            }
        }
        return out;
    }
};

bool isAsciiLetterOrDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Encodes far more than StrToHtml: each unit from 1 to 255 other than ASCII letters and digits
// becomes a numeric reference. Zero and units above 255 are copied, so surrogate pairs pass
// through whole.
class TStrToHtmlAttributeFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        UnicodeString out;
        out.reserve(text.length());
        for (char16_t c : text.view()) {
            if (c == 0 || c > 255 || isAsciiLetterOrDigit(c)) {
                out += c;
            } else if (c >= 10 && c <= 99) {
                out += u"&#";
                // Only codes from 10 to 99 come here, which have two decimal digits: a double
                // quote, code 34, becomes &#34;.
                appendDecimal(out, c, 2);
                out += u';';
            } else {
                out += u"&#x";
                // What remains is 1 to 9 and 100 to 255, written with two hexadecimal digits: a
                // tab becomes &#x09; and code 128 becomes &#x80;.
                out += unsignedToDigits(c, 16, 2, true);
                out += u';';
            }
        }
        return out;
    }
};

// Produces a complete JSON string literal, outer quotes included, so the result can be placed in a
// document as it stands.
class TStrToJSONFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        UnicodeString out;
        out.reserve(text.length() + 2);
        out += u'"';
        for (char16_t c : text.view()) appendJsonUnit(out, c);
        out += u'"';
        return out;
    }

private:
    static void appendJsonUnit(UnicodeString& out, char16_t c) {
        switch (c) {
        case 8: out += u"\\b"; return;
        case 9: out += u"\\t"; return;
        case 10: out += u"\\n"; return;
        case 12: out += u"\\f"; return;
        case 13: out += u"\\r"; return;
        case u'"': out += u"\\\""; return;
        // JSON permits the slash unescaped as well; escaping it keeps "</" from appearing in the
        // output.
        case u'/': out += u"\\/"; return;
        case u'\\': out += u"\\\\"; return;
        default: break;
        }
        if (c >= 32 && c <= 255) {
            out += c;
            return;
        }
        out += u"\\u";
        out += unsignedToDigits(c, 16, 4, true);
    }
};

class TStrToCSSTextFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        UnicodeString out;
        out.reserve(text.length());
        for (char16_t c : text.view()) {
            // Letters and digits must stay bare: in CSS a backslash before a hexadecimal digit
            // starts a code point escape and would change the character. Zero and units above 255
            // are copied as they are.
            if (c >= 1 && c <= 255 && !isAsciiLetterOrDigit(c)) out += u'\\';
            out += c;
        }
        return out;
    }
};

// The control codes XML 1.0 does not allow in a document.
bool isUnsupportedInXml(char16_t c) { return (c >= 1 && c <= 8) || c == 11 || c == 12 || (c >= 14 && c <= 31); }

// Replaces the five markup characters with entities and treats control codes according to mode: 0
// drops them, 1 writes a numeric reference, any other value raises.
class TStrToXMLFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        const int64_t mode = args.AsInteger(1);
        UnicodeString out;
        out.reserve(text.length());
        for (char16_t c : text.view()) {
            switch (c) {
            // continue moves on to the next unit of the loop, which skips the control code test
            // after the switch.
            case u'"': out += u"&quot;"; continue;
            case u'&': out += u"&amp;"; continue;
            case u'\'': out += u"&apos;"; continue;
            case u'<': out += u"&lt;"; continue;
            case u'>': out += u"&gt;"; continue;
            default: break;
            }
            // Tab, line feed and carriage return are legal in XML and are copied here. When the
            // test fails and mode is 0, no branch below writes anything, which is how the unit is
            // dropped.
            if (!isUnsupportedInXml(c)) {
                out += c;
            } else if (mode == 1) {
                out += u"&#";
                appendDecimal(out, c, 2);
                out += u';';
            } else if (mode != 0) {
                fail(u"Unsupported character #%.2d", {Variant(int64_t(c))});
            }
        }
        return out;
    }
};

// ---- Unicode forms, translation and sizes ----

class TNormalizeStringFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        const UnicodeString form = args.AsString(1);
        UnicodeString result;
        // A False return is reported as an unknown form name, so a misspelt form raises instead of
        // returning the text unchanged.
        if (!tryNormalize(text.view(), form.view(), result))
            fail(u"Unsupported normalization form \"%s\"", {Variant(form)});
        return result;
    }
};

// Splits accented letters into base letter and combining marks, then leaves the marks out: U+00E9
// becomes "e" plus U+0301, and only "e" remains. Letters without such a decomposition are kept.
class TStripAccentsFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        UnicodeString decomposed;
        tryNormalize(args.AsString(0).view(), u"NFD", decomposed);
        UnicodeString result;
        result.reserve(decomposed.length());
        // 0x300 to 0x36F is the block of combining diacritical marks. The text is not composed
        // again afterwards, so whatever else was decomposed stays that way.
        for (char16_t c : decomposed.view())
            if (c < 0x300 || c > 0x36F) result += c;
        return result;
    }
};

class TStrIsASCIIFunc final : public TInternalMagicBoolFunction {
public:
    bool DoEvalAsBoolean(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        // Codes 0 to 127 pass, control codes included. An empty text has no unit that fails, so it
        // counts as ASCII.
        return std::all_of(text.view().begin(), text.view().end(), [](char16_t c) { return c < 128; });
    }
};

// The application configures no localizer, so a text stays as written.
class TTranslateFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override { return args.AsString(0); }
};

// Picks the unit by the magnitude, in steps of 1024, but formats the signed size, so -1536 is
// shown as -1.5 kB.
class TByteSizeToStrFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const int64_t size = args.AsInteger(0);
        // The magnitude of the lowest integer only fits unsigned.
        const uint64_t magnitude = size < 0 ? 0 - uint64_t(size) : uint64_t(size);
        UnicodeString text;
        // The format ends in a blank and the larger ones in a blank and a unit letter, so that the
        // "B" appended last completes each of them: "512 B". The temporary array lives until
        // Format has returned.
        if (magnitude < 1024) text = Format(u"%d ", std::span<const Variant>(std::array{Variant(size)}));
        else if (magnitude <= 1048575) text = scaled(u"%.1f k", size, 10);
        else if (magnitude <= 1073741823) text = scaled(u"%.2f M", size, 20);
        else if (magnitude < (uint64_t(1) << 40)) text = scaled(u"%.2f G", size, 30);
        else text = scaled(u"%.2f T", size, 40);
        text += u'B';
        return text;
    }

private:
    static UnicodeString scaled(std::u16string_view format, int64_t size, int shift) {
        // ldexp gives 2 to the power of shift, so 10 divides by 1024: 1536 becomes 1.5. The shift
        // must match the unit letter in the format that the caller passes.
        const Variant value(double(size) / std::ldexp(1.0, shift));
        return Format(format, std::span<const Variant>(&value, 1));
    }
};

} // namespace

// Enters each function under its script name. Parameters are listed as pairs of name and type, and
// their order fixes the indexes the DoEval methods read, so the two must be changed together. '@'
// marks a parameter that is written back, and '=' puts a default after the name.
void RegisterStringFunctions() {
    // Names declared twice, such as IntToStr, Copy, Pos and Trim, carry bfOverloaded in both
    // declarations; a new overload needs it as well.
    const uint8_t S = bfPure, SO = bfPure | bfOverloaded, SD = bfPure | bfDeprecated;
    DeclareBuiltin(&MagicFunction<TChrFunc>, u"Chr", {u"i", u"Integer"}, u"String", S);
    DeclareBuiltin(&MagicFunction<TIntToStrFunc>, u"IntToStr", {u"i", u"Integer"}, u"String", SO, u"ToString");
    DeclareBuiltin(&MagicFunction<TIntToStrBaseFunc>, u"IntToStr", {u"i", u"Integer", u"base", u"Integer"}, u"String",
                   SO, u"ToString");
    DeclareBuiltin(&MagicFunction<TStrToIntFunc>, u"StrToInt", {u"str", u"String"}, u"Integer", SO, u"ToInteger");
    DeclareBuiltin(&MagicFunction<TStrToIntDefFunc>, u"StrToIntDef", {u"str", u"String", u"def", u"Integer"},
                   u"Integer", S, u"ToIntegerDef");
    DeclareBuiltin(&MagicFunction<TVarToIntDefFunc>, u"VarToIntDef", {u"val", u"Variant", u"def", u"Integer"},
                   u"Integer", S);
    DeclareBuiltin(&MagicFunction<TStrToIntBaseFunc>, u"StrToInt", {u"str", u"String", u"base", u"Integer"},
                   u"Integer", SO);
    // value is parameter 2, the index to which TTryStrToIntFunc writes its result.
    DeclareBuiltin(&MagicFunction<TTryStrToIntFunc>, u"TryStrToInt",
                   {u"str", u"String", u"base", u"Integer", u"@value", u"Integer"}, u"Boolean", S);
    DeclareBuiltin(&MagicFunction<TIntToHexFunc>, u"IntToHex", {u"v", u"Integer", u"digits", u"Integer"}, u"String",
                   S, u"ToHexString");
    DeclareBuiltin(&MagicFunction<THexToIntFunc>, u"HexToInt", {u"hexa", u"String"}, u"Integer", S, u"HexToInteger");
    DeclareBuiltin(&MagicFunction<TIntToBinFunc>, u"IntToBin", {u"v", u"Integer", u"digits", u"Integer"}, u"String",
                   S, u"ToBin");
    // The last text may repeat across declarations: ToString is also given for IntToStr and
    // FloatToStr, whose first parameter has another type.
    DeclareBuiltin(&MagicFunction<TBoolToStrFunc>, u"BoolToStr", {u"b", u"Boolean"}, u"String", S, u"ToString");
    DeclareBuiltin(&MagicFunction<TStrToBoolFunc>, u"StrToBool", {u"str", u"String"}, u"Boolean", S, u"ToBoolean");
    DeclareBuiltin(&MagicFunction<TFloatToStrFunc>, u"FloatToStr", {u"f", u"Float"}, u"String", SO, u"ToString");
    DeclareBuiltin(&MagicFunction<TFloatToStrPrecisionFunc>, u"FloatToStr", {u"f", u"Float", u"p", u"Integer"},
                   u"String", SO, u"ToString");
    DeclareBuiltin(&MagicFunction<TStrToFloatFunc>, u"StrToFloat", {u"str", u"String"}, u"Float", S, u"ToFloat");
    DeclareBuiltin(&MagicFunction<TStrToFloatDefFunc>, u"StrToFloatDef", {u"str", u"String", u"def", u"Float"},
                   u"Float", S, u"ToFloatDef");
    DeclareBuiltin(&MagicFunction<TVarToFloatDefFunc>, u"VarToFloatDef", {u"val", u"Variant", u"def", u"Float"},
                   u"Float", S);
    DeclareBuiltin(&MagicFunction<TTryStrToFloatFunc>, u"TryStrToFloat", {u"str", u"String", u"@value", u"Float"},
                   u"Boolean", S);
    DeclareBuiltin(&MagicFunction<TStrToHtmlFunc>, u"StrToHtml", {u"str", u"String"}, u"String", S, u"ToHtml");
    DeclareBuiltin(&MagicFunction<TStrToHtmlAttributeFunc>, u"StrToHtmlAttribute", {u"str", u"String"}, u"String", S,
                   u"ToHtmlAttribute");
    DeclareBuiltin(&MagicFunction<TStrToJSONFunc>, u"StrToJSON", {u"str", u"String"}, u"String", S, u"ToJSON");
    DeclareBuiltin(&MagicFunction<TStrToCSSTextFunc>, u"StrToCSSText", {u"str", u"String"}, u"String", S,
                   u"ToCSSText");
    // The default mode of 0 means that a call with only a text drops control codes that XML does
    // not allow.
    DeclareBuiltin(&MagicFunction<TStrToXMLFunc>, u"StrToXML",
                   {u"str", u"String", u"unsupportedXML10CharactersMode=0", u"Integer"}, u"String", S, u"ToXML");
    // The array routines have their classes in another source, so their Make functions are passed
    // in place of MagicFunction.
    DeclareBuiltin(&MakeFormatFunction, u"Format", {u"fmt", u"String", u"args", u"array of const"}, u"String", S,
                   u"Format");
    DeclareBuiltin(&MagicFunction<TCharAtFunc>, u"CharAt", {u"s", u"String", u"x", u"Integer"}, u"String", SD);
    DeclareBuiltinProcedure(&MagicFunction<TDeleteFunc>, u"Delete",
                            {u"@S", u"String", u"index", u"Integer", u"Len", u"Integer"});
    DeclareBuiltinProcedure(&MagicFunction<TInsertFunc>, u"Insert",
                            {u"src", u"String", u"@S", u"String", u"index", u"Integer"});
    DeclareBuiltin(&MagicFunction<TLowerCaseFunc>, u"LowerCase", {u"str", u"String"}, u"String", S, u"LowerCase");
    // Shares its class with LowerCase, so both give the same result; AnsiUpperCase and UpperCase
    // are paired in the same way.
    DeclareBuiltin(&MagicFunction<TLowerCaseFunc>, u"AnsiLowerCase", {u"str", u"String"}, u"String", S, u"ToLower");
    DeclareBuiltin(&MagicFunction<TASCIILowerCaseFunc>, u"ASCIILowerCase", {u"str", u"String"}, u"String", S);
    DeclareBuiltin(&MagicFunction<TUpperCaseFunc>, u"UpperCase", {u"str", u"String"}, u"String", S, u"UpperCase");
    DeclareBuiltin(&MagicFunction<TUpperCaseFunc>, u"AnsiUpperCase", {u"str", u"String"}, u"String", S, u"ToUpper");
    DeclareBuiltin(&MagicFunction<TASCIIUpperCaseFunc>, u"ASCIIUpperCase", {u"str", u"String"}, u"String", S);
    DeclareBuiltin(&MagicFunction<TPosFunc>, u"Pos", {u"needle", u"String", u"haystack", u"String"}, u"Integer", SO);
    DeclareBuiltin(&MagicFunction<TPosExFunc>, u"Pos",
                   {u"needle", u"String", u"haystack", u"String", u"offset", u"Integer"}, u"Integer", SO);
    // The same class as the Pos with an offset, under a name of its own.
    DeclareBuiltin(&MagicFunction<TPosExFunc>, u"PosEx",
                   {u"needle", u"String", u"haystack", u"String", u"offset", u"Integer"}, u"Integer", S);
    DeclareBuiltin(&MagicFunction<TRevPosFunc>, u"RevPos", {u"needle", u"String", u"haystack", u"String"}, u"Integer",
                   S);
    DeclareBuiltinProcedure(&MagicFunction<TSetLengthFunc>, u"SetLength", {u"@S", u"String", u"NewLength", u"Integer"});
    DeclareBuiltin(&MagicFunction<TTrimLeftFunc>, u"TrimLeft", {u"str", u"String"}, u"String", S, u"TrimLeft");
    DeclareBuiltin(&MagicFunction<TTrimRightFunc>, u"TrimRight", {u"str", u"String"}, u"String", S, u"TrimRight");
    DeclareBuiltin(&MagicFunction<TTrimFunc>, u"Trim", {u"str", u"String"}, u"String", SO, u"Trim");
    DeclareBuiltin(&MagicFunction<TTrimCountsFunc>, u"Trim",
                   {u"str", u"String", u"nbLeft", u"Integer", u"nbRight", u"Integer"}, u"String", SO, u"Trim");
    DeclareBuiltin(&MagicFunction<TSameTextFunc>, u"SameText", {u"str1", u"String", u"str2", u"String"}, u"Boolean",
                   S, u"EqualsText");
    DeclareBuiltin(&MagicFunction<TCompareTextFunc>, u"CompareText", {u"str1", u"String", u"str2", u"String"},
                   u"Integer", S, u"CompareText");
    DeclareBuiltin(&MagicFunction<TCompareTextFunc>, u"AnsiCompareText", {u"str1", u"String", u"str2", u"String"},
                   u"Integer", S);
    DeclareBuiltin(&MagicFunction<TCompareStrFunc>, u"CompareStr", {u"str1", u"String", u"str2", u"String"},
                   u"Integer", S, u"CompareTo");
    DeclareBuiltin(&MagicFunction<TAnsiCompareStrFunc>, u"AnsiCompareStr", {u"str1", u"String", u"str2", u"String"},
                   u"Integer", S);
    DeclareBuiltin(&MagicFunction<TCompareLocaleStrFunc>, u"CompareLocaleStr",
                   {u"str1", u"String", u"str2", u"String", u"locale", u"String", u"caseSensitive", u"Boolean"},
                   u"Integer", 0, u"LocaleCompare");
    DeclareBuiltin(&MagicFunction<TStrMatchesFunc>, u"StrMatches", {u"str", u"String", u"mask", u"String"},
                   u"Boolean", S, u"Matches");
    DeclareBuiltin(&MagicFunction<TIsDelimiterFunc>, u"IsDelimiter",
                   {u"delims", u"String", u"str", u"String", u"index", u"Integer"}, u"Boolean", S);
    DeclareBuiltin(&MagicFunction<TLastDelimiterFunc>, u"LastDelimiter", {u"delims", u"String", u"str", u"String"},
                   u"Integer", S);
    // With startIndex left out the search begins at the first unit.
    DeclareBuiltin(&MagicFunction<TFindDelimiterFunc>, u"FindDelimiter",
                   {u"delims", u"String", u"str", u"String", u"startIndex=1", u"Integer"}, u"Integer", S);
    DeclareBuiltin(&MagicFunction<TQuotedStrFunc>, u"QuotedStr", {u"str", u"String", u"quoteChar=", u"String"},
                   u"String", S, u"QuotedString");
    DeclareBuiltin(&MagicFunction<TCopyFunc>, u"Copy", {u"str", u"String", u"index", u"Integer"}, u"String", SO,
                   u"Copy");
    DeclareBuiltin(&MagicFunction<TCopyCountFunc>, u"Copy", {u"str", u"String", u"index", u"Integer", u"len", u"Integer"},
                   u"String", SO, u"Copy");
    DeclareBuiltin(&MagicFunction<TLeftStrFunc>, u"LeftStr", {u"str", u"String", u"count", u"Integer"}, u"String", S,
                   u"Left");
    DeclareBuiltin(&MagicFunction<TRightStrFunc>, u"RightStr", {u"str", u"String", u"count", u"Integer"}, u"String", S,
                   u"Right");
    DeclareBuiltin(&MagicFunction<TCopyCountFunc>, u"MidStr",
                   {u"str", u"String", u"start", u"Integer", u"count", u"Integer"}, u"String", S);
    // MidStr and SubStr use the class of the three-argument Copy; only SubStr lets the length be
    // omitted, in which case MaxInt takes the copy to the end of the text.
    DeclareBuiltin(&MagicFunction<TCopyCountFunc>, u"SubStr",
                   {u"str", u"String", u"start", u"Integer", u"length=MaxInt", u"Integer"}, u"String", S);
    DeclareBuiltin(&MagicFunction<TSubStringFunc>, u"SubString",
                   {u"str", u"String", u"start", u"Integer", u"end", u"Integer"}, u"String", S);
    DeclareBuiltin(&MagicFunction<TStrDeleteLeftFunc>, u"StrDeleteLeft", {u"str", u"String", u"count", u"Integer"},
                   u"String", S, u"DeleteLeft");
    DeclareBuiltin(&MagicFunction<TStrDeleteRightFunc>, u"StrDeleteRight", {u"str", u"String", u"count", u"Integer"},
                   u"String", S, u"DeleteRight");
    DeclareBuiltin(&MagicFunction<TPadLeftFunc>, u"PadLeft",
                   {u"str", u"String", u"count", u"Integer", u"char=", u"String"}, u"String", S, u"PadLeft");
    DeclareBuiltin(&MagicFunction<TPadRightFunc>, u"PadRight",
                   {u"str", u"String", u"count", u"Integer", u"char=", u"String"}, u"String", S, u"PadRight");
    DeclareBuiltin(&MagicFunction<TStrReplaceFunc>, u"StrReplace",
                   {u"str", u"String", u"sub", u"String", u"newSub", u"String"}, u"String", S, u"Replace");
    DeclareBuiltin(&MakeStrReplaceMacrosFunction, u"StrReplaceMacros",
                   {u"str", u"String", u"macros", u"array of String", u"macroStart", u"String", u"macroEnd=", u"String"},
                   u"String", S, u"ReplaceMacros");
    DeclareBuiltin(&MagicFunction<TStringOfCharFunc>, u"StringOfChar", {u"ch", u"String", u"count", u"Integer"},
                   u"String");
    DeclareBuiltin(&MagicFunction<TDupeStringFunc>, u"StringOfString", {u"str", u"String", u"count", u"Integer"},
                   u"String");
    DeclareBuiltin(&MagicFunction<TDupeStringFunc>, u"DupeString", {u"str", u"String", u"count", u"Integer"},
                   u"String", 0, u"Dupe");
    DeclareBuiltin(&MagicFunction<TStrBeginsWithFunc>, u"StrBeginsWith", {u"str", u"String", u"beginStr", u"String"},
                   u"Boolean", S, u"StartsWith");
    DeclareBuiltin(&MagicFunction<TStrEndsWithFunc>, u"StrEndsWith", {u"str", u"String", u"endStr", u"String"},
                   u"Boolean", S, u"EndsWith");
    DeclareBuiltin(&MagicFunction<TStrContainsFunc>, u"StrContains", {u"str", u"String", u"subStr", u"String"},
                   u"Boolean", S, u"Contains");
    // The text stands first here, matching the swapped indexes in TStrFindFunc.
    DeclareBuiltin(&MagicFunction<TStrFindFunc>, u"StrFind",
                   {u"str", u"String", u"subStr", u"String", u"fromIndex=1", u"Integer"}, u"Integer", S, u"IndexOf");
    DeclareBuiltin(&MagicFunction<TStrAfterFunc>, u"StrAfter", {u"str", u"String", u"delimiter", u"String"}, u"String",
                   S, u"After");
    DeclareBuiltin(&MagicFunction<TStrAfterLastFunc>, u"StrAfterLast", {u"str", u"String", u"delimiter", u"String"},
                   u"String", S, u"AfterLast");
    DeclareBuiltin(&MagicFunction<TStrBeforeFunc>, u"StrBefore", {u"str", u"String", u"delimiter", u"String"},
                   u"String", S, u"Before");
    DeclareBuiltin(&MagicFunction<TStrBeforeLastFunc>, u"StrBeforeLast", {u"str", u"String", u"delimiter", u"String"},
                   u"String", S, u"BeforeLast");
    DeclareBuiltin(&MagicFunction<TStrBetweenFunc>, u"StrBetween",
                   {u"str", u"String", u"start", u"String", u"stop", u"String"}, u"String", S, u"Between");
    DeclareBuiltin(&MakeStrSplitFunction, u"StrSplit", {u"str", u"String", u"delimiter", u"String"},
                   u"array of String", 0, u"Split");
    DeclareBuiltin(&MakeStrJoinFunction, u"StrJoin", {u"strs", u"array of String", u"delimiter", u"String"}, u"String",
                   0, u"Join");
    // Declared without bfPure, and the function does change the array it is given.
    DeclareBuiltin(&MakeStrArrayPackFunction, u"StrArrayPack", {u"strs", u"array of String"}, u"array of String", 0,
                   u"Pack");
    DeclareBuiltin(&MagicFunction<TReverseStringFunc>, u"ReverseString", {u"str", u"String"}, u"String", S,
                   u"Reverse");
    DeclareBuiltin(&MagicFunction<TNormalizeStringFunc>, u"NormalizeString", {u"str", u"String", u"form=NFC", u"String"},
                   u"String", S, u"Normalize");
    DeclareBuiltin(&MagicFunction<TStripAccentsFunc>, u"StripAccents", {u"str", u"String"}, u"String", S,
                   u"StripAccents");
    DeclareBuiltin(&MagicFunction<TStrIsASCIIFunc>, u"StrIsASCII", {u"str", u"String"}, u"Boolean", S, u"IsASCII");
    DeclareBuiltin(&MagicFunction<TTranslateFunc>, u"_", {u"str", u"String"}, u"String");
    DeclareBuiltin(&MagicFunction<TByteSizeToStrFunc>, u"ByteSizeToStr", {u"size", u"Integer"}, u"String", S);
}

} // namespace cws
