// The registrations of the date and variant libraries, and the types they declare. What a macro
// can print is in tests/scripts/dates and tests/scripts/variants.
#include "RegistrationCheck.h"

#include "script/symbols/cwsTypeSymbols.h"

using namespace cws;

namespace {

// Each row writes out the whole declaration, parameter names and default values included, so a
// changed signature has to be changed here too. Rows that look alike are not uniform:
// UnixTimeToDateTime takes a Float where UnixTimeToLocalDateTime takes an Integer, and DecodeTime
// has a utc parameter that EncodeTime lacks. The default 0 of the DateTimeZone parameters is the
// element Default, whose number is checked in the last test.
const libtest::Registration kDateRegistrations[] = {
    {"function Now(): Float", "", ""},
    {"function Date(): Float", "", ""},
    {"function Time(): Float", "", ""},
    {"procedure Sleep(msec: Integer)", "", ""},
    {"function UTCDateTime(): Float", "", ""},
    {"function LocalDateTimeToUTCDateTime(t: Float): Float", "", ""},
    {"function UTCDateTimeToLocalDateTime(t: Float): Float", "", ""},
    {"function UnixTime(): Integer", "", ""},
    {"function DateTimeToUnixTime(utc: Float): Integer", "", ""},
    {"function UnixTimeMSec(): Integer", "", ""},
    {"function DateTimeToUnixTimeMSec(utc: Float): Integer", "", ""},
    {"function UnixTimeToDateTime(ut: Float): Float", "", ""},
    {"function LocalDateTimeToUnixTime(dt: Float): Integer", "", ""},
    {"function UnixTimeToLocalDateTime(ut: Integer): Float", "", ""},
    {"function ParseDateTime(fmt: String; str: String; utc: DateTimeZone = 0): Float", "", ""},
    {"function DateTimeToStr(dt: Float; utc: DateTimeZone = 0): String", "", ""},
    {"function StrToDateTime(str: String; utc: DateTimeZone = 0): Float", "", ""},
    {"function StrToDateTimeDef(str: String; def: Float; utc: DateTimeZone = 0): Float", "", ""},
    {"function DateToStr(dt: Float; utc: DateTimeZone = 0): String", "", ""},
    {"function StrToDate(str: String; utc: DateTimeZone = 0): Float", "", ""},
    {"function StrToDateDef(str: String; def: Float; utc: DateTimeZone = 0): Float", "", ""},
    {"function DateToISO8601(dt: Float): String", "", ""},
    {"function DateTimeToISO8601(dt: Float): String", "O", ""},
    {"function DateTimeToISO8601(dt: Float; fmt: String): String", "O", ""},
    {"function ISO8601ToDateTime(s: String): Float", "", ""},
    {"function DateTimeToRFC822(dt: Float): String", "", ""},
    {"function RFC822ToDateTime(s: String): Float", "", ""},
    {"function TimeToStr(dt: Float; utc: DateTimeZone = 0): String", "", ""},
    {"function StrToTime(str: String; utc: DateTimeZone = 0): Float", "", ""},
    {"function StrToTimeDef(str: String; def: Float; utc: DateTimeZone = 0): Float", "", ""},
    {"function DayOfWeek(dt: Float): Integer", "", ""},
    {"function DayOfTheWeek(dt: Float): Integer", "", ""},
    {"function FormatDateTime(frm: String; dt: Float; utc: DateTimeZone = 0): String", "", ""},
    {"function IsLeapYear(year: Integer): Boolean", "", ""},
    {"procedure DecodeDate(dt: Float; var y: Integer; var m: Integer; var d: Integer; utc: DateTimeZone = 0)", "", ""},
    {"function EncodeDateTime(y: Integer; m: Integer; d: Integer; h: Integer; m: Integer; s: Integer; ms: Integer; utc: DateTimeZone = 0): Float", "", ""},
    {"function EncodeDate(y: Integer; m: Integer; d: Integer; utc: DateTimeZone = 0): Float", "", ""},
    {"procedure DecodeTime(dt: Float; var h: Integer; var m: Integer; var s: Integer; var ms: Integer; utc: DateTimeZone = 0)", "", ""},
    {"function EncodeTime(h: Integer; m: Integer; s: Integer; ms: Integer): Float", "S", ""},
    {"function IncYear(dt: Float; numberOfYears: Integer = 1): Float", "", ""},
    {"function IncMonth(dt: Float; numberOfMonths: Integer = 1): Float", "", ""},
    {"function IncWeek(dt: Float; numberOfWeeks: Integer = 1): Float", "", ""},
    {"function IncDay(dt: Float; numberOfDays: Integer = 1): Float", "", ""},
    {"function IncHour(dt: Float; numberOfHours: Integer = 1): Float", "", ""},
    {"function IncMinute(dt: Float; numberOfMinutes: Integer = 1): Float", "", ""},
    {"function IncSecond(dt: Float; numberOfSeconds: Integer = 1): Float", "", ""},
    {"function IncMilliSecond(dt: Float; numberOfMilliSeconds: Integer = 1): Float", "", ""},
    {"function FirstDayOfYear(dt: Float): Float", "", ""},
    {"function FirstDayOfNextYear(dt: Float): Float", "", ""},
    {"function FirstDayOfMonth(dt: Float): Float", "", ""},
    {"function FirstDayOfNextMonth(dt: Float): Float", "", ""},
    {"function FirstDayOfWeek(dt: Float): Float", "", ""},
    {"function DayOfYear(dt: Float): Integer", "", ""},
    {"function MonthOfYear(dt: Float): Integer", "", ""},
    {"function DayOfMonth(dt: Float): Integer", "", ""},
    {"function YearOf(dt: Float): Integer", "", ""},
    {"function DateToWeekNumber(dt: Float): Integer", "", ""},
    {"function WeekNumber(dt: Float): Integer", "", ""},
    {"function DateToYearOfWeek(dt: Float): Integer", "", ""},
    {"function YearOfWeek(dt: Float): Integer", "", ""},
};

// VarType and VarAsType name TVarType, so these rows depend on the enumeration whose elements are
// checked in the last test. VarClear is the one row with a var parameter: it works on the caller's
// variable, while the others answer with a result.
const libtest::Registration kVariantRegistrations[] = {
    {"procedure VarClear(var v: Variant)", "O", ""},
    {"function VarIsNull(v: Variant): Boolean", "", ""},
    {"function VarIsEmpty(v: Variant): Boolean", "", ""},
    {"function VarIsClear(v: Variant): Boolean", "", ""},
    {"function VarIsArray(v: Variant): Boolean", "", ""},
    {"function VarIsStr(v: Variant): Boolean", "", ""},
    {"function VarIsNumeric(v: Variant): Boolean", "", ""},
    {"function VarType(v: Variant): TVarType", "", ""},
    {"function VarAsType(v: Variant; VarType: TVarType): Variant", "", ""},
    {"function VarToStr(v: Variant): String", "", ""},
};

// Renders an enumeration as one line of text, so that a single comparison covers its style, its
// element names, their order and their values. A scoped type with the elements Default, Local and
// UTC becomes "scoped: Default=0 Local=1 UTC=2".
std::string elementsOf(const char16_t* typeName) {
    // Done here and not in the tests, so that the lookup does not depend on another test having
    // run first. The function is called once per type, so the registration has to bear being
    // repeated in one process.
    RegisterBuiltinLibraries();
    auto system = makeRef<TSystemSymbols>();
    // The table is built anew for each call, on a system table of its own. Both references stay in
    // scope until the text is finished, because the symbol looked up below is only a raw pointer.
    Ref<TStaticSymbolTable> internal = TInternalUnit::Instance().BuildUnitTable(*system);
    // The cast gives null for an unknown name and also for a name that belongs to some other sort
    // of type. Both end as "missing", which then shows up as a readable mismatch instead of a
    // crash.
    auto* type = dynamic_cast<TEnumerationSymbol*>(internal->LookupType(typeName, TcwsVisibility::cvMagic));
    if (!type) return "missing";
    std::string text = type->StyleKind == TEnumerationSymbolStyle::enumScoped ? "scoped:" : "classic:";
    // The elements come in the order the symbol holds them, not sorted by value: in TVarType,
    // varString=258 stands before varAny=257. Reordering a declaration therefore changes the text
    // even when all values stay the same.
    for (size_t i = 0; i < type->ElementCount(); ++i)
        text += " " + type->Element(i)->Name.toUtf8() + "=" + std::to_string(type->Element(i)->Value());
    return text;
}

} // namespace

TEST(DateAndVariantFunctions, EveryRegistrationWithItsFlags) {
    libtest::ExpectRegistrations(kDateRegistrations);
    libtest::ExpectRegistrations(kVariantRegistrations);
}

TEST(DateAndVariantFunctions, TheTypesTheyDeclare) {
    EXPECT_EQ(elementsOf(u"DateTimeZone"), "scoped: Default=0 Local=1 UTC=2");
    // The values have gaps, 13 to 16 and 20 to 72, so they cannot come from counting the elements.
    // varTypeMask is 4095, the low twelve bits, while varArray (8192) and varByRef (16384) are
    // single bits above it. An array of varInteger would be 8192 + 3 = 8195, and masking that with
    // 4095 gives 3 again.
    EXPECT_EQ(elementsOf(u"TVarType"),
              "classic: varEmpty=0 varNull=1 varSmallint=2 varInteger=3 varSingle=4 varDouble=5 varCurrency=6 "
              "varDate=7 varOleStr=8 varDispatch=9 varError=10 varBoolean=11 varVariant=12 varUnknown=13 "
              "varShortInt=16 varByte=17 varWord=18 varLongWord=19 varInt64=20 varStrArg=72 varString=258 "
              "varAny=257 varTypeMask=4095 varArray=8192 varByRef=16384");
}
