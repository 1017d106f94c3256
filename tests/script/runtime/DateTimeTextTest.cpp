// The date texts where a golden case cannot show every branch: the ISO 8601 reader's failures,
// locale patterns translated into the engine's letters, and patterns against a settings object
// of the test's own.
#include <gtest/gtest.h>

#include <string>

#include "script/lib/cwsDateTimeText.h"
#include "script/util/cwsCalendar.h"

using namespace cws;

namespace {

// Only the reader's own exception class is turned into text; any other exception escapes and fails
// the test. A text that is accepted gives "no failure", which matches none of the expected
// messages.
std::string isoFailure(const char16_t* text) {
    try {
        ISO8601TextToDateTime(text);
    } catch (const EISO8601Exception& e) {
        return e.Message().toUtf8();
    }
    return "no failure";
}

// Only the fields set here differ from a default-constructed settings object. The names are not
// English, so a formatter that used built-in names instead of these would be noticed.
TcwsFormatSettings germanSettings() {
    TcwsFormatSettings s;
    s.ShortDateFormat = u"dd.mm.yyyy";
    s.LongTimeFormat = u"hh:nn:ss";
    s.TimeAMString = u"vorm.";
    s.TimePMString = u"nachm.";
    s.LongDayNames = {u"Sonntag", u"Montag", u"Dienstag", u"Mittwoch", u"Donnerstag", u"Freitag", u"Samstag"};
    s.ShortMonthNames = {u"Jan.", u"Feb.", u"März", u"Apr.", u"Mai", u"Juni", u"Juli", u"Aug.", u"Sept.", u"Okt.", u"Nov.", u"Dez."};
    s.Zone = dtzLocal;
    return s;
}

} // namespace

TEST(DateTimeText, ISO8601Failures) {
    // The number in a digit message is the character code: 120 is "x", and 0 is what the reader
    // reports when "202" ends too early. The separator cases show that the first choice binds the
    // rest: after "2024-" the second dash is required, and after "T0304" a colon is refused.
    struct Case {
        const char16_t* text;
        const char* message;
    } cases[] = {
        {u"2024-0x-01", "Unexpected character (120) instead of digit"},
        {u"202", "Unexpected character (0) instead of digit"},
        {u"2024-0101", "\"-\" expected after month"},
        {u"2024-01-01X03:00", "\"T\" expected after date"},
        {u"2024-01-01T03:0405", "\":\" expected after minutes"},
        {u"20240101T0304:05", "Unexpected \":\" after minutes"},
        {u"2024-01-01T03:04+0100", "\":\" expected after offset hours"},
        {u"2024-01-01T03:04Zulu", "Unsupported or invalid ISO8601 format"},
        {u"2024-01-01T03:04!", "Unsupported or invalid ISO8601 format"},
        {u"2024-13-01", "Invalid argument to date encode"},
        {u"2024-01-01T25:00", "Invalid argument to time encode"},
    };
    for (const Case& c : cases) EXPECT_EQ(isoFailure(c.text), c.message) << UnicodeString(c.text).toUtf8();
}

// In the engine's letters m is the month, so the minutes of "h:mm" become "nn". The am/pm mark
// moves behind the time even where the locale puts it first, and zzzz is dropped while the quoted
// text before it stays.
TEST(DateTimeText, LocalePatternsInTheEnginesLetters) {
    struct Case {
        const char16_t* locale;
        const char16_t* engine;
    } cases[] = {
        {u"M/d/yy", u"m/d/yy"},
        {u"EEEE, MMMM d, y", u"dddd, mmmm d, yyyy"},
        {u"h:mm\u202Fa", u"h:nn ampm"},
        {u"HH:mm:ss", u"hh:nn:ss"},
        {u"d 'de' MMMM 'de' y", u"d\" de \"mmmm\" de \"yyyy"},
        {u"a h:mm", u"h:nn ampm"},
        {u"dd.MM.yy", u"dd.mm.yy"},
        {u"H 'h' mm 'min' ss 's' zzzz", u"h\" h \"nn\" min \"ss\" s \""},
        {u"y'年'M'月'd'日'", u"yyyy年m月d日"},
        {u"'o''clock' h", u"\"o'clock \"h"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PatternFromLocalePattern(c.locale).toUtf8(), UnicodeString(c.engine).toUtf8())
            << UnicodeString(c.locale).toUtf8();
}

TEST(DateTimeText, PatternsWithSettingsOfTheirOwn) {
    const TcwsFormatSettings s = germanSettings();
    double value = 0;
    ASSERT_TRUE(TryEncodeDate(2024, 3, 5, value));
    // The fraction is the part of the day: 0.75 * 24 = 18, so the value is 18:00, or 6 with the
    // afternoon mark.
    value += 0.75;
    EXPECT_EQ(FormatDateTimeText(s, u"dddd, d. mmm yyyy h ampm", value, dtzLocal).toUtf8(),
              "Dienstag, 5. März 2024 6 nachm.");
    double parsed = 0;
    ASSERT_TRUE(ParseDateTimeText(s, u"dd.mm.yyyy hh:nn:ss", u"05.03.2024 18:00:00", dtzLocal, parsed));
    EXPECT_EQ(parsed, value);
    // Names are matched without regard to case, beyond ASCII too: "MÄRZ" finds "März".
    ASSERT_TRUE(ParseDateTimeText(s, u"d mmm yyyy h ampm", u"5 MÄRZ 2024 6 NACHM.", dtzLocal, parsed));
    EXPECT_EQ(parsed, value);
    // "Mar" is no month name in these settings, so the parse answers false instead of falling back
    // to English.
    EXPECT_FALSE(ParseDateTimeText(s, u"d mmm yyyy", u"5 Mar 2024", dtzLocal, parsed));
}
