// Visits every line of the page and rewrites one in ten.
var total := 0;
for var line := 1 to Editor.LineCount do begin
  var text := Editor.GetLine(line);
  total += Length(text);
  if line mod 10 = 0 then Editor.SetLine(line, UpperCase(text));
end;
PrintLn(total);
