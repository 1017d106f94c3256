// A run-time error of an array operation, at its place.
var a := StrSplit('x', ',');
PrintLn(a[1]);
