// A run-time error of an array operation, at its place.
var a: array of Integer;
PrintLn(a.Pop);
