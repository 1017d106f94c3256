var sum := 0;
var i: Integer;
for i := 1 to 10000000 do sum := sum + i;
PrintLn(sum);
