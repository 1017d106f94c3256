// Format of 1e6 numbers.
var total := 0;
var i: Integer;
for i := 1 to 1000000 do total := total + Length(Format('%d:%.2f', [i, i / 3]));
PrintLn(total);
