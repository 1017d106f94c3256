var stop := False;
if stop then begin
  exit;
  PrintLn('skipped in the block');
  PrintLn('skipped too');
end;
PrintLn('start');
exit;
PrintLn('skipped');
PrintLn('skipped too');
var i: Integer := 'x';
