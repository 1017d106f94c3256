// StrSplit of a 1 MB line into 100k parts, then StrJoin of the parts.
var s := '';
var i: Integer;
for i := 1 to 100000 do s := s + 'abcdefghi,';
var parts := StrSplit(s, ',');
PrintLn(Length(StrJoin(parts, ';')));
