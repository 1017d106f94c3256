// Sorts the lines of the selection alphabetically, ignoring case (all lines of the page when
// nothing is selected), as one undoable step.
var first := Editor.BlockBegin.Y;
var last := Editor.BlockEnd.Y;
if (Editor.BlockBegin.X = Editor.BlockEnd.X) and (first = last) then begin
  first := 1;
  last := Editor.LineCount;
  while (last > 1) and (Editor.GetLine(last) = '') do Dec(last);  // the page's final break
end else if (Editor.BlockEnd.X = 1) and (last > first) then
  Dec(last);  // a selection that ends at a line start does not take that line
var lines: array of String;
for var line := first to last do lines.Add(Editor.GetLine(line));
lines.Sort(lambda (a, b: String): Integer => CompareText(a, b));
Editor.BeginUndoBlock;
for var i := 0 to lines.High do Editor.SetLine(first + i, lines[i]);
Editor.EndUndoBlock;
PrintLn('Lines sorted: ' + IntToStr(lines.Length));
