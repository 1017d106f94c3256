// A failure ends the run with its message.
PrintLn(FormatDateTime('hh:nn', 3000000)); PrintLn(FormatDateTime('yyyy', 3000000));
