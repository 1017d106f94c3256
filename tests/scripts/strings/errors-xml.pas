var mode := 2;
PrintLn(StrToXML('a<b', mode));
PrintLn(StrToXML('a' + #7, mode));
