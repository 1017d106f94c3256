// A failure ends the run with its message.
PrintLn(StrToDate('not a date'));
