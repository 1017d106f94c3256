var a: array of Integer;
var i: Integer;
for i := 1 to 10000000 do a.Add(i);
PrintLn(a.Length);
