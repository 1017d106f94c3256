// A constant argument is evaluated while compiling, so the failure is a compile error.
PrintLn(Chr($110000));
