program;
var a: Integer;
    b: Integer;
PrintLn(a + b);
