var i: Integer;
for i := 1 to 3 do Print(i);
PrintLn(' after: ', i);
for i := 10 downto 8 do Print(i, ' ');
PrintLn;
for i := 1 to 10 step 4 do Print(i, ' ');
PrintLn;
var n := 0;
while n < 100 do begin
  n := n + 7;
  if n mod 2 = 0 then continue;
  if n > 40 then break;
end;
PrintLn(n);
repeat
  n := n - 10;
until n < 0;
PrintLn(n);
case n of
  -10..-1: PrintLn('negative');
  0: PrintLn('zero');
else
  PrintLn('positive');
end;
case 'b' of
  'a': PrintLn('A');
  'b', 'c': PrintLn('B or C');
end;
if n < 0 then PrintLn('yes') else PrintLn('no');
for var k := 1 to 2 do PrintLn('k=', k);
