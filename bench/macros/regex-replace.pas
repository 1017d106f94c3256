var parts: array of String;
var i: Integer;
for i := 0 to 119999 do
  parts.Add('Write to user' + Chr(97 + i mod 26) + '@example.com about the page.');
var page := StrJoin(parts, #13#10);
var result := RegEx.Replace(page, '(\w+)@(\w+)\.com', '$2 at $1', False, False);
PrintLn(Length(result));
