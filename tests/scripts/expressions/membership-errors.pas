var x := 5;
PrintLn(x in ['a', 2]);
PrintLn(x in [1..'z']);
PrintLn(x in [3..1]);
