// Every occurrence of a needle found with PosEx through a 10 MB string.
var s := '';
var i: Integer;
for i := 1 to 1000000 do s := s + 'abcdefghij';
var count := 0;
var at := PosEx('hij', s, 1);
while at > 0 do begin
  count := count + 1;
  at := PosEx('hij', s, at + 3);
end;
PrintLn(count);
