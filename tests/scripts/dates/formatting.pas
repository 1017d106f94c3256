// FormatDateTime: every item of a pattern, quoting, and the hour and minute rules.
var t := EncodeDateTime(2024, 2, 29, 7, 5, 3, 9);
var pm := EncodeDateTime(2024, 12, 1, 23, 45, 0, 120);
PrintLn(FormatDateTime('yyyy-mm-dd hh:nn:ss.zzz', t));
PrintLn(FormatDateTime('d/m/yy h:n:s z', t) + ' | ' + FormatDateTime('D/M/YY H:N:S Z', pm));
PrintLn(FormatDateTime('ddd dddd mmm mmmm', t) + ' | ' + FormatDateTime('MMMM', pm));
PrintLn(FormatDateTime('hh:mm', t) + ' ' + FormatDateTime('mm/dd', t) + ' ' + FormatDateTime('hh" h "mm', t) + ' ' + FormatDateTime('mm hh', t));
PrintLn(FormatDateTime('y yy yyy yyyy yyyyy', t));
PrintLn(FormatDateTime('zz|zzz|z', pm));
PrintLn(FormatDateTime('''at'' hh "o''clock" ''unterminated', t));
PrintLn(FormatDateTime('h ampm', t) + ' | ' + FormatDateTime('hh:nn am/pm', pm) + ' | ' + FormatDateTime('h a/p', pm));
// AM is hours 0 to 11, PM 12 to 23; the clock shows 12 for hours 0 and 12.
var hours := '';
var h := 0;
while h < 24 do begin
  hours := hours + FormatDateTime('h ampm', EncodeTime(h, 0, 0, 0)) + ',';
  h := h + 3;
end;
PrintLn(hours + ' ' + FormatDateTime('h:nn ampm', EncodeTime(12, 30, 0, 0)) + ' ' + FormatDateTime('h:nn ampm', EncodeTime(0, 30, 0, 0)));
// The AM/PM forms only at the very end: elsewhere a is a literal and m a month.
PrintLn(FormatDateTime('ampm h', pm) + ' | ' + FormatDateTime('h am/pm!', pm));
// Only the hour item nearest before the AM/PM item switches to the 12-hour clock.
PrintLn(FormatDateTime('hh hh ampm', pm));
PrintLn(FormatDateTime('uxu', t) + ' ' + FormatDateTime('[x]', t));
// Negative values keep their time of day after the whole days; pure times have no date to write.
PrintLn(FormatDateTime('yyyy-mm-dd hh:nn', -1.25) + ' ' + FormatDateTime('hh:nn:ss', 0.75));
PrintLn(FormatDateTime('yyyy-mm-dd', EncodeDate(1, 1, 2)) + ' ' + FormatDateTime('yyyy-mm-dd', EncodeDate(9999, 12, 31)));
PrintLn(DateToISO8601(EncodeDate(2024, 3, 9)));
PrintLn(DateTimeToStr(t) + ' | ' + DateToStr(t) + ' | ' + TimeToStr(pm));
