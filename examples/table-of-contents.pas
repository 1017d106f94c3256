// Builds a table of contents from the Markdown headings of the page and puts it at the top,
// indented by level, replacing the one an earlier run put there.
const Marker = '<!-- contents -->';
if Editor.GetLine(1) = Marker then begin
  while (Editor.LineCount > 1) and (Editor.GetLine(2) <> Marker) do Editor.DeleteLine(2);
  Editor.DeleteLine(2);
  Editor.DeleteLine(1);
end;
var entries: array of String;
for var line := 1 to Editor.LineCount do
  if RegEx.Match(Editor.GetLine(line), '^(#{1,6})\s+(.+?)\s*$', False, False) <> '' then
    entries.Add(StringOfChar(' ', 2 * (Length(RegEx.GroupValue(1)) - 1)) + '- ' + RegEx.GroupValue(2));
Editor.BeginUndoBlock;
Editor.InsertLine(1, Marker);
for var i := 0 to entries.High do Editor.InsertLine(i + 2, entries[i]);
Editor.InsertLine(entries.Length + 2, Marker);
Editor.EndUndoBlock;
PrintLn('Headings listed: ' + IntToStr(entries.Length));
