/*
 * Builds the default date and time settings from the ICU default locale. The four ICU patterns are
 * translated into the engine's letters, with fixed English-style patterns where ICU gives none,
 * and then the AM/PM texts and the day and month names are copied. Translation walks a pattern
 * once, collecting literal text until a field letter forces it out, quoted if needed. The result
 * is built on first use and shared by later callers.
 */
#include "script/util/cwsFormatSettings.h"

#include <memory>

#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

namespace cws {

namespace {

UnicodeString fromIcu(const icu::UnicodeString& text) {
    // Built with an explicit length, since ICU's buffer need not end in a NUL.
    UnicodeString out(std::u16string_view(text.getBuffer(), size_t(text.length())));
    // Newer locale data separates the time from AM/PM by a narrow no-break space, which nobody
    // types: a plain space keeps texts readable and parseable.
    char16_t* chars = out.isEmpty() ? nullptr : out.mutableData();
    for (size_t i = 0; i < out.length(); ++i)
        if (chars[i] == u'\u202F' || chars[i] == u'\u00A0') chars[i] = u' ';
    return out;
}

// Letters that the engine's patterns read as fields must be quoted when they are literal text.
bool isPatternLetter(char16_t c) {
    // Setting bit 0x20 folds ASCII capitals to small letters, so one list covers both cases.
    switch (c | 0x20) {
    case u'a': case u'c': case u'd': case u'h': case u'm': case u'n': case u's': case u't': case u'u':
    case u'y': case u'z': return true;
    default: return false;
    }
}

// Translates one run of the same ICU letter. The traps are the months and minutes: ICU "MM"
// becomes "mm", while ICU "mm" becomes "nn". Weekday letters become "ddd" or "dddd", and a single
// "y" means the full year. The AM/PM letters write nothing and only set the flag, because the
// caller puts that field last.
void appendRun(UnicodeString& out, char16_t letter, size_t count, bool& ampm) {
    auto repeat = [&](const char16_t* text) { out += text; };
    switch (letter) {
    case u'y': case u'Y': case u'u': repeat(count == 2 ? u"yy" : u"yyyy"); return;
    case u'M': case u'L': repeat(count == 1 ? u"m" : count == 2 ? u"mm" : count == 3 ? u"mmm" : u"mmmm"); return;
    case u'd': repeat(count == 1 ? u"d" : u"dd"); return;
    case u'E': case u'c': case u'e': repeat(count >= 4 ? u"dddd" : u"ddd"); return;
    case u'h': case u'H': case u'k': case u'K': repeat(count == 1 ? u"h" : u"hh"); return;
    case u'm': repeat(count == 1 ? u"n" : u"nn"); return;
    case u's': repeat(count == 1 ? u"s" : u"ss"); return;
    case u'S': repeat(count >= 3 ? u"zzz" : u"z"); return;
    case u'a': case u'b': case u'B': ampm = true; return;
    default: return;  // eras, zones, quarters: not written
    }
}

} // namespace

// Example: "d 'de' MMMM" gives d" de "mmmm. The spaces around the quoted word join it in one
// literal, which is quoted because it contains the field letter d.
UnicodeString PatternFromLocalePattern(std::u16string_view p) {
    UnicodeString out;
    bool ampm = false;
    UnicodeString literal;
    auto flushLiteral = [&] {
        bool quote = false;
        for (char16_t c : literal.view()) quote = quote || isPatternLetter(c) || c == u'"';
        // Double quotes are the first choice; text that itself contains one is wrapped in single
        // quotes instead.
        if (quote && literal.view().find(u'"') == std::u16string_view::npos) {
            out += u'"';
            out += literal;
            out += u'"';
        } else if (quote) {
            out += u'\'';
            out += literal;
            out += u'\'';
        } else {
            out += literal;
        }
        literal = UnicodeString();
    };
    for (size_t i = 0; i < p.size();) {
        const char16_t c = p[i];
        if (c == u'\'') {
            size_t end = i + 1;
            // Two apostrophes outside quoted text stand for one literal apostrophe.
            if (end < p.size() && p[end] == u'\'') {
                literal += u'\'';
                i = end + 1;
                continue;
            }
            // Inside quotes a doubled apostrophe is one character and a lone one closes, so
            // 'o''clock' reads as o'clock. A missing closing quote simply ends at the end of the
            // pattern.
            while (end < p.size() && !(p[end] == u'\'' && !(end + 1 < p.size() && p[end + 1] == u'\''))) {
                literal += p[end];
                end += p[end] == u'\'' ? 2 : 1;
            }
            i = end + 1;
            continue;
        }
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            size_t end = i;
            while (end < p.size() && p[end] == c) ++end;
            // Pending text must go out before the field, or it would land behind it.
            flushLiteral();
            appendRun(out, c, end - i, ampm);
            i = end;
            continue;
        }
        literal += c == u'\u202F' || c == u'\u00A0' ? u' ' : c;
        ++i;
    }
    flushLiteral();
    // Trims the spaces that the removed field left behind, then appends it: both "h:mm a" and "a
    // h:mm" become "h:nn ampm".
    if (ampm) {
        // AM/PM is only read at the end of a pattern.
        const std::u16string_view text = out.view();
        const size_t first = text.find_first_not_of(u' ');
        const size_t last = text.find_last_not_of(u' ');
        out = first == std::u16string_view::npos ? UnicodeString() : out.substr(first, last - first + 1);
        out += u" ampm";
    }
    return out;
}

namespace {

UnicodeString localePattern(icu::DateFormat* format) {
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format);
    // A null format also ends here, as dynamic_cast passes null through; the empty answer makes
    // the caller use its fallback pattern.
    if (!simple) return {};
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return PatternFromLocalePattern(std::u16string_view(pattern.getBuffer(), size_t(pattern.length())));
}

template <size_t N>
void copyNames(std::array<UnicodeString, N>& target, const icu::UnicodeString* names, int32_t count, int32_t first) {
    // Stops at the shorter of the two arrays; names ICU does not supply leave the target
    // unchanged.
    for (size_t i = 0; i < N && int32_t(i) + first < count; ++i) target[i] = fromIcu(names[i + first]);
}

TcwsFormatSettings readPlatformSettings() {
    TcwsFormatSettings s;
    const icu::Locale locale = icu::Locale::getDefault();
    std::unique_ptr<icu::DateFormat> shortDate(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
    std::unique_ptr<icu::DateFormat> longDate(icu::DateFormat::createDateInstance(icu::DateFormat::kFull, locale));
    std::unique_ptr<icu::DateFormat> shortTime(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
    std::unique_ptr<icu::DateFormat> longTime(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale));
    s.ShortDateFormat = localePattern(shortDate.get());
    s.LongDateFormat = localePattern(longDate.get());
    s.ShortTimeFormat = localePattern(shortTime.get());
    s.LongTimeFormat = localePattern(longTime.get());
    // An empty pattern means that ICU gave no usable format.
    if (s.ShortDateFormat.isEmpty()) s.ShortDateFormat = u"m/d/yyyy";
    if (s.LongDateFormat.isEmpty()) s.LongDateFormat = u"dddd, mmmm d, yyyy";
    if (s.ShortTimeFormat.isEmpty()) s.ShortTimeFormat = u"h:nn ampm";
    if (s.LongTimeFormat.isEmpty()) s.LongTimeFormat = u"h:nn:ss ampm";

    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(locale, status);
    // Without symbols the patterns found so far are still returned, with names and AM/PM texts
    // left empty.
    if (U_FAILURE(status)) return s;
    int32_t count = 0;
    const icu::UnicodeString* ampm = symbols.getAmPmStrings(count);
    if (count >= 2) {
        s.TimeAMString = fromIcu(ampm[0]);
        s.TimePMString = fromIcu(ampm[1]);
    }
    // ICU's weekday arrays start at index 1 (Sunday).
    const icu::UnicodeString* days = symbols.getWeekdays(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
    copyNames(s.LongDayNames, days, count, 1);
    days = symbols.getWeekdays(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::ABBREVIATED);
    copyNames(s.ShortDayNames, days, count, 1);
    const icu::UnicodeString* months = symbols.getMonths(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
    copyNames(s.LongMonthNames, months, count, 0);
    months = symbols.getMonths(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::ABBREVIATED);
    copyNames(s.ShortMonthNames, months, count, 0);
    return s;
}

} // namespace

const TcwsFormatSettings& PlatformFormatSettings() {
    // Initialised once, even when threads race to the first call; a later change of the default
    // locale has no effect. The reference stays valid until program exit.
    static const TcwsFormatSettings settings = readPlatformSettings();
    return settings;
}

} // namespace cws
