var s := '';
var i: Integer;
for i := 1 to 1000000 do s := s + 'x';
PrintLn(Length(s));
