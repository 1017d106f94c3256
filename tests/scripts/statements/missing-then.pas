var n := 1;
if n > 0 PrintLn(n);
