var i := 1;
PrintLn(j);
