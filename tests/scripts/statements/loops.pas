var i: Integer;
for i := 1 to 0 do PrintLn('never');
PrintLn('empty loop leaves ', i);
for i := 1 to 3 do Print(i, ' ');
PrintLn('then ', i);
for i := 1 to 10 step 3 do Print(i, ' ');
PrintLn('then ', i);
for i := 10 downto 1 step 4 do Print(i, ' ');
PrintLn('then ', i);
var n := 3;
for i := 1 to n do begin
  n := 10;
  Print(i);
end;
PrintLn(' bounds read once');
for i := 1 to 10 do begin
  Print(i);
  i := i + 3;
end;
PrintLn(' loop variable assigned');
var k := 0;
while k < 10 do begin
  k += 1;
  if k mod 2 = 0 then continue;
  if k > 7 then break;
  Print(k);
end;
PrintLn(' while ended at ', k);
k := 0;
repeat
  k += 1;
  if k < 3 then continue;
  Print('k', k);
until k >= 4;
PrintLn;
for i := 1 to 3 do begin
  for var j := 1 to 3 do begin
    if j > i then break;
    Print(i * 10 + j, ' ');
  end;
end;
PrintLn;
for i := 1 to 5 do
  case i of
    3: break;
  else
    Print(i);
  end;
PrintLn(' case break left at ', i);
for var c in 'abc' do Print(c, '.');
PrintLn;
var code: Integer;
for code in 'a' + #$1F600 + 'b' do Print(code, ' ');
PrintLn;
for var x := 1 to 100 do
  if x = 2 then exit
  else PrintLn('x=', x);
PrintLn('not reached');
