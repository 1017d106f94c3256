// Converts Markdown headings, bold text and links on the page to PukiWiki notation:
// "## Title" becomes "** Title", **bold** becomes ''bold'' and [text](url) becomes [[text>url]].
var changed := 0;
for var line := 1 to Editor.LineCount do begin
  var text := Editor.GetLine(line);
  var converted := text;
  if RegEx.IsMatch(converted, '^#{1,3} ', False, False) then begin
    RegEx.Match(converted, '^(#{1,3}) (.*)$', False, False);
    converted := StringOfChar('*', Length(RegEx.GroupValue(1))) + ' ' + RegEx.GroupValue(2);
  end;
  converted := RegEx.Replace(converted, '\*\*(.+?)\*\*', '''''$1''''', False, False);
  converted := RegEx.Replace(converted, '\[([^\]]+)\]\(([^)]+)\)', '[[$1>$2]]', False, False);
  if converted <> text then begin
    Editor.SetLine(line, converted);
    Inc(changed);
  end;
end;
PrintLn('Lines converted: ' + IntToStr(changed));
