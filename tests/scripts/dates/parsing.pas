// Reading dates and times with patterns, and with the C locale's patterns.
function Show(v: Float): String;
begin
  Result := FormatDateTime('yyyy-mm-dd hh:nn:ss.zzz', v);
end;
PrintLn(Show(ParseDateTime('yyyy-mm-dd hh:nn:ss', '2024-02-29 07:05:03')));
PrintLn(Show(ParseDateTime('d/m/yyyy', '9/12/2024')) + ' ' + Show(ParseDateTime('d/m/yyyy', '19/12/2024')));
PrintLn(Show(ParseDateTime('dd.mm.yy', '01.02.24')) + ' ' + Show(ParseDateTime('dd.mm.yy', '01.02.1999')));
PrintLn(Show(ParseDateTime('hh:mm', '13:45')) + ' ' + Show(ParseDateTime('h:n:s.z', '1:2:3.45')));
PrintLn(Show(ParseDateTime('ddd, d mmm yyyy', 'Fri, 1 Mar 2024')) + ' ' + Show(ParseDateTime('dddd d mmmm yyyy', 'friday 1 MARCH 2024')));
PrintLn(Show(ParseDateTime('"day" d "of" m, yyyy', 'day 3 of 4, 2025')));
PrintLn(Show(ParseDateTime('h:nn ampm', '12:30 PM')) + ' ' + Show(ParseDateTime('h:nn ampm', '12:30 am')) + ' ' + Show(ParseDateTime('h:nn AMPM', '1:15 pm')));
// Mismatches give 0.
PrintLn(FloatToStr(ParseDateTime('yyyy-mm-dd', '2024-02-30')) + ' ' + FloatToStr(ParseDateTime('yyyy-mm-dd', '2024-02-01x')) + ' ' +
  FloatToStr(ParseDateTime('hh:nn', '24:00')) + ' ' + FloatToStr(ParseDateTime('h:nn ampm', '13:00 PM')) + ' ' + FloatToStr(ParseDateTime('dd', 'ab')));
PrintLn(Show(StrToDate('2/29/24')) + ' ' + Show(StrToTime('1:04 PM')) + ' ' + Show(StrToTime('1:04:05 PM')));
PrintLn(Show(StrToDateTime('2/29/24 1:04 PM')) + ' ' + Show(StrToDateTime('2/29/24 1:04:05 AM')) + ' ' + Show(StrToDateTime('2/29/24')));
PrintLn(Show(StrToDate('Thursday, February 29, 2024')));
PrintLn(FloatToStr(StrToDateDef('not a date', 1)) + ' ' + FloatToStr(StrToTimeDef('25:00', 2)) + ' ' + FloatToStr(StrToDateTimeDef('', 3)));
// The text of a date survives its way back.
var t := EncodeDateTime(2031, 7, 14, 18, 20, 30, 0);
PrintLn(StrToDateTime(DateTimeToStr(t)) = t);
