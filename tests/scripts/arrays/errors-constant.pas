// An array constant holds constants only.
var n := 2;
const Bad = [n, 1];
