// Nested loops over one variable: the warning comes once for each loop that reuses it.
var i: Integer;
for i := 1 to 1 do
for i := 1 to 1 do
for i := 1 to 1 do
for i := 1 to 1 do
for i := 1 to 1 do
for i := 1 to 1 do
  PrintLn(i);
i := 'shown with the warnings';
