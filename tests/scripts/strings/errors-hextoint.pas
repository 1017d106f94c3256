var s := 'xy';
PrintLn(HexToInt(s));
