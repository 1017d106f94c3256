// A failure ends the run with its message.
PrintLn(EncodeTime(24, 0, 0, 0));
