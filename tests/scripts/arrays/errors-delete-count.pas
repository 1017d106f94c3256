// A run-time error of an array operation, at its place.
var a := StrSplit('x,y', ',');
a.Delete(0, -1);
