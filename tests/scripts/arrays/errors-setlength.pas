// A run-time error of an array operation, at its place.
var a: array of Integer;
a.SetLength(-3);
