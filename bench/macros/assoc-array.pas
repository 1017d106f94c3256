var m: array [String] of Integer;
var i: Integer;
for i := 1 to 1000000 do m['k' + IntToStr(i)] := i;
var sum := 0;
for i := 1 to 1000000 do sum := sum + m['k' + IntToStr(i)];
PrintLn(sum);
