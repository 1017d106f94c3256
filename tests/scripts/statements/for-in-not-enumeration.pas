for var i in Integer do PrintLn(i);
