// Calendar arithmetic over the whole range of years, weeks and the components of a value.
function Show(v: Float): String;
begin
  Result := FormatDateTime('yyyy-mm-dd hh:nn:ss.zzz', v);
end;
PrintLn(FloatToStr(EncodeDate(1899, 12, 30)) + ' ' + FloatToStr(EncodeDate(1970, 1, 1)) + ' ' + FloatToStr(EncodeDate(1, 1, 1)) + ' ' + FloatToStr(EncodeDate(9999, 12, 31)));
PrintLn(FloatToStr(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0)) + ' ' + FloatToStr(EncodeTime(18, 0, 0, 0)) + ' ' + FloatToStr(EncodeDateTime(1900, 1, 1, 12, 0, 0, 0)));
var y, m, d, h, n, s, ms: Integer;
DecodeDate(-1.25, y, m, d);
DecodeTime(-1.25, h, n, s, ms);
PrintLn(Format('%d-%d-%d %d:%d:%d.%d', [y, m, d, h, n, s, ms]));
DecodeDate(EncodeDate(2000, 2, 29), y, m, d);
DecodeTime(EncodeTime(23, 59, 59, 999), h, n, s, ms);
PrintLn(Format('%d-%d-%d %d:%d:%d.%d', [y, m, d, h, n, s, ms]));
PrintLn(BoolToStr(IsLeapYear(2000)) + ' ' + BoolToStr(IsLeapYear(1900)) + ' ' + BoolToStr(IsLeapYear(2024)) + ' ' + BoolToStr(IsLeapYear(2023)) + ' ' + BoolToStr(IsLeapYear(-4)));
// Sunday 7 January 2024: DayOfWeek counts from Sunday, DayOfTheWeek from Monday.
var sunday := EncodeDate(2024, 1, 7);
PrintLn(Format('%d %d %d %d', [DayOfWeek(sunday), DayOfTheWeek(sunday), DayOfWeek(sunday + 1), DayOfTheWeek(sunday + 1)]));
PrintLn(Format('%d %d %d', [DayOfWeek(EncodeDate(1, 1, 1)), DayOfWeek(-1), DayOfWeek(0)]));
PrintLn(Show(IncMonth(EncodeDate(2024, 1, 31))) + ' ' + Show(IncMonth(EncodeDateTime(2024, 3, 31, 10, 0, 0, 0), -13)) + ' ' + Show(IncYear(EncodeDate(2024, 2, 29))) + ' ' + Show(IncYear(EncodeDate(2024, 2, 29), 4)));
var t := EncodeDateTime(2024, 2, 28, 22, 30, 0, 0);
PrintLn(Show(IncWeek(t)) + ' ' + Show(IncDay(t, 2)) + ' ' + Show(IncHour(t, 3)) + ' ' + Show(IncMinute(t, -31)));
PrintLn(Show(IncSecond(t, 90)) + ' ' + Show(IncMilliSecond(t, 1500)) + ' ' + Show(IncDay(t, -1)));
PrintLn(Show(FirstDayOfYear(t)) + ' ' + Show(FirstDayOfNextYear(t)) + ' ' + Show(FirstDayOfMonth(t)) + ' ' + Show(FirstDayOfNextMonth(t)) + ' ' + Show(FirstDayOfNextMonth(EncodeDate(2023, 12, 5))));
PrintLn(Show(FirstDayOfWeek(t)) + ' ' + Show(FirstDayOfWeek(sunday)));
PrintLn(Format('%d %d %d %d %d', [DayOfYear(t), DayOfYear(EncodeDate(2024, 12, 31)), MonthOfYear(t), DayOfMonth(t), YearOf(t)]));
// ISO weeks: the week of a date is the week of its Thursday.
function WeekText(day: Float): String;
begin
  Result := Format('%d/%d/%d/%d ', [WeekNumber(day), DateToWeekNumber(day), YearOfWeek(day), DateToYearOfWeek(day)]);
end;
var weeks := WeekText(EncodeDate(2021, 1, 1)) + WeekText(EncodeDate(2021, 1, 4)) + WeekText(EncodeDate(2020, 12, 31)) + WeekText(EncodeDate(2024, 12, 30)) + WeekText(EncodeDate(2026, 12, 31)) + WeekText(EncodeDate(2027, 1, 3));
PrintLn(weeks);
// 0 stands for now in the calendar functions.
PrintLn(BoolToStr(MonthOfYear(0) = MonthOfYear(Now)) + ' ' + BoolToStr(YearOf(0) = YearOf(Date)) + ' ' + BoolToStr(FirstDayOfMonth(0) = FirstDayOfMonth(Now)));
PrintLn(BoolToStr(Date = Int(Now)) + ' ' + BoolToStr(Time < 1) + ' ' + BoolToStr(Abs(Now - UTCDateTime) < 1));
