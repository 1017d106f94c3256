// A failure ends the run with its message.
PrintLn(EncodeDate(2023, 2, 29));
