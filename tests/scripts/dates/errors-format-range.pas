// A failure ends the run with its message.
PrintLn(FormatDateTime('hh', 2146790053));
