// A string builder gathers text: Append takes any value and answers the builder, so calls chain.
// The page becomes one line per paragraph.
var sb := TStringBuilder.Create;
PrintLn(sb.Append('a').Append(1).ToString);
sb += 2.5;
sb += True;
sb.Append(-7);
PrintLn(sb.ToString, ' ', sb.Length);
sb.Clear;
PrintLn('[', sb.ToString, '] ', sb.Length);

var paragraph := TStringBuilder.Create;
var joined := TStringBuilder.Create;
for var line := 1 to Editor.LineCount do begin
  var text := Editor.GetLine(line).Trim;
  if text <> '' then begin
    if paragraph.Length > 0 then paragraph += ' ';
    paragraph += text;
  end;
  if ((text = '') or (line = Editor.LineCount)) and (paragraph.Length > 0) then begin
    joined.Append(paragraph.ToString).Append(#10);
    paragraph.Clear;
  end;
end;
Editor.Text := joined.ToString;
