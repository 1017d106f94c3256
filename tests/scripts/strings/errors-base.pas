var base := 37;
PrintLn(IntToStr(1, 10));
PrintLn(IntToStr(1, base));
