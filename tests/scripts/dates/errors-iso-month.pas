// A failure ends the run with its message.
PrintLn(ISO8601ToDateTime('2024-13-01'));
