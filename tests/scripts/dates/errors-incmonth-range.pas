// A failure ends the run with its message.
PrintLn(IncYear(EncodeDate(9999, 1, 1)));
