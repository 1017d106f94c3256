// DivMod by zero is a run-time error at the call.
var q := 1;
var r := 2;
var divisor := 0;
PrintLn('before');
DivMod(7, divisor, q, r);
PrintLn('not reached');
