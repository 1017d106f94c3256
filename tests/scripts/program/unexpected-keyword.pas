PrintLn('a');
PrintLn('b') then PrintLn('c');
