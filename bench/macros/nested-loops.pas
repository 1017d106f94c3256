var acc := 0;
var i, j: Integer;
for i := 1 to 2000 do
  for j := 1 to 2000 do
    acc := (acc + i * j) mod 1000003;
PrintLn(acc);
