// Aligns the columns of every Markdown table on the page: each cell is padded to the widest cell
// of its column, and separator rows are redrawn with dashes of that width.
function Cells(const row: String): array of String;
begin
  var inner := Trim(row);
  if StrBeginsWith(inner, '|') then Delete(inner, 1, 1);
  if StrEndsWith(inner, '|') then Delete(inner, Length(inner), 1);
  Result := StrSplit(inner, '|');
  for var i := 0 to Result.High do Result[i] := Trim(Result[i]);
end;

function IsSeparator(const row: String): Boolean;
begin
  Result := RegEx.IsMatch(row, '^\s*\|?\s*:?-+:?\s*(\|\s*:?-+:?\s*)*\|?\s*$', False, False);
end;

procedure AlignRows(first, last: Integer);
begin
  var widths: array of Integer;
  for var line := first to last do begin
    if IsSeparator(Editor.GetLine(line)) then continue;
    var cells := Cells(Editor.GetLine(line));
    while widths.Length < cells.Length do widths.Add(3);
    for var i := 0 to cells.High do
      if Length(cells[i]) > widths[i] then widths[i] := Length(cells[i]);
  end;
  for var line := first to last do begin
    var text := '|';
    if IsSeparator(Editor.GetLine(line)) then begin
      for var width in widths do text += ' ' + StringOfChar('-', width) + ' |';
    end else begin
      var cells := Cells(Editor.GetLine(line));
      for var i := 0 to widths.High do begin
        var cell := '';
        if i <= cells.High then cell := cells[i];
        text += ' ' + cell + StringOfChar(' ', widths[i] - Length(cell)) + ' |';
      end;
    end;
    Editor.SetLine(line, text);
  end;
end;

var tables := 0;
var line := 1;
while line <= Editor.LineCount do begin
  if StrBeginsWith(TrimLeft(Editor.GetLine(line)), '|') then begin
    var last := line;
    while (last < Editor.LineCount) and StrBeginsWith(TrimLeft(Editor.GetLine(last + 1)), '|') do Inc(last);
    AlignRows(line, last);
    Inc(tables);
    line := last + 1;
  end else
    Inc(line);
end;
PrintLn('Tables aligned: ' + IntToStr(tables));
