// A run-time error of an array operation, at its place.
var a := StrSplit('x', ',');
a[-1] := 'y';
