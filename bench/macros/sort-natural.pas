var a: array of Integer;
var seed := 12345;
var i: Integer;
for i := 1 to 1000000 do begin
  seed := (seed * 1103515245 + 12345) mod 2147483648;
  a.Add(seed);
end;
a.Sort;
PrintLn(a[0] + a[500000] + a[999999]);
