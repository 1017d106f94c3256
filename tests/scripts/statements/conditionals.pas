var n := 5;
if n > 3 then PrintLn('big') else PrintLn('small');
if n > 10 then PrintLn('huge');
if n < 0 then
  PrintLn('negative')
else if n = 0 then
  PrintLn('zero')
else
  PrintLn('positive');
// else belongs to the nearest if
if n > 0 then if n > 10 then PrintLn('inner then') else PrintLn('inner else');
var quiet := False;
if quiet then else PrintLn('an empty then part runs the else part when false');
var i: Integer;
for i := 0 to 7 do
  case i of
    0: Print('zero ');
    1, 3, 5: Print('odd ');
    6..7: Print('high ');
  else
    Print('other');
    Print(' ');
  end;
PrintLn;
case 'beta' of
  'alpha': PrintLn('A');
  'beta', 'gamma': PrintLn('B or G');
end;
case 'z' of
  'a'..'m': PrintLn('first half');
  'n'..'z': PrintLn('second half');
end;
case n of
  1: PrintLn('no match and no else');
end;
case n > 2 of
  False: PrintLn('false');
  True: PrintLn('true');
end;
