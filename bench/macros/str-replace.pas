// StrReplace of a short pattern over a 10 MB string.
var s := '';
var i: Integer;
for i := 1 to 1000000 do s := s + 'abcdefghij';
var r := StrReplace(s, 'cd', 'XYZ');
PrintLn(Length(r));
