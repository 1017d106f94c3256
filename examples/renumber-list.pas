// Renumbers every ordered list on the page: each run of lines that start with a number and a dot
// counts from 1 again, whatever numbers were written.
var counter := 0;
var renumbered := 0;
for var line := 1 to Editor.LineCount do begin
  var text := Editor.GetLine(line);
  if RegEx.Match(text, '^(\s*)\d+\.\s+(.*)$', False, False) <> '' then begin
    Inc(counter);
    var item := RegEx.GroupValue(1) + IntToStr(counter) + '. ' + RegEx.GroupValue(2);
    if item <> text then begin
      Editor.SetLine(line, item);
      Inc(renumbered);
    end;
  end else
    counter := 0;
end;
PrintLn('Items renumbered: ' + IntToStr(renumbered));
