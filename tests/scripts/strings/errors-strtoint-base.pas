var s := '9223372036854775808';
PrintLn(StrToInt(s, 10));
