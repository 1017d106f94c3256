// Unix time: seconds and milliseconds since 1970-01-01 UTC.
PrintLn(FloatToStr(UnixTimeToDateTime(0)) + ' ' + FloatToStr(UnixTimeToDateTime(86400 * 1.5)) + ' ' + FloatToStr(UnixTimeToDateTime(-86400)));
PrintLn(IntToStr(DateTimeToUnixTime(25569.5)) + ' ' + IntToStr(DateTimeToUnixTime(0)) + ' ' + IntToStr(DateTimeToUnixTimeMSec(25569.5)) + ' ' + IntToStr(DateTimeToUnixTimeMSec(25569 + 1.5 / 86400000)));
// Halves round to even.
PrintLn(IntToStr(DateTimeToUnixTime(25569 + 0.5 / 86400)) + ' ' + IntToStr(DateTimeToUnixTime(25569 + 1.5 / 86400)));
var now := UnixTime;
PrintLn(BoolToStr(Abs(UnixTimeMSec div 1000 - now) <= 1) + ' ' + BoolToStr(Abs(DateTimeToUnixTime(UTCDateTime) - now) <= 1) + ' ' + BoolToStr(Abs(LocalDateTimeToUnixTime(Now) - now) <= 1));
PrintLn(BoolToStr(Abs(UnixTimeToLocalDateTime(now) - Now) < 2 / 86400));
