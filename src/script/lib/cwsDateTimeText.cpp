/*
 * Converts date and time values, held as doubles that count days, to and from text in three forms:
 * a caller's pattern, ISO 8601 and RFC 822. For writing, a pattern is first compiled to a list of
 * items, because a later AM/PM mark changes how an earlier hour is shown, and the list is then
 * written item by item. For reading, pattern and text are walked side by side into a set of raw
 * fields, which are checked and encoded afterwards. Failure is reported differently by each
 * reader: the pattern one returns false, the ISO one throws, and the RFC 822 one returns 0.
 */
#include "script/lib/cwsDateTimeText.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "script/util/cwsCalendar.h"
#include "script/util/cwsFormat.h"
#include "script/util/cwsNumberText.h"
#include "script/util/cwsTimeZone.h"
#include "script/util/cwsUnicode.h"
#include "script/util/cwsVariant.h"

namespace cws {

namespace {

constexpr double kLowestFormattable = -693592.0;
constexpr double kHighestFormattable = 2146790052.0;

char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// Setting bit 0x20 folds ASCII capitals onto small letters, so one range test covers both cases.
bool isLetter(char16_t c) { return (c | 0x20) >= u'a' && (c | 0x20) <= u'z'; }

// The sign is not counted in the width, and longer numbers are not cut: 5 with two digits gives
// "05", -5 with three gives "-005", and 2024 with two stays "2024".
void appendPadded(UnicodeString& out, int64_t value, int digits) {
    UnicodeString text = intToText(value < 0 ? -value : value);
    if (value < 0) out += u'-';
    for (size_t n = text.length(); n < size_t(digits); ++n) out += u'0';
    out += text;
}

// hh:nn, and :ss when asked.
void appendClock(UnicodeString& out, const TTimeParts& time, bool seconds) {
    appendPadded(out, time.Hour, 2);
    out += u':';
    appendPadded(out, time.Minute, 2);
    if (!seconds) return;
    out += u':';
    appendPadded(out, time.Second, 2);
}

// Readers pass a substr that comes out shorter near the end of the text, so comparing the lengths
// first turns down a truncated match.
bool sameTextIgnoringCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && sameNames(a, b);
}

// ---- Writing with a pattern ----

enum class TItem : uint8_t {
    Literal, Day, Day2, DayShortName, DayLongName, Month, Month2, MonthShortName, MonthLongName, Minute, Minute2,
    Year2, Year4, Hour, Hour2, Second, Second2, MSec, MSec3, AmPm, AmPmLower, AP, Offset
};

// One piece of a compiled pattern. Text is filled for Literal items alone, and TwelveHour is set
// afterwards by ampm() on an hour item already in the list.
struct TPatternItem {
    TItem Kind;
    UnicodeString Text;  // literal text
    bool TwelveHour = false;
};

bool isHour(TItem k) { return k == TItem::Hour || k == TItem::Hour2; }
bool isDateItem(TItem k) {
    switch (k) {
    case TItem::Day: case TItem::Day2: case TItem::DayShortName: case TItem::DayLongName: case TItem::Month:
    case TItem::Month2: case TItem::MonthShortName: case TItem::MonthLongName: case TItem::Year2: case TItem::Year4:
        return true;
    default: return false;
    }
}

class TPatternCompiler {
public:
    explicit TPatternCompiler(std::u16string_view pattern) : p_(pattern) {}

    // Each step() moves i_ forward by at least one character, so the loop ends. The list is moved
    // out at the end, so a compiler object is good for a single call.
    std::vector<TPatternItem> compile() {
        while (i_ < p_.size()) step();
        return std::move(items_);
    }

private:
    size_t runLength(char16_t letter) const {
        size_t n = 0;
        while (i_ + n < p_.size() && lower(p_[i_ + n]) == letter) ++n;
        return n;
    }
    // Adjacent literal pieces are merged into one item, so plain text that arrives a character at
    // a time does not grow the list.
    void literal(std::u16string_view text) {
        if (!items_.empty() && items_.back().Kind == TItem::Literal) items_.back().Text += text;
        else items_.push_back({TItem::Literal, UnicodeString(text)});
    }
    void field(TItem kind, size_t consumed) {
        items_.push_back({kind, {}});
        i_ += consumed;
    }
    // Compares the whole remainder of the pattern, so it holds only when nothing follows the tail.
    // The comparison is case-sensitive, unlike runLength().
    bool endsWith(std::u16string_view tail) const { return p_.substr(i_) == tail; }
    // Looks back past literals to the nearest real field. In "hh:mm" the colon is skipped and the
    // hour found, so "mm" means minutes; in "yyyy-mm" the year is found and it means months.
    bool lastFieldIsHour() const {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it)
            if (it->Kind != TItem::Literal) return isHour(it->Kind);
        return false;
    }
    // Switches the nearest hour before the mark to the twelve-hour clock. Earlier hours in the
    // same pattern keep the 24-hour clock.
    void ampm(TItem kind, size_t consumed) {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it)
            if (isHour(it->Kind)) {
                it->TwelveHour = true;
                break;
            }
        field(kind, consumed);
    }

    void step() {
        const char16_t c = p_[i_];
        if (c == u'\'' || c == u'"') {
            // Quoted text is copied without its quotes, and a quote that is not closed runs to the
            // end of the pattern. The other kind of quote can stand inside as plain text.
            const size_t close = p_.find(c, i_ + 1);
            const size_t end = close == std::u16string_view::npos ? p_.size() : close;
            literal(p_.substr(i_ + 1, end - i_ - 1));
            i_ = close == std::u16string_view::npos ? p_.size() : close + 1;
            return;
        }
        // The AM/PM forms are read only at the very end of the pattern.
        if (endsWith(u"ampm")) return ampm(TItem::AmPm, 4);
        if (endsWith(u"am/pm")) return ampm(TItem::AmPmLower, 5);
        if (endsWith(u"a/p")) return ampm(TItem::AP, 3);
        if (p_.substr(i_, 3) == u"uuu") return field(TItem::Offset, 3);
        const char16_t l = lower(c);
        const size_t n = runLength(l);
        switch (l) {
        case u'd': {
            static constexpr TItem kinds[] = {TItem::Day, TItem::Day2, TItem::DayShortName, TItem::DayLongName};
            // The longest form has four letters, and surplus letters start a new field: "ddddd"
            // gives the long day name followed by the plain day number. The cap also keeps the
            // index inside kinds.
            const size_t take = n > 4 ? 4 : n;
            return field(kinds[take - 1], take);
        }
        case u'm': {
            if (n >= 3) return field(n >= 4 ? TItem::MonthLongName : TItem::MonthShortName, n >= 4 ? 4 : 3);
            const bool minutes = lastFieldIsHour();
            if (n == 2) return field(minutes ? TItem::Minute2 : TItem::Month2, 2);
            return field(minutes ? TItem::Minute : TItem::Month, 1);
        }
        case u'y':
            if (n >= 4) return field(TItem::Year4, 4);
            if (n >= 2) return field(TItem::Year2, 2);
            // A single y is no field and is written as a small "y". So "yyy" gives a two-digit
            // year followed by that letter.
            literal(u"y");
            ++i_;
            return;
        case u'h': return field(n >= 2 ? TItem::Hour2 : TItem::Hour, n >= 2 ? 2 : 1);
        case u'n': return field(n >= 2 ? TItem::Minute2 : TItem::Minute, n >= 2 ? 2 : 1);
        case u's': return field(n >= 2 ? TItem::Second2 : TItem::Second, n >= 2 ? 2 : 1);
        // Two letters are not a form of their own, so "zz" becomes two separate MSec items, and
        // the milliseconds are written twice.
        case u'z': return field(n >= 3 ? TItem::MSec3 : TItem::MSec, n >= 3 ? 3 : 1);
        default:
            literal(p_.substr(i_, 1));
            ++i_;
        }
    }

    std::u16string_view p_;
    size_t i_ = 0;
    std::vector<TPatternItem> items_;
};

// Hours are not padded, and minutes appear only when they are not zero: 330 gives "UTC+5:30", -60
// gives "UTC-1" and 0 gives "UTC+0". Working on the magnitude keeps the division and remainder
// free of a sign.
UnicodeString offsetText(double local) {
    const int minutes = LocalOffsetMinutes(local);
    const int magnitude = minutes < 0 ? -minutes : minutes;
    UnicodeString out(u"UTC");
    out += minutes < 0 ? u'-' : u'+';
    out += intToText(magnitude / 60);
    if (magnitude % 60 != 0) {
        out += u':';
        appendPadded(out, magnitude % 60, 2);
    }
    return out;
}

// Expects date to have been decoded successfully whenever item is a date item, since month and day
// names are looked up by index. FormatDateTimeText checks this before the first call.
void writeItem(UnicodeString& out, const TcwsFormatSettings& s, const TPatternItem& item, const TDateParts& date,
               const TTimeParts& time, double value) {
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int hour12 = time.Hour % 12 == 0 ? 12 : time.Hour % 12;
    const bool pm = time.Hour >= 12;
    switch (item.Kind) {
    case TItem::Literal: out += item.Text; return;
    case TItem::Day: appendPadded(out, date.Day, 1); return;
    case TItem::Day2: appendPadded(out, date.Day, 2); return;
    // DayOfWeek counts from 1, hence the subtraction. The name lists start with Sunday, as
    // kEnglishDays does under the same index.
    case TItem::DayShortName: out += s.ShortDayNames[size_t(DayOfWeek(value) - 1)]; return;
    case TItem::DayLongName: out += s.LongDayNames[size_t(DayOfWeek(value) - 1)]; return;
    case TItem::Month: appendPadded(out, date.Month, 1); return;
    case TItem::Month2: appendPadded(out, date.Month, 2); return;
    case TItem::MonthShortName: out += s.ShortMonthNames[size_t(date.Month - 1)]; return;
    case TItem::MonthLongName: out += s.LongMonthNames[size_t(date.Month - 1)]; return;
    case TItem::Year2: appendPadded(out, date.Year % 100, 2); return;
    case TItem::Year4: appendPadded(out, date.Year, 4); return;
    case TItem::Hour: appendPadded(out, item.TwelveHour ? hour12 : time.Hour, 1); return;
    case TItem::Hour2: appendPadded(out, item.TwelveHour ? hour12 : time.Hour, 2); return;
    case TItem::Minute: appendPadded(out, time.Minute, 1); return;
    case TItem::Minute2: appendPadded(out, time.Minute, 2); return;
    case TItem::Second: appendPadded(out, time.Second, 1); return;
    case TItem::Second2: appendPadded(out, time.Second, 2); return;
    case TItem::MSec: appendPadded(out, time.MSec, 1); return;
    case TItem::MSec3: appendPadded(out, time.MSec, 3); return;
    case TItem::AmPm: out += pm ? s.TimePMString : s.TimeAMString; return;
    case TItem::AmPmLower: out += pm ? u"pm" : u"am"; return;
    case TItem::AP: out += pm ? u"p" : u"a"; return;
    case TItem::Offset: out += offsetText(value); return;
    }
}

} // namespace

// Only dtzDefault is replaced by the zone from the settings; any other value passes through
// unchanged.
int64_t ResolveZone(const TcwsFormatSettings& settings, int64_t zone) {
    return zone == dtzDefault ? settings.Zone : zone;
}

UnicodeString FormatDateTimeText(const TcwsFormatSettings& settings, std::u16string_view pattern, double value,
                                 int64_t zone) {
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    // Both limits are themselves accepted.
    if (!(value >= kLowestFormattable && value <= kHighestFormattable)) throw EConvertError(u"Invalid date/time");
    // Pure times (below one day) are not moved between zones.
    if (ResolveZone(settings, zone) == dtzUTC && std::fabs(value) >= 1.0) value = UTCToLocalTime(value);
    const std::vector<TPatternItem> items = TPatternCompiler(pattern).compile();
    TDateParts date;
    const bool dateValid = TryDecodeDate(value, date);
    // A date that cannot be decoded matters only if the pattern shows part of it, so a pattern of
    // time fields still works. The test runs after the zone shift, on the value that will be
    // written.
    for (const TPatternItem& item : items)
        if (!dateValid && isDateItem(item.Kind)) {
            const Variant args[] = {Variant(value)};
            throw Exception(Format(u"Invalid date (%f)", args));
        }
    const TTimeParts time = DecodeTime(value);
    UnicodeString out;
    for (const TPatternItem& item : items) writeItem(out, settings, item, date, time, value);
    return out;
}

// ---- Reading with a pattern ----

namespace {

// What the pattern reader collects, before any range check. Date parts start at -1, meaning not
// read, and go to TryEncodeDate like that if the pattern lacks them; time parts start at 0, so a
// pattern without seconds means zero seconds.
struct TParsedFields {
    int64_t Year = -1, Month = -1, Day = -1;
    int64_t Hour = 0, Minute = 0, Second = 0, MSec = 0;
    bool HasDate = false, HasAmPm = false, PM = false;
};

int64_t currentYear() {
    TDateParts today;
    return TryDecodeDate(UTCToLocalTime(NowUTC()), today) ? today.Year : 2000;
}

// Two digits in the century of the current year, or the previous one when that is more than 50
// years ahead.
int64_t expandTwoDigitYear(int64_t yy) {
    // With a current year of 2024, 74 gives 2074 and stays, since it is exactly 50 years ahead,
    // while 75 gives 2075 and drops to 1975.
    const int64_t now = currentYear();
    int64_t year = now - now % 100 + yy;
    if (year > now + 50) year -= 100;
    return year;
}

// Walks the pattern and the text together, one run of equal pattern characters at a time. Fields
// may already be partly filled when read() fails, so the caller must drop them.
class TPatternReader {
public:
    TPatternReader(const TcwsFormatSettings& s, std::u16string_view pattern, std::u16string_view text)
        : s_(s), p_(pattern), t_(text) {}

    bool read(TParsedFields& f) {
        while (pi_ < p_.size())
            if (!readRun(f)) return false;
        // Text left over after the pattern is used up counts as a failure.
        return ti_ == t_.size();
    }

private:
    // n digits (more when allowed); -1 when a character is not a digit.
    int64_t number(size_t n, size_t extra) {
        if (ti_ + n > t_.size()) return -1;
        int64_t v = 0;
        for (size_t k = 0; k < n; ++k) {
            if (!isDigit(t_[ti_ + k])) return -1;
            v = v * 10 + (t_[ti_ + k] - u'0');
        }
        ti_ += n;
        for (size_t k = 0; k < extra && ti_ < t_.size() && isDigit(t_[ti_]); ++k) v = v * 10 + (t_[ti_++] - u'0');
        return v;
    }
    template <size_t N>
    int64_t name(const std::array<UnicodeString, N>& names) {
        for (size_t k = 0; k < N; ++k) {
            const std::u16string_view candidate = names[k].view();
            // Empty names are skipped because they would match anywhere and stop the search. The
            // result counts from 0, so -1 is free to mean that nothing matched.
            if (!candidate.empty() && sameTextIgnoringCase(t_.substr(ti_, candidate.size()), candidate)) {
                ti_ += candidate.size();
                return int64_t(k);
            }
        }
        return -1;
    }
    bool matchIgnoringCase(std::u16string_view expected) {
        if (!sameTextIgnoringCase(t_.substr(ti_, expected.size()), expected)) return false;
        ti_ += expected.size();
        return true;
    }

    bool readRun(TParsedFields& f) {
        const char16_t c = p_[pi_];
        if (c == u'\'' || c == u'"') {
            const size_t close = p_.find(c, pi_ + 1);
            const size_t end = close == std::u16string_view::npos ? p_.size() : close;
            const std::u16string_view quoted = p_.substr(pi_ + 1, end - pi_ - 1);
            pi_ = close == std::u16string_view::npos ? p_.size() : close + 1;
            // Quoted text must match exactly, including case, while unquoted separators are
            // matched without regard to case at the end of this method.
            if (t_.substr(ti_, quoted.size()) != quoted) return false;
            ti_ += quoted.size();
            return true;
        }
        size_t n = 1;
        while (pi_ + n < p_.size() && p_[pi_ + n] == c) ++n;
        const char16_t l = lower(c);
        if (l == u'a' && sameTextIgnoringCase(p_.substr(pi_, 4), u"ampm")) {
            pi_ += 4;
            f.HasAmPm = true;
            // Each marker is tried only if it is set, because an empty one would match at any
            // position and settle the choice. PM stays false for the first marker.
            if (!s_.TimeAMString.isEmpty() && matchIgnoringCase(s_.TimeAMString.view())) return true;
            if (!s_.TimePMString.isEmpty() && matchIgnoringCase(s_.TimePMString.view())) return f.PM = true;
            return false;
        }
        pi_ += n;
        const bool afterHour = lastFieldWasHour_;
        lastFieldWasHour_ = false;
        // Stores the value and reports success in one go: -1 from number() or a failed name lookup
        // becomes false, which ends the whole read.
        auto store = [&](int64_t& target, int64_t value) {
            target = value;
            return value >= 0;
        };
        switch (l) {
        case u'd':
            if (n <= 2) return f.HasDate = true, store(f.Day, number(n, n == 1 ? 1 : 0));
            // A day name must be present in the text, but it is not kept or compared with the
            // date. It does not set HasDate either.
            if (n == 3) return name(s_.ShortDayNames) >= 0;
            if (n == 4) return name(s_.LongDayNames) >= 0;
            return false;
        case u'h':
            if (n > 2) return false;
            lastFieldWasHour_ = true;
            return store(f.Hour, number(n, n == 1 ? 1 : 0));
        case u'm':
            if (n <= 2 && afterHour) return store(f.Minute, number(n, n == 1 ? 1 : 0));
            f.HasDate = true;
            if (n <= 2) return store(f.Month, number(n, n == 1 ? 1 : 0));
            if (n == 3 || n == 4) {
                const int64_t month = n == 3 ? name(s_.ShortMonthNames) : name(s_.LongMonthNames);
                // The lookup counts from 0 and months from 1. A failed lookup must stay -1, since
                // adding 1 would turn it into 0, which store() takes as success.
                return store(f.Month, month < 0 ? -1 : month + 1);
            }
            return false;
        case u'n':
            if (n > 2) return false;
            return store(f.Minute, number(n, n == 1 ? 1 : 0));
        case u's':
            if (n > 2) return false;
            return store(f.Second, number(n, n == 1 ? 1 : 0));
        case u'y': {
            f.HasDate = true;
            if (n == 4) return store(f.Year, number(4, 0));
            if (n != 2) return false;
            // pi_ is already past the run, so this looks at the next pattern character. If a
            // letter follows, as in "yymmdd", exactly two digits are taken, so the year does not
            // swallow the month; in "dd/mm/yy" up to four are allowed.
            const bool letterFollows = pi_ < p_.size() && isLetter(p_[pi_]);
            const size_t before = ti_;
            const int64_t yy = number(2, letterFollows ? 0 : 2);
            if (yy < 0) return false;
            // The distance moved tells how many digits were read. Four are a full year and are
            // kept, so "2024" stays as it is, while "24" goes through expandTwoDigitYear().
            return store(f.Year, ti_ - before == 4 ? yy : expandTwoDigitYear(yy));
        }
        case u'z':
            if (n != 1 && n != 3) return false;
            // The digits are a count of milliseconds, not a decimal fraction: with a single z, "5"
            // means 5 ms, which matches how writeItem() writes MSec.
            return store(f.MSec, number(n, n == 1 ? 2 : 0));
        case u'a':
            if (ti_ + n > t_.size()) return false;
            ti_ += n;
            return true;
        default:
            return matchIgnoringCase(p_.substr(pi_ - n, n));
        }
    }

    const TcwsFormatSettings& s_;
    std::u16string_view p_, t_;
    // Positions in the pattern and in the text. ti_ must not pass the end of the text, because
    // substr throws beyond it; so it moves only after the characters have been matched or counted.
    size_t pi_ = 0, ti_ = 0;
    bool lastFieldWasHour_ = false;
};

} // namespace

// Leaves value untouched when it returns false, since it is assigned only after the time, and the
// date if there is one, have been encoded.
bool ParseDateTimeText(const TcwsFormatSettings& settings, std::u16string_view pattern, std::u16string_view text,
                       int64_t zone, double& value) {
    TParsedFields f;
    if (!TPatternReader(settings, pattern, text).read(f)) return false;
    if (f.HasAmPm) {
        // An hour such as 13 is refused when an AM/PM mark was read.
        if (f.Hour > 12) return false;
        // 12 AM is midnight, 12 PM noon.
        if (f.Hour == 12) f.Hour = 0;
        if (f.PM) f.Hour += 12;
    }
    double time = 0;
    if (!TryEncodeTime(f.Hour, f.Minute, f.Second, f.MSec, time)) return false;
    const bool utc = ResolveZone(settings, zone) == dtzUTC;
    if (f.HasDate) {
        double date = 0;
        if (!TryEncodeDate(f.Year, f.Month, f.Day, date)) return false;
        value = CombineDateTime(date, time);
        if (utc) value = LocalTimeToUTC(value);
        return true;
    }
    if (utc) {
        // A time alone has no date to fix its offset to UTC, so today's local date is used for the
        // conversion. Taking away the floor keeps just the part within a day: at two hours ahead
        // of UTC, 01:00 becomes 23:00 instead of a time on the previous day.
        const double today = DateOf(UTCToLocalTime(NowUTC()));
        const double moved = LocalTimeToUTC(today + time);
        time = moved - std::floor(moved);
    }
    value = time;
    return true;
}

// ---- ISO 8601 ----

UnicodeString DateTimeToISO8601Text(double value, TISO8601Precision precision) {
    TDateParts date;
    if (!TryDecodeDate(value, date)) throw EConvertError(u"Invalid date/time");
    const TTimeParts time = DecodeTime(value);
    UnicodeString out;
    appendPadded(out, date.Year, 4);
    out += u'-';
    appendPadded(out, date.Month, 2);
    out += u'-';
    appendPadded(out, date.Day, 2);
    out += u'T';
    // Default precision leaves out seconds that are zero, giving "10:05Z" after the date, and
    // drops milliseconds. The other precisions always write seconds, which the fraction needs in
    // front of it.
    appendClock(out, time, time.Second != 0 || precision != TISO8601Precision::Default);
    if (precision == TISO8601Precision::Milliseconds) {
        out += u'.';
        appendPadded(out, time.MSec, 3);
    }
    out += u'Z';
    return out;
}

namespace {

// Reads the text once from left to right, with i_ as the only state. Errors are thrown at the spot
// where they are found, so read() needs no checks on the results of digits().
class TISO8601Reader {
public:
    explicit TISO8601Reader(std::u16string_view text) : t_(text) {}

    double read() {
        const int64_t year = digits(4);
        // The character after the year decides between "2024-01-31" and "20240131", and a dash
        // there makes the second one mandatory. Colons in the time are decided separately, so a
        // compact date may be followed by an extended time.
        const bool dashed = take(u'-');
        const int64_t month = digits(2);
        if (dashed && !take(u'-')) fail(u"\"-\" expected after month");
        const int64_t day = digits(2);
        double date = 0;
        if (!TryEncodeDate(year, month, day, date)) fail(u"Invalid argument to date encode");
        // A date alone is complete and means midnight; a zone directly after it is not accepted.
        if (atEnd()) return date;
        if (!take(u' ') && !take(u'T') && !take(u't')) fail(u"\"T\" expected after date");
        const int64_t hour = digits(2);
        const bool extended = take(u':');
        const int64_t minute = digits(2);
        int64_t second = 0;
        if (extended) {
            if (take(u':')) second = digits(2);
            else if (!atEnd() && isDigit(peek())) fail(u"\":\" expected after minutes");
        } else {
            if (!atEnd() && peek() == u':') fail(u"Unexpected \":\" after minutes");
            if (!atEnd() && isDigit(peek())) second = digits(2);
        }
        double fraction = 0;
        if (take(u'.')) {
            double scale = 0.1;
            // At most six digits are read. A seventh stays in the text and is then refused where a
            // zone sign is expected.
            for (int k = 0; k < 6 && !atEnd() && isDigit(peek()); ++k, scale /= 10) fraction += (t_[i_++] - u'0') * scale;
        }
        double time = 0;
        if (!TryEncodeTime(hour, minute, second, 0, time)) fail(u"Invalid argument to time encode");
        // The fraction is added here instead of being passed to TryEncodeTime as milliseconds,
        // because rounding can reach a full second: .9996 becomes 1000 ms and simply carries over.
        double value = CombineDateTime(date, time + std::nearbyint(fraction * 1000.0) / double(kMSecsPerDay));
        // Without a zone the value is returned unchanged, just as with "Z".
        if (atEnd()) return value;
        if (take(u'Z') || take(u'z')) {
            if (!atEnd()) fail(u"Unsupported or invalid ISO8601 format");
            return value;
        }
        const char16_t sign = peek();
        if (sign != u'+' && sign != u'-') fail(u"Unsupported or invalid ISO8601 format");
        ++i_;
        const int64_t offsetHours = digits(2);
        int64_t offsetMinutes = 0;
        if (!atEnd()) {
            // The offset follows the style of the time: "10:00+02:00" needs the colon, "1000+0200"
            // must not have one. The minutes may be left out in both.
            if (extended && !take(u':')) fail(u"\":\" expected after offset hours");
            offsetMinutes = digits(2);
        }
        if (!atEnd()) fail(u"Unsupported or invalid ISO8601 format");
        const double offset = double(offsetHours * 60 + offsetMinutes) / 1440.0;
        // A positive offset means local time is ahead of UTC, so it is subtracted: 10:00+02:00
        // gives 08:00.
        return sign == u'+' ? value - offset : value + offset;
    }

private:
    [[noreturn]] static void fail(const char16_t* message) { throw EISO8601Exception(UnicodeString(message)); }
    bool atEnd() const { return i_ >= t_.size(); }
    // Gives 0 at the end instead of reading past it. As 0 is not a digit, digits() reports text
    // that stops too early as unexpected character 0.
    char16_t peek() const { return atEnd() ? u'\0' : t_[i_]; }
    bool take(char16_t c) {
        if (peek() != c || atEnd()) return false;
        ++i_;
        return true;
    }
    int64_t digits(int n) {
        int64_t v = 0;
        for (int k = 0; k < n; ++k) {
            const char16_t c = peek();
            if (!isDigit(c)) {
                const Variant args[] = {Variant(int64_t(c))};
                throw EISO8601Exception(Format(u"Unexpected character (%d) instead of digit", args));
            }
            v = v * 10 + (c - u'0');
            ++i_;
        }
        return v;
    }

    std::u16string_view t_;
    size_t i_ = 0;
};

} // namespace

double ISO8601TextToDateTime(std::u16string_view text) { return TISO8601Reader(text).read(); }

// ---- RFC 822 ----

namespace {

// These names are fixed English and ignore the format settings, as the mail date format requires.
// Their order matters: they are indexed by DayOfWeek and month, each less one.
constexpr std::array<std::u16string_view, 7> kEnglishDays = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
constexpr std::array<std::u16string_view, 12> kEnglishMonths = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                                                u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};

// Value may hold a partial number after a failure. There is no overflow check; the callers here
// pass at most four digits.
bool parseDigits(std::u16string_view text, int64_t& value) {
    if (text.empty()) return false;
    value = 0;
    for (char16_t c : text) {
        if (!isDigit(c)) return false;
        value = value * 10 + (c - u'0');
    }
    return true;
}

// hh:mm or hh:mm:ss, as a fraction of days (hours above 23 carry into following days).
bool parseRFC822Time(std::u16string_view text, double& time) {
    int64_t h = 0, m = 0, s = 0;
    // Checking the length first is what makes the fixed positions 2 and 5 valid to index.
    if (text.size() != 5 && text.size() != 8) return false;
    if (text[2] != u':' || !parseDigits(text.substr(0, 2), h) || !parseDigits(text.substr(3, 2), m)) return false;
    if (text.size() == 8 && (text[5] != u':' || !parseDigits(text.substr(6, 2), s))) return false;
    if (m > 59 || s > 59) return false;
    // Hours have no upper limit here, so 25:00 gives 90000 / 86400, a little over one day, and
    // moves the date on when it is added.
    time = double(h * 3600 + m * 60 + s) / 86400.0;
    return true;
}

// Only a sign with four digits gives an offset, as a fraction of a day: "+0530" is 330 / 1440.
// Anything else, including "GMT" and other zone names, counts as 0.
double rfc822ZoneOffset(std::u16string_view zone) {
    if (zone.size() != 5 || (zone[0] != u'+' && zone[0] != u'-')) return 0;
    int64_t hh = 0, mm = 0;
    if (!parseDigits(zone.substr(1, 2), hh) || !parseDigits(zone.substr(3, 2), mm)) return 0;
    const double offset = double(hh * 60 + mm) / 1440.0;
    return zone[0] == u'-' ? -offset : offset;
}

} // namespace

// Writes "GMT" without converting, so the value must already be in UTC.
UnicodeString DateTimeToRFC822Text(double value) {
    TDateParts date;
    if (!TryDecodeDate(value, date)) throw EConvertError(u"Invalid date/time");
    const TTimeParts time = DecodeTime(value);
    UnicodeString out(kEnglishDays[size_t(DayOfWeek(value) - 1)]);
    out += u", ";
    appendPadded(out, date.Day, 2);
    out += u' ';
    out += kEnglishMonths[size_t(date.Month - 1)];
    out += u' ';
    appendPadded(out, date.Year, 4);
    out += u' ';
    appendClock(out, time, true);
    out += u" GMT";
    return out;
}

// Returns 0 for text it cannot read, so a caller cannot tell that from a text whose value really
// is 0. A day name before a comma is dropped without being checked.
double RFC822TextToDateTime(std::u16string_view text) {
    const size_t comma = text.find(u',');
    std::u16string_view rest = comma == std::u16string_view::npos ? text : text.substr(comma + 1);
    std::vector<std::u16string_view> parts;
    while (!rest.empty() && parts.size() < 6) {
        const size_t start = rest.find_first_not_of(u' ');
        if (start == std::u16string_view::npos) break;
        rest = rest.substr(start);
        // The sixth part takes all the remaining text, spaces included, so "GMT+0200 (CEST)" stays
        // in one piece for the test below.
        size_t end = parts.size() == 5 ? rest.size() : rest.find(u' ');
        if (end == std::u16string_view::npos) end = rest.size();
        parts.push_back(rest.substr(0, end));
        rest = rest.substr(end);
    }
    if (parts.size() < 5) return 0;
    std::u16string_view day = parts[0], month = parts[1], year = parts[2], time = parts[3], zone = parts[4];
    // "Wed Jan 03 2024 10:00:00 GMT+0200 (CEST)": a day name first, the zone's digits after GMT+.
    std::u16string gmtZone;
    // A colon in the fifth part shows that the time stands there, one place later than in the
    // usual order. The zone is rebuilt as "+0200" for rfc822ZoneOffset(); gmtZone is declared
    // outside this block because zone is only a view of it.
    if (parts.size() == 6 && parts[4].find(u':') != std::u16string_view::npos && parts[5].substr(0, 4) == u"GMT+") {
        month = parts[1];
        day = parts[2];
        year = parts[3];
        time = parts[4];
        gmtZone = u"+" + std::u16string(parts[5].substr(4, 4));
        zone = gmtZone;
    }
    int64_t d = 0, y = 0, m = 0;
    if (day.size() != 2 || !parseDigits(day, d)) return 0;
    for (size_t k = 0; k < kEnglishMonths.size() && m == 0; ++k)
        if (sameTextIgnoringCase(month, kEnglishMonths[k])) m = int64_t(k) + 1;
    if (m == 0) return 0;
    if ((year.size() != 2 && year.size() != 4) || !parseDigits(year, y)) return 0;
    // Two-digit years always fall in 2000 to 2099 here, without the sliding window of
    // expandTwoDigitYear().
    if (year.size() == 2) y += 2000;
    double date = 0, fraction = 0;
    if (!TryEncodeDate(y, m, d, date) || !parseRFC822Time(time, fraction)) return 0;
    // Subtracting the offset gives UTC: 10:00 at +0200 becomes 08:00.
    return date + fraction - rfc822ZoneOffset(zone);
}

} // namespace cws
