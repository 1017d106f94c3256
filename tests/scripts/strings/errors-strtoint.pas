var s := '12a';
PrintLn(StrToInt(s));
