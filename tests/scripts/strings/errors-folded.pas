// A constant call is evaluated while compiling, so its failure is a compile error.
PrintLn(StrToInt('0x10'));
