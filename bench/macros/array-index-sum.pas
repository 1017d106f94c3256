var a: array of Integer;
a.SetLength(10000000);
var i: Integer;
for i := 0 to 9999999 do a[i] := i;
var sum := 0;
for i := 0 to 9999999 do sum := sum + a[i];
PrintLn(sum);
