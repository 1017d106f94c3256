/*
 * Implements the script language's date and time built-ins and registers them under their script
 * names. Dates are floats counting days, with the time of day as the fraction. Each built-in is a
 * small class that reads its arguments by position, calls the calendar, time zone or text helpers,
 * and turns a failed calendar step into EConvertError. Patterns and the default zone come from the
 * running execution's format settings, which scripts change through the FormatSettings class
 * declared here. RegisterDateTimeFunctions ties it together, and the parameter order in its lists
 * must match the positions the classes read.
 */
#include "script/lib/cwsDateTimeFunctions.h"

#include <chrono>
#include <cmath>

#include "script/lib/cwsDateTimeText.h"
#include "script/lib/cwsFunctions.h"
#include "script/lib/cwsSystemUnit.h"
#include "script/runtime/cwsExecution.h"
#include "script/runtime/cwsExternalVarExprs.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/symbols/cwsTypeSymbols.h"
#include "script/util/cwsCalendar.h"
#include "script/util/cwsFormat.h"
#include "script/util/cwsTimeZone.h"
#include "script/util/cwsUnicode.h"
#include "script/util/cwsVariant.h"
#include "script/util/cwsXPlatform.h"

namespace cws {

namespace {

// Seconds from day zero of the float dates to 1970-01-01: 25569 days times 86400. The constant
// below is the same distance in milliseconds, and the two must stay in step.
constexpr int64_t kUnixEpochSeconds = 2209161600;
constexpr int64_t kUnixEpochMSecs = 2209161600000;

[[noreturn]] void failInvalidDateTime() { throw EConvertError(u"Invalid date/time"); }

// To the nearest integer, halves to even; NaN and values beyond 64 bits give Low(Integer).
int64_t roundToInteger(double v) noexcept {
    // The upper bound is strict because 2^63 itself doesn't fit in int64_t. NaN fails both
    // comparisons and so takes the INT64_MIN branch. With the default rounding mode 2.5 gives 2
    // and 3.5 gives 4.
    const double r = std::nearbyint(v);
    return r >= -0x1p63 && r < 0x1p63 ? int64_t(r) : INT64_MIN;
}

double localNow() { return UTCToLocalTime(NowUTC()); }

// The script's zone argument goes through ResolveZone with the execution's settings first, so code
// that uses this can compare the result directly with dtzUTC.
int64_t zoneArg(const TExprBaseListExec& args, size_t index) {
    return ResolveZone(args.Exec.FormatSettings(), args.AsInteger(index));
}

// A value taken in UTC is seen as local time by everything that reads its components.
double asLocal(double value, int64_t zone) {
    // A value between -1 and 1 is a bare time of day with no date to look up an offset for, so it
    // is left unshifted: 0.5 stays noon even when the zone is UTC.
    return zone == dtzUTC && std::fabs(value) >= 1.0 ? UTCToLocalTime(value) : value;
}

// Gives the calendar functions one failure path: a value that TryDecodeDate refuses becomes a
// script-visible EConvertError, so callers may use the parts unchecked.
TDateParts decodeOrFail(double value) {
    TDateParts parts;
    if (!TryDecodeDate(value, parts)) failInvalidDateTime();
    return parts;
}

// For the calendar functions that read 0 as "now".
double orNow(double value) { return value == 0 ? localNow() : value; }

// Date counterpart of decodeOrFail: a year, month and day that make no date raise the error
// instead of yielding the initial 0.
double encodeOrFail(int64_t y, int64_t m, int64_t d) {
    double date = 0;
    if (!TryEncodeDate(y, m, d, date)) failInvalidDateTime();
    return date;
}

// ---- Clock and zones ----

class TNowFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec&) override { return localNow(); }
};
class TDateFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec&) override { return DateOf(localNow()); }
};
class TTimeFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec&) override {
        const double now = localNow();
        // Subtracting the floor leaves the fraction, which is the time of day: 45000.75 gives
        // 0.75, or 18:00.
        return now - std::floor(now);
    }
};

// Waits in slices of at most 200 ms and looks at the program state before each, so a script that
// is being stopped leaves a long sleep soon. A negative duration returns at once, and zero makes a
// single cwsSleep(0) call without entering the loop.
class TSleepFunc final : public TInternalMagicProcedure {
public:
    void DoEvalProc(const TExprBaseListExec& args) override {
        const int64_t msec = args.AsInteger(0);
        if (msec < 0) return;
        if (msec == 0) {
            cwsSleep(0);
            return;
        }
        using clock = std::chrono::steady_clock;
        // A fixed deadline on the steady clock keeps late wake-ups from adding up over the slices,
        // and changes to the system time don't affect it.
        const clock::time_point end = clock::now() + std::chrono::milliseconds(msec);
        while (args.Exec.ProgramState() == TProgramState::psRunning) {
            // The cast truncates, so a remainder below one millisecond counts as elapsed.
            const int64_t left = std::chrono::duration_cast<std::chrono::milliseconds>(end - clock::now()).count();
            if (left <= 0) return;
            cwsSleep(left < 200 ? left : 200);
        }
    }
};

class TUTCDateTimeFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec&) override { return NowUTC(); }
};
class TLocalToUTCFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override { return LocalTimeToUTC(args.AsFloat(0)); }
};
class TUTCToLocalFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override { return UTCToLocalTime(args.AsFloat(0)); }
};

// Shared by UnixTime and UnixTimeMSec, which therefore read the same clock and differ in unit
// alone.
int64_t unixMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

class TUnixTimeFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec&) override {
        const int64_t ms = unixMilliseconds();
        // Rounds down on both sides of the epoch, where plain division would round towards zero:
        // -1 ms gives -(1000 / 1000) = -1, and -1000 ms gives -(1999 / 1000) = -1.
        return ms >= 0 ? ms / 1000 : -((999 - ms) / 1000);
    }
};
class TUnixTimeMSecFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec&) override { return unixMilliseconds(); }
};

// Rounds to whole seconds before removing the epoch: 25570.0 becomes 2209248000, then 86400. The
// subtraction is unsigned so that the INT64_MIN roundToInteger gives for NaN or huge input wraps
// round instead of overflowing a signed type, which would be undefined.
int64_t toUnixTime(double utc) { return int64_t(uint64_t(roundToInteger(utc * 86400.0)) - uint64_t(kUnixEpochSeconds)); }

class TDateTimeToUnixTimeFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override { return toUnixTime(args.AsFloat(0)); }
};
class TDateTimeToUnixTimeMSecFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        // Same steps as toUnixTime, but scaled to milliseconds before rounding, so the sub-second
        // part survives. Multiplying the result of toUnixTime by 1000 would lose it.
        return int64_t(uint64_t(roundToInteger(args.AsFloat(0) * 86400000.0)) - uint64_t(kUnixEpochMSecs));
    }
};
class TUnixTimeToDateTimeFunc final : public TInternalMagicFloatFunction {
public:
    // Takes the seconds as a float, so fractions of a second carry over into the date. The local
    // variant below reads an integer instead.
    double DoEvalAsFloat(const TExprBaseListExec& args) override { return args.AsFloat(0) / 86400.0 + kUnixEpochSerial; }
};
class TLocalDateTimeToUnixTimeFunc final : public TInternalMagicIntFunction {
public:
    // The local value is moved to UTC before the conversion, because toUnixTime treats its input
    // as UTC.
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override { return toUnixTime(LocalTimeToUTC(args.AsFloat(0))); }
};
class TUnixTimeToLocalDateTimeFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        // The reverse order of LocalDateTimeToUnixTime: the UTC date is built first and shifted to
        // local time last. The cast to double keeps the division from dropping the time of day.
        return UTCToLocalTime(double(args.AsInteger(0)) / 86400.0 + kUnixEpochSerial);
    }
};

// ---- Texts with the execution settings ----

class TParseDateTimeFunc final : public TInternalMagicFloatFunction {
public:
    // Text that doesn't match the pattern gives 0.0 and no exception, unlike the StrTo functions.
    // A script can't tell this from a text that really parses to 0.
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        const UnicodeString pattern = args.AsString(0);
        const UnicodeString text = args.AsString(1);
        double value = 0;
        return ParseDateTimeText(args.Exec.FormatSettings(), pattern.view(), text.view(), args.AsInteger(2), value)
                   ? value
                   : 0.0;
    }
};

enum class TTextKind { DateTime, Date, Time };

// Returns by value because the date-and-time pattern is joined on the spot. Output uses the short
// date and the long time, while reading in parseWithSettings accepts more combinations.
UnicodeString patternFor(const TcwsFormatSettings& s, TTextKind kind) {
    switch (kind) {
    case TTextKind::Date: return s.ShortDateFormat;
    case TTextKind::Time: return s.LongTimeFormat;
    case TTextKind::DateTime: break;
    }
    return s.ShortDateFormat + u" " + s.LongTimeFormat;
}

// One class serves DateTimeToStr, DateToStr and TimeToStr; Kind picks the pattern at compile time.
// The zone argument is passed on as the script gave it, without zoneArg.
template <TTextKind Kind>
class TToTextFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const double value = args.AsFloat(0);
        const int64_t zone = args.AsInteger(1);
        const TcwsFormatSettings& s = args.Exec.FormatSettings();
        return FormatDateTimeText(s, patternFor(s, Kind).view(), value, zone);
    }
};

// The patterns tried in order, each text read whole.
bool parseWithSettings(const TcwsFormatSettings& s, TTextKind kind, std::u16string_view text, int64_t zone,
                       double& value) {
    // Reports whether one pattern matched, with the result in value. The || chains below stop at
    // the first success, so their order decides how a text that fits several patterns is read.
    auto tryPattern = [&](const UnicodeString& pattern) {
        return ParseDateTimeText(s, pattern.view(), text, zone, value);
    };
    auto joined = [](const UnicodeString& a, const UnicodeString& b) { return a + u" " + b; };
    switch (kind) {
    case TTextKind::Date: return tryPattern(s.ShortDateFormat) || tryPattern(s.LongDateFormat);
    case TTextKind::Time: return tryPattern(s.ShortTimeFormat) || tryPattern(s.LongTimeFormat);
    case TTextKind::DateTime:
        // Short forms are tried before long ones, and a date without a time is accepted last. That
        // final call recurses one level at most, since the Date case doesn't call back.
        return tryPattern(joined(s.ShortDateFormat, s.ShortTimeFormat)) ||
               tryPattern(joined(s.ShortDateFormat, s.LongTimeFormat)) ||
               tryPattern(joined(s.LongDateFormat, s.LongTimeFormat)) ||
               tryPattern(joined(s.LongDateFormat, s.ShortTimeFormat)) || parseWithSettings(s, TTextKind::Date, text, zone, value);
    }
    return false;
}

// Backs the StrTo functions that must succeed: when no pattern fits, the exception quotes the
// text, so the script's author sees which input failed. The Def variants below use the same parser
// and differ in this outcome alone.
template <TTextKind Kind>
class TFromTextFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        double value = 0;
        if (!parseWithSettings(args.Exec.FormatSettings(), Kind, text.view(), args.AsInteger(1), value)) {
            const Variant values[] = {Variant(text)};
            throw EConvertError(Format(u"Date/time parsing error for \"%s\"", values));
        }
        return value;
    }
};

template <TTextKind Kind>
class TFromTextDefFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        // The fallback is read before parsing, so its expression is evaluated even when the text
        // is valid and the fallback goes unused.
        const double fallback = args.AsFloat(1);
        double value = 0;
        return parseWithSettings(args.Exec.FormatSettings(), Kind, text.view(), args.AsInteger(2), value) ? value
                                                                                                         : fallback;
    }
};

class TFormatDateTimeFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        // Pattern and value are read into locals to fix their order. C++ leaves the evaluation
        // order of call arguments unspecified, which would matter for script expressions with side
        // effects.
        const UnicodeString pattern = args.AsString(0);
        const double value = args.AsFloat(1);
        return FormatDateTimeText(args.Exec.FormatSettings(), pattern.view(), value, args.AsInteger(2));
    }
};

// ---- ISO 8601 and RFC 822 ----

class TDateToISO8601Func final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        // The pattern is fixed and dtzLocal is passed explicitly, so neither the script's short
        // date pattern nor a zone argument plays a part.
        return FormatDateTimeText(args.Exec.FormatSettings(), u"yyyy-mm-dd", args.AsFloat(0), dtzLocal);
    }
};
class TDateTimeToISO8601Func final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        return DateTimeToISO8601Text(args.AsFloat(0), TISO8601Precision::Default);
    }
};
class TDateTimeToISO8601PrecisionFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const double value = args.AsFloat(0);
        const UnicodeString precision = args.AsString(1);
        // A text other than msec or sec selects the default precision instead of raising an error,
        // so a misspelt precision goes unnoticed by the script.
        return DateTimeToISO8601Text(value, precision == u"msec"  ? TISO8601Precision::Milliseconds
                                            : precision == u"sec" ? TISO8601Precision::Seconds
                                                                  : TISO8601Precision::Default);
    }
};
class TISO8601ToDateTimeFunc final : public TInternalMagicFloatFunction {
public:
    // No format settings are handed over here or in the RFC 822 functions below, in contrast to
    // StrToDateTime, which follows the patterns a script has set.
    double DoEvalAsFloat(const TExprBaseListExec& args) override { return ISO8601TextToDateTime(args.AsString(0).view()); }
};
class TDateTimeToRFC822Func final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override { return DateTimeToRFC822Text(args.AsFloat(0)); }
};
class TRFC822ToDateTimeFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override { return RFC822TextToDateTime(args.AsString(0).view()); }
};

// ---- Calendar ----

class TDayOfWeekFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override { return DayOfWeek(args.AsFloat(0)); }
};
class TDayOfTheWeekFunc final : public TInternalMagicIntFunction {
public:
    // Uses the numbering that FirstDayOfWeek relies on, where 1 is the day that function returns.
    // DayOfWeek goes through a separate helper, so the two shouldn't be swapped.
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override { return DayOfTheWeek(args.AsFloat(0)); }
};
class TIsLeapYearFunc final : public TInternalMagicBoolFunction {
public:
    bool DoEvalAsBoolean(const TExprBaseListExec& args) override { return IsLeapYear(args.AsInteger(0)); }
};

// Argument 0 is the date, 1 to 3 are the variables to fill and 4 is the zone. With the zone UTC
// the value is shifted to local time before it is split.
class TDecodeDateFunc final : public TInternalMagicProcedure {
public:
    void DoEvalProc(const TExprBaseListExec& args) override {
        const double value = args.AsFloat(0);
        // Decoding finishes before the first SetAsInteger, so if it raises, the script's variables
        // keep their old values.
        const TDateParts date = decodeOrFail(asLocal(value, zoneArg(args, 4)));
        args.SetAsInteger(1, date.Year);
        args.SetAsInteger(2, date.Month);
        args.SetAsInteger(3, date.Day);
    }
};
class TDecodeTimeFunc final : public TInternalMagicProcedure {
public:
    void DoEvalProc(const TExprBaseListExec& args) override {
        const double value = args.AsFloat(0);
        // There is no failure branch as in DecodeDate. The zone sits at index 5 because four
        // output variables come before it, and a bare time such as 0.25 gives 6:00 whichever zone
        // is named.
        const TTimeParts time = DecodeTime(asLocal(value, zoneArg(args, 5)));
        args.SetAsInteger(1, time.Hour);
        args.SetAsInteger(2, time.Minute);
        args.SetAsInteger(3, time.Second);
        args.SetAsInteger(4, time.MSec);
    }
};

// Local midnight plus the time, moved to UTC when the zone says so.
double encodeInZone(double date, double time, int64_t zone) {
    // The parts are always combined as local time first, because the shift to UTC depends on the
    // date and the time together.
    const double local = CombineDateTime(date, time);
    if (zone != dtzUTC) return local;
    double utc = 0;
    // This form of the conversion can report that a local time has no UTC value, which is raised
    // as an error here instead of returning the initial 0.
    if (!CurrentTimeZone().LocalToUTC(local, utc)) failInvalidDateTime();
    return utc;
}

// Arguments 0 to 2 are the date, 3 to 6 the time down to milliseconds and 7 the zone. The date is
// checked first, and a bad time raises the same message as a bad date.
class TEncodeDateTimeFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        const double date = encodeOrFail(args.AsInteger(0), args.AsInteger(1), args.AsInteger(2));
        double time = 0;
        if (!TryEncodeTime(args.AsInteger(3), args.AsInteger(4), args.AsInteger(5), args.AsInteger(6), time))
            failInvalidDateTime();
        return encodeInZone(date, time, zoneArg(args, 7));
    }
};
class TEncodeDateFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        const double date = encodeOrFail(args.AsInteger(0), args.AsInteger(1), args.AsInteger(2));
        // Asking for UTC makes local midnight into a value that may have a fraction: two hours
        // ahead of UTC, date 45000 becomes about 44999.9167.
        return encodeInZone(date, 0, zoneArg(args, 3));
    }
};
// Returns a bare fraction of a day and takes no zone, as there is no date to find an offset for.
// Its error text differs from the one EncodeDateTime raises for the same mistake.
class TEncodeTimeFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        double time = 0;
        if (!TryEncodeTime(args.AsInteger(0), args.AsInteger(1), args.AsInteger(2), args.AsInteger(3), time))
            throw EConvertError(u"Invalid argument to time encode");
        return time;
    }
};

// Serves IncMonth with 1 and IncYear with 12, so a year is stepped as twelve months and both share
// the helper's handling of month ends.
template <int64_t MonthsPerStep>
class TIncMonthFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        const double value = args.AsFloat(0);
        const int64_t steps = args.AsInteger(1);
        double result = 0;
        // The limit applies to steps, before the multiplication, so the product stays within
        // 1440000 months and can't overflow. The || below then skips TryIncMonth for a count
        // outside the range.
        const bool fits = steps >= -120000 && steps <= 120000;
        if (!fits || !TryIncMonth(value, steps * MonthsPerStep, result)) throw EConvertError(u"Invalid argument to date encode");
        return result;
    }
};

// PerDay is how many of the units make up one day, for example 24 for IncHour. No calendar work is
// needed, as these units are fixed parts of a day.
template <int64_t PerDay>
class TIncByFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        const double value = args.AsFloat(0);
        // Both operands are converted before dividing, so partial days survive: 36 hours add 1.5,
        // where integer division would add 1.
        return value + double(args.AsInteger(1)) / double(PerDay);
    }
};
class TIncWeekFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        const double value = args.AsFloat(0);
        // A week is longer than a day, so it can't be written as an integer PerDay and gets its
        // own class that multiplies.
        return value + double(args.AsInteger(1)) * 7.0;
    }
};

// Chosen as a template argument, so each registered FirstDayOf name gets its own class and the
// choice isn't made from script input.
enum class TFirstDay { Year, NextYear, Month, NextMonth, Week };

template <TFirstDay Which>
class TFirstDayFunc final : public TInternalMagicFloatFunction {
public:
    double DoEvalAsFloat(const TExprBaseListExec& args) override {
        const double value = orNow(args.AsFloat(0));
        // Handled before decoding because it needs just the weekday number. On the third day of a
        // week it subtracts 3 - 1 = 2 days from the date, and on the first day nothing.
        if (Which == TFirstDay::Week) return DateOf(value) - (DayOfTheWeek(value) - 1);
        const TDateParts d = decodeOrFail(value);
        switch (Which) {
        case TFirstDay::Year: return encodeOrFail(d.Year, 1, 1);
        case TFirstDay::NextYear: return encodeOrFail(d.Year + 1, 1, 1);
        case TFirstDay::Month: return encodeOrFail(d.Year, d.Month, 1);
        // The default branch is NextMonth. December moves to 1 January of the following year,
        // since there is no month 13 to encode.
        default: return d.Month == 12 ? encodeOrFail(d.Year + 1, 1, 1) : encodeOrFail(d.Year, d.Month + 1, 1);
        }
    }
};

// Selects the result of TDatePartFunc. Year is the calendar year, while WeekYear is the year the
// ISO week belongs to, and the two can differ around New Year.
enum class TPart { DayOfYear, Month, Day, Year, Week, WeekYear };

template <TPart Which>
class TDatePartFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override {
        const double value = orNow(args.AsFloat(0));
        // The week parts skip the decoding below. By the ISO rule 1 January 2021 lies in week 53
        // of 2020, so the week number should be paired with WeekYear and not with Year.
        if (Which == TPart::Week) return ISOWeekNumber(value);
        if (Which == TPart::WeekYear) return ISOWeekYear(value);
        const TDateParts d = decodeOrFail(value);
        switch (Which) {
        // DateOf drops the time, leaving whole days since 1 January, and the 1 makes that day
        // number one: 1 February gives 31 + 1 = 32.
        case TPart::DayOfYear: return int64_t(DateOf(value) - encodeOrFail(d.Year, 1, 1)) + 1;
        case TPart::Month: return d.Month;
        case TPart::Day: return d.Day;
        default: return d.Year;
        }
    }
};

// ---- Types of the internal unit ----

// FormatSettings.X reads and writes the running execution's date texts and zone.
class TFormatSettingsHandler final : public IExternalVariableHandler {
public:
    bool Read(TcwsExecution& exec, const TExternalClassVarSymbol& variable, Variant& value) override {
        TcwsFormatSettings& settings = exec.FormatSettings();
        // Zone is an integer field, so it is handled apart from the texts that textOf can point
        // to.
        if (sameNames(variable.Name.view(), u"Zone")) {
            value = Variant(settings.Zone);
            return true;
        }
        UnicodeString* text = textOf(settings, variable.Name.view());
        if (text) value = Variant(*text);
        return text != nullptr;
    }
    bool Write(TcwsExecution& exec, const TExternalClassVarSymbol& variable, const Variant& value) override {
        TcwsFormatSettings& settings = exec.FormatSettings();
        if (sameNames(variable.Name.view(), u"Zone")) {
            settings.Zone = value.toInt64();
            return true;
        }
        UnicodeString* text = textOf(settings, variable.Name.view());
        // Writes straight into the execution's settings, so later calls in the same execution,
        // such as DateToStr, use the new text.
        if (text) *text = value.toText();
        return text != nullptr;
    }

private:
    // Maps a variable name to the field itself, so Read and Write share a single list. The pointer
    // refers into settings and mustn't outlive it. A text variable added to declareFormatSettings
    // needs an entry here as well, or access to it fails.
    static UnicodeString* textOf(TcwsFormatSettings& settings, std::u16string_view name) {
        if (sameNames(name, u"ShortDateFormat")) return &settings.ShortDateFormat;
        if (sameNames(name, u"LongDateFormat")) return &settings.LongDateFormat;
        if (sameNames(name, u"ShortTimeFormat")) return &settings.ShortTimeFormat;
        if (sameNames(name, u"LongTimeFormat")) return &settings.LongTimeFormat;
        if (sameNames(name, u"TimeAMString")) return &settings.TimeAMString;
        if (sameNames(name, u"TimePMString")) return &settings.TimePMString;
        return nullptr;
    }
};

void declareFormatSettings(TSystemSymbols& system, TSymbolTable& table, TEnumerationSymbol* zone) {
    // The class variables are given this object's address, so it must outlive them; static storage
    // ensures that, and further calls reuse the same handler.
    static TFormatSettingsHandler handler;
    auto cls = makeRef<TClassSymbol>(UnicodeString(u"FormatSettings"));
    // Precondition: TObject is already in the system table, because the lookup result is
    // dereferenced at once.
    cls->SetParent(*static_cast<TClassSymbol*>(system.Table().LookupOwn(u"TObject")));
    cls->SetClassFlag(csfStatic);
    // These names must match the ones textOf compares with, as the name is the link between a
    // script variable and its field.
    for (const char16_t* name : {u"ShortDateFormat", u"LongDateFormat", u"ShortTimeFormat", u"LongTimeFormat",
                                 u"TimeAMString", u"TimePMString"})
        cls->AdoptClassVar(makeRef<TExternalClassVarSymbol>(name, system.Types().TypString, &handler));
    // Typed with the enumeration and not as Integer, so scripts assign DateTimeZone elements to
    // it. The handler still stores the plain number.
    cls->AdoptClassVar(makeRef<TExternalClassVarSymbol>(u"Zone", zone, &handler));
    table.Adopt(cls.get());
}

void declareDateTimeZone(TSystemSymbols& system, TSymbolTable& table) {
    auto zone = makeRef<TEnumerationSymbol>(UnicodeString(u"DateTimeZone"), system.Types().TypInteger,
                                            TEnumerationSymbolStyle::enumScoped);
    // The order matters: the index becomes the element's value, which reaches the functions as an
    // integer and is compared with dtzUTC after resolving. Default must stay at 0, the value an
    // omitted utc argument takes.
    const char16_t* names[] = {u"Default", u"Local", u"UTC"};
    for (int64_t i = 0; i < 3; ++i) zone->AppendElement(makeRef<TElementSymbol>(names[i], zone.get(), i, true));
    table.Adopt(zone.get());
    // Comes last because the Zone variable needs the finished enumeration as its type.
    declareFormatSettings(system, table, zone.get());
}

} // namespace

// Links each class to its script name, parameters and result type. The lists alternate name and
// type; a name may carry a default after = or start with @ where the class writes the argument
// back. Positions count from 0 and are what AsInteger, AsFloat and the others read, so reordering
// a list means changing its class too.
void RegisterDateTimeFunctions() {
    // Hands over the procedure that adds DateTimeZone and FormatSettings to the internal unit. The
    // declarations below refer to DateTimeZone by name.
    TInternalUnit::Instance().AddInitProcedure(&declareDateTimeZone);
    // S marks a result that depends on the arguments alone and is given to EncodeTime. O goes on
    // both DateTimeToISO8601 declarations, which share one name.
    constexpr uint8_t S = bfPure, O = bfOverloaded;
    // This name and type pair closes the list of each function that takes a zone. Leaving the
    // argument out passes 0, the Default element.
    const char16_t* utc = u"utc=0";
    const char16_t* zone = u"DateTimeZone";
    DeclareBuiltin(&MagicFunction<TNowFunc>, u"Now", {}, u"Float");
    DeclareBuiltin(&MagicFunction<TDateFunc>, u"Date", {}, u"Float");
    DeclareBuiltin(&MagicFunction<TTimeFunc>, u"Time", {}, u"Float");
    DeclareBuiltinProcedure(&MagicFunction<TSleepFunc>, u"Sleep", {u"msec", u"Integer"});
    DeclareBuiltin(&MagicFunction<TUTCDateTimeFunc>, u"UTCDateTime", {}, u"Float");
    DeclareBuiltin(&MagicFunction<TLocalToUTCFunc>, u"LocalDateTimeToUTCDateTime", {u"t", u"Float"}, u"Float");
    DeclareBuiltin(&MagicFunction<TUTCToLocalFunc>, u"UTCDateTimeToLocalDateTime", {u"t", u"Float"}, u"Float");
    DeclareBuiltin(&MagicFunction<TUnixTimeFunc>, u"UnixTime", {}, u"Integer");
    DeclareBuiltin(&MagicFunction<TDateTimeToUnixTimeFunc>, u"DateTimeToUnixTime", {u"utc", u"Float"}, u"Integer");
    DeclareBuiltin(&MagicFunction<TUnixTimeMSecFunc>, u"UnixTimeMSec", {}, u"Integer");
    DeclareBuiltin(&MagicFunction<TDateTimeToUnixTimeMSecFunc>, u"DateTimeToUnixTimeMSec", {u"utc", u"Float"},
                   u"Integer");
    // The parameter is Float here but Integer for UnixTimeToLocalDateTime, in line with how the
    // two classes read it.
    DeclareBuiltin(&MagicFunction<TUnixTimeToDateTimeFunc>, u"UnixTimeToDateTime", {u"ut", u"Float"}, u"Float");
    DeclareBuiltin(&MagicFunction<TLocalDateTimeToUnixTimeFunc>, u"LocalDateTimeToUnixTime", {u"dt", u"Float"},
                   u"Integer");
    DeclareBuiltin(&MagicFunction<TUnixTimeToLocalDateTimeFunc>, u"UnixTimeToLocalDateTime", {u"ut", u"Integer"},
                   u"Float");
    // The pattern comes before the text, as the class reads them at 0 and 1. FormatDateTime
    // likewise puts its pattern first.
    DeclareBuiltin(&MagicFunction<TParseDateTimeFunc>, u"ParseDateTime", {u"fmt", u"String", u"str", u"String", utc, zone},
                   u"Float");
    DeclareBuiltin(&MagicFunction<TToTextFunc<TTextKind::DateTime>>, u"DateTimeToStr", {u"dt", u"Float", utc, zone},
                   u"String");
    DeclareBuiltin(&MagicFunction<TFromTextFunc<TTextKind::DateTime>>, u"StrToDateTime", {u"str", u"String", utc, zone},
                   u"Float");
    DeclareBuiltin(&MagicFunction<TFromTextDefFunc<TTextKind::DateTime>>, u"StrToDateTimeDef",
                   {u"str", u"String", u"def", u"Float", utc, zone}, u"Float");
    DeclareBuiltin(&MagicFunction<TToTextFunc<TTextKind::Date>>, u"DateToStr", {u"dt", u"Float", utc, zone}, u"String");
    DeclareBuiltin(&MagicFunction<TFromTextFunc<TTextKind::Date>>, u"StrToDate", {u"str", u"String", utc, zone},
                   u"Float");
    DeclareBuiltin(&MagicFunction<TFromTextDefFunc<TTextKind::Date>>, u"StrToDateDef",
                   {u"str", u"String", u"def", u"Float", utc, zone}, u"Float");
    DeclareBuiltin(&MagicFunction<TDateToISO8601Func>, u"DateToISO8601", {u"dt", u"Float"}, u"String");
    // The two overloads are told apart by the number of arguments, and each has its own class, so
    // neither has to test whether a precision was given.
    DeclareBuiltin(&MagicFunction<TDateTimeToISO8601Func>, u"DateTimeToISO8601", {u"dt", u"Float"}, u"String", O);
    DeclareBuiltin(&MagicFunction<TDateTimeToISO8601PrecisionFunc>, u"DateTimeToISO8601",
                   {u"dt", u"Float", u"fmt", u"String"}, u"String", O);
    DeclareBuiltin(&MagicFunction<TISO8601ToDateTimeFunc>, u"ISO8601ToDateTime", {u"s", u"String"}, u"Float");
    DeclareBuiltin(&MagicFunction<TDateTimeToRFC822Func>, u"DateTimeToRFC822", {u"dt", u"Float"}, u"String");
    DeclareBuiltin(&MagicFunction<TRFC822ToDateTimeFunc>, u"RFC822ToDateTime", {u"s", u"String"}, u"Float");
    DeclareBuiltin(&MagicFunction<TToTextFunc<TTextKind::Time>>, u"TimeToStr", {u"dt", u"Float", utc, zone}, u"String");
    DeclareBuiltin(&MagicFunction<TFromTextFunc<TTextKind::Time>>, u"StrToTime", {u"str", u"String", utc, zone},
                   u"Float");
    DeclareBuiltin(&MagicFunction<TFromTextDefFunc<TTextKind::Time>>, u"StrToTimeDef",
                   {u"str", u"String", u"def", u"Float", utc, zone}, u"Float");
    DeclareBuiltin(&MagicFunction<TDayOfWeekFunc>, u"DayOfWeek", {u"dt", u"Float"}, u"Integer");
    DeclareBuiltin(&MagicFunction<TDayOfTheWeekFunc>, u"DayOfTheWeek", {u"dt", u"Float"}, u"Integer");
    DeclareBuiltin(&MagicFunction<TFormatDateTimeFunc>, u"FormatDateTime",
                   {u"frm", u"String", u"dt", u"Float", utc, zone}, u"String");
    DeclareBuiltin(&MagicFunction<TIsLeapYearFunc>, u"IsLeapYear", {u"year", u"Integer"}, u"Boolean");
    // The @ parameters at 1 to 3 are those DecodeDate fills through SetAsInteger, which leaves the
    // zone at 4.
    DeclareBuiltinProcedure(&MagicFunction<TDecodeDateFunc>, u"DecodeDate",
                            {u"dt", u"Float", u"@y", u"Integer", u"@m", u"Integer", u"@d", u"Integer", utc, zone});
    DeclareBuiltin(&MagicFunction<TEncodeDateTimeFunc>, u"EncodeDateTime",
                   {u"y", u"Integer", u"m", u"Integer", u"d", u"Integer", u"h", u"Integer", u"m", u"Integer", u"s",
                    u"Integer", u"ms", u"Integer", utc, zone},
                   u"Float");
    DeclareBuiltin(&MagicFunction<TEncodeDateFunc>, u"EncodeDate",
                   {u"y", u"Integer", u"m", u"Integer", u"d", u"Integer", utc, zone}, u"Float");
    DeclareBuiltinProcedure(&MagicFunction<TDecodeTimeFunc>, u"DecodeTime",
                            {u"dt", u"Float", u"@h", u"Integer", u"@m", u"Integer", u"@s", u"Integer", u"@ms",
                             u"Integer", utc, zone});
    DeclareBuiltin(&MagicFunction<TEncodeTimeFunc>, u"EncodeTime",
                   {u"h", u"Integer", u"m", u"Integer", u"s", u"Integer", u"ms", u"Integer"}, u"Float", S);
    // The count defaults to 1, so a call with just a date moves one unit forward, and a negative
    // count moves back. The same holds for the other Inc functions below.
    DeclareBuiltin(&MagicFunction<TIncMonthFunc<12>>, u"IncYear", {u"dt", u"Float", u"numberOfYears=1", u"Integer"},
                   u"Float");
    DeclareBuiltin(&MagicFunction<TIncMonthFunc<1>>, u"IncMonth", {u"dt", u"Float", u"numberOfMonths=1", u"Integer"},
                   u"Float");
    DeclareBuiltin(&MagicFunction<TIncWeekFunc>, u"IncWeek", {u"dt", u"Float", u"numberOfWeeks=1", u"Integer"},
                   u"Float");
    DeclareBuiltin(&MagicFunction<TIncByFunc<1>>, u"IncDay", {u"dt", u"Float", u"numberOfDays=1", u"Integer"},
                   u"Float");
    DeclareBuiltin(&MagicFunction<TIncByFunc<24>>, u"IncHour", {u"dt", u"Float", u"numberOfHours=1", u"Integer"},
                   u"Float");
    // The template arguments build on each other: 24 hours times 60 is 1440 minutes, times 60 is
    // 86400 seconds, times 1000 is 86400000 milliseconds.
    DeclareBuiltin(&MagicFunction<TIncByFunc<1440>>, u"IncMinute",
                   {u"dt", u"Float", u"numberOfMinutes=1", u"Integer"}, u"Float");
    DeclareBuiltin(&MagicFunction<TIncByFunc<86400>>, u"IncSecond",
                   {u"dt", u"Float", u"numberOfSeconds=1", u"Integer"}, u"Float");
    DeclareBuiltin(&MagicFunction<TIncByFunc<86400000>>, u"IncMilliSecond",
                   {u"dt", u"Float", u"numberOfMilliSeconds=1", u"Integer"}, u"Float");
    DeclareBuiltin(&MagicFunction<TFirstDayFunc<TFirstDay::Year>>, u"FirstDayOfYear", {u"dt", u"Float"}, u"Float");
    DeclareBuiltin(&MagicFunction<TFirstDayFunc<TFirstDay::NextYear>>, u"FirstDayOfNextYear", {u"dt", u"Float"},
                   u"Float");
    DeclareBuiltin(&MagicFunction<TFirstDayFunc<TFirstDay::Month>>, u"FirstDayOfMonth", {u"dt", u"Float"}, u"Float");
    DeclareBuiltin(&MagicFunction<TFirstDayFunc<TFirstDay::NextMonth>>, u"FirstDayOfNextMonth", {u"dt", u"Float"},
                   u"Float");
    DeclareBuiltin(&MagicFunction<TFirstDayFunc<TFirstDay::Week>>, u"FirstDayOfWeek", {u"dt", u"Float"}, u"Float");
    DeclareBuiltin(&MagicFunction<TDatePartFunc<TPart::DayOfYear>>, u"DayOfYear", {u"dt", u"Float"}, u"Integer");
    DeclareBuiltin(&MagicFunction<TDatePartFunc<TPart::Month>>, u"MonthOfYear", {u"dt", u"Float"}, u"Integer");
    DeclareBuiltin(&MagicFunction<TDatePartFunc<TPart::Day>>, u"DayOfMonth", {u"dt", u"Float"}, u"Integer");
    DeclareBuiltin(&MagicFunction<TDatePartFunc<TPart::Year>>, u"YearOf", {u"dt", u"Float"}, u"Integer");
    // This and WeekNumber are two script names for the same class, as are DateToYearOfWeek and
    // YearOfWeek, so a change to the class affects both names.
    DeclareBuiltin(&MagicFunction<TDatePartFunc<TPart::Week>>, u"DateToWeekNumber", {u"dt", u"Float"}, u"Integer");
    DeclareBuiltin(&MagicFunction<TDatePartFunc<TPart::Week>>, u"WeekNumber", {u"dt", u"Float"}, u"Integer");
    DeclareBuiltin(&MagicFunction<TDatePartFunc<TPart::WeekYear>>, u"DateToYearOfWeek", {u"dt", u"Float"}, u"Integer");
    DeclareBuiltin(&MagicFunction<TDatePartFunc<TPart::WeekYear>>, u"YearOfWeek", {u"dt", u"Float"}, u"Integer");
}

} // namespace cws
