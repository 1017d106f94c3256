// Local time and UTC in a zone with daylight saving time (this case runs in Europe/Berlin).
function Show(v: Float): String;
begin
  Result := FormatDateTime('yyyy-mm-dd hh:nn', v, DateTimeZone.Local);
end;
var winter := EncodeDateTime(2024, 1, 15, 12, 0, 0, 0);
var summer := EncodeDateTime(2024, 7, 15, 12, 0, 0, 0);
PrintLn(Show(LocalDateTimeToUTCDateTime(winter)) + ' ' + Show(LocalDateTimeToUTCDateTime(summer)));
PrintLn(Show(UTCDateTimeToLocalDateTime(winter)) + ' ' + Show(UTCDateTimeToLocalDateTime(summer)));
PrintLn(FormatDateTime('uuu', winter) + ' ' + FormatDateTime('uuu', summer) + ' ' + IntToStr(LocalDateTimeToUnixTime(winter)) + ' ' + Show(UnixTimeToLocalDateTime(1705320000)));
// The zone rule: a value kept in UTC is written, encoded and decoded as local time.
var utc := EncodeDateTime(2024, 7, 15, 12, 0, 0, 0, DateTimeZone.UTC);
PrintLn(Show(utc) + ' ' + FormatDateTime('yyyy-mm-dd hh:nn', utc, DateTimeZone.UTC) + ' ' + Show(EncodeDate(2024, 1, 1, DateTimeZone.UTC)));
var y, m, d, h, n, s, ms: Integer;
DecodeTime(utc, h, n, s, ms, DateTimeZone.UTC);
DecodeDate(EncodeDate(2024, 1, 1, DateTimeZone.UTC), y, m, d, DateTimeZone.UTC);
PrintLn(Format('%d:%d %d-%d-%d', [h, n, y, m, d]));
// Pure times are not moved when written; parsed ones move with today's offset.
PrintLn(FormatDateTime('hh:nn', 0.5, DateTimeZone.UTC) + ' ' + FormatDateTime('yyyy-mm-dd hh:nn', ParseDateTime('yyyy-mm-dd hh:nn', '2024-07-15 12:00', DateTimeZone.UTC), DateTimeZone.Local));
// Around the spring change: 02:30 on 31 March 2024 does not exist in Berlin.
PrintLn(Show(LocalDateTimeToUTCDateTime(EncodeDateTime(2024, 3, 31, 1, 30, 0, 0))) + ' ' + Show(LocalDateTimeToUTCDateTime(EncodeDateTime(2024, 3, 31, 3, 30, 0, 0))));
PrintLn(Show(UTCDateTimeToLocalDateTime(EncodeDateTime(2024, 10, 27, 0, 30, 0, 0))) + ' ' + Show(UTCDateTimeToLocalDateTime(EncodeDateTime(2024, 10, 27, 1, 30, 0, 0))));
