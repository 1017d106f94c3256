// Sqrt is a method of Float values only.
var i := 16;
PrintLn(i.Sqrt);
