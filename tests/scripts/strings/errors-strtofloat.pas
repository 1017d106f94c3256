var s := '1.2.3';
PrintLn(StrToFloat(s));
