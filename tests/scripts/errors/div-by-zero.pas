var d := 0;
PrintLn(10 div d);
