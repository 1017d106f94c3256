// ISO 8601 and RFC 822 texts, both ways.
function Show(v: Float): String;
begin
  Result := FormatDateTime('yyyy-mm-dd hh:nn:ss.zzz', v);
end;
var t := EncodeDateTime(2024, 1, 2, 3, 4, 0, 0);
var u := EncodeDateTime(2024, 1, 2, 3, 4, 5, 67);
PrintLn(DateTimeToISO8601(t) + ' ' + DateTimeToISO8601(t, 'sec') + ' ' + DateTimeToISO8601(u, 'msec') + ' ' + DateTimeToISO8601(u) + ' ' + DateTimeToISO8601(u, 'MSEC'));
PrintLn(Show(ISO8601ToDateTime('2024-01-02T03:04:05+01:00')) + ' ' + Show(ISO8601ToDateTime('2024-01-02T0304')) + ' ' + Show(ISO8601ToDateTime('20240102')));
PrintLn(Show(ISO8601ToDateTime('2024-01-02 03:04:05.1234Z')) + ' ' + Show(ISO8601ToDateTime('2024-01-02t23:30-02:30')) + ' ' + Show(ISO8601ToDateTime('20240102T030405-0100')));
PrintLn(Show(ISO8601ToDateTime('2024-01-02T03:04:05.5z')) + ' ' + Show(ISO8601ToDateTime('2024-12-31T23:00:00-01')));
PrintLn(DateTimeToRFC822(EncodeDateTime(2024, 1, 2, 3, 4, 5, 0)) + ' ' + DateTimeToRFC822(EncodeDate(1999, 12, 31)));
PrintLn(RFC822ToDateTime('Tue, 02 Jan 2024 03:04:05 GMT') = EncodeDateTime(2024, 1, 2, 3, 4, 5, 0));
PrintLn(Show(RFC822ToDateTime('02 jan 24 03:04 +0130')) + ' ' + Show(RFC822ToDateTime('Mon, 01 Jan 2024 25:00 EST')) + ' ' + Show(RFC822ToDateTime('Wed Jan 03 2024 10:00:00 GMT+0200 (CEST)')));
// Unreadable RFC 822 texts give 0.
PrintLn(FloatToStr(RFC822ToDateTime('02 Jan 2024 03:04')) + ' ' + FloatToStr(RFC822ToDateTime('2 Jan 2024 03:04 GMT')) + ' ' +
  FloatToStr(RFC822ToDateTime('02 Foo 2024 03:04 GMT')) + ' ' + FloatToStr(RFC822ToDateTime('02 Jan 2024 3:04 GMT')) + ' ' + FloatToStr(RFC822ToDateTime('02 Jan 202 03:04 GMT')));
