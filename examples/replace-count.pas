// Finds every date written as DD/MM/YYYY and rewrites it as YYYY-MM-DD, then reports how many
// dates were changed and on how many lines.
const Pattern = '\b(\d{2})/(\d{2})/(\d{4})\b';
var dates := 0;
var lines := 0;
for var line := 1 to Editor.LineCount do begin
  var text := Editor.GetLine(line);
  var found := 0;
  var rest := text;
  while RegEx.Match(rest, Pattern, False, False) <> '' do begin
    Inc(found);
    rest := Copy(rest, RegEx.Index + RegEx.Length, MaxInt);
  end;
  if found > 0 then begin
    Editor.SetLine(line, RegEx.Replace(text, Pattern, '$3-$2-$1', False, False));
    dates += found;
    Inc(lines);
  end;
end;
PrintLn(Format('Replaced %d dates on %d lines', [dates, lines]));
