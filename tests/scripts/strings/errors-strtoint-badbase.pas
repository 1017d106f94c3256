var v := 0;
var base := 1;
PrintLn(TryStrToInt('1', base, v));
